#include "data/text_decoding.h"

#include <array>
#include <cassert>
#include <cstdio>

#include "data/windows1252.h"

namespace tarvelo {
namespace {

constexpr std::string_view kHowToSave = "guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\"";

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

// UTF-16 text of Latin letters has a NUL as the high byte of nearly every character: at the
// odd places (little-endian) or the even ones (big-endian). One stray NUL is not that.
bool LooksLikeUtf16(std::string_view bytes) {
  if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) return true;
  std::array<std::size_t, 2> nuls{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') ++nuls[i % 2];
  }
  const std::size_t pairs = bytes.size() / 2;
  return pairs > 0 && (nuls[0] * 2 >= pairs || nuls[1] * 2 >= pairs) && nuls[0] + nuls[1] >= 2;
}

namespace {

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

int LineAt(std::string_view bytes, std::size_t pos) {
  int line = 1;
  for (std::size_t i = 0; i < pos && i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::string CodePointName(char32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

// The letters that a combining mark after a base letter makes, as text decomposed into
// letter and accent (some Mac programs and PDF copies write "é" so) is read.
struct Composition {
  char32_t mark;
  std::string_view bases;
  std::string_view composed;  // Windows-1252, one byte per base
};

constexpr std::array<Composition, 8> kCompositions = {{
    {0x300, "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},            // grave
    {0x301, "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},  // acute
    {0x302, "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},            // circumflex
    {0x303, "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},                                // tilde
    {0x308, "AEIOUYaeiouy", "\xC4\xCB\xCF\xD6\xDC\x9F\xE4\xEB\xEF\xF6\xFC\xFF"},  // diaeresis
    {0x30A, "Aa", "\xC5\xE5"},                                                    // ring
    {0x30C, "SZsz", "\x8A\x8E\x9A\x9E"},                                          // caron
    {0x327, "Cc", "\xC7\xE7"},                                                    // cedilla
}};

// The letter `base` followed by the combining `mark` makes, if the code page has it.
std::optional<char> Composed(char base, char32_t mark) {
  for (const auto& composition : kCompositions) {
    if (composition.mark != mark) continue;
    const auto at = composition.bases.find(base);
    if (at != std::string_view::npos) return composition.composed[at];
  }
  return std::nullopt;
}

// Whether a character shows as itself between «»: not a control, a blank, a zero-width or a
// combining mark (which the message names by its number only).
bool ShowsAlone(char32_t c) {
  if (c < 0xA0 || (c >= 0x300 && c <= 0x36F) || c == 0xFEFF) return false;
  return !(c >= 0x2000 && c <= 0x200F) && !(c >= 0x2028 && c <= 0x202F) && !(c >= 0x205F && c <= 0x206F);
}

// The replacement character: what an editor shows, and saves, for bytes it could not read in
// the character set it opened the file with.
constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr std::string_view kOpenedWrong =
    "tiene el carácter «�» (U+FFFD), que un programa pone en lugar de las letras que no pudo leer: el "
    "archivo se abrió con un juego de caracteres que no era el suyo y se guardó así. Vuelva al archivo "
    "anterior y ábralo eligiendo el juego de caracteres «Europeo occidental (Windows-1252/WinLatin 1)» "
    "(en LibreOffice, en el diálogo que aparece al abrirlo; en el Bloc de notas, «ANSI»), compruebe que los "
    "acentos se ven bien y guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\"";

// A valid UTF-8 sequence at `pos` that stands for a letter the code page has (what a UTF-8
// editor writes for «é»); its length, or 0. A Windows-1252 text almost never holds one by
// chance: it would be an accented capital followed by a sign such as «¡» or «ª».
std::size_t Utf8LetterAt(std::string_view bytes, std::size_t pos) {
  if (static_cast<unsigned char>(bytes[pos]) < 0x80) return 0;
  auto end = pos;
  const auto codePoint = DecodeUtf8At(bytes, end);
  if (!codePoint || !Windows1252ByteOf(*codePoint)) return 0;
  return end - pos;
}

// The first place of `body` whose bytes are in the other encoding than the text before it:
// Windows-1252 after UTF-8 letters (or after a UTF-8 mark), UTF-8 letters after
// Windows-1252. npos when the bytes beyond ASCII are all of one kind.
struct EncodingChange {
  std::size_t pos = std::string_view::npos;
  bool toWindows1252 = true;  // UTF-8 first, Windows-1252 from `pos`
};

EncodingChange FirstEncodingChange(std::string_view body, bool startsAsUtf8) {
  std::optional<bool> utf8;  // the kind of the first bytes beyond ASCII
  if (startsAsUtf8) utf8 = true;
  for (std::size_t pos = 0; pos < body.size();) {
    if (static_cast<unsigned char>(body[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const auto letter = Utf8LetterAt(body, pos);
    const bool isUtf8 = letter > 0;
    if (!utf8) utf8 = isUtf8;
    if (isUtf8 != *utf8) return {pos, *utf8};
    pos += isUtf8 ? letter : 1;
  }
  return {};
}

std::string EncodingChangeReason(bool toWindows1252) {
  const std::string before = toWindows1252 ? "UTF-8" : "Windows-1252";
  const std::string here = toWindows1252 ? "Windows-1252" : "UTF-8";
  return "mezcla dos codificaciones: lo anterior está escrito en " + before + " y esta línea en " + here +
         " (¿dos programas escribieron en el mismo archivo?), y no se puede saber cuál es la buena para "
         "todo el archivo: ábralo con el programa que escribió esta línea, corrija sus letras con acento y "
         "guárdelo entero como \"CSV UTF-8\" o \"Texto (Windows-1252)\"";
}

// Text that was UTF-8, opened as Windows-1252 and saved again: «á» became «Ã¡», «ñ» «Ã±», «é»
// «Ã©». In the decoded text: «Ã» or «Â» followed by a sign of 0x80 to 0xBF, which no
// Spanish word holds. The place of the first, or npos.
std::size_t FirstDoublyConverted(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((lead == 0xC3 && next >= 0x80 && next <= 0xBF) || (lead == 0xC2 && next >= 0xA0 && next <= 0xBF))
      return i;
  }
  return std::string_view::npos;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return IsAsciiLetter(c) || byte >= 0x80;
}

// `word` (Windows-1252) with each «Ã¡» turned back into «á»: the Windows-1252 bytes of it read
// as UTF-8, where they are.
std::string UndoneOnce(std::string_view word) {
  std::string out;
  for (std::size_t pos = 0; pos < word.size();) {
    auto end = pos;
    const auto letter = Utf8LetterAt(word, pos);
    if (letter > 0) {
      const auto codePoint = DecodeUtf8At(word, end);
      out.push_back(static_cast<char>(*Windows1252ByteOf(*codePoint)));
      pos = end;
    } else {
      out.push_back(word[pos++]);
    }
  }
  return out;
}

Error DoublyConverted(std::string_view text, std::size_t at, const std::string& fileLabel) {
  auto start = at;
  while (start > 0 && IsWordByte(text[start - 1])) --start;
  auto end = at;
  while (end < text.size() && IsWordByte(text[end])) ++end;
  const auto word = text.substr(start, end - start);
  return Error{
      fileLabel, LineAt(text, at),
      "el archivo parece convertido dos veces: «" + Windows1252ToUtf8(word) + "» debería ser «" +
          Windows1252ToUtf8(UndoneOnce(word)) +
          "» (un texto UTF-8 se abrió como Windows-1252 y se guardó de nuevo). Use una copia anterior "
          "del archivo, o ábralo eligiendo el juego de caracteres «Unicode (UTF-8)» y corrija esas "
          "letras antes de guardarlo"};
}

Result<std::string> Utf8ToText(std::string_view utf8, std::size_t offset, std::string_view whole,
                               const std::string& fileLabel) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto start = pos;
    const auto codePoint = DecodeUtf8At(utf8, pos);
    const auto byte = codePoint ? Windows1252ByteOf(*codePoint) : std::nullopt;
    if (!byte && codePoint && !out.empty()) {
      if (const auto letter = Composed(out.back(), *codePoint)) {
        out.back() = *letter;
        continue;
      }
    }
    if (!byte) {
      assert(codePoint);  // the text was checked to be valid UTF-8
      if (*codePoint == kReplacementCharacter)
        return Error{fileLabel, LineAt(whole, offset + start), std::string(kOpenedWrong)};
      const bool visible = ShowsAlone(*codePoint);
      return Error{fileLabel, LineAt(whole, offset + start),
                   "tiene el carácter " + (visible ? "«" + Utf8Of(*codePoint) + "» " : "") + "(" +
                       CodePointName(*codePoint) +
                       "), que no existe en Windows-1252, la codificación de los nombres del "
                       "programa: reemplácelo por otro"};
    }
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

// Bytes that the Spanish letters of code page 850 show as in Windows-1252: é ‚, í ¡, ó ¢,
// ú £, ñ ¤, Ñ ¥, ü and É (undefined), ç ‡. (á is a no-break space, which names also hold.)
bool IsCodePage850Letter(unsigned char byte) {
  switch (byte) {
    case 0x81:
    case 0x82:
    case 0x87:
    case 0x90:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
      return true;
    default:
      return false;
  }
}

}  // namespace

Result<ListText> DecodeText(std::string_view bytes, const std::string& fileLabel) {
  ListText decoded;
  if (LooksLikeUtf16(bytes)) {
    return Error{
        fileLabel, 0,
        "está guardado como texto Unicode (UTF-16), que el programa no lee: " + std::string(kHowToSave)};
  }
  std::size_t offset = 0;
  if (StartsWith(bytes, kUtf8ByteOrderMark)) {
    decoded.byteOrderMark = true;
    offset = kUtf8ByteOrderMark.size();
  }
  const auto body = bytes.substr(offset);
  // Anywhere but at the start, a byte order mark is another file saved as UTF-8 pasted in:
  // it would read as part of a name («ï»¿Zapata Ana»).
  if (const auto mark = body.find(kUtf8ByteOrderMark); mark != std::string_view::npos) {
    return Error{
        fileLabel, LineAt(bytes, offset + mark),
        "hay una marca de orden de bytes de UTF-8 (los bytes EF BB BF, que se ven como «ï»¿» o no se "
        "ven) en medio del archivo, como cuando se pega dentro otro archivo: bórrela con un editor de "
        "texto"};
  }
  const auto invalid = FirstInvalidUtf8(body);
  if (invalid != std::string_view::npos) {
    // One verdict for the whole file: not UTF-8, so Windows-1252, unless some of it is UTF-8.
    const auto change = FirstEncodingChange(body, decoded.byteOrderMark);
    if (change.pos != std::string_view::npos)
      return Error{fileLabel, LineAt(bytes, offset + change.pos), EncodingChangeReason(change.toWindows1252)};
    decoded.text = std::string(body);
  } else if (IsAscii(body)) {
    decoded.text = std::string(body);
  } else {
    auto text = Utf8ToText(body, offset, bytes, fileLabel);
    if (!text.ok()) return text.error();
    decoded.text = std::move(text.value());
    decoded.encoding = ListEncoding::Utf8;
  }
  if (const auto at = FirstDoublyConverted(decoded.text); at != std::string_view::npos)
    return DoublyConverted(decoded.text, at, fileLabel);
  return decoded;
}

std::optional<Error> EncodingProblem(std::string_view bytes, const std::string& fileLabel) {
  if (LooksLikeUtf16(bytes)) return Error{fileLabel, 0, "está guardado como texto Unicode (UTF-16)"};
  const bool mark = StartsWith(bytes, kUtf8ByteOrderMark);
  const auto offset = mark ? kUtf8ByteOrderMark.size() : 0;
  const auto body = bytes.substr(offset);
  std::string text;  // as Windows-1252, a sign for what it cannot write
  if (FirstInvalidUtf8(body) != std::string_view::npos) {
    const auto change = FirstEncodingChange(body, mark);
    if (change.pos != std::string_view::npos)
      return Error{fileLabel, LineAt(bytes, offset + change.pos), EncodingChangeReason(change.toWindows1252)};
    text = std::string(body);
  } else {
    text.reserve(body.size());
    for (std::size_t pos = 0; pos < body.size();) {
      if (static_cast<unsigned char>(body[pos]) < 0x80) {  // ASCII, the same byte
        text.push_back(body[pos++]);
        continue;
      }
      const auto byte = Windows1252ByteOf(*DecodeUtf8At(body, pos));
      text.push_back(byte ? static_cast<char>(*byte) : '?');
    }
  }
  if (const auto at = FirstDoublyConverted(text); at != std::string_view::npos)
    return DoublyConverted(text, at, fileLabel);
  return std::nullopt;
}

std::optional<Error> CodePage850Finding(std::string_view text, const std::string& fileLabel) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!IsCodePage850Letter(static_cast<unsigned char>(text[i])) || !IsAsciiLetter(text[i - 1])) continue;
    auto start = i;
    while (start > 0 && IsWordByte(text[start - 1])) --start;
    auto end = i;
    while (end < text.size() && IsWordByte(text[end])) ++end;
    return Error{fileLabel, LineAt(text, i),
                 "parece guardado como \"CSV (MS-DOS)\" (página de códigos 850): «" +
                     Windows1252ToUtf8(text.substr(start, end - start)) + "» no se lee como se escribió; " +
                     std::string(kHowToSave)};
  }
  return std::nullopt;
}

}  // namespace tarvelo
