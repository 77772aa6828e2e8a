/*
 * Builds the widgets shared by the dialogs that work on one category: a first row with the
 * selector and a last row of buttons. The selector is filled in the order of AllProfiles(), so a
 * row number in it is also an index into that table, and SelectedCategory relies on this to turn
 * the selection back into a profile.
 */
#include "category_selector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "look.h"
#include "texts.h"

namespace tarvelo {

QComboBox* NewCategorySelector(QWidget* parent) {
  auto* selector = new QComboBox(parent);
  selector->setObjectName(QStringLiteral("Categoria"));
  for (const CategoryProfile& profile : AllProfiles()) selector->addItem(Text(profile.caption));
  return selector;
}

QHBoxLayout* StartCategoryDialog(QWidget* dialog, const QString& objectName, std::string_view title,
                                 QComboBox*& selector) {
  dialog->setObjectName(objectName);
  dialog->setWindowTitle(Text(title));
  dialog->setWindowIcon(ProgramIcon());
  auto* label = new QLabel(QStringLiteral("Categoría:"), dialog);
  selector = NewCategorySelector(dialog);
  label->setBuddy(selector);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(selector, 1);
  return row;
}

QPushButton* AddButtonRow(QWidget* dialog, QBoxLayout& layout, std::initializer_list<QPushButton*> buttons) {
  auto* close = new QPushButton(QStringLiteral("Cerrar"), dialog);
  close->setObjectName(QStringLiteral("Cerrar"));
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  row->addWidget(close);
  layout.addLayout(row);
  return close;
}

const CategoryProfile& SelectedCategory(const QComboBox& selector) {
  const int index = selector.currentIndex();
  // With nothing selected Qt gives -1, which falls back to the first profile; row 2 gives
  // AllProfiles()[2].
  return AllProfiles()[static_cast<std::size_t>(index < 0 ? 0 : index)];
}

}  // namespace tarvelo
