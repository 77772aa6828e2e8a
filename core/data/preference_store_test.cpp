/*
 * Pins down the exact bytes written for the store, the flag and the listing, and the exact Spanish
 * messages for input that is refused. The store tests mostly format the parsed table again, so one
 * comparison covers both directions. Inputs and expected listings are Windows-1252 bytes written
 * as escapes, while the messages are compared as UTF-8. Small staff and course lists from the
 * testing helpers supply the names.
 */
#include "data/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "testing/faulty_file_ops.h"
#include "testing/save_table.h"
#include "testing/small_lists.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Prof has the optional course and therefore six cells per row; the other two categories have
// five.
const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);
const CategoryProfile& kAySeg = ProfileOf(CategoryKey::AySeg);

using testing::AssistantLists;
using testing::kEmpty;
using testing::ProfLists;
using testing::Table;

// ---- Store

TEST(PreferenceStore, WritesOneLinePerRowWithEmptyCellsAsNothing) {
  EXPECT_EQ(FormatPreferenceStore(PreferenceTable(2, 6)), ",,,,,\r\n,,,,,\r\n");
  EXPECT_EQ(FormatPreferenceStore(PreferenceTable(1, 5)), ",,,,\r\n");
  EXPECT_EQ(FormatPreferenceStore(Table({{3, 1, 2, 0, 0, 0}})), "3,1,2,0,0,0\r\n");
  // The limits of the 16-bit range and an empty cell between numbers are written as they stand:
  // formatting checks no values.
  EXPECT_EQ(FormatPreferenceStore(Table({{-1, kEmpty, 32767, -32768, 7}})), "-1,,32767,-32768,7\r\n");
  EXPECT_EQ(FormatPreferenceStore(PreferenceTable::Filled(2, 5, 0)), "0,0,0,0,0\r\n0,0,0,0,0\r\n");
  // A table without rows gives no bytes at all, not a lone line end.
  EXPECT_EQ(FormatPreferenceStore(PreferenceTable(0, 6)), "");
}

TEST(PreferenceStore, ReadsTheItemsInRowAndColumnOrder) {
  const auto table = ParsePreferenceStore("3,1,2,0,0,0\r\n,,,,,\r\n", 2, 6, "PrefProf.txt");
  ASSERT_TRUE(table.ok());
  // The second line holds only commas and must still count as a row of six empty cells. Comparing
  // tables shows that the cells are empty and not 0.
  EXPECT_EQ(*table, Table({{3, 1, 2, 0, 0, 0}, {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}}));
  EXPECT_EQ(FormatPreferenceStore(*table), "3,1,2,0,0,0\r\n,,,,,\r\n");
}

TEST(PreferenceStore, ReadsLikeTheListsBareLineEndsAndBlanksIncluded) {
  // The first line ends in a bare LF and the last in a bare CR, which is enough for it not to
  // count as cut. The blanks around 1 and 2 are gone by the time the cells are parsed; writing the
  // table again puts CR LF after both rows.
  const auto table = ParsePreferenceStore(" 1, 2 ,3,4,5\n6,7,8,9,10\r", 2, 5, "p");
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(FormatPreferenceStore(*table), "1,2,3,4,5\r\n6,7,8,9,10\r\n");
}

TEST(PreferenceStore, AShortStoreReadsTheMissingRowsAsEmpty) {
  // Staff added at the end of the list since the last save keep the others' rows.
  const auto table = ParsePreferenceStore("1,1,0,0,0\r\n2,2,0,0,0\r\n", 4, 5, "p");
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(FormatPreferenceStore(*table), "1,1,0,0,0\r\n2,2,0,0,0\r\n,,,,\r\n,,,,\r\n");
  // With no bytes there is no line to be cut or miscounted, so both rows come from the padding
  // alone.
  EXPECT_EQ(FormatPreferenceStore(*ParsePreferenceStore("", 2, 6, "p")), ",,,,,\r\n,,,,,\r\n");
}

