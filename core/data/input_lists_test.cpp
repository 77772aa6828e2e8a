#include "data/input_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);
const CategoryProfile& kAySeg = ProfileOf(CategoryKey::AySeg);

using Turns = std::array<std::int16_t, 2>;

// ---- Pure parsing

TEST(ParseInputLists, ProfessorsGetTheirCoursesThenTheOptionalOnes) {
  const auto lists = ParseInputLists(kProf, {"Ana\r\nBeto\r\nCarla\r\n", "Profes.txt"},
                                     {"\xC1lgebra\r\nF\xEDsica\r\n", "Teoricas.txt"},
                                     {"Rob\xF3tica\r\nAstronom\xED"
                                      "a\r\n",
                                      "OptNoReg.txt"});
  ASSERT_TRUE(lists.ok()) << lists.error().message();
  EXPECT_THAT(lists->staff, ElementsAre("Ana", "Beto", "Carla"));
  EXPECT_THAT(lists->courses, ElementsAre("NINGUNA", "\xC1lgebra", "F\xEDsica", "Rob\xF3tica",
                                          "Astronom\xED"
                                          "a"));
  EXPECT_EQ(lists->regularCourseCount, 2);
  EXPECT_EQ(lists->optionalCourseCount(), 2);
  EXPECT_TRUE(lists->courseTurns.empty());
}

TEST(ParseInputLists, EmptyOptionalFileLeavesOnlyTheRegularCourses) {
  const auto lists = ParseInputLists(kProf, {"Ana", "p"}, {"A\r\nB\r\n", "t"}, {"", "o"});
  ASSERT_TRUE(lists.ok());
  EXPECT_THAT(lists->courses, ElementsAre("NINGUNA", "A", "B"));
  EXPECT_EQ(lists->optionalCourseCount(), 0);
}

TEST(ParseInputLists, TheTwoAssistantCategoriesSwapTheNumbersOfACourse) {
  const std::string practicas = "F\xEDsica I,3,1\r\n\"Qu\xEDmica, General\", 0 , 2\r\n";
  const auto jtp = ParseInputLists(kJtpAy1, {"Ana\r\n", "JtpAy1.txt"}, {practicas, "Practicas.txt"}, {});
  const auto seg = ParseInputLists(kAySeg, {"Ana\r\n", "AySeg.txt"}, {practicas, "Practicas.txt"}, {});
  ASSERT_TRUE(jtp.ok() && seg.ok());
  EXPECT_THAT(jtp->courses, ElementsAre("NINGUNA", "F\xEDsica I", "Qu\xEDmica, General"));
  EXPECT_EQ(seg->courses, jtp->courses);
  EXPECT_THAT(jtp->courseTurns, ElementsAre(Turns{0, 0}, Turns{3, 1}, Turns{0, 2}));
  EXPECT_THAT(seg->courseTurns, ElementsAre(Turns{0, 0}, Turns{1, 3}, Turns{2, 0}));
  EXPECT_EQ(jtp->regularCourseCount, 2);
  EXPECT_EQ(jtp->optionalCourseCount(), 0);
}

TEST(ParseInputLists, StaffPositionsKeepEmptyNamesAndQuotedCommas) {
  const auto lists = ParseInputLists(kProf, {"\"P\xE9rez, Ana\"\r\nP\xE9rez, Ana\r\n\r\n", "Profes.txt"},
                                     {"A", "t"}, {"", "o"});
  ASSERT_TRUE(lists.ok());
  EXPECT_THAT(lists->staff, ElementsAre("P\xE9rez, Ana", "P\xE9rez", "Ana", ""));
}

struct ErrorCase {
  const char* name;
  const CategoryProfile* profile;
  std::string staff;
  std::string courses;
  std::string optional;
  std::string message;
};

TEST(ParseInputLists, ErrorsNameTheFileTheLineAndTheProblem) {
  const ErrorCase cases[] = {
      {"empty staff list", &kProf, "", "A", "", "Archivo Profes.txt: no contiene ningún nombre"},
      {"staff list of blank lines", &kJtpAy1, "\r\n  \r\n", "A,1,1", "",
       "Archivo Profes.txt: no contiene ningún nombre"},
      {"quote left open", &kProf, "Ana\r\n\"Beto\r\n", "A", "",
       "Archivo Profes.txt, línea 2: hay unas comillas sin cerrar"},
      {"practical course without numbers", &kJtpAy1, "Ana", "F\xEDsica,1,1\r\nQu\xEDmica\r\n", "",
       "Archivo Practicas.txt, línea 2: la materia «Química»: faltan los números de turnos (deben ser dos)"},
      {"practical course with one number", &kAySeg, "Ana", "F\xEDsica,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: faltan los números de turnos (deben ser dos)"},
      {"extra blank line at the end of the practical courses", &kJtpAy1, "Ana", "F\xEDsica,1,1\r\n\r\n", "",
       "Archivo Practicas.txt, línea 2: la materia sin nombre: faltan los números de turnos (deben ser dos)"},
      {"empty number", &kJtpAy1, "Ana", "F\xEDsica,,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: falta la cantidad de turnos"},
      {"not a whole number", &kJtpAy1, "Ana", "A,1,1\r\nF\xEDsica,dos,1\r\n", "",
       "Archivo Practicas.txt, línea 2: la materia «Física»: «dos» no es un número entero"},
      {"fraction", &kAySeg, "Ana", "F\xEDsica,1,1.5\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: «1.5» no es un número entero"},
      {"out of range", &kJtpAy1, "Ana", "F\xEDsica,40000,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: «40000» está fuera del rango de 0 a 32767"},
      {"line that ends after one number, before the next course", &kJtpAy1, "Ana",
       "\xC1lgebra,2\r\nF\xEDsica,1,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Álgebra»: faltan los números de turnos (deben ser dos)"},
      {"negative turns, the other category's number", &kJtpAy1, "Ana", "F\xEDsica,1\r\n-2\r\n", "",
       "Archivo Practicas.txt, línea 2: la materia «Física»: la cantidad de turnos no puede ser negativa "
       "(-2)"},
  };
  for (const auto& c : cases) {
    const auto lists =
        ParseInputLists(*c.profile, {c.staff, "Profes.txt"},
                        {c.courses, c.profile->itemsPerCourse == 3 ? "Practicas.txt" : "Teoricas.txt"},
                        {c.optional, "OptNoReg.txt"});
    ASSERT_FALSE(lists.ok()) << c.name;
    EXPECT_EQ(lists.error().message(), c.message) << c.name;
  }
}

