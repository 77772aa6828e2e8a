#include "program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "check_dialog.h"
#include "data/data_paths.h"
#include "data/remembered_folder.h"
#include "data_folder_chooser.h"
#include "entry_window.h"
#include "export_dialog.h"
#include "file_dialogs.h"
#include "help_window.h"
#include "history_dialog.h"
#include "import_dialog.h"
#include "look.h"
#include "menu_window.h"
#include "message_boxes.h"
#include "request_dialog.h"
#include "results_window.h"
#include "texts.h"
#include "wheel_guard.h"

namespace tarvelo {

namespace fs = std::filesystem;

// Only the form of the arguments is judged here; whether the folder can be used is left to
// CheckDataFolder in start(). No argument at all is valid and gives no folder.
CommandLine ReadCommandLine(const QStringList& arguments) {
  if (arguments.empty()) return {};
  // A leading dash marks an option, so a folder named -datos has to be given as ./-datos.
  if (arguments.size() > 1 || arguments[0].startsWith(QLatin1Char('-')) || arguments[0].isEmpty()) {
    return {false, std::nullopt};
  }
  // A relative path is resolved against the current directory at once: datos given in /home
  // becomes /home/datos, whatever directory is current later.
  return {true, PathFromQt(QFileInfo(arguments[0]).absoluteFilePath())};
}

namespace {

constexpr std::string_view kVersion = TARVELO_VERSION;  // the project's version, from CMake
constexpr std::string_view kAbout =
    "Tarvelo %1\n"
    "Distribución de docentes: reparte los turnos de los docentes entre las materias según sus "
    "preferencias.\n\n"
    "Licencia: Tarvelo y el departamento de ejemplo que lo acompaña son de sus autores, que se reservan "
    "todos los derechos. Se permite instalar y usar el programa y copiarlo tal como se distribuye.\n\n"
    "Carpeta de datos: %2";

// %1, the folder just chosen, stands twice and a single arg() call fills both places; %2 is the
// program's folder.
constexpr std::string_view kOwnFolderFirst =
    "Tarvelo trabaja ahora en la carpeta %1. El programa está en una carpeta con las listas del "
    "departamento, %2, y al abrirlo otra vez trabajará de nuevo en ella; para que abra %1, ábralo con esa "
    "carpeta (tarvelo CARPETA) o quite las listas de la carpeta del programa.";

// One of the menu's dialogs on the data folder, opened over the menu, deleted once closed.
template <class Dialog>
void OpenMenuDialog(const fs::path& dataFolder, QWidget* menu) {
  auto* dialog = new Dialog(dataFolder, menu);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  CentreOnScreen(*dialog);
  dialog->open();
}

}  // namespace

QString UsageText() {
  return Text(
      "Uso: tarvelo [CARPETA]\nCARPETA es la carpeta de datos, la que tiene las listas del departamento.");
}

// The empty search has no settings file, so remember() does nothing for such a program, and
// start() finds m_dataFolder set and goes straight to the menu.
Program::Program(fs::path dataFolder, QObject* parent) : Program(DataFolderSearch{}, parent) {
  m_dataFolder = std::move(dataFolder);
}

Program::Program(DataFolderSearch search, QObject* parent)
    : QObject(parent), m_search(std::move(search)), m_menu(std::make_unique<MenuWindow>()) {
  InstallWheelGuard();  // before any window polishes its fields
  connect(m_menu.get(), &MenuWindow::categoryChosen, this, &Program::openEntryWindow);
  connect(m_menu.get(), &MenuWindow::closed, this, &Program::end);
  connect(m_menu.get(), &MenuWindow::changeFolderRequested, this, &Program::changeDataFolder);
  connect(m_menu.get(), &MenuWindow::historyRequested, this, &Program::openHistory);
  connect(m_menu.get(), &MenuWindow::importRequested, this, &Program::openImport);
  connect(m_menu.get(), &MenuWindow::exportRequested, this, &Program::openExport);
  connect(m_menu.get(), &MenuWindow::preferencesRequested, this, &Program::openRequest);
  connect(m_menu.get(), &MenuWindow::checkRequested, this, &Program::openCheck);
  connect(m_menu.get(), &MenuWindow::helpRequested, this, &Program::openHelp);
  connect(m_menu.get(), &MenuWindow::aboutRequested, this, &Program::showAbout);
}

// The entry window goes first: it waits for its running command, which may still post to it.
Program::~Program() {
  m_results.reset();
  m_entry.reset();
  // The chooser opened at start has no parent, so nothing else would delete it here. The QPointer
  // is null once a closed chooser is gone, and deleting null does nothing. One opened from the
  // menu is the menu's child and goes before it.
  delete m_chooser;
  m_menu.reset();
}

void Program::start() {
  RememberFoldersIn(m_search.settingsFile);  // the file dialogs' folders, beside the data folder's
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
  // The installed sample is never worked on: the chooser offers to copy it.
  if (IsInstalledSample(chosen->folder, m_search.sample)) {
    ShowMessage(nullptr, Text(InstalledSampleRefusal(chosen->folder) +
                              " Elija en la ventana siguiente dónde copiarlo, o una carpeta de datos suya."));
    return askForDataFolder(remembered);
  }
  // A folder given on the command line is the one in use from now on, also for a later
  // start without it; not the program's own folder, which a portable copy finds by itself.
  if (chosen->source == DataFolderSource::CommandLine && HoldsDepartmentLists(chosen->folder) &&
      !(m_search.programFolder && IsSameFolder(chosen->folder, *m_search.programFolder))) {
    remember(chosen->folder);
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
  openChooser(remembered, std::nullopt);
}

void Program::openChooser(const std::optional<fs::path>& remembered, const std::optional<fs::path>& current) {
  if (m_chooser) return;
  DataFolderChoosing choosing{m_search.sample, remembered, current, PathFromQt(QDir::homePath()),
                              DefaultNewDataFolder()};
  if (current) choosing.startIn = current->parent_path();
  // Changing the folder is a dialog of the menu; at start the chooser is the only window.
  m_chooser = new DataFolderChooser(std::move(choosing), current ? m_menu.get() : nullptr);
  m_chooser->setAttribute(Qt::WA_DeleteOnClose);
  const bool changing = current.has_value();
  connect(m_chooser, &DataFolderChooser::chosen, this, [this, changing](const fs::path& folder) {
    remember(folder);
    if (!changing) return showMenu(folder);
    m_dataFolder = folder;
    m_menu->setDataFolder(folder);
    // A copy kept beside its lists works on its own folder whenever it starts: say so.
    if (m_search.programFolder && HoldsDepartmentLists(*m_search.programFolder) &&
        !IsSameFolder(folder, *m_search.programFolder)) {
      ShowMessage(m_menu.get(),
                  Text(kOwnFolderFirst).arg(ShownPath(folder), ShownPath(*m_search.programFolder)));
    }
  });
  if (!changing) {
    connect(m_chooser, &QDialog::rejected, this, [this] {
      m_exitCode = 1;
      end();
    });
    CentreOnScreen(*m_chooser);
    m_chooser->show();
    return;
  }
  CentreOnScreen(*m_chooser);
  m_chooser->open();
}

void Program::changeDataFolder() {
  if (m_ended || !m_dataFolder) return;
  openChooser(std::nullopt, m_dataFolder);
}

void Program::openHistory() {
  if (!m_ended && m_dataFolder) OpenMenuDialog<HistoryDialog>(*m_dataFolder, m_menu.get());
}

void Program::openImport() {
  if (!m_ended && m_dataFolder) OpenMenuDialog<ImportDialog>(*m_dataFolder, m_menu.get());
}

void Program::openCheck() {
  if (!m_ended && m_dataFolder) OpenMenuDialog<CheckDialog>(*m_dataFolder, m_menu.get());
}

void Program::openExport() {
  if (!m_ended && m_dataFolder) OpenMenuDialog<ExportDialog>(*m_dataFolder, m_menu.get());
}

void Program::openRequest() {
  if (!m_ended && m_dataFolder) OpenMenuDialog<RequestDialog>(*m_dataFolder, m_menu.get());
}

// One guide window, brought forward when asked for again.
void Program::openHelp() {
  if (m_ended) return;
  if (!m_help) {
    m_help = new HelpWindow(programFolder(), m_menu.get());
    m_help->setAttribute(Qt::WA_DeleteOnClose);
    // Centred only when built, so a guide the clerk has moved stays where it is when asked for
    // again.
    CentreOnScreen(*m_help);
  }
  m_help->show();
  // show() does nothing for a window that is already visible, perhaps behind others; these two
  // calls bring it forward.
  m_help->raise();
  m_help->activateWindow();
}

void Program::showAbout() {
  if (m_ended) return;
  const QString folder = m_dataFolder ? ShownPath(*m_dataFolder) : QString();
  ShowMessage(m_menu.get(), Text(kAbout).arg(Text(kVersion), folder));
}

fs::path Program::programFolder() const {
  if (m_search.programFolder) return *m_search.programFolder;
  return PathFromQt(QCoreApplication::applicationDirPath());
}

// Best effort: a folder that cannot be remembered is asked for again next time.
void Program::remember(const fs::path& folder) const {
  if (!m_search.settingsFile) return;
  QSettings settings(Text(PathText(*m_search.settingsFile)), QSettings::IniFormat);
  // Stored under the folder's own key in the INI file that start() reads through
  // ReadRememberedFolder.
  settings.setValue(Text(kRememberedFolderKey), Text(PathText(folder)));
  settings.sync();
}

void Program::openEntryWindow(const CategoryProfile& profile) {
  // A set m_entry means a category is still in progress, even while its window is hidden behind
  // the results; backToMenu() clears it and so allows the next choice.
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
  connect(m_results.get(), &ResultsWindow::enterData, this, [this, &profile = session.profile()] {
    backToMenu();
    m_menu->hide();
    openEntryWindow(profile);
  });
  m_entry->hide();  // kept, hidden, until the menu comes back
  CentreOnScreen(*m_results);
  m_results->show();
}

void Program::backToMenu() {
  if (m_ended || !m_results) return;
  // Hidden, not closed: closing would emit closed(), which is connected to end().
  m_results->hide();
  // release() empties m_results at once, so resultsWindow() gives null and the destructor does not
  // delete the window a second time.
  m_results.release()->deleteLater();  // it is still running the click that led here
  m_entry.reset();
  CentreOnScreen(*m_menu);
  m_menu->show();
}

void Program::end() {
  if (m_ended) return;
  // Set before anything is stopped or hidden, so a signal raised on the way that leads back here
  // returns at the check above, and ended() is emitted once. The windows are hidden and not
  // destroyed, since the call may come from a signal one of them is still emitting.
  m_ended = true;
  if (m_results) m_results->hide();
  if (m_entry) {
    m_entry->stop();
    m_entry->hide();
  }
  if (m_chooser) m_chooser->hide();
  if (m_help) m_help->hide();
  m_menu->hide();
  emit ended();
}

}  // namespace tarvelo
