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

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return IsAsciiLetter(c) || byte >= 0x80;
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
  const auto invalid = FirstInvalidUtf8(body);
  if (decoded.byteOrderMark && invalid != std::string_view::npos) {
    return Error{fileLabel, LineAt(bytes, offset + invalid),
                 "empieza como texto UTF-8 pero tiene letras guardadas de otra forma (¿se agregaron "
                 "líneas con otro programa?): " +
                     std::string(kHowToSave)};
  }
  if (invalid != std::string_view::npos || IsAscii(body)) {
    decoded.text = std::string(body);
    return decoded;
  }
  auto text = Utf8ToText(body, offset, bytes, fileLabel);
  if (!text.ok()) return text.error();
  decoded.text = std::move(text.value());
  decoded.encoding = ListEncoding::Utf8;
  return decoded;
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
