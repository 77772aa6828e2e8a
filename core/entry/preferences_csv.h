#pragma once

// A category's preferences as a spreadsheet: written one row per staff member for the
// clerk to review or fill in, and read back from such a sheet or from the answers that a
// form tool exports. Reading resolves names and courses against the lists and says what is
// wrong on which line; the entry window's own checks are made when the rows are recorded
// (entry/bulk_entry.h).
//
// Written: UTF-8 with a byte order mark, ';' between fields, CR LF line ends: what Excel and
// LibreOffice Calc set to Spanish open by double click with every accent and every column in
// place (Spanish settings use the comma for decimals, so their list separator is ';').
// Read: UTF-8 with or without the mark, or Windows-1252; ';' or ','; quoted fields.

#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/csv.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "entry/entry_session.h"

namespace tarvelo {

inline constexpr char kPreferencesCsvSeparator = kSpreadsheetSeparator;

// The sheet: the header "Docente;Turnos;Opción 1;…;Opción 4" (and ";Optativa" for Prof),
// then one row per staff member in list order: the name, the turns, the course names. An
// empty cell, and "NINGUNA", are left empty; a stored index that names no course of the
// current lists is written as the listing writes it ("¿materia N?").
// \pre table.rows() == lists.staffCount(), table.fields() == profile.fieldsPerRow
[[nodiscard]] std::string FormatPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table);

// A problem of one line of the sheet (line 0: of the sheet as a whole). `member` is the
// staff member's name (UTF-8) when the line names one.
struct CsvProblem {
  int line = 0;
  std::string member;
  std::string text;
};

// One data row of the sheet, its names resolved.
struct CsvPreferenceRow {
  int line = 0;
  int staff = -1;            // StaffList index; -1 when the name could not be resolved
  bool blank = true;         // no turns and no course given: nothing to record
  bool resolved = true;      // every course found; otherwise the unknown ones read as 0
  RecordingEntries entries;  // entries.staff == staff
};

struct CsvPreferences {
  TextEncoding encoding = TextEncoding::Utf8;
  char separator = ',';
  std::vector<std::string> unusedColumns;   // header cells that name no known column, as written
  std::vector<std::string> missingColumns;  // option columns the sheet lacks: read as "NINGUNA"
  std::vector<CsvPreferenceRow> rows;       // rows that name one staff member, in sheet order
  std::vector<CsvProblem> problems;         // in sheet order
};

// Reads the sheet. The first non-blank record is the header: its cells are matched without
// regard to case, accents, blanks and punctuation, with the usual synonyms («Nombre»,
// «Profesor», «Cantidad de turnos», «Primera opción», «Preferencia 1», …); a docente column
// and a turns column are required, a missing option column reads as "NINGUNA", other
// columns are ignored. Each row's name is matched as `explain` matches names, each course
// by its name folded the same way ("NINGUNA" or an empty cell for none); an unknown one is
// a problem with a «¿Quiso decir …?» when something resembles it. Blank records are skipped.
[[nodiscard]] CsvPreferences ReadPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                                std::string_view bytes, std::string_view fileLabel);

// The text of field `field` of a row for people (UTF-8): the turns as a number, a course
// by its name; empty for an empty cell and for "NINGUNA".
[[nodiscard]] std::string PreferenceCellText(const InputLists& lists, int field, const PreferenceCell& cell);

// The positions in `names` (Windows-1252, as in the lists) of the names that resemble
// `typed` (UTF-8): those holding every word of it, or failing that the nearest ones by a
// typing mistake or two. Empty when none is close.
[[nodiscard]] std::vector<int> NamesResembling(const std::vector<std::string>& names, std::string_view typed);

// ". ¿Quiso decir «A» o «B»?" for the names of `names` that resemble `typed`, when there
// are one to five of them; empty otherwise.
[[nodiscard]] std::string DidYouMean(const std::vector<std::string>& names, std::string_view typed);

}  // namespace tarvelo
