#pragma once

// A category's saved data, read by one reader and written by one commit.
//
// Reading takes the store, the flag, the listing and the names file once (a snapshot) and
// turns them, with the current lists, into the table of the current members: each stored
// row goes to the member it was saved for (by name when the staff list changed,
// saved/row_names.h), and each stored course number to the course it meant (by name when
// a course list changed). Loading stops at the first problem; the data check runs the same
// reading and collects every problem (data/problem_log.h), so the two cannot disagree.
//
// Writing is one commit: the files as they were are kept as a generation of the history
// (saved/store_history.h) before any of them is touched; then the store, the flag, the
// listing and last the names file, which records the fingerprints of the other three
// (saved/saved_record.h), are each written whole to a temporary and renamed into place. A
// reading that finds files that do not match their names file has met a save that a crash
// cut short: it takes the newest whole generation of the history instead (the state before
// that save) and says so, and the next save writes it back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/category_profile.h"
#include "data/fixed_placement_file.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/problem_log.h"
#include "data/result.h"
#include "saved/category_files.h"
#include "saved/saved_record.h"
#include "saved/store_history.h"

namespace tarvelo {

// A member renamed on purpose: the stored row of `from` belongs to `to` (names as the
// clerk types them, UTF-8; compared by the one rule of data/name_folding.h).
struct Rename {
  std::string from, to;
  friend bool operator==(const Rename&, const Rename&) = default;
};

// The saved rows for the current lists, and what the clerk must know or decide about them.
struct SavedRows {
  PreferenceTable table;             // lists.staffCount() rows
  std::vector<int> storedRowOf;      // per member: the store's row it was read from, or -1
  std::optional<std::int16_t> flag;  // the flag file's value; nullopt when there is none
  bool storeExists = false;
  // For the clerk (UTF-8): rows placed by name, courses placed by name, an interrupted save.
  std::vector<std::string> notices;
  // What the next save would take out of the store (the history keeps it), as the clerk
  // reads it: members no longer listed, with their data; options whose course is gone.
  std::vector<std::string> droppedMembers;
  std::vector<std::string> droppedOptions;
  // The rows could not be placed for sure: the staff list changed, and neither a names
  // file nor a listing that belongs to the store says whose row is whose.
  bool uncertain = false;
  // A member who left and one who arrived whose names differ by a typo (Windows-1252).
  std::vector<std::pair<std::string, std::string>> likelyRenames;
  // The fixed placements as saved (by name: data/fixed_placement_file.h); the solvers take
  // them through assignment/fixed_placements.h, which says which of them no longer hold.
  std::vector<FixedPlacementRecord> fixed;
  // The snapshot the table was read from (the history's when a cut save was found).
  CategorySnapshot snapshot;
  bool repaired = false;
  // The fingerprints that the snapshot's names file records, when they are those of the
  // snapshot's files (a whole save): what a save of the same bytes records again.
  std::optional<SavedRecord::Written> recorded;

  // True when saving over these rows takes something out of the store, or places rows that
  // could not be placed for sure: the clerk is asked first.
  [[nodiscard]] bool needsConfirmation() const {
    return !droppedMembers.empty() || !droppedOptions.empty() || uncertain;
  }
  // The question (UTF-8) that says what would leave the store and where it stays.
  [[nodiscard]] std::string confirmationQuestion(const CategoryProfile& profile) const;
};

// The category's saved data for `lists`, stopping at the first problem: an unreadable file,
// a store line that is not a row, a names file that cannot be read, a store cut short. A
// category with nothing saved yet reads as empty rows (a missing DatosAux is an error).
[[nodiscard]] Result<SavedRows> LoadSavedRows(const CategoryProfile& profile,
                                              const std::filesystem::path& appFolder, const InputLists& lists,
                                              const std::vector<Rename>& renames = {});
[[nodiscard]] Result<SavedRows> LoadSavedRows(const CategoryFolder& category, const InputLists& lists,
                                              const std::vector<Rename>& renames = {});
// What a reading of the rows takes from the files before it needs the lists: the files as one
// snapshot (the history's after a save cut short) and the store's lines, parsed. Read on
// another thread while the lists load, and handed to LoadSavedRows, the two halves of loading
// a category overlap; the reading is then the same as LoadSavedRows makes by itself.
class SavedFilesAhead {
 public:
  struct Files;  // only saved/saved_data.cpp reads them
  explicit SavedFilesAhead(std::unique_ptr<Files> files);
  SavedFilesAhead(SavedFilesAhead&&) noexcept;
  SavedFilesAhead& operator=(SavedFilesAhead&&) noexcept;
  ~SavedFilesAhead();
  [[nodiscard]] Files* files() const { return m_files.get(); }

