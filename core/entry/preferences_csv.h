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

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/csv.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/workbook.h"
#include "data/workbook_writer.h"
#include "entry/entry_session.h"
#include "entry/name_index.h"

namespace tarvelo {

inline constexpr char kPreferencesCsvSeparator = kSheetSeparator;

// The sheet: the header "Docente;Turnos;Opción 1;…;Opción 4" (and ";Optativa" for Prof),
// then one row per staff member in list order: the name, the turns, the course names. An
// empty cell, and "NINGUNA", are left empty; a stored index that names no course of the
// current lists is written as the listing writes it ("¿materia N?").
// \pre table.rows() == lists.staffCount(), table.fields() == profile.fieldsPerRow
[[nodiscard]] std::string FormatPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table);

// The same sheet as rows of UTF-8 cells, the header first: what both the CSV and the
// workbook hold.
[[nodiscard]] std::vector<std::vector<std::string>> PreferenceSheetRows(const CategoryProfile& profile,
                                                                        const InputLists& lists,
                                                                        const PreferenceTable& table);

// The name of the sheet of preferences in a workbook the program writes, and of its hidden
// sheet with the courses that the option cells choose from.
inline constexpr std::string_view kPreferencesSheetName = "Preferencias";
inline constexpr std::string_view kCoursesSheetName = "Materias";

// The sheet of preferences (`rows`, as PreferenceSheetRows gives them) as the first sheet
// of a workbook: the header bold and frozen, the widths fitted, each option cell choosing
// among the category's regular courses and the optativa cell among the optional ones
// (lists on the hidden sheet «Materias»).
[[nodiscard]] SheetToWrite PreferencesSheet(const CategoryProfile& profile,
                                            std::vector<std::vector<std::string>> rows);
[[nodiscard]] SheetToWrite CoursesSheet(const InputLists& lists);

// The .xlsx bytes of the sheet of FormatPreferencesCsv, as PreferencesSheet lays it out.
// Errors: what WorkbookBytes gives.
[[nodiscard]] Result<std::string> FormatPreferencesWorkbook(const CategoryProfile& profile,
                                                            const InputLists& lists,
                                                            const PreferenceTable& table);

// A problem of one row of the sheet, by its number as a spreadsheet shows it (0: of the sheet
// as a whole). `member` is the staff member's name (UTF-8) when the row names one.
struct CsvProblem {
  int line = 0;
  std::string member;
  std::string text;
  int file = 0;  // which of the files read together (PreferencesImport::files)
};

// One data row of the sheet, its names resolved.
struct CsvPreferenceRow {
  int line = 0;
  int staff = -1;            // StaffList index; -1 when the name could not be resolved
  bool blank = true;         // no turns and no course given: nothing to record
  bool resolved = true;      // every course found; otherwise the unknown ones read as 0
  bool refusedCell = false;  // a workbook's cell holds what no entry can be (a date as turns): not recorded
  RecordingEntries entries;  // entries.staff == staff
};

struct CsvPreferences {
  bool readAsText = false;  // the bytes were text of a known encoding, so `encoding` and `separator` say how
  // The bytes were a workbook, read from its first sheet: which format, that sheet's name and
  // how many sheets it has.
  std::optional<WorkbookFormat> workbook;
  std::string sheetName;
  int sheetCount = 0;
  TextEncoding encoding = TextEncoding::Utf8;
  char separator = ',';
  bool headerRead = false;                 // its columns were found: its rows could be read
  std::vector<std::string> unusedColumns;  // header cells that name no known column, as written
  // The turns, option and optional columns the sheet lacks, by title and by table field:
  // every member keeps what was saved in them (the rows' entries leave them to the caller).
  std::vector<std::string> missingColumns;
  std::vector<int> keptFields;
  std::vector<CsvPreferenceRow> rows;  // rows that name one staff member, in sheet order
  std::vector<CsvProblem> problems;    // in sheet order
};

// Reads the sheet: CSV text, or the first sheet of a .xlsx or .ods workbook (data/workbook.h),
// whose refusals are the sheet's problem; bytes of another kind of file (a PDF, an .xls) are
// named as what they are. The first non-blank record is the header: its cells are matched without
// regard to case, accents, blanks and punctuation, with the usual synonyms («Nombre»,
// «Profesor», «Cantidad de turnos», «Primera opción», «Preferencia 1», …), or as a longer
// title that starts with one or holds it («Opción 1 (la que más prefiere)»); a docente column
// is required, a missing turns, option or optional column keeps what each member has saved
// (keptFields), a title that looks like a column and names none is a problem with the
// column it most likely means, other columns are ignored. Each row's name is matched as `explain` matches
// names, each course by its name folded the same way ("NINGUNA" or an empty cell for none); an unknown one is
// a problem with a «¿Quiso decir …?» when something resembles it. Blank records are skipped.
[[nodiscard]] CsvPreferences ReadPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                                std::string_view bytes, std::string_view fileLabel);

// The lists' name indexes a sheet's names and courses are looked up in: made once for all the
// sheets an import reads (a folder may hold one a member).
class SheetIndexes {
 public:
  explicit SheetIndexes(const InputLists& lists);
  NameIndex staff;
  NameIndex regularCourses;
  NameIndex optionalCourses;
};

// A sheet's text decoded and split into records, which needs no lists: made while they load,
// then read with them. A workbook is kept as its bytes and read whole then. It views `bytes`
// and `fileLabel`, which must outlive it.
class ParsedSheet {
 public:
  struct Text;
  ParsedSheet(std::string_view bytes, std::string_view fileLabel, std::unique_ptr<Text> text);
  ParsedSheet(ParsedSheet&&) noexcept;
  ParsedSheet& operator=(ParsedSheet&&) noexcept;
  ~ParsedSheet();

 private:
  friend CsvPreferences ReadPreferencesCsv(const CategoryProfile&, const InputLists&, ParsedSheet,
                                           const SheetIndexes*);
  std::string_view m_bytes;
  std::string_view m_label;
  std::unique_ptr<Text> m_text;  // null for a workbook
};
[[nodiscard]] ParsedSheet ParsePreferencesSheet(std::string_view bytes, std::string_view fileLabel);
// The same reading as above, of a sheet parsed beforehand, with `indexes` made of `lists`
// (null: made for this sheet).
[[nodiscard]] CsvPreferences ReadPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                                ParsedSheet sheet, const SheetIndexes* indexes);

// The text of field `field` of a row for people (UTF-8): the turns as a number, a course
// by its name; empty for an empty cell and for "NINGUNA".
[[nodiscard]] std::string PreferenceCellText(const InputLists& lists, int field, const PreferenceCell& cell);

// ". ¿Quiso decir «A» o «B»?" for the names of `names` that resemble `typed` (UTF-8), when
// there are one to five of them; empty otherwise.
[[nodiscard]] std::string DidYouMean(const NameIndex& names, std::string_view typed);

}  // namespace tarvelo
