#pragma once

// What every fuzz target checks besides "no crash": a broken property stops the run with
// a message, which libFuzzer reports as a crash and saves the input for.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/text_decoding.h"
#include "data/windows1252.h"
#include "data/workbook.h"

namespace tarvelo::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::tarvelo::fuzz::Fail(#condition, __FILE__, __LINE__))

inline std::string_view BytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Messages go to message boxes and the terminal, so they must be valid UTF-8 whatever bytes
// the file held.
inline bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// Lines as the list reader counts them: CR LF, a bare LF and a bare CR each end one.
inline int LineCount(std::string_view bytes) {
  int lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

// An error about `file`: it names that file, a line that exists (or none), a reason, and
// reads as valid UTF-8.
inline void CheckFileError(const Error& error, std::string_view file, std::string_view bytes) {
  FUZZ_CHECK(error.file == file);
  FUZZ_CHECK(error.line >= 0 && error.line <= LineCount(bytes));
  FUZZ_CHECK(!error.reason.empty());
  FUZZ_CHECK(IsValidUtf8(error.message()));
}

inline bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// `text` between double quotes, each of its quotes doubled, as CSV writers quote a cell.
inline std::string QuotedCell(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// True when `read` was refused because its text, now UTF-8, reads as doubly converted:
// names such as «CÃ»» (odd in Windows-1252, and found as they are) are what a UTF-8 text
// opened as Windows-1252 and saved again looks like, and are refused as that on purpose.
template <class T>
bool RefusedAsDoublyConverted(const Result<T>& read) {
  return !read.ok() && read.error().reason.starts_with("el archivo parece convertido dos veces");
}

// `names` written back as a list file the way Excel saves "CSV UTF-8": a UTF-8 mark, then
// each name quoted on its own line. (Windows-1252 bytes written back as they are could
// happen to be valid UTF-8, and read as other letters.)
inline void WriteQuotedList(const std::vector<std::string>& names, std::string& out) {
  out = "\xEF\xBB\xBF";
  for (const auto& name : names) out += Windows1252ToUtf8(QuotedCell(name)) + "\r\n";
}

// `bytes` saved again as UTF-8 with a mark, when they read as Windows-1252 as they are
// (no mark, not UTF-8, not UTF-16) and hold no NUL (whose places decide whether a file
// looks like UTF-16); nullopt otherwise. Both files must read as the same lists.
inline std::optional<std::string> SavedAsUtf8(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  const auto decoded = DecodeText(bytes, "x");
  if (!decoded.ok() || decoded->byteOrderMark || decoded->encoding != ListEncoding::Windows1252) {
    return std::nullopt;
  }
  return "\xEF\xBB\xBF" + Windows1252ToUtf8(bytes);
}

// What every reading of a workbook keeps: rows in order, never empty, a kind per cell;
// a refusal that names the file.
inline void CheckWorkbookSheet(const Result<WorkbookSheet>& sheet, std::string_view label) {
  if (!sheet) {
    FUZZ_CHECK(sheet.error().file == label);
    FUZZ_CHECK(!sheet.error().reason.empty());
    return;
  }
  int previous = 0;
  for (const auto& row : sheet->rows) {
    FUZZ_CHECK(row.row > previous);
    previous = row.row;
    FUZZ_CHECK(!row.cells.empty());
    FUZZ_CHECK(row.cells.size() == row.kinds.size());
  }
}

}  // namespace tarvelo::fuzz