 private:
  std::unique_ptr<Files> m_files;
};
[[nodiscard]] SavedFilesAhead ReadSavedFilesAhead(const CategoryFolder& category);
// The reading takes the files out of `ahead`.
[[nodiscard]] Result<SavedRows> LoadSavedRows(const CategoryFolder& category, const InputLists& lists,
                                              SavedFilesAhead ahead, const std::vector<Rename>& renames = {});

// The same reading with every problem put in `log` (collecting: the data check), reading on
// past each where it can; rows with a problem of their own are read as empty. Problems that
// loading accepts (rows kept at positions that the names say moved, a store with more or
// fewer rows than the staff list) are noted. nullopt when nothing could be read.
[[nodiscard]] std::optional<SavedRows> ReadSavedRows(const CategoryProfile& profile,
                                                     const std::filesystem::path& appFolder,
                                                     const InputLists& lists, ProblemLog& log,
                                                     const std::vector<Rename>& renames = {});
[[nodiscard]] std::optional<SavedRows> ReadSavedRows(const CategoryFolder& category, const InputLists& lists,
                                                     ProblemLog& log,
                                                     const std::vector<Rename>& renames = {});

// Whether `reading` still holds what the category's files hold: none of them changed since
// it was made, so that a caller may hand it on instead of reading and placing the rows
// again. A reading that took the history's files (a save cut short) is never current.
[[nodiscard]] bool ReadingIsCurrent(const SavedRows& reading, const CategoryProfile& profile,
                                    const std::filesystem::path& appFolder);
[[nodiscard]] bool ReadingIsCurrent(const SavedRows& reading, const CategoryFolder& category);

// The value in the flag file as it is read (profile.flagFileRead), from the same reading as
// the rows (the history's flag after a save cut short): `reading`'s when given (a current
// reading of the rows), else the files' read anew. A missing flag file is an error:
// without it the saved rows could be taken for none and overwritten.
[[nodiscard]] Result<std::int16_t> ReadSavedDataFlag(const CategoryProfile& profile,
                                                     const std::filesystem::path& appFolder,
                                                     const SavedRows* reading = nullptr);
[[nodiscard]] Result<std::int16_t> ReadSavedDataFlag(const CategoryFolder& category,
                                                     const SavedRows* reading = nullptr);

// How a save is to be made.
struct SaveRequest {
  bool reloadPending = false;   // nothing recorded or reset since the window opened: the
                                // table first becomes the saved rows, whatever it held
  bool replacesReport = false;  // a generate: the report is kept in the history too
  std::int16_t flag = 1;        // a reset writes -1
  bool confirmed = false;       // the clerk agreed to what needsConfirmation() asks
  std::vector<Rename> renames;
  // The caller's reading of the saved data with these renames, made just before; read
  // again when null.
  const SavedRows* reading = nullptr;
  // The fixed placements to save instead of the saved ones; nullopt keeps them as they are.
  std::optional<std::vector<FixedPlacementRecord>> fixed = std::nullopt;
  // A generate: the report's bytes for the table about to be saved, made before anything is
  // written and then written by the same commit. An error saves nothing; nullopt saves the
  // rows without a report (the solver refused the table, or was stopped).
  std::function<Result<std::optional<std::string>>(const PreferenceTable&)> report = nullptr;
};

// How the reason of a save that did not happen because the clerk must agree first
// (SaveRequest::confirmed) begins, for where the error is shown as it is; the question
// itself travels in Error::confirmation.
inline constexpr std::string_view kConfirmationNeededPrefix = "hace falta confirmar: ";

// The one save of the window, the command line and every import: the commit described
// above. Refused before anything is written when a read fails, when a target cannot be
// replaced (its folder is missing, something other than a file stands in its place, it is
// read-only), when the history cannot keep the files as they were, or when the clerk's
// confirmation is needed and not given (the error carries the question and what would be
// lost in Error::confirmation). A failure after the first rename
// puts the renamed files back. Gives the notices for the clerk (UTF-8).
// \pre !request.reloadPending implies table.rows() == lists.staffCount() and
//      table.fields() == profile.fieldsPerRow
[[nodiscard]] Result<std::vector<std::string>> SaveCategory(const CategoryProfile& profile,
                                                            const std::filesystem::path& appFolder,
                                                            const InputLists& lists, PreferenceTable& table,
                                                            const SaveRequest& request);
// The same save in a category folder already resolved: the walk from a command to the
// files it writes resolves them once.
[[nodiscard]] Result<std::vector<std::string>> SaveCategory(const CategoryFolder& category,
                                                            const InputLists& lists, PreferenceTable& table,
                                                            const SaveRequest& request);

// The files of `snapshot` (a generation being restored) put in place by the same commit:
// the current files kept first, the names file renamed last; a file the snapshot lacks is
// removed (the report is then left as it is).
[[nodiscard]] Status CommitSnapshot(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                    const CategorySnapshot& snapshot);

// Brings `generation` back by CommitSnapshot.
[[nodiscard]] Status RestoreGeneration(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                       const Generation& generation);

}  // namespace tarvelo
