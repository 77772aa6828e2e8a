#include "category_selector.h"

#include <QComboBox>

#include "look.h"

namespace tarvelo {

QComboBox* NewCategorySelector(QWidget* parent) {
  auto* selector = new QComboBox(parent);
  selector->setObjectName(QStringLiteral("Categoria"));
  for (const CategoryProfile& profile : AllProfiles()) selector->addItem(Text(profile.caption));
  return selector;
}

const CategoryProfile& SelectedCategory(const QComboBox& selector) {
  const int index = selector.currentIndex();
  return AllProfiles()[static_cast<std::size_t>(index < 0 ? 0 : index)];
}

}  // namespace tarvelo
