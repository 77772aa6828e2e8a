#pragma once

// Names in the data files are Windows-1252 bytes and are kept as those bytes everywhere
// (lists, store, listing, report). These conversions exist only for display and for text
// typed by the user: the windows and the command line show the same characters.

#include <cstddef>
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

// One code point of `utf8` at `pos`, strictly (no overlong forms, no surrogates, at most
// U+10FFFF), advancing `pos` past it; nullopt, with `pos` unchanged, for an invalid sequence.
// \pre pos < utf8.size()
[[nodiscard]] std::optional<char32_t> DecodeUtf8At(std::string_view utf8, std::size_t& pos);

// The code page's byte for `codePoint`; nullopt when the code page cannot write it.
[[nodiscard]] std::optional<unsigned char> Windows1252ByteOf(char32_t codePoint);

// Where the first sequence of `bytes` that DecodeUtf8At refuses starts; npos when every
// sequence is valid UTF-8. The program's one UTF-8 check.
[[nodiscard]] std::size_t FirstInvalidUtf8(std::string_view bytes);

// The byte order mark that editors and spreadsheets put at the start of a UTF-8 file, and
// that the program writes on its sheets so that spreadsheets take them for UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// `codePoint` as UTF-8. \pre codePoint <= U+10FFFF and not a surrogate
[[nodiscard]] std::string Utf8Of(char32_t codePoint);

}  // namespace tarvelo
