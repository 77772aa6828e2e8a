#include <QApplication>
#include <QDir>
#include <iostream>
#include <optional>
#include <string_view>

#include "data/data_paths.h"
#include "data/remembered_folder.h"
#include "look.h"
#include "message_boxes.h"
#include "program.h"
#include "texts.h"

namespace {

// `tarvelo --version` and `tarvelo --help` answer on the terminal before anything needs a
// display (a window program that finds none is ended by Qt); nullopt for anything else.
std::optional<int> AnswerOnTheTerminal(int argc, char* argv[]) {
  if (argc != 2) return std::nullopt;
  const std::string_view option(argv[1]);
  if (option == "--version" || option == "--versión") {
    std::cout << "tarvelo " << TARVELO_VERSION << "\n";
  } else if (option == "--help" || option == "-h") {
    std::cout << tarvelo::UsageText().toStdString()
              << "\n\nOpciones:\n"
                 "  -h, --help   Muestra esta ayuda y termina\n"
                 "  --version    Muestra la versión del programa y termina\n\n"
                 "Sin ventanas, la línea de órdenes: tarvelo-cli --help\n";
  } else {
    return std::nullopt;
  }
  return 0;
}

}  // namespace

// tarvelo [CARPETA]: the data folder is CARPETA when given, else the program's own folder
// when it holds the lists, else the one chosen last time, else the clerk is asked.
int main(int argc, char* argv[]) {
  if (const auto answered = AnswerOnTheTerminal(argc, argv)) return *answered;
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
