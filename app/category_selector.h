#pragma once

// The drop-down list of the three categories that the menu's dialogs start with, captioned
// as their windows are ("Distribución de Profesores", ...), in menu order.

#include "data/category_profile.h"

class QComboBox;
class QWidget;

namespace tarvelo {

// Named "Categoria", the first category selected.
[[nodiscard]] QComboBox* NewCategorySelector(QWidget* parent);
[[nodiscard]] const CategoryProfile& SelectedCategory(const QComboBox& selector);

}  // namespace tarvelo
