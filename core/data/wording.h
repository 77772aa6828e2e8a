#pragma once

// How the program's Spanish messages name things: quoted names and ordinals, written once.

#include <string>
#include <string_view>

namespace tarvelo {

// «name» for a message: a name or item of the files (Windows-1252 bytes) shown as UTF-8.
[[nodiscard]] std::string Quoted(std::string_view windows1252);
// «text» for a message whose text is already UTF-8 (typed on the command line, read from a
// UTF-8 sheet, or decoded before).
[[nodiscard]] std::string QuotedUtf8(std::string_view utf8);

// "1ª", "2ª", ... as in "la 2ª opción".
[[nodiscard]] std::string Ordinal(int k);

}  // namespace tarvelo
