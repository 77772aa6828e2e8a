#include "data/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo {
namespace {

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

struct DecodeCase {
  int byte;
  const char* utf8;
};

// Literal UTF-8 of every byte that differs from Latin-1, plus the boundaries around them.
const DecodeCase kDecodeCases[] = {
    {0x00, "\x00"},          // NUL
    {0x41, "A"},             // A
    {0x7F, "\x7F"},          // DEL
    {0x80, "\xE2\x82\xAC"},  // U+20AC €
    {0x81, "\xC2\x81"},      // undefined: U+0081
    {0x82, "\xE2\x80\x9A"},  // U+201A ‚
    {0x83, "\xC6\x92"},      // U+0192 ƒ
    {0x84, "\xE2\x80\x9E"},  // U+201E „
    {0x85, "\xE2\x80\xA6"},  // U+2026 …
    {0x86, "\xE2\x80\xA0"},  // U+2020 †
    {0x87, "\xE2\x80\xA1"},  // U+2021 ‡
    {0x88, "\xCB\x86"},      // U+02C6 ˆ
    {0x89, "\xE2\x80\xB0"},  // U+2030 ‰
    {0x8A, "\xC5\xA0"},      // U+0160 Š
    {0x8B, "\xE2\x80\xB9"},  // U+2039 ‹
    {0x8C, "\xC5\x92"},      // U+0152 Œ
    {0x8D, "\xC2\x8D"},      // undefined: U+008D
    {0x8E, "\xC5\xBD"},      // U+017D Ž
    {0x8F, "\xC2\x8F"},      // undefined: U+008F
    {0x90, "\xC2\x90"},      // undefined: U+0090
    {0x91, "\xE2\x80\x98"},  // U+2018 ‘
    {0x92, "\xE2\x80\x99"},  // U+2019 ’
    {0x93, "\xE2\x80\x9C"},  // U+201C “
    {0x94, "\xE2\x80\x9D"},  // U+201D ”
    {0x95, "\xE2\x80\xA2"},  // U+2022 •
    {0x96, "\xE2\x80\x93"},  // U+2013 –
    {0x97, "\xE2\x80\x94"},  // U+2014 —
    {0x98, "\xCB\x9C"},      // U+02DC ˜
    {0x99, "\xE2\x84\xA2"},  // U+2122 ™
    {0x9A, "\xC5\xA1"},      // U+0161 š
    {0x9B, "\xE2\x80\xBA"},  // U+203A ›
    {0x9C, "\xC5\x93"},      // U+0153 œ
    {0x9D, "\xC2\x9D"},      // undefined: U+009D
    {0x9E, "\xC5\xBE"},      // U+017E ž
    {0x9F, "\xC5\xB8"},      // U+0178 Ÿ
    {0xA0, "\xC2\xA0"},      // U+00A0 no-break space
    {0xBF, "\xC2\xBF"},      // U+00BF ¿
    {0xC1, "\xC3\x81"},      // U+00C1 Á
    {0xE9, "\xC3\xA9"},      // U+00E9 é
    {0xF1, "\xC3\xB1"},      // U+00F1 ñ
    {0xFF, "\xC3\xBF"},      // U+00FF ÿ
};

TEST(Windows1252, DecodesTheBytesOutsideAscii) {
  for (const auto& c : kDecodeCases) {
    const std::string expected = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
    EXPECT_EQ(Windows1252ToUtf8(Byte(c.byte)), expected) << "byte " << c.byte;
  }
}

TEST(Windows1252, DecodesAName) {
  EXPECT_EQ(Windows1252ToUtf8("Mu\xF1oz, Jos\xE9"), "Mu\xC3\xB1oz, Jos\xC3\xA9");
  EXPECT_EQ(Windows1252ToUtf8(""), "");
}

TEST(Windows1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += Byte(b);
  const auto utf8 = Windows1252ToUtf8(all);
  const auto back = Utf8ToWindows1252(utf8);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  // Each byte on its own gives a different character.
  for (int a = 0; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) ASSERT_NE(Windows1252ToUtf8(Byte(a)), Windows1252ToUtf8(Byte(b)));
  }
}

TEST(Windows1252, RefusesWhatTheCodePageCannotHold) {
  const char* const kRefused[] = {
      "\xC2\x80",          // U+0080: its byte means €
      "\xC2\x9F",          // U+009F: its byte means Ÿ
      "\xE2\x82\xAD",      // U+20AD
      "\xD0\x96",          // Cyrillic Zhe
      "\xF0\x9F\x98\x80",  // an emoji, outside the BMP
      "\xC3",              // truncated sequence
      "\xC3\x28",          // bad continuation
      "\xC0\xA9",          // overlong form of ©
      "\xED\xA0\x80",      // a surrogate
      "\xFF",              // not UTF-8 at all
      "abc\x80",           // stray continuation byte
  };
  for (const char* text : kRefused) EXPECT_FALSE(Utf8ToWindows1252(text).has_value()) << text;
}

TEST(Windows1252, EncodesTypedText) {
  EXPECT_EQ(Utf8ToWindows1252("G\xC3\xB3mez \xE2\x82\xAC"), std::optional<std::string>("G\xF3mez \x80"));
  EXPECT_EQ(Utf8ToWindows1252("\xC2\x8D"), std::optional<std::string>("\x8D"));
  EXPECT_EQ(Utf8ToWindows1252(""), std::optional<std::string>(""));
}

}  // namespace
}  // namespace tarvelo
