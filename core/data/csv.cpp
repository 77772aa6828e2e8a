#include "data/csv.h"

#include "data/windows1252.h"

namespace tarvelo {
namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
      ++at;
      continue;
    }
    if ((lead >> 5) == 0x6) {
      length = 2;
      codePoint = lead & 0x1Fu;
    } else if ((lead >> 4) == 0xE) {
      length = 3;
      codePoint = lead & 0x0Fu;
    } else if ((lead >> 3) == 0x1E) {
      length = 4;
      codePoint = lead & 0x07u;
    } else {
      return false;
    }
    if (at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The separator of the first record: the more frequent of ';' and ',' outside quotes.
char DetectSeparator(std::string_view text) {
  int semicolons = 0;
  int commas = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (IsLineEnd(c)) break;
    if (c == ';') ++semicolons;
    if (c == ',') ++commas;
  }
  return semicolons > commas ? ';' : ',';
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
  // Excel's own hint, a first line "sep=;", names the separator and is no record.
  if (text.starts_with("sep=") && text.size() >= 5 && (text[4] == ';' || text[4] == ',') &&
      (text.size() == 5 || IsLineEnd(text[5]))) {
    csv.separator = text[4];
    at = 5;
    if (at < text.size()) at += text.substr(at, 2) == "\r\n" ? std::size_t{2} : std::size_t{1};
    line = 2;
  } else {
    csv.separator = DetectSeparator(text);
  }
  while (at < text.size()) {
    CsvRecord record;
    record.line = line;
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

}  // namespace tarvelo

namespace tarvelo {

std::string FormatSpreadsheet(const std::vector<std::vector<std::string>>& records) {
  std::string out(kUtf8ByteOrderMark);
  for (const auto& record : records) out += FormatCsvRecord(record, kSpreadsheetSeparator);
  return out;
}

}  // namespace tarvelo
