/*
 * Builds the program's open and save dialogs and keeps, for each kind of file, the folder last
 * used for it. A dialog starts in this run's folder, else in the one in the settings file, else in
 * the data folder; a choice passes through RememberFolderOf before it reaches the caller's
 * callback. They share the one record behind Memory(), so RememberFoldersIn has to run before the
 * first dialog for the folders of earlier runs to count.
 */
#include "file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <map>
#include <system_error>
#include <utility>

#include "data/data_paths.h"
#include "texts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSaveButton = "Guardar";
constexpr std::string_view kOpenButton = "Abrir";
constexpr std::string_view kCancelButton = "Cancelar";

// The settings file's keys, in a group of their own beside the data folder's.
QString KeyOf(FileKind kind) {
  return kind == FileKind::Sheet ? QStringLiteral("carpetas/planillas")
                                 : QStringLiteral("carpetas/documentos");
}

struct FolderMemory {
  std::optional<fs::path> settingsFile;
  std::map<FileKind, fs::path> folders;  // this run's, over the file's
};
FolderMemory& Memory() {
  static FolderMemory memory;
  return memory;
}

std::optional<fs::path> Remembered(FileKind kind) {
  const auto& memory = Memory();
  // This run's folder wins, so what another running copy writes to the settings file is seen only
  // until this one remembers a folder of its own.
  if (const auto found = memory.folders.find(kind); found != memory.folders.end()) return found->second;
  if (!memory.settingsFile) return std::nullopt;
  const QSettings settings(Text(PathText(*memory.settingsFile)), QSettings::IniFormat);
  const QString folder = settings.value(KeyOf(kind)).toString();
  if (folder.isEmpty()) return std::nullopt;
  return PathFromQt(folder);
}

}  // namespace

void RememberFoldersIn(std::optional<fs::path> settingsFile) {
  Memory().settingsFile = std::move(settingsFile);
  // Folders held from before would hide the new settings file's, since Remembered looks at them
  // first.
  Memory().folders.clear();
}

fs::path StartingFolder(FileKind kind, const fs::path& dataFolder) {
  std::error_code error;
  // The error_code form makes a deleted folder or an unplugged drive answer false instead of
  // throwing. The remembered folder is not erased, and serves again once it exists.
  if (const auto folder = Remembered(kind); folder && fs::is_directory(*folder, error)) return *folder;
  return dataFolder;
}

void RememberFolderOf(FileKind kind, const fs::path& file) {
  auto& memory = Memory();
  // The last component is cut: "/hojas/a.csv" gives "/hojas". So does "/hojas/", with its final
  // separator, which is how a picked folder is passed in.
  const fs::path folder = file.parent_path();
  memory.folders[kind] = folder;
  // Best effort: a folder not remembered only means starting in the data folder next time.
  if (!memory.settingsFile) return;
  QSettings settings(Text(PathText(*memory.settingsFile)), QSettings::IniFormat);
  settings.setValue(KeyOf(kind), Text(PathText(folder)));
  settings.sync();
}

namespace {

// The dialog `question` describes, its buttons in Spanish, starting where `kind` was last used.
QFileDialog* DialogFor(QWidget* parent, const fs::path& dataFolder, const FileQuestion& question) {
  const QString startIn = Text(PathText(StartingFolder(question.kind, dataFolder)));
  auto* dialog = new QFileDialog(parent, question.title, startIn, question.filter);
  dialog->setObjectName(QStringLiteral("DialogoDeArchivos"));
  // The dialog frees itself on closing, so a caller that keeps the pointer needs a QPointer, as
  // the import and export dialogs have.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setLabelText(QFileDialog::Accept, Text(question.save ? kSaveButton : kOpenButton));
  dialog->setLabelText(QFileDialog::Reject, Text(kCancelButton));
  return dialog;
}

}  // namespace

QFileDialog* AskForFile(QWidget* parent, const fs::path& dataFolder, const FileQuestion& question,
                        std::function<void(const fs::path&)> chosen) {
  auto* dialog = DialogFor(parent, dataFolder, question);
  dialog->setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!question.suffix.isEmpty()) dialog->setDefaultSuffix(question.suffix);
  if (!question.suggestedName.isEmpty()) dialog->selectFile(question.suggestedName);
  if (!question.filterSuffixes.isEmpty()) {
    const QStringList filters = question.filter.split(QStringLiteral(";;"));
    // The lambda copies the filters and suffixes because `question` is the caller's and may be
    // gone while the dialog is still open. With "CSV (*.csv);;Libro (*.xlsx)" and the suffixes csv
    // and xlsx, choosing the second filter finds 1 and sets xlsx.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog, filters, suffixes = question.filterSuffixes](const QString& filter) {
                       const auto at = filters.indexOf(filter);
                       // A filter not found (-1), or one past the last suffix, leaves the suffix
                       // as it was.
                       if (at >= 0 && at < suffixes.size()) dialog->setDefaultSuffix(suffixes.at(at));
                     });
  }
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [kind = question.kind, chosen = std::move(chosen)](const QString& file) {
                     const fs::path path = PathFromQt(file);
                     RememberFolderOf(kind, path);
                     chosen(path);
                   });
  // open() returns at once; the answer comes later through the signal, and cancelling calls
  // nothing.
  dialog->open();
  return dialog;
}

QFileDialog* AskForFilesToOpen(QWidget* parent, const fs::path& dataFolder, const FileQuestion& question,
                               bool folder, std::function<void(std::vector<fs::path>)> chosen) {
  auto* dialog = DialogFor(parent, dataFolder, question);
  dialog->setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFiles);
  if (folder) dialog->setOption(QFileDialog::ShowDirsOnly);
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                   [kind = question.kind, folder, chosen = std::move(chosen)](const QStringList& picked) {
                     std::vector<fs::path> paths;
                     for (const QString& one : picked) paths.push_back(PathFromQt(one));
                     if (paths.empty()) return;
                     // A folder picked is remembered itself: the next dialog opens inside it.
                     RememberFolderOf(kind, folder ? paths.front() / "" : paths.front());
                     chosen(std::move(paths));
                   });
  dialog->open();
  return dialog;
}

}  // namespace tarvelo
