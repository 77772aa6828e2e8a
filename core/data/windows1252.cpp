/*
 * Converts between Windows-1252 bytes and UTF-8 one character at a time. Going out, a byte becomes
 * a code point through the table and AppendUtf8 writes it; coming back, DecodeUtf8At yields a code
 * point and Windows1252ByteOf looks it up in the same table, so the two directions agree. No state
 * is kept between calls.
 */
#include "data/windows1252.h"

#include <array>
#include <cstdint>

namespace tarvelo {
namespace {

// Code points of the bytes 0x80-0x9F. The five bytes the code page leaves undefined map
// to the C1 control of the same number.
constexpr std::array<char32_t, 32> kHighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t CodePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControlBlock[byte - 0x80u];
  return byte;
}

// Picks the length by range and puts six bits in each continuation byte. U+20AC takes the
// three-byte branch: 0xE0|0x02, 0x80|0x02 and 0x80|0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  auto put = [&out](std::uint32_t unit) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(unit)));
  };
  const auto v = static_cast<std::uint32_t>(cp);
  if (v < 0x80) {
    put(v);
  } else if (v < 0x800) {
    put(0xC0 | (v >> 6));
    put(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    put(0xE0 | (v >> 12));
    put(0x80 | ((v >> 6) & 0x3F));
    put(0x80 | (v & 0x3F));
  } else {
    put(0xF0 | (v >> 18));
    put(0x80 | ((v >> 12) & 0x3F));
    put(0x80 | ((v >> 6) & 0x3F));
    put(0x80 | (v & 0x3F));
  }
}

}  // namespace

std::optional<unsigned char> Windows1252ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  // U+0081 is found at index 1 and gives 0x81, while U+0080 is in no entry and is refused, because
  // byte 0x80 already stands for U+20AC.
  for (std::size_t i = 0; i < kHighControlBlock.size(); ++i) {
    if (kHighControlBlock[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  std::uint32_t cp = 0;
  std::uint32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07u, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // Comes before the loop, so that a sequence cut off by the end of the text is refused before its
  // missing bytes are read.
  if (text.size() - pos < static_cast<std::size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto unit = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((unit & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (unit & 0x3Fu);
  }
  // The minimum catches overlong forms: C0 A9 adds up to 0x29, below the 0x80 that a two-byte
  // sequence must reach.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += static_cast<std::size_t>(length);
  return static_cast<char32_t>(cp);
}

std::size_t FirstInvalidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto start = pos;
    if (!DecodeUtf8At(bytes, pos)) return start;
  }
  return std::string_view::npos;
}

std::string Utf8Of(char32_t codePoint) {
  std::string out;
  AppendUtf8(out, codePoint);
  return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(byte)));
  return out;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  // Each character takes at least one byte of UTF-8 and gives exactly one here, so this is enough
  // room.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto cp = DecodeUtf8At(utf8, pos);
    if (!cp) return std::nullopt;
    const auto byte = Windows1252ByteOf(*cp);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

}  // namespace tarvelo
