/*
 * Checks how raw file bytes become the program's text, and which bytes are refused with which
 * exact Spanish message. One table drives DecodeText through Decoded(), which flattens text,
 * encoding, mark and error into a single string, so a case is one comparison. A second table
 * drives CodePage850Finding, whose result is a finding or nothing. Messages are compared whole, so
 * a change of wording in the decoder has to be made here too.
 */
#include "data/text_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo {
namespace {

// The decoded text, "utf8:" before it when it was read as UTF-8, "bom:" when a mark was
// dropped, or "error@line: reason".
std::string Decoded(std::string_view bytes) {
  auto decoded = DecodeText(bytes, "Profes.txt");
  // The line is part of the result because the place matters as much as the cause; 0 stands for an
  // error about the whole file, as for UTF-16.
  if (!decoded.ok()) return "error@" + std::to_string(decoded.error().line) + ": " + decoded.error().reason;
  // Text with no prefix was read as Windows-1252 without a mark. The two prefixes are independent:
  // a mark before plain ASCII gives "bom:" alone, a mark before accented UTF-8 gives "bom:utf8:".
  return std::string(decoded->byteOrderMark ? "bom:" : "") +
         (decoded->encoding == ListEncoding::Utf8 ? "utf8:" : "") + decoded->text;
}

// Has to stand above kCases: both are built at start-up in the order they are written here, and
// the table copies this string.
const std::string kUtf16 =
    "error@0: está guardado como texto Unicode (UTF-16), que el programa no lee: "
    "guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\"";

// The message without the "error@N: " that each case puts before it. `before` is the encoding of
// the lines above the reported one and `here` that of the reported line, so the two directions of
// mixing differ only in the order of the arguments.
std::string kMixed(const std::string& before, const std::string& here) {
  return "mezcla dos codificaciones: lo anterior está escrito en " + before + " y esta línea en " + here +
         " (¿dos programas escribieron en el mismo archivo?), y no se puede saber cuál es la buena para todo "
         "el "
         "archivo: ábralo con el programa que escribió esta línea, corrija sus letras con acento y guárdelo "
         "entero como \"CSV UTF-8\" o \"Texto (Windows-1252)\"";
}

struct DecodeCase {
  const char* made;
  // A std::string, so that a case can hold NUL bytes by passing a length; a bare literal is taken
  // only up to its first NUL.
  std::string bytes;
  std::string expected;
};

const DecodeCase kCases[] = {
    {"empty file", "", ""},
    {"ASCII", "Ana\r\nBeto\r\n", "Ana\r\nBeto\r\n"},
    {"Windows-1252 kept byte for byte",
     "H\xE9"
     "ctor\r\n\x80\x81\xFF",
     "H\xE9"
     "ctor\r\n\x80\x81\xFF"},
    {"Notepad UTF-8",
     "Aguirre H\xC3\xA9"
     "ctor\r\n\xC3\x81lvarez\r\n",
     "utf8:Aguirre H\xE9"
     "ctor\r\n\xC1lvarez\r\n"},
    {"UTF-8 with a mark, ASCII only",
     "\xEF\xBB\xBF"
     "Acosta Natalia\r\n",
     "bom:Acosta Natalia\r\n"},
    {"Excel CSV UTF-8",
     "\xEF\xBB\xBF\"Acu\xC3\xB1"
     "a, Ana\"\r\n",
     "bom:utf8:\"Acu\xF1"
     "a, Ana\"\r\n"},
    {"mark alone", "\xEF\xBB\xBF", "bom:"},
    {"UTF-8 of the 0x80 block",
     "\xE2\x82\xAC \xE2\x80\x9C"
     "a\xE2\x80\x9D",
     "utf8:\x80 \x93"
     "a\x94"},
    {"a cp1252 file that is not UTF-8",
     "N\xFA\xF1"
     "ez",
     "N\xFA\xF1"
     "ez"},
    {"a mark, then Windows-1252",
     "\xEF\xBB\xBF"
     "Ana\r\nN\xFA\xF1"
     "ez\r\n",
     "error@2: " + kMixed("UTF-8", "Windows-1252")},
    // Two editors on one file: one verdict for it all, at the first line that differs.
    {"UTF-8, then a line added in Windows-1252",
     "Ag\xC3\xBC"
     "ero D\xC3\xA9"
     "bora\r\nArias Noelia\r\nH\xE9"
     "ctor\r\nN\xC3\xBA\xC3\xB1"
     "ez\r\n",
     "error@3: " + kMixed("UTF-8", "Windows-1252")},
    {"Windows-1252, then a line added in UTF-8",
     "H\xE9"
     "ctor\r\nAna\r\nN\xC3\xBA\xC3\xB1"
     "ez\r\n",
     "error@3: " + kMixed("Windows-1252", "UTF-8")},
    {"UTF-8 read as Windows-1252 and saved as UTF-8 again",
     "Ana\r\nAg\xC3\x83\xC2\xBC"
     "ero D\xC3\x83\xC2\xA9"
     "bora\r\n",
     "error@2: el archivo parece convertido dos veces: «AgÃ¼ero» debería ser «Agüero» (un texto UTF-8 se "
     "abrió "
     "como Windows-1252 y se guardó de nuevo). Use una copia anterior del archivo, o ábralo eligiendo el "
     "juego "
     "de caracteres «Unicode (UTF-8)» y corrija esas letras antes de guardarlo"},
    {"converted twice, then saved as Windows-1252: UTF-8 again", "Ana\r\nMu\xC3\xB1oz\r\n",
     "utf8:Ana\r\nMu\xF1oz\r\n"},
    {"Windows-1252 opened as UTF-8 and saved",
     "Ana\r\nH\xEF\xBF\xBD"
     "ctor\r\n",
     "error@2: tiene el carácter «�» (U+FFFD), que un programa pone en lugar de las letras que no pudo leer: "
     "el "
     "archivo se abrió con un juego de caracteres que no era el suyo y se guardó así. Vuelva al archivo "
     "anterior y ábralo eligiendo el juego de caracteres «Europeo occidental (Windows-1252/WinLatin 1)» (en "
     "LibreOffice, en el diálogo que aparece al abrirlo; en el Bloc de notas, «ANSI»), compruebe que los "
     "acentos se ven bien y guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\""},
    {"Windows-1252 signs after a capital are no UTF-8 letter", "\xBFQu\xE9? \xA1S\xED! 1\xBA \xD1\xA1",
     "\xBFQu\xE9? \xA1S\xED! 1\xBA \xD1\xA1"},
    {"a character the code page lacks", "Ana\r\nKov\xC3\xA1\xC5\x99\r\n",
     "error@2: tiene el carácter «ř» (U+0159), que no existe en Windows-1252, la codificación de los nombres "
     "del programa: reemplácelo por otro"},
    {"an emoji, after a bare LF", "a\nb \xF0\x9F\x98\x80",
     "error@2: tiene el carácter «😀» (U+1F600), que no existe en Windows-1252, la codificación de los "
     "nombres del programa: reemplácelo por otro"},
    {"an invisible character is named by its number", "\xC3\xA9\xE2\x80\x8B",
     "error@1: tiene el carácter (U+200B), que no existe en Windows-1252, la codificación de los nombres del "
     "programa: reemplácelo por otro"},
    {"letters written as letter and accent",
     "Jose\xCC\x81 Nu\xCC\x81n\xCC\x83"
     "ez C\xCC\xA7"
     "a",
     "utf8:Jos\xE9 N\xFA\xF1"
     "ez \xC7"
     "a"},
    {"an accent the code page has no letter for", "q\xCC\x81",
     "error@1: tiene el carácter (U+0301), que no existe en Windows-1252, la codificación de los nombres del "
     "programa: reemplácelo por otro"},
    {"Notepad Unicode (UTF-16LE)",
     "\xFF\xFE"
     "A\0n\0a\0",
     kUtf16},
    {"UTF-16BE", "\xFE\xFF\0A\0n\0a", kUtf16},
    {"UTF-16LE without a mark", std::string("A\0n\0a\0\r\0\n\0", 10), kUtf16},
    {"one stray NUL is not UTF-16", std::string("Ana\0\r\nBeto\r\n", 11),
     std::string("Ana\0\r\nBeto\r\n", 11)},
};

TEST(DecodeText, ReadsWhatEditorsSave) {
  for (const auto& c : kCases) EXPECT_EQ(Decoded(c.bytes), c.expected) << c.made;
}

TEST(DecodeText, ErrorsNameTheFile) {
  const auto error = DecodeText("\xFF\xFE", "C:/Depto/Profes.txt");
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error().file, "C:/Depto/Profes.txt");
}

