#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "look.h"
#include "program.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarvelo"));
  QApplication::setWindowIcon(tarvelo::ProgramIcon());
  QApplication::setFont(tarvelo::UiFont(tarvelo::FontFace::Sans, 8.25));
  // The program ends only through Program::end, also when its last window closes.
  QApplication::setQuitOnLastWindowClosed(false);

  // Qt's own texts (the turns box's context menu, for one) in Spanish.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  // The data files live next to the program file; there is no option or setting.
  tarvelo::Program program(QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath());
  QObject::connect(&program, &tarvelo::Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  program.start();
  return QApplication::exec();
}
