/*
 * Cuts a text into copied lines in one forward pass, keeping empty ones, so index plus one is the
 * line number.
 */
#include "data/text_lines.h"

namespace tarvelo {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // CR LF is one end: "a\r\nb" gives "a", "b", not an empty line between them.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    // After a final line end this reaches size(), so no empty last line is added.
    start = end + 1;
  }
  return lines;
}

}  // namespace tarvelo