TEST(PreferenceStore, ExtraRowsAreIgnored) {
  // "basura" would fail as a row of five, having a single item. The limit of one row stops the
  // reader before it gets there.
  const auto table = ParsePreferenceStore("1,1,0,0,0\r\n2,2,0,0,0\r\nbasura\r\n", 1, 5, "p");
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(FormatPreferenceStore(*table), "1,1,0,0,0\r\n");
}

// Most cases hold one line although two rows are asked for; a short store is allowed, so the only
// error is the one named. The 1.5 is the fifth item but the 4th option, because the turns come
// first. The unclosed quotes are reported by the list reader, before any cell is converted.
TEST(PreferenceStore, ABadItemNamesTheFileAndLine) {
  const struct {
    const char* bytes;
    const char* message;
  } cases[] = {
      {"1,1,0,0,0\r\n2,x,0,0,0\r\n",
       "Archivo PrefJtpAy1.txt, línea 2: la 1ª opción: «x» no es un número entero"},
      {"1,1,0,0,0\r\n2,1,0,0,1.5\r\n",
       "Archivo PrefJtpAy1.txt, línea 2: la 4ª opción: «1.5» no es un número entero"},
      {"40000,1,0,0,0\r\n",
       "Archivo PrefJtpAy1.txt, línea 1: los turnos: «40000» está fuera del rango de 0 a 32767"},
      {"uno,1,0,0,0\r\n", "Archivo PrefJtpAy1.txt, línea 1: los turnos: «uno» no es un número entero"},
      {"1,1,0,0,99999\r\n",
       "Archivo PrefJtpAy1.txt, línea 1: la 4ª opción: «99999» está fuera del rango de -32768 a 32767"},
      {"\"1,1,0,0,0\r\n", "Archivo PrefJtpAy1.txt, línea 1: hay unas comillas sin cerrar"},
  };
  for (const auto& c : cases) {
    const auto table = ParsePreferenceStore(c.bytes, 2, 5, "PrefJtpAy1.txt");
    // ASSERT ends the test here if the input is accepted, as there would be no error to read
    // below.
    ASSERT_FALSE(table.ok()) << c.bytes;
    EXPECT_EQ(table.error().message(), c.message);
  }
}

// ---- Flag

TEST(SavedDataFlag, IsWrittenAsASignedNumberField) {
  // Spelled in hex to fix each byte: a sign field that is blank or "-", the digit, one blank, CR
  // and LF.
  EXPECT_EQ(FormatSavedDataFlag(1), "\x20\x31\x20\x0D\x0A");
  EXPECT_EQ(FormatSavedDataFlag(-1), "\x2D\x31\x20\x0D\x0A");
  // Zero takes the blank sign field, as positive numbers do.
  EXPECT_EQ(FormatSavedDataFlag(0), " 0 \r\n");
  EXPECT_EQ(FormatSavedDataFlag(-32768), "-32768 \r\n");
}

// The number may end at a blank, a comma, either line end or the end of the bytes. The last case
// begins with a UTF-8 byte order mark; its literal is split because the digit 2 would otherwise be
// read as part of the hex escape.
TEST(SavedDataFlag, ReadsTheFirstNumber) {
  const struct {
    const char* bytes;
    std::int16_t value;
  } cases[] = {{" 1 \r\n", 1},
               {"-1 \r\n", -1},
               {"1", 1},
               {"  7,3", 7},
               {"1 2", 1},
               {"\t0\n", 0},
               {"-5\r", -5},
               {"\xEF\xBB\xBF"
                "2\r\n",
                2}};
  for (const auto& c : cases) {
    const auto value = ParseSavedDataFlag(c.bytes, "claveprof.txt");
    ASSERT_TRUE(value.ok()) << c.bytes;
    EXPECT_EQ(*value, c.value) << c.bytes;
  }
}