std::string Lines(int count, std::string_view suffix = "") {
  std::string text;
  for (int i = 0; i < count; ++i) text += "n" + std::to_string(i) + std::string(suffix) + "\r\n";
  return text;
}

TEST(ParseInputLists, NoListHoldsMoreEntriesThanSixteenBitsCanNumber) {
  EXPECT_TRUE(ParseInputLists(kProf, {Lines(32767), "p"}, {Lines(32767), "t"}, {"", "o"}).ok());
  const auto staff = ParseInputLists(kProf, {Lines(32768), "Profes.txt"}, {"A", "t"}, {"", "o"});
  ASSERT_FALSE(staff.ok());
  EXPECT_EQ(
      staff.error().message(),
      "Archivo Profes.txt, línea 32768: tiene más de 32767 elementos, el máximo que admite el programa");
  const auto practical = ParseInputLists(kJtpAy1, {"A", "p"}, {Lines(32768, ",1,1"), "Practicas.txt"}, {});
  ASSERT_FALSE(practical.ok());
  EXPECT_EQ(practical.error().line, 32768);
  const auto optional = ParseInputLists(kProf, {"A", "p"}, {Lines(32000), "t"}, {Lines(768), "OptNoReg.txt"});
  ASSERT_FALSE(optional.ok());
  EXPECT_EQ(
      optional.error().message(),
      "Archivo OptNoReg.txt: con las materias regulares suma más de 32767 materias, el máximo que admite "
      "el programa");
  EXPECT_TRUE(ParseInputLists(kProf, {"A", "p"}, {Lines(32000), "t"}, {Lines(767), "o"}).ok());
}

// ---- From the data folder

TEST(LoadInputLists, FindsTheFilesWhateverTheirLetterCase) {
  TempFolder folder;
  folder.write("PROFES.TXT", "Ana\nBeto\n");
  folder.write("teoricas.txt", "A\rB\r");
  folder.write("OptNoReg.TXT", "C");
  const auto lists = LoadInputLists(kProf, folder.path());
  ASSERT_TRUE(lists.ok()) << lists.error().message();
  EXPECT_THAT(lists->staff, ElementsAre("Ana", "Beto"));
  EXPECT_THAT(lists->courses, ElementsAre("NINGUNA", "A", "B", "C"));
}

TEST(LoadInputLists, AMissingFileSaysWhereItWasLookedFor) {
  TempFolder folder;
  folder.write("Profes.txt", "Ana\r\n");
  folder.write("Teoricas.txt", "A\r\n");
  const auto lists = LoadInputLists(kProf, folder.path());
  ASSERT_FALSE(lists.ok());
  EXPECT_EQ(lists.error().message(), "Archivo " + PathText(folder.path() / "OptNoReg.txt") + ": no existe");

  const auto assistants = LoadInputLists(kAySeg, folder.path());
  ASSERT_FALSE(assistants.ok());
  EXPECT_EQ(assistants.error().file, PathText(folder.path() / "AySeg.txt"));
}

TEST(LoadInputLists, ParseErrorsNameTheResolvedFile) {
  TempFolder folder;
  folder.write("JtpAy1.txt", "Ana\r\n");
  folder.write("practicas.txt", "A,1,x\r\n");
  const auto lists = LoadInputLists(kJtpAy1, folder.path());
  ASSERT_FALSE(lists.ok());
  EXPECT_EQ(lists.error().file, PathText(folder.path() / "practicas.txt"));
  EXPECT_EQ(lists.error().line, 1);
}

TEST(LoadInputLists, TheSampleDepartmentLoadsForEveryCategory) {
  const auto examples = testing::SourceDir() / "examples";
  for (const auto& profile : AllProfiles()) {
    const auto lists = LoadInputLists(profile, examples);
    ASSERT_TRUE(lists.ok()) << profile.keyName << ": " << lists.error().message();
    EXPECT_GT(lists->staffCount(), 1) << profile.keyName;
    EXPECT_GT(lists->regularCourseCount, 1) << profile.keyName;
    EXPECT_EQ(lists->courses[0], "NINGUNA");
    if (profile.hasOptionalCourse) {
      EXPECT_GT(lists->optionalCourseCount(), 0);
    } else {
      EXPECT_EQ(lists->courseTurns.size(), lists->courses.size());
    }
  }
}

}  // namespace
}  // namespace tarvelo
