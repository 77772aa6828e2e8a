#pragma once

// The three files in which a category's preferences survive between runs:
// - the store ("\DatosAux\Pref<cat>.txt"): one line per staff row, the cells' texts joined
//   by "," (an empty cell is no text), read back a row per line;
// - the saved-data flag ("\datosaux\clave<cat>.txt"): one signed number field, " 1 " or "-1 ";
// - the listing ("\Pref<cat>.txt"): the header, then per row the name, the turns and the
//   course names, joined by ", ". Written for people, never read.
// Every line ends with CR LF. Every file is replaced atomically (data/file_system.h).
// Formatting and parsing are pure functions over bytes; the rest resolves the profile's
// literals against the data folder and reads or writes whole files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "data/row_names.h"

namespace tarvelo {

// The listing's text for a stored value that names no course of the current lists (the
// course files were shortened since it was saved), in Windows-1252 bytes: "¿materia N?"
// for an option (N the stored CourseList index), "¿optativa N?" for Prof's optional
// course (N the stored position in the optional list).
[[nodiscard]] std::string UnknownCourseName(int storedIndex);
[[nodiscard]] std::string UnknownOptionalCourseName(int storedPosition);

// One stored item as the cell of column `field`: no characters give an empty cell, digits
// with an optional leading "-" a number. The error's reason says which cell ("los turnos",
// "la 2ª opción", "la optativa") and what is wrong: not a whole number, or out of range (0 to
// 32767 for the turns, the 16-bit range for the others); the caller names file and line.
[[nodiscard]] Result<PreferenceCell> ParseStoreCell(std::string_view item, int field);

// The store's rows, one per line (line r + 1 holds row r, as the writer puts them), up to
// `maxRows` lines (every line when negative; lines beyond are not read). Errors name
// `fileLabel` and the line: a line whose number of items is not `fields`, a last line cut
// short (no line end after it), an item that is not a whole number or is out of the 16-bit
// range.
// Why a store line with `count` items cannot be a row of `fields` cells.
[[nodiscard]] std::string StoreRowItemCountReason(int count, int fields);
[[nodiscard]] Result<PreferenceTable> ParseStoreRows(std::string_view bytes, int fields,
                                                     std::string_view fileLabel, int maxRows = -1);
// A table of `rows` × `fields` from the store's bytes, read as ParseStoreRows does. A store
// with fewer lines reads the missing rows as empty (staff added at the end of the list keep
// the saved rows of the others); lines beyond the table are not read.
[[nodiscard]] Result<PreferenceTable> ParsePreferenceStore(std::string_view bytes, int rows, int fields,
                                                           std::string_view fileLabel);
// `table` cut or padded with empty rows to `rows` rows.
[[nodiscard]] PreferenceTable WithRows(const PreferenceTable& table, int rows);
// One line per row: "3,1,2,0,0,0" or ",,,,," for a row never set; CR LF after each.
[[nodiscard]] std::string FormatPreferenceStore(const PreferenceTable& table);

// What follows a row's name on its listing line: ", ", the turns, the course names.
[[nodiscard]] std::string ListingRowText(const CategoryProfile& profile, const InputLists& lists,
                                         const PreferenceTable& table, int row);

// The first item of the flag file: blanks skipped, the number ends at a blank, a comma or
// a line end. Errors: no number, not a whole number, out of the 16-bit range.
[[nodiscard]] Result<std::int16_t> ParseSavedDataFlag(std::string_view bytes, std::string_view fileLabel);
// A sign field (blank or "-"), the digits, one blank, CR LF: 1 → " 1 \r\n", -1 → "-1 \r\n".
[[nodiscard]] std::string FormatSavedDataFlag(std::int16_t value);

// The listing: header line, then one line per row. Options name the CourseList entry at
// the stored index (empty or 0 → "NINGUNA"); Prof's optional course k names the k-th
// optional course (CourseList index regularCourseCount + k). An index outside the lists
// gets UnknownCourseName (UnknownOptionalCourseName).
// \pre table.rows() == lists.staffCount(), table.fields() == profile.fieldsPerRow
[[nodiscard]] std::string FormatPreferenceListing(const CategoryProfile& profile, const InputLists& lists,
                                                  const PreferenceTable& table);

// The store read into a fresh table of `rows` × profile.fieldsPerRow. A store file that does
// not exist yet (first use of the category) reads as all cells empty; a missing DatosAux
// folder, an unreadable store or a bad item is an error.
[[nodiscard]] Result<PreferenceTable> LoadPreferenceStore(const CategoryProfile& profile,
                                                          const std::filesystem::path& appFolder, int rows);

// The value in the flag file as it is read (profile.flagFileRead). A missing flag file is
// an error: without it the saved rows could be taken for none and overwritten.
[[nodiscard]] Result<std::int16_t> ReadSavedDataFlag(const CategoryProfile& profile,
                                                     const std::filesystem::path& appFolder);
// Replaces the flag file as it is written (profile.flagFileWritten) by one line holding `value`.
[[nodiscard]] Status WriteSavedDataFlag(const CategoryProfile& profile,
                                        const std::filesystem::path& appFolder, std::int16_t value);

// The saved rows for the current staff list, placed by name when the list changed since
// they were saved (data/row_names.h), with the message that says so (UTF-8, empty when
// every row is where it was saved). A store file that does not exist yet reads as all
// cells empty. Errors as LoadPreferenceStore's, and an unreadable names file (a listing
// that cannot be read only gives no names).
struct SavedRows {
  PreferenceTable table;  // lists.staffCount() rows
  std::string notice;
  int setAside = 0;              // stored rows with data that no current member takes
  std::vector<int> storedRowOf;  // per member: the store's row it was read from, or -1
};
// Where stored rows read from the store (ParseStoreRows) go for the current staff list, as
// LoadSavedRows places them; for the check, which reads the store's lines itself. Errors: an
// unreadable names file.
[[nodiscard]] Result<RowPlacement> PlaceSavedRows(const CategoryProfile& profile,
                                                  const std::filesystem::path& appFolder,
                                                  const InputLists& lists, const PreferenceTable& stored);
[[nodiscard]] Result<SavedRows> LoadSavedRows(const CategoryProfile& profile,
                                              const std::filesystem::path& appFolder,
                                              const InputLists& lists);

// Saves the category's table: the one save of the window, the command line and every
// import. While `reloadPending` (nothing recorded or reset since the window opened) the
// table first becomes the saved rows (LoadSavedRows), whatever it held. Then the current
// files are kept as a generation of the history (data/store_history.h; with the report when
// `replacesReport`), temporaries left beside these files and the report by an interrupted
// save are removed, and the listing,
// the row names, the store and the flag 1 are replaced, in this order, each atomically.
// Nothing is written when a read fails or when a target cannot be replaced (its folder is
// missing, something other than a file stands in its place, it is read-only); a write
// failing after an earlier one succeeded leaves the earlier file(s) new, except the row
// names, which are put back when the store cannot be written.
// Gives the messages for the clerk (UTF-8): rows placed by name, a history not kept. When
// the history cannot be kept and the store holds rows with data that no current member
// takes, the save is refused: the history would have been the only place left for them.
// \pre !reloadPending implies table.rows() == lists.staffCount() and
//      table.fields() == profile.fieldsPerRow
[[nodiscard]] Result<std::vector<std::string>> SaveCategory(const CategoryProfile& profile,
                                                            const std::filesystem::path& appFolder,
                                                            const InputLists& lists, PreferenceTable& table,
                                                            bool reloadPending, bool replacesReport);
// SaveCategory without a report, for callers that have no clerk to tell.
[[nodiscard]] Status SalvarDatos(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                 const InputLists& lists, PreferenceTable& table, bool reloadPending);

}  // namespace tarvelo
