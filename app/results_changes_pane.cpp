/*
 * Builds a read-only text pane of what changed since the category's last distribution; when that
 * cannot be worked out, the error's message is shown instead.
 */
#include "results_changes_pane.h"

#include <QPlainTextEdit>

#include "entry/solving_commands.h"
#include "texts.h"

namespace tarvelo {

QWidget* ChangesPane(const ResultsContext& context) {
  auto* text = new QPlainTextEdit;
  text->setObjectName(QStringLiteral("Cambios"));
  text->setReadOnly(true);
  const auto changes =
      ChangesSinceLastDistribution(context.profile, context.generated.appFolder, context.generated.lists);
  text->setPlainText(Text(changes ? *changes : changes.error().message()));
  return text;
}

}  // namespace tarvelo
