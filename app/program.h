#pragma once

// The desktop program: the menu first, then the one entry window the clerk chose. Closing
// any window, or a command that ends the program, ends it at once. A generate ends in the
// results window, from which «Volver al menú» leads back to the menu for another category.
// Before the menu, the program settles its data folder (data/data_paths.h), asking for it
// when it finds none; the menu's commands change it, and open the history, a sheet to
// import or export, the user guide and what the program is.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>

#include "data/category_profile.h"
#include "data_folder_chooser.h"

namespace tarvelo {

class EntryWindow;
class HelpWindow;
class MenuWindow;
class ResultsWindow;

// Where the program looks for its data folder.
struct DataFolderSearch {
  std::optional<std::filesystem::path> commandLine;    // the folder given on the command line
  std::optional<std::filesystem::path> programFolder;  // the folder of the program file
  std::optional<std::filesystem::path> settingsFile;   // where the chosen folder is remembered
  std::optional<std::filesystem::path> sample;         // the sample department offered for copying
};

// The window program's arguments after Qt has taken its own: none, or the data folder.
struct CommandLine {
  bool valid = true;                            // false: more than one argument, or an option
  std::optional<std::filesystem::path> folder;  // absolute, without "." or ".." or a final separator
};
[[nodiscard]] CommandLine ReadCommandLine(const QStringList& arguments);

// "Uso: tarvelo [CARPETA]" and what CARPETA is.
[[nodiscard]] QString UsageText();

class Program : public QObject {
  Q_OBJECT

 public:
  // A program whose data folder is `dataFolder`.
  explicit Program(std::filesystem::path dataFolder, QObject* parent = nullptr);
  // A program that finds its data folder at start.
  explicit Program(DataFolderSearch search, QObject* parent = nullptr);
  ~Program() override;

  // Settles the data folder, then shows the menu, centred, with no option selected. With
  // no folder found it shows the chooser first; a command-line folder that is not there is
  // reported and ends the program.
  void start();

  [[nodiscard]] MenuWindow& menu() { return *m_menu; }
  // The chooser while it asks for the data folder (at start or from the menu); null otherwise.
  [[nodiscard]] DataFolderChooser* chooser() { return m_chooser; }
  // The chosen category's window; null until a category is chosen.
  [[nodiscard]] EntryWindow* entryWindow() { return m_entry.get(); }
  // The results of the last generate while they are shown; null otherwise.
  [[nodiscard]] ResultsWindow* resultsWindow() { return m_results.get(); }
  [[nodiscard]] const std::optional<std::filesystem::path>& dataFolder() const { return m_dataFolder; }
  [[nodiscard]] bool hasEnded() const { return m_ended; }
  // 0, or 1 when the program ended for want of a data folder.
  [[nodiscard]] int exitCode() const { return m_exitCode; }

  // Ends the program: every window hidden, the running command stopped; `ended` follows.
  void end();

 signals:
  void ended();

 private:
  void showMenu(std::filesystem::path dataFolder);
  // The chooser, at start (`current` empty) or to change the folder in use.
  void openChooser(const std::optional<std::filesystem::path>& remembered,
                   const std::optional<std::filesystem::path>& current);
  void changeDataFolder();
  void openHistory();
  void openImport();
  void openExport();
  void openRequest();
  void openCheck();
  void openHelp();
  void showAbout();
  // Where the program file is: the search's, else this process's.
  [[nodiscard]] std::filesystem::path programFolder() const;
  // `remembered`: the folder chosen last time, which no longer holds the lists.
  void askForDataFolder(const std::optional<std::filesystem::path>& remembered);
  void remember(const std::filesystem::path& folder) const;
  void openEntryWindow(const CategoryProfile& profile);
  void openResultsWindow();
  void backToMenu();

  DataFolderSearch m_search;
  std::optional<std::filesystem::path> m_dataFolder;
  std::unique_ptr<MenuWindow> m_menu;
  QPointer<DataFolderChooser> m_chooser;
  QPointer<HelpWindow> m_help;
  std::unique_ptr<EntryWindow> m_entry;
  std::unique_ptr<ResultsWindow> m_results;
  bool m_ended = false;
  int m_exitCode = 0;
};

}  // namespace tarvelo
