#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "data/data_paths.h"
#include "data/remembered_folder.h"
#include "look.h"
#include "program.h"

// tarvelo [CARPETA]: the data folder is CARPETA when given, else the program's own folder
// when it holds the lists, else the one chosen last time, else the clerk is asked.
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

  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith(QLatin1Char('-')))) {
    tarvelo::ShowMessage(nullptr, QStringLiteral("Uso: tarvelo [CARPETA]\nCARPETA es la carpeta de datos, "
                                                 "la que tiene las listas del departamento."));
    return 2;
  }
  tarvelo::DataFolderSearch search;
  search.programFolder = QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath();
  if (arguments.size() == 1) {
    // Absolute, with no "." or ".." and no separator at the end, as the program's own folder is.
    search.commandLine =
        std::filesystem::path(QDir::cleanPath(QFileInfo(arguments[0]).absoluteFilePath()).toStdU16String());
  }
  search.settingsFile = tarvelo::UserSettingsFile();
  search.sample = tarvelo::InstalledSampleDepartment(*search.programFolder);

  tarvelo::Program program(std::move(search));
  QObject::connect(
      &program, &tarvelo::Program::ended, &app, [&program] { QCoreApplication::exit(program.exitCode()); },
      Qt::QueuedConnection);
  program.start();
  return QApplication::exec();
}
