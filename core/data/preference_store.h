#pragma once

// The three files in which a category's preferences survive between runs:
// - the store ("\DatosAux\Pref<cat>.txt"): one line per staff row, the cells' texts joined
//   by "," (an empty cell is no text), read back a row per line;
// - the saved-data flag ("\datosaux\clave<cat>.txt"): one signed number field, " 1 " or "-1 ";
// - the listing ("\Pref<cat>.txt"): the header, then per row the name, the turns and the
//   course names, joined by ", ". Written for people, never read.
// Every line ends with CR LF. Formatting and parsing are pure functions over bytes; reading
// and writing a category's files is saved/saved_data.h.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"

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

}  // namespace tarvelo