// In the second case the 1 stands on the next line, where it is not looked for. The byte \xED must
// come back as "í" in UTF-8, so the quoted text is converted for the message.
TEST(SavedDataFlag, RefusesWhatIsNotANumber) {
  const struct {
    const char* bytes;
    const char* reason;
  } cases[] = {
      {"", "no empieza con un número (se espera 1 o -1)"},
      {"   \r\n1", "no empieza con un número (se espera 1 o -1)"},
      {"s\xED", "«sí» no es un número entero"},
      {"1.0", "«1.0» no es un número entero"},
      {"99999", "«99999» está fuera del rango de -32768 a 32767"},
  };
  for (const auto& c : cases) {
    const auto value = ParseSavedDataFlag(c.bytes, "claveprof.txt");
    ASSERT_FALSE(value.ok()) << c.bytes;
    EXPECT_EQ(value.error().file, "claveprof.txt");
    // The flag is read from the first line only, so the line is 1 even for an empty file.
    EXPECT_EQ(value.error().line, 1);
    EXPECT_EQ(value.error().reason, c.reason);
  }
}

TEST(SavedDataFlag, SavedAsUnicodeSaysSo) {
  // The length is given because the text contains a zero byte, where a plain C string would end:
  // FF FE, "1" and the zero make four bytes.
  const auto value = ParseSavedDataFlag(std::string_view("\xFF\xFE"
                                                         "1\0",
                                                         4),
                                        "claveprof.txt");
  ASSERT_FALSE(value.ok());
  // No line is named here, since the fault lies in the encoding of the whole file.
  EXPECT_EQ(value.error().message(),
            "Archivo claveprof.txt: está guardado como texto Unicode (UTF-16), que el programa no lee: "
            "guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\"");
}

// ---- Listing

TEST(PreferenceListing, ProfessorsNeverRecordedOrAfterAReset) {
  // Empty cells and zeros differ only in the turns column, which is blank here and "0" in the
  // second listing. The comma in the second name is kept unquoted.
  EXPECT_EQ(FormatPreferenceListing(kProf, ProfLists(), PreferenceTable(2, 6)),
            "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa\r\n"
            "Ana, , NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Mu\xF1oz, Jos\xE9, , NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n");
  EXPECT_EQ(FormatPreferenceListing(kProf, ProfLists(), PreferenceTable::Filled(2, 6, 0)),
            "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa\r\n"
            "Ana, 0, NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Mu\xF1oz, Jos\xE9, 0, NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n");
}

TEST(PreferenceListing, NamesCoursesAndTheOptionalCourseFromTheOptionalList) {
  // The same course list is reached in two ways: an option stores an index into the whole list,
  // the last cell a position among the optional courses. With three regular courses, option 4 is
  // the first optional course and optional 2 is entry 5. The values 57, -1 and optional 3 lie
  // outside the lists and show the stored number between question marks.
  const auto table = Table({
      {3, 2, 1, 0, 0, 2},    // optional 2 is the second optional course
      {1, 4, 57, -1, 0, 3},  // 4 is an optional course's CourseList index
  });
  // The literal is split after \xED because the "a" that follows is itself a hex digit and would
  // be taken into the escape.
  EXPECT_EQ(
      FormatPreferenceListing(kProf, ProfLists(), table),
      "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa\r\n"
      "Ana, 3, F\xEDsica, \xC1lgebra, NINGUNA, NINGUNA, Astronom\xED"
      "a\r\n"
      "Mu\xF1oz, Jos\xE9, 1, Rob\xF3tica, \xBFmateria 57?, \xBFmateria -1?, NINGUNA, \xBFoptativa 3?\r\n");
}

// The six fields are the name and five cells, with no optional course at the end. Both categories
// must give the same text, header included.
TEST(PreferenceListing, AssistantsHaveSixFieldsUnderTheirHeader) {
  const auto table = Table(
      {{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}, {2, 1, 2, 0, 0}, {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}});
  for (const auto* profile : {&kJtpAy1, &kAySeg}) {
    EXPECT_EQ(FormatPreferenceListing(*profile, AssistantLists(), table),
              "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4\r\n"
              "Ana, , NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
              "Beto, 2, F\xEDsica I, F\xEDsica II, NINGUNA, NINGUNA\r\n"
              "Carla, , NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n");
  }
}

}  // namespace
}  // namespace tarvelo
