/*
 * Checks the item rules and the number parsing through two tables of cases, each walked by one
 * test. Item cases go through Items(), which flattens a whole reading into one string, so texts,
 * line numbers and errors are compared at once. Number cases read a single item and hand it to
 * ParseInt16, then to BadNumberReason when no number comes back. A new rule or edge case usually
 * needs just another row.
 */
#include "data/list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvelo {
namespace {

// "text@line|text@line|..." for every item, or "error@line: reason".
std::string Items(std::string_view bytes, char separator = ',') {
  // The label does not appear in the result, since only the line and the reason of an error are
  // written out.
  ListReader reader(bytes, "lista.txt", separator);
  std::string out;
  while (!reader.atEnd()) {
    auto item = reader.next();
    // Stops at the first error and drops the items read before it, so an expected error string
    // stands alone even when earlier lines were good.
    if (!item.ok()) return "error@" + std::to_string(item.error().line) + ": " + item.error().reason;
    // An empty item still writes "@" and its line, so out is non-empty after the first item
    // whatever its text. Two blank lines therefore give "@1|@2", and an empty result means that no
    // item was read.
    if (!out.empty()) out += "|";
    out += item->text + "@" + std::to_string(item->line);
  }
  return out;
}

struct ItemCase {
  const char* name;
  // A std::string rather than a char pointer, so that a row can give an explicit length and keep a
  // NUL inside the text.
  std::string bytes;
  std::string items;
  // Last and defaulted, so that only rows reading semicolon lists need to name it.
  char separator = ',';
};

// Some literals are split right after a hex escape because the escape would otherwise take in
// following letters that are hex digits: "\xED" followed by "a" must stay two characters. Expected
// texts are Windows-1252 bytes even where the input is UTF-8, as in the row where C3 A9 comes out
// as E9. Expected reasons are compared in full, so rewording a message in the reader means
// changing its rows here.
const ItemCase kItemCases[] = {
    {"empty file", "", ""},
    {"one item per line", "Ana\r\nBeto\r\n", "Ana@1|Beto@2"},
    {"no final line end", "Ana\r\nBeto", "Ana@1|Beto@2"},
    {"extra blank line at the end", "Ana\r\nBeto\r\n\r\n", "Ana@1|Beto@2|@3"},
    {"blank line in the middle", "Ana\r\n\r\nBeto\r\n", "Ana@1|@2|Beto@3"},
    {"only a line end", "\r\n", "@1"},
    {"two line ends", "\r\n\r\n", "@1|@2"},
    {"bare LF and bare CR", "Ana\nBeto\rCarla\r\n", "Ana@1|Beto@2|Carla@3"},
    {"CR then CR LF", "a\r\r\nb", "a@1|@2|b@3"},
    {"LF then CR", "a\n\rb", "a@1|@2|b@3"},
    {"commas separate", "a,,b", "a@1|@1|b@1"},
    {"comma before a line end", "a,\r\nb", "a@1|@1|b@2"},
    {"comma at the end of the file", "a,b,", "a@1|b@1"},
    {"blanks around items", "  Ana  ,\t Beto \t\r\n", "Ana@1|Beto@1"},
    {"line of blanks", "a\r\n   \r\nb", "a@1|@2|b@3"},
    {"blanks at the end of the file", "a\r\n   ", "a@1|@2"},
    {"quoted comma", "\"P\xE9rez, Ana\"\r\nP\xE9rez, Ana\r\n", "P\xE9rez, Ana@1|P\xE9rez@2|Ana@2"},
    {"blanks inside quotes kept", "\" Ana \",b", " Ana @1|b@1"},
    {"quoted empty item", "\"\",b", "@1|b@1"},
    {"text after the closing quote",
     "\"Ana\" Mar\xED"
     "a ,b",
     "Ana Mar\xED"
     "a@1|b@1"},
    {"blanks after the closing quote", "\"Ana\"   \r\nb", "Ana@1|b@2"},
    {"quote inside an item is a character", "O\"Brien,x", "O\"Brien@1|x@1"},
    {"Windows-1252 bytes kept as they are", "\x80\x81\xFF\xA0z", "\x80\x81\xFF\xA0z@1"},
    {"doubled quotes inside quotes", "\"Juan \"\"Pepe\"\" P\xE9rez\",x", "Juan \"Pepe\" P\xE9rez@1|x@1"},
    {"only a doubled quote", "\"\"\"\"\r\n", "\"@1"},
    {"doubled quote then the closing one", "\"a\"\"\"", "a\"@1"},
    {"doubled quote at the line end leaves it open", "\"a\"\"\r\nb\"",
     "error@1: hay unas comillas sin cerrar"},
    {"semicolons separate when asked",
     "\"N\xFA\xF1"
     "ez; Ana\";3 ;1\r\nN\xFA\xF1"
     "ez, Ana;2;0\r\n",
     "N\xFA\xF1"
     "ez; Ana@1|3@1|1@1|N\xFA\xF1"
     "ez, Ana@2|2@2|0@2",
     ';'},
    {"a semicolon is a character otherwise", "a;b,c", "a;b@1|c@1"},
    {"UTF-8 read as the clerk typed it",
     "Aguirre H\xC3\xA9"
     "ctor\r\n\xC3\x81lvarez",
     "Aguirre H\xE9"
     "ctor@1|\xC1lvarez@2"},
    {"a UTF-8 mark before a quoted name",
     "\xEF\xBB\xBF\"Acu\xC3\xB1"
     "a, Ana\",x\r\n",
     "Acu\xF1"
     "a, Ana@1|x@1"},
    {"NUL in a name", std::string("Ana\r\nBe\0to\r\n", 11),
     "error@2: hay un carácter de control (el byte 0x00), que no puede ser parte de un nombre ni de un "
     "número: "
     "bórrelo, o guarde el archivo de nuevo como \"Texto (Windows-1252)\" si no lo escribió usted"},
    {"control byte inside quotes", "\"a\x13\"",
     "error@1: hay un carácter de control (el byte 0x13), que no puede ser parte de un nombre ni de un "
     "número: "
     "bórrelo, o guarde el archivo de nuevo como \"Texto (Windows-1252)\" si no lo escribió usted"},
    {"DEL", "a\r\nb\x7F",
     "error@2: hay un carácter de control (el byte 0x7F), que no puede ser parte de un nombre ni de un "
     "número: "
     "bórrelo, o guarde el archivo de nuevo como \"Texto (Windows-1252)\" si no lo escribió usted"},
    {"UTF-16 refused before any item",
     "\xFF\xFE"
     "A\0",
     "error@0: está guardado como texto Unicode (UTF-16), que el programa no lee: guárdelo como \"Texto "
     "(Windows-1252)\" o \"CSV UTF-8\""},
    {"quote open at the line end", "Ana\r\n\"Beto\r\nCarla\"", "error@2: hay unas comillas sin cerrar"},
    {"quote open at the end of the file", "\"Ana", "error@1: hay unas comillas sin cerrar"},
};

TEST(ListReader, FollowsTheItemRules) {
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the row's name tells which one
  // failed.
  for (const auto& c : kItemCases) EXPECT_EQ(Items(c.bytes, c.separator), c.items) << c.name;
}

// A number is read as the lists and the store read it: the item, then ParseInt16, and
// BadNumberReason for what the clerk is told when it is no number.
struct NumberCase {
  std::string bytes;
  // Compared only when error is null; the rows that expect a refusal just hold 0.
  std::int16_t value;
  const char* error;  // nullptr when the number is read
};

// The limits are tested on both sides: 32767 and -32768 pass, 32768 and -32769 do not. The
// twenty-digit row exceeds even a 64-bit integer, so it would expose an accumulation that did not
// stop at the limit. The last row is a lone Windows-1252 byte whose message must show it as ñ.
const NumberCase kNumberCases[] = {
    {"3", 3, nullptr},
    {"  12 \r\n", 12, nullptr},
    {"-1", -1, nullptr},
    {"007", 7, nullptr},
    {"32767", 32767, nullptr},
    {"-32768", -32768, nullptr},
    {"-0", 0, nullptr},
    {"\xEF\xBB\xBF"
     "2,1\r\n",
     2, nullptr},  // a store with a UTF-8 mark
    {"32768", 0, "«32768» está fuera del rango de -32768 a 32767"},
    {"-32769", 0, "«-32769» está fuera del rango de -32768 a 32767"},
    {"99999999999999999999", 0, "«99999999999999999999» está fuera del rango de -32768 a 32767"},
    {"2.5", 0, "«2.5» no es un número entero"},
    {"+3", 0, "«+3» no es un número entero"},
    {"1 2", 0, "«1 2» no es un número entero"},
    {"tres", 0, "«tres» no es un número entero"},
    {"-", 0, "«-» no es un número entero"},
    {"\xF1", 0, "«ñ» no es un número entero"},
};

TEST(ListReader, ReadsSixteenBitWholeNumbers) {
  for (const auto& c : kNumberCases) {
    ListReader reader(c.bytes, "Practicas.txt");
    // Reads the first item only, so the row holding "2,1" expects 2. Each row needs at least one
    // byte of text, because next() may not be called at the end.
    const auto item = reader.next();
    // ASSERT rather than EXPECT, since item is dereferenced below; a failure ends the whole test,
    // not just this row.
    ASSERT_TRUE(item.ok()) << c.bytes;
    bool outOfRange = false;
    const auto number = ParseInt16(item->text, &outOfRange);
    if (c.error == nullptr) {
      ASSERT_TRUE(number.has_value()) << c.bytes;
      EXPECT_EQ(*number, c.value) << c.bytes;
    } else {
      EXPECT_FALSE(number.has_value()) << c.bytes;
      // The flag comes straight from the ParseInt16 call above, so this also checks that the two
      // functions agree on which of the two reasons applies.
      EXPECT_EQ(BadNumberReason(item->text, outOfRange), c.error) << c.bytes;
    }
  }
  // Empty text is tried directly, as a reader over no bytes has no item to give. The call also
  // leaves out the optional flag pointer.
  EXPECT_FALSE(ParseInt16("").has_value());
}

}  // namespace
}  // namespace tarvelo
