#pragma once

// Comma- or semicolon-separated text as spreadsheets and form tools write it: records of
// fields, a field in double quotes holding separators, line ends and doubled quotes
// (RFC 4180), lines ending in CR LF, LF or CR. Pure functions over text.

#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace tarvelo {

enum class TextEncoding { Utf8WithBom, Utf8, Windows1252 };

struct DecodedText {
  std::string utf8;
  TextEncoding encoding = TextEncoding::Utf8;
};

// A spreadsheet's bytes as UTF-8: a UTF-8 byte order mark is dropped; bytes that are valid
// UTF-8 are kept; anything else is read as Windows-1252. Never fails.
[[nodiscard]] DecodedText DecodeSpreadsheetText(std::string_view bytes);

// "UTF-8 con BOM", "UTF-8", "Windows-1252", for reports.
[[nodiscard]] std::string_view EncodingName(TextEncoding encoding);

struct CsvRecord {
  int line = 0;  // 1-based line of the text on which the record starts
  int row = 0;   // 1-based row of the sheet as a spreadsheet shows it (a cell may hold line breaks)
  std::vector<std::string> fields;
};

struct CsvText {
  char separator = ',';
  std::vector<CsvRecord> records;  // every record, blank lines included (one empty field)
};

// The separator is the one of ';', ',' and tab that appears most often outside quotes in the
// first record (',' when none does), or the one a first line "sep=;" or "sep=," names
// (Excel's hint, also as a spreadsheet saves it again: quoted, or followed by empty cells;
// that line is no record). Error: a quoted field left open at the end of the text, named
// with `fileLabel` and the line where its quote opened.
[[nodiscard]] Result<CsvText> ParseCsv(std::string_view text, std::string_view fileLabel);

// "«;»", "«,»" or "tabuladores", for messages.
[[nodiscard]] std::string SeparatorName(char separator);

// One record: the fields joined by `separator`, each quoted when it holds ',' or ';', a
// quote, a line end or leading or trailing blanks; CR LF at the end.
[[nodiscard]] std::string FormatCsvRecord(const std::vector<std::string>& fields, char separator);

// The separator of every sheet the program writes: a spreadsheet in Spanish opens a file
// separated by ';' in columns on a double click (',' is its decimal comma).
inline constexpr char kSheetSeparator = ';';

// The program's one way of writing a sheet: UTF-8 with a byte order mark (so spreadsheets
// take it for UTF-8), records of FormatCsvRecord separated by kSheetSeparator.
class CsvSheetWriter {
 public:
  CsvSheetWriter();
  void add(const std::vector<std::string>& fields);
  // The sheet's bytes so far.
  [[nodiscard]] const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

// A whole sheet at once, through CsvSheetWriter: `records` of UTF-8 fields.
[[nodiscard]] std::string FormatSpreadsheet(const std::vector<std::vector<std::string>>& records);

}  // namespace tarvelo
