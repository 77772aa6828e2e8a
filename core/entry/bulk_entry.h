#pragma once

// A whole category's preferences at once, through the entry window's own session so that
// "saved" means what the window starts from and the files are the window's byte for byte.
//
// Exporting writes the saved table as a sheet (entry/preferences_csv.h). Importing records
// a sheet as the entry window records members one at a time: an entry session is opened on
// the data folder, the saved rows are brought back as the first "CARGAR DATOS" brings them,
// and each row of the sheet is recorded with the window's own checks. What each member
// would go from and to is compared with the saved rows. Only when asked to apply, and only
// when no row has a problem and something changes, is the table saved, through the
// window's own save.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "entry/collecting_toolkit.h"
#include "entry/preferences_csv.h"

namespace tarvelo {

enum class MemberChangeKind {
  Added,      // nothing was saved for the member
  Changed,    // the saved row is replaced
  Unchanged,  // the sheet says what was saved
};

struct MemberChange {
  int file = 0;  // which of the files read together
  int staff = 0;
  int line = 0;  // the sheet's line that counts (the last one naming the member)
  MemberChangeKind kind = MemberChangeKind::Unchanged;
  std::vector<PreferenceCell> before;  // the member's cells, field by field
  std::vector<PreferenceCell> after;
};

// A member named on two lines of the sheet: the later line replaces the earlier.
struct RepeatedMember {
  int staff = 0;
  int earlierLine = 0;
  int line = 0;
};

// A sheet to import: its bytes and how messages name it.
struct SheetSource {
  std::string label;
  std::string bytes;
};

// The sheets `path` holds: the file itself, or every .xlsx, .ods and .csv of the folder
// `path` (named by their file names, in name order; the owner files that Excel and
// LibreOffice keep beside an open file left out). A file over kMaxWorkbookBytes is refused
// before it is read. Errors: a file or the folder that cannot be read, a folder with no
// sheet.
struct SheetSources {
  bool folder = false;
  std::vector<SheetSource> sheets;
};
[[nodiscard]] Result<SheetSources> ReadSheetSources(const std::filesystem::path& path);
// Several files (or one folder, or one file) chosen together: read as a folder's are, each
// named by its file name. Errors: what ReadSheetSources gives for each.
[[nodiscard]] Result<SheetSources> ReadSheetSources(const std::vector<std::filesystem::path>& paths);

struct ImportedFile {
  std::string label;
  CsvPreferences sheet;  // as read; its problems are the sheet's own
};

struct PreferencesImport {
  InputLists lists;
  bool folder = false;               // the sheets of a folder, read as one
  std::vector<ImportedFile> files;   // in the order read
  std::vector<CsvProblem> problems;  // the sheets' and the window's checks', by file and line
  std::vector<RepeatedMember> repeated;
  std::vector<MemberChange> changes;   // members the sheet gives data for, in list order
  std::vector<int> blankMembers;       // members named with nothing given: left as saved
  std::vector<int> membersNotInSheet;  // left as saved
  // The flag says nothing is saved (after "RESET"): as in the window, recording starts
  // from an empty table and the store's rows are not brought back.
  bool startsEmpty = false;
  bool saved = false;
  // Applying stopped at a question nobody answered (nothing was saved): what it asked.
  std::vector<CollectingToolkit::Asked> unanswered;
  // The likely renames asked about as the saved rows were read and answered no (applying
  // or not): the choices' renames say which to take.
  std::vector<Rename> renamesNotTaken;
  std::vector<std::string> notices;  // what the clerk must know about the saved data (rows placed by name)

