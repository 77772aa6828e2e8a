#pragma once

// The lines of the list files and their blanks, read one way everywhere.

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// A blank of the list files: a space or a tab.
[[nodiscard]] constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The lines of a file's text, without their ends (CR LF, LF or CR); a last line without its
// end counts.
[[nodiscard]] std::vector<std::string> SplitLines(std::string_view text);

}  // namespace tarvelo
