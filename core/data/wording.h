#pragma once

// Pieces that the program's Spanish messages and its list files share, named once.

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// Course options per staff member: "Primera opción" to "Cuarta opción", fields 1 to 4 of
// a preference row.
inline constexpr int kOptionCount = 4;

// A blank of the list files: a space or a tab.
[[nodiscard]] constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The lines of a file's text, without their ends (CR LF, LF or CR); a last line without its
// end counts.
[[nodiscard]] std::vector<std::string> SplitLines(std::string_view text);

// «name» for a message: a name or item of the files (Windows-1252 bytes) shown as UTF-8.
[[nodiscard]] std::string Quoted(std::string_view windows1252);
// «text» for a message whose text is already UTF-8 (typed on the command line, read from a
// UTF-8 sheet, or decoded before).
[[nodiscard]] std::string QuotedUtf8(std::string_view utf8);

// "1ª", "2ª", ... as in "la 2ª opción".
[[nodiscard]] std::string Ordinal(int k);

}  // namespace tarvelo
