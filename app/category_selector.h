#pragma once

// The drop-down list of the three categories that the menu's dialogs start with, captioned
// as their windows are ("Distribución de Profesores", ...), in menu order.

#include "data/category_profile.h"

#include <QString>
#include <initializer_list>
#include <string_view>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tarvelo {

// Named "Categoria", the first category selected.
[[nodiscard]] QComboBox* NewCategorySelector(QWidget* parent);

// How each of the menu's dialogs starts: named `objectName`, titled `title` (UTF-8) with the
// program's icon; gives back its first row, «Categoría:» and a new selector (in `selector`).
[[nodiscard]] QHBoxLayout* StartCategoryDialog(QWidget* dialog, const QString& objectName,
                                               std::string_view title, QComboBox*& selector);
// The row that ends them: `buttons` on the right, in order; the last one, «Cerrar», is made
// here (named "Cerrar") and given back.
QPushButton* AddButtonRow(QWidget* dialog, QBoxLayout& layout, std::initializer_list<QPushButton*> buttons);
[[nodiscard]] const CategoryProfile& SelectedCategory(const QComboBox& selector);

}  // namespace tarvelo
