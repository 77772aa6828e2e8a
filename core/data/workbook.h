#pragma once

// Workbooks as office programs save them: the first sheet of an Office Open XML workbook
// (.xlsx, Excel's own format) or of an OpenDocument spreadsheet (.ods, LibreOffice Calc's)
// read as rows of cell texts, and what a file is when it is neither a workbook nor text.
//
// Both formats are zip archives of XML files. The archive is read with minizip and the XML
// with expat, from memory; nothing is written. Everything a clerk's sheet of preferences
// never holds, and that would make the reading unsafe or wrong, is refused with a message
// that names the file and, where there is one, the cell: a damaged or encrypted archive,
// one over kMaxWorkbookBytes or whose members would unpack beyond kMaxUnpackedBytes (checked
// on the archive's directory before anything is inflated, and again while inflating, since
// the directory may lie), a formula, merged cells, a document type declaration.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace tarvelo {

inline constexpr std::size_t kMaxWorkbookBytes = std::size_t{50} * 1024 * 1024;
inline constexpr std::size_t kMaxUnpackedBytes = std::size_t{100} * 1024 * 1024;

enum class WorkbookFormat { Xlsx, Ods };

// ".xlsx" or ".ods", for messages.
[[nodiscard]] std::string_view WorkbookFormatName(WorkbookFormat format);

// What a cell holds, as the workbook says; a number's text is its stored value ("2",
// "2.5"), a date's its ISO text ("2027-03-01") or, in .xlsx, its serial number.
enum class CellKind { Empty, Text, Number, Date, Boolean, Error };

struct WorkbookRow {
  int row = 0;                     // 1-based, as the program shows it
  std::vector<std::string> cells;  // UTF-8, column A first; trailing empty cells left out
  std::vector<CellKind> kinds;     // one per cell
};

struct WorkbookSheet {
  WorkbookFormat format = WorkbookFormat::Xlsx;
  std::string name;               // the sheet's name as its tab shows it (UTF-8)
  int sheetCount = 1;             // how many sheets the workbook has; only the first is read
  std::vector<WorkbookRow> rows;  // rows with at least one cell, in order
};

// Whether `bytes` start as a zip archive does (a workbook, or another zip).
[[nodiscard]] bool LooksLikeZip(std::string_view bytes);

// What `bytes` are when they are a known kind of file that is no sheet at all (a PDF, a
// workbook of Excel 97-2003, an image, …): "un libro de Excel 97-2003 (.xls)"; nothing for
// anything else (text, a zip).
[[nodiscard]] std::optional<std::string> KnownNonSheetKind(std::string_view bytes);

// The first sheet of the workbook `bytes`. Errors (the reason names `fileLabel`, and the
// cell where there is one): not a workbook (another zip, named as what it is), a damaged or
// encrypted archive, too large, a formula, merged cells, XML that cannot be read.
[[nodiscard]] Result<WorkbookSheet> ReadWorkbook(std::string_view bytes, std::string_view fileLabel);

// The same from the members of an archive already unpacked, by name ("xl/workbook.xml",
// "content.xml", …): what ReadWorkbook does once the archive is read, for the fuzz targets
// of the XML.
[[nodiscard]] Result<WorkbookSheet> ReadWorkbookMembers(const std::map<std::string, std::string>& members,
                                                        std::string_view fileLabel);

// "A", "B", …, "Z", "AA", … for column `index` (0-based).
[[nodiscard]] std::string ColumnLetters(std::size_t index);
// "B3": the cell at column `index` (0-based) of row `row` (1-based).
[[nodiscard]] std::string CellName(std::size_t index, int row);

// Why a file over kMaxWorkbookBytes is not read (before it is read, when its size is known).
[[nodiscard]] std::string TooLargeReason();

// The fix every refused file gets: «guárdela como .xlsx, .ods o CSV».
inline constexpr std::string_view kSaveAsSheet = "guárdela como .xlsx, .ods o CSV";

}  // namespace tarvelo
