#include "program.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "data/data_paths.h"
#include "data/remembered_folder.h"
#include "data_folder_chooser.h"
#include "entry_window.h"
#include "look.h"
#include "menu_window.h"
#include "results_window.h"

namespace tarvelo {

namespace fs = std::filesystem;

CommandLine ReadCommandLine(const QStringList& arguments) {
  if (arguments.empty()) return {};
  if (arguments.size() > 1 || arguments[0].startsWith(QLatin1Char('-')) || arguments[0].isEmpty()) {
    return {false, std::nullopt};
  }
  return {true, PathFromQt(QFileInfo(arguments[0]).absoluteFilePath())};
}

QString UsageText() {
  return Text(
      "Uso: tarvelo [CARPETA]\nCARPETA es la carpeta de datos, la que tiene las listas del departamento.");
}

Program::Program(fs::path dataFolder, QObject* parent) : Program(DataFolderSearch{}, parent) {
  m_dataFolder = std::move(dataFolder);
}

Program::Program(DataFolderSearch search, QObject* parent)
    : QObject(parent), m_search(std::move(search)), m_menu(std::make_unique<MenuWindow>()) {
  connect(m_menu.get(), &MenuWindow::categoryChosen, this, &Program::openEntryWindow);
  connect(m_menu.get(), &MenuWindow::closed, this, &Program::end);
}

// The entry window goes first: it waits for its running command, which may still post to it.
Program::~Program() {
  m_results.reset();
  m_entry.reset();
  delete m_chooser;
  m_menu.reset();
}

void Program::start() {
  if (m_dataFolder) return showMenu(*m_dataFolder);
  std::optional<fs::path> remembered;
  if (m_search.settingsFile) remembered = ReadRememberedFolder(*m_search.settingsFile);
  const auto chosen = ChooseDataFolder({m_search.commandLine, m_search.programFolder, remembered});
  if (!chosen) return askForDataFolder(remembered);
  if (const auto checked = CheckDataFolder(chosen->folder); !checked) {
    ShowMessage(nullptr, Text(checked.error().message()));
    m_exitCode = 1;
    return end();
  }
  showMenu(chosen->folder);
}

void Program::showMenu(fs::path dataFolder) {
  m_dataFolder = std::move(dataFolder);
  m_menu->setDataFolder(*m_dataFolder);
  CentreOnScreen(*m_menu);
  m_menu->show();
}

void Program::askForDataFolder(const std::optional<fs::path>& remembered) {
  m_chooser = new DataFolderChooser(m_search.sample, remembered, PathFromQt(QDir::homePath()));
  m_chooser->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_chooser, &DataFolderChooser::chosen, this, [this](const fs::path& folder) {
    remember(folder);
    showMenu(folder);
  });
  connect(m_chooser, &QDialog::rejected, this, [this] {
    m_exitCode = 1;
    end();
  });
  CentreOnScreen(*m_chooser);
  m_chooser->show();
}

// Best effort: a folder that cannot be remembered is asked for again next time.
void Program::remember(const fs::path& folder) const {
  if (!m_search.settingsFile) return;
  QSettings settings(Text(PathText(*m_search.settingsFile)), QSettings::IniFormat);
  settings.setValue(Text(kRememberedFolderKey), Text(PathText(folder)));
  settings.sync();
}

void Program::openEntryWindow(const CategoryProfile& profile) {
  if (m_ended || m_entry || !m_dataFolder) return;
  // The menu stays loaded but hidden until the results lead back to it.
  m_entry = std::make_unique<EntryWindow>(profile, *m_dataFolder);
  connect(m_entry.get(), &EntryWindow::endRequested, this, &Program::end);
  connect(m_entry.get(), &EntryWindow::distributionWritten, this, &Program::openResultsWindow);
  CentreOnScreen(*m_entry);
  m_entry->show();
}

// The entry window's session has ended with its report written: the results window shows
// its lists, table and solution.
void Program::openResultsWindow() {
  if (m_ended || !m_entry || !m_entry->session().generated()) return;
  const EntrySession& session = m_entry->session();
  m_results = std::make_unique<ResultsWindow>(
      session.profile(),
      GeneratedDistribution{session.appFolder(), session.lists(), session.table(), *session.generated()});
  connect(m_results.get(), &ResultsWindow::closed, this, &Program::end);
  connect(m_results.get(), &ResultsWindow::backToMenu, this, &Program::backToMenu);
  m_entry->hide();  // kept, hidden, until the menu comes back
  CentreOnScreen(*m_results);
  m_results->show();
}

void Program::backToMenu() {
  if (m_ended || !m_results) return;
  m_results->hide();
  m_results.release()->deleteLater();  // it is still running the click that led here
  m_entry.reset();
  CentreOnScreen(*m_menu);
  m_menu->show();
}

void Program::end() {
  if (m_ended) return;
  m_ended = true;
  if (m_results) m_results->hide();
  if (m_entry) {
    m_entry->stop();
    m_entry->hide();
  }
  if (m_chooser) m_chooser->hide();
  m_menu->hide();
  emit ended();
}

}  // namespace tarvelo
