// One QApplication for all the tests of an executable, on the offscreen platform unless
// the environment names another one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include "texts.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says at every popup that it cannot raise or grab; nothing else of
// Qt's chatter is dropped.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qtHandler = qInstallMessageHandler(QuietOffscreenNotes);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  tarvelo::SpeakSpanish();  // as the program does
  return RUN_ALL_TESTS();
}
