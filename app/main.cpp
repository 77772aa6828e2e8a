#include <QApplication>
#include <QDir>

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

  tarvelo::SpeakSpanish();

  const auto commandLine = tarvelo::ReadCommandLine(QCoreApplication::arguments().mid(1));
  if (!commandLine.valid) {
    tarvelo::ShowMessage(nullptr, tarvelo::UsageText());
    return 2;
  }
  tarvelo::DataFolderSearch search;
  search.commandLine = commandLine.folder;
  search.programFolder = tarvelo::PathFromQt(QCoreApplication::applicationDirPath());
  search.settingsFile = tarvelo::UserSettingsFile();
  search.sample = tarvelo::InstalledSampleDepartment(*search.programFolder);

  tarvelo::Program program(std::move(search));
  QObject::connect(
      &program, &tarvelo::Program::ended, &app, [&program] { QCoreApplication::exit(program.exitCode()); },
      Qt::QueuedConnection);
  program.start();
  return QApplication::exec();
}
