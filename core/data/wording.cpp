/*
 * Cuts file text into lines and builds the quoted and numbered pieces of messages, which come out
 * as UTF-8.
 */
#include "data/wording.h"

#include "data/windows1252.h"

namespace tarvelo {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // CR LF is one line end, not two: "a\r\n\r\nb" gives "a", "" and "b".
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string Quoted(std::string_view windows1252) { return QuotedUtf8(Windows1252ToUtf8(windows1252)); }

std::string QuotedUtf8(std::string_view utf8) { return "«" + std::string(utf8) + "»"; }

std::string Ordinal(int k) { return std::to_string(k) + "ª"; }

}  // namespace tarvelo