struct Cp850Case {
  const char* name;
  std::string text;
  int line;  // 0: no finding
  // The word as the message shows it, in UTF-8, while `text` holds code page bytes; nullptr when
  // no finding is expected.
  const char* word;
};

// A sign counts only after a letter: 0xA1 is reported in "Mart\xA1n" but not at the start of
// "\xA1Hola!". A no-break space (0xA0) is not reported even right after a letter.
const Cp850Case kCp850Cases[] = {
    {"é as ‚", "Ana\r\nP\x82rez Juan\r\n", 2, "P‚rez"},
    {"ú and ñ as £ ¤",
     "N\xA3\xA4"
     "ez",
     1, "N£¤ez"},
    {"í as ¡ after a letter", "Mart\xA1n", 1, "Mart¡n"},
    {"Windows-1252 Spanish",
     "P\xE9rez, N\xFA\xF1"
     "ez, \xA1Hola!, \xBF"
     "Qu\xE9?",
     0, nullptr},
    {"signs away from letters", "5 \xA3, \x82 x", 0, nullptr},
    {"a no-break space between words",
     "Garc\xED"
     "a\xA0"
     "Celeste",
     0, nullptr},
};

TEST(CodePage850Finding, PointsAtTheFirstWordThatReadsWrong) {
  for (const auto& c : kCp850Cases) {
    const auto finding = CodePage850Finding(c.text, "Profes.txt");
    if (c.line == 0) {
      EXPECT_FALSE(finding) << c.name;
      // Also keeps the null `word` out of the string built below.
      continue;
    }
    // A missing finding ends the whole test, because the checks after it dereference the optional.
    ASSERT_TRUE(finding) << c.name;
    EXPECT_EQ(finding->line, c.line) << c.name;
    EXPECT_EQ(finding->reason,
              std::string("parece guardado como \"CSV (MS-DOS)\" (página de códigos 850): «") + c.word +
                  "» no se lee como se escribió; guárdelo como \"Texto (Windows-1252)\" o "
                  "\"CSV UTF-8\"")
        << c.name;
  }
}

}  // namespace
}  // namespace tarvelo
