#pragma once

// Names in the data files are Windows-1252 bytes and are kept as those bytes everywhere
// (lists, store, listing, report). These conversions exist only for display and for text
// typed by the user: the windows and the command line show the same characters.

#include <optional>
#include <string>
#include <string_view>

namespace tarvelo {

// Decodes every one of the 256 byte values: 0x00-0x7F and 0xA0-0xFF as Latin-1, the
// 0x80-0x9F block as the code page defines it, and its five undefined bytes 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D as the C1 controls U+0081, U+008D, U+008F, U+0090 and U+009D.
// Never fails; the result is valid UTF-8.
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view bytes);

// The exact inverse of Windows1252ToUtf8: nullopt when `utf8` is not valid UTF-8 or holds a
// character that the code page cannot write.
[[nodiscard]] std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

}  // namespace tarvelo
