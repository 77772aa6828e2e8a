#pragma once

// The program's file dialogs: each starts in the folder last used for its kind of file in
// this program (remembered between runs in the user's settings file, when there is one), or
// else in the data folder, the clerk's own; it speaks Spanish and names its buttons so.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace tarvelo {

// The kinds of file whose folder is remembered apart.
enum class FileKind {
  Sheet,     // sheets to import or export (.csv, .xlsx, .ods) and folders of them
  Document,  // what the results window saves to hand out (.pdf)
};

// Where the remembered folders are kept between runs (the program's settings file); without
// it they are remembered until the program ends.
void RememberFoldersIn(std::optional<std::filesystem::path> settingsFile);

// The folder a dialog for `kind` starts in: the last one used for it, while it exists, or
// else `dataFolder`.
[[nodiscard]] std::filesystem::path StartingFolder(FileKind kind, const std::filesystem::path& dataFolder);
// The folder of `file` becomes the one remembered for `kind`.
void RememberFolderOf(FileKind kind, const std::filesystem::path& file);

// What a file dialog asks.
struct FileQuestion {
  FileKind kind = FileKind::Sheet;
  QString title;
  QString filter;         // "Planilla CSV (*.csv)", or several joined by ";;"
  QString suggestedName;  // a save's file name offered, "DistProf.csv"; empty for an open
  QString suffix;         // added to a saved name without it: "csv"
  bool save = true;       // false: an existing file to open
  // For a filter of several kinds: the suffix each adds, in the filter's order (a name typed
  // without its ending takes the chosen kind's).
  QStringList filterSuffixes;
};

// Opens the dialog as a window-modal child of `parent` (it deletes itself when closed) and
// calls `chosen` with the file picked, once its folder is remembered. Returns the dialog.
QFileDialog* AskForFile(QWidget* parent, const std::filesystem::path& dataFolder,
                        const FileQuestion& question,
                        std::function<void(const std::filesystem::path&)> chosen);

// The same for what to open at once: several existing files, or else (`folder`) one folder.
// Calls `chosen` with what was picked, once its folder is remembered.
QFileDialog* AskForFilesToOpen(QWidget* parent, const std::filesystem::path& dataFolder,
                               const FileQuestion& question, bool folder,
                               std::function<void(std::vector<std::filesystem::path>)> chosen);

}  // namespace tarvelo
