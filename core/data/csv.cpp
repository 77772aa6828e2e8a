#include "data/csv.h"

#include <utility>

#include "data/windows1252.h"

namespace tarvelo {
namespace {

bool IsValidUtf8(std::string_view text) { return FirstInvalidUtf8(text) == std::string_view::npos; }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The separator of the first record: the most frequent of ';', ',' and tab outside quotes.
char DetectSeparator(std::string_view text) {
  int semicolons = 0;
  int commas = 0;
  int tabs = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (IsLineEnd(c)) break;
    if (c == ';') ++semicolons;
    if (c == ',') ++commas;
    if (c == '\t') ++tabs;
  }
  if (tabs > semicolons && tabs > commas) return '\t';
  return semicolons > commas ? ';' : ',';
}

// The length of Excel's first line "sep=X" (as Excel writes it, or as a spreadsheet saves it
// again: "\"sep=X\"", "sep=X,,,"), without its line end, and X; 0 when the text starts otherwise.
std::pair<std::size_t, char> SeparatorHint(std::string_view text) {
  const bool quoted = text.starts_with("\"sep=");
  const std::size_t at = quoted ? 5 : 4;
  if (!quoted && !text.starts_with("sep=")) return {0, ','};
  if (text.size() <= at || (text[at] != ';' && text[at] != ',')) return {0, ','};
  const char separator = text[at];
  auto end = at + 1;
  if (quoted) {
    if (end >= text.size() || text[end] != '"') return {0, ','};
    ++end;
  }
  while (end < text.size() && (text[end] == ';' || text[end] == ',' || text[end] == ' ')) ++end;
  if (end < text.size() && !IsLineEnd(text[end])) return {0, ','};
  return {end, separator};
}

}  // namespace

DecodedText DecodeSpreadsheetText(std::string_view bytes) {
  if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    const auto rest = bytes.substr(kUtf8ByteOrderMark.size());
    // A byte order mark in front of text that is not UTF-8 is taken at its word anyway:
    // the invalid bytes are read as Windows-1252 rather than dropped.
    if (IsValidUtf8(rest)) return {std::string(rest), TextEncoding::Utf8WithBom};
    return {Windows1252ToUtf8(rest), TextEncoding::Windows1252};
  }
  if (IsValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
  return {Windows1252ToUtf8(bytes), TextEncoding::Windows1252};
}

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8WithBom:
      return "UTF-8 con BOM";
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Windows1252:
      return "Windows-1252";
  }
  return "UTF-8";
}

Result<CsvText> ParseCsv(std::string_view text, std::string_view fileLabel) {
  CsvText csv;
  int line = 1;
  std::size_t at = 0;
  // Excel's own hint, a first line "sep=;", names the separator and is no record (nor a row
  // that Excel shows).
  if (const auto [length, separator] = SeparatorHint(text); length > 0) {
    csv.separator = separator;
    at = length;
    if (at < text.size()) at += text.substr(at, 2) == "\r\n" ? std::size_t{2} : std::size_t{1};
    line = 2;
  } else {
    csv.separator = DetectSeparator(text);
  }
  while (at < text.size()) {
    CsvRecord record;
    record.line = line;
    record.row = static_cast<int>(csv.records.size()) + 1;
    std::string field;
    bool recordDone = false;
    while (!recordDone) {
      if (at < text.size() && text[at] == '"') {
        // A quoted field: up to the closing quote, "" standing for one quote.
        const int openedOn = line;
        ++at;
        bool closed = false;
        while (at < text.size()) {
          const char c = text[at];
          if (c == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            closed = true;
            break;
          }
          if (c == '\n' || (c == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n'))) ++line;
          field += c;
          ++at;
        }
        if (!closed) {
          return Error{std::string(fileLabel), openedOn, "unas comillas abiertas no se cierran"};
        }
      }
      // The unquoted part (or what follows a closing quote), up to a separator or line end.
      while (at < text.size() && text[at] != csv.separator && !IsLineEnd(text[at])) field += text[at++];
      record.fields.push_back(std::move(field));
      field.clear();
      if (at < text.size() && text[at] == csv.separator) {
        ++at;
        continue;
      }
      if (at < text.size()) {
        at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? std::size_t{2}
                                                                               : std::size_t{1};
        ++line;
      }
      recordDone = true;
    }
    csv.records.push_back(std::move(record));
  }
  return csv;
}

std::string SeparatorName(char separator) {
  if (separator == '\t') return "tabuladores";
  return std::string("«") + separator + "»";
}

std::string FormatCsvRecord(const std::vector<std::string>& fields, char separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    const auto& text = fields[i];
    // Both separators are quoted whichever is used, so that a reader guessing the other
    // one still keeps "Núñez, Ana Belén" in one cell.
    const bool needsQuotes = text.find_first_of(std::string("\"\r\n,;") + separator) != std::string::npos ||
                             (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!needsQuotes) {
      out += text;
      continue;
    }
    out += '"';
    for (const char c : text) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out + "\r\n";
}

CsvSheetWriter::CsvSheetWriter() : m_bytes(kUtf8ByteOrderMark) {}

void CsvSheetWriter::add(const std::vector<std::string>& fields) {
  m_bytes += FormatCsvRecord(fields, kSheetSeparator);
}

std::string FormatSpreadsheet(const std::vector<std::vector<std::string>>& records) {
  CsvSheetWriter sheet;
  for (const auto& record : records) sheet.add(record);
  return sheet.bytes();
}

}  // namespace tarvelo
