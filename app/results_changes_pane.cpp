#include "results_changes_pane.h"

#include <QPlainTextEdit>

#include "assignment/distribution_changes.h"
#include "texts.h"

namespace tarvelo {

QWidget* ChangesPane(const ResultsContext& context) {
  auto* text = new QPlainTextEdit;
  text->setObjectName(QStringLiteral("Cambios"));
  text->setReadOnly(true);
  const auto changes =
      DescribeDistributionChanges(context.profile, context.generated.appFolder, context.generated.lists);
  text->setPlainText(Text(changes ? *changes : changes.error().message()));
  return text;
}

}  // namespace tarvelo
