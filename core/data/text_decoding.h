#pragma once

// The one way into the program's text for every file it reads (the lists, the preference
// store, the saved-data flag): the bytes as the clerk's editor or spreadsheet saved them,
// turned into the program's Windows-1252 text, or refused with the cause.
//
// - A UTF-8 byte order mark at the start is dropped; one anywhere else is an error at its
//   line (a file pasted inside another).
// - UTF-16 (a byte order mark FF FE or FE FF, or NUL bytes in every other place as UTF-16
//   text has them) is refused: the program reads 8-bit text only.
// - Text that is valid UTF-8 and holds bytes beyond ASCII is read as UTF-8 and converted
//   to Windows-1252 (a letter followed by a combining accent becomes the accented letter);
//   a character the code page cannot write is an error naming its line.
//   After a byte order mark the text must be UTF-8.
// - Anything else is Windows-1252 already and is kept byte for byte, so every file the
//   program wrote, and every list saved as "Texto (Windows-1252)", reads as before.
// Line ends are kept as they are, so a line of the text is the same line of the file.

#include <optional>
#include <string>
#include <string_view>

#include "data/result.h"

namespace tarvelo {

enum class ListEncoding { Windows1252, Utf8 };

struct ListText {
  std::string text;  // Windows-1252
  ListEncoding encoding = ListEncoding::Windows1252;
  bool byteOrderMark = false;  // a UTF-8 byte order mark was dropped
};

// `bytes` as the program's text. Errors name `fileLabel` and, for a character, its line.
[[nodiscard]] Result<ListText> DecodeText(std::string_view bytes, const std::string& fileLabel);

// Whether `bytes` look like UTF-16 text: a byte order mark FF FE or FE FF, or NUL bytes in
// every other place as UTF-16 text of Latin letters has them.
[[nodiscard]] bool LooksLikeUtf16(std::string_view bytes);

// What DecodeText refuses about the encoding of `bytes` as a whole, for a reader of text that
// keeps UTF-8 (a spreadsheet's sheet): UTF-16, UTF-8 mixed with Windows-1252, text converted
// twice. nullopt when the bytes are one encoding.
[[nodiscard]] std::optional<Error> EncodingProblem(std::string_view bytes, const std::string& fileLabel);

// The first place of Windows-1252 `text` where a letter is followed by one of the signs that
// the Spanish letters of code page 850 become when read as Windows-1252 ("P‚rez", "N£¤ez"),
// as the files Excel saves as "CSV (MS-DOS)" read: the line and what to tell the clerk.
// nullopt when there is none.
[[nodiscard]] std::optional<Error> CodePage850Finding(std::string_view text, const std::string& fileLabel);

}  // namespace tarvelo