  [[nodiscard]] bool changesSomething() const;
};

// The sheet of the saved preferences: the table the entry window starts from at its first
// recording (the store's rows when the flag is 1, nothing otherwise), one row per member.
struct SavedSheet {
  std::string bytes;
  int members = 0;
  bool nothingSaved = false;         // the flag says nothing is saved: every row is empty
  std::vector<std::string> notices;  // what the clerk must know about the saved data (rows placed by name)
};

enum class SheetFormat { Csv, Workbook };

// Writes nothing. Errors: a list, the flag file or the store that cannot be read; for a
// workbook, what WorkbookBytes gives.
[[nodiscard]] Result<SavedSheet> SavedPreferencesCsv(const CategoryProfile& profile,
                                                     const std::filesystem::path& appFolder,
                                                     SheetFormat format = SheetFormat::Csv);

// The sheet of the saved preferences written to `file`, replaced whole, and nothing else.
// Refused before anything is read when `file` is one of the data files
// (saved/category_files.h IsCategoryFile): "El archivo <file> es uno de los archivos de
// datos; elija otro nombre para la planilla." Errors: what SavedPreferencesCsv gives, the
// file that could not be written.
// A file whose name ends in ".xlsx" (in any case) is written as a workbook
// (FormatPreferencesWorkbook); one ending in ".ods" is refused (the program writes no
// OpenDocument); any other as CSV.
struct ExportedSheet {
  bool workbook = false;
  int members = 0;
  bool nothingSaved = false;
  std::vector<std::string> notices;  // as SavedSheet's
};
[[nodiscard]] Result<ExportedSheet> ExportPreferences(const CategoryProfile& profile,
                                                      const std::filesystem::path& appFolder,
                                                      const std::filesystem::path& file);
// "Distribución de Profesores: 3 docentes escritos en <fileLabel> (UTF-8 con BOM, separado
// por «;»)." (or "(libro .xlsx)") and, when nothing was saved, a second line saying that every row is empty.
[[nodiscard]] std::string ExportSummary(const CategoryProfile& profile, const ExportedSheet& exported,
                                        std::string_view fileLabel);

// Records the sheet's `bytes` into the category's table in `appFolder` and, when `apply` is
// set, no problem was found and something changes, saves it as the window saves, holding
// the category's lock meanwhile as `program`. Errors: a list, the flag file or the store
// that cannot be read, the lock held elsewhere, a save that fails (the file error).
[[nodiscard]] Result<PreferencesImport> ImportPreferences(const CategoryProfile& profile,
                                                          const std::filesystem::path& appFolder,
                                                          std::string_view bytes, std::string_view fileLabel,
                                                          bool apply, const SavingChoices& choices = {},
                                                          std::string_view program = "tarvelo-cli importar");
// The same for several sheets read as one (a folder's: `sources.folder`): their rows are
// recorded in file order, a member named with data in two files is a problem naming both,
// and the save, when asked for, is one, of all of them or of nothing.
[[nodiscard]] Result<PreferencesImport> ImportPreferences(const CategoryProfile& profile,
                                                          const std::filesystem::path& appFolder,
                                                          const SheetSources& sources, bool apply,
                                                          const SavingChoices& choices = {},
                                                          std::string_view program = "tarvelo-cli importar");

// The report: how the sheet was read, every problem with its line, the repeated members,
// the members added, changed (old → new) and left as saved. For a folder (`fileLabel` is
// the folder's), first each file with how it was read and what it changes, and the
// members' lines name their files. What was done is the caller's
// to say (ImportOutcome).
[[nodiscard]] std::string FormatImportReport(const CategoryProfile& profile, const PreferencesImport& import,
                                             std::string_view fileLabel);

// What an import came to, after its report: the problems that kept it from saving
// ("Se encontraron 2 problemas: no se guardó nada. Corrija el archivo y vuelva a
// importarlo."), that there was nothing to change, or where it saved. Empty when it would
// change something and was not applied, or stopped at a question (the caller says what
// it asked).
[[nodiscard]] std::string ImportOutcome(const CategoryProfile& profile,
                                        const std::filesystem::path& appFolder,
                                        const PreferencesImport& import);

}  // namespace tarvelo
