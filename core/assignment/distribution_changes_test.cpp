// Reading a report back and comparing two: names holding the line's separator, uncovered
// turns, a course name ending in full stops; who gained, lost or changed courses, and the
// courses whose uncovered turns changed.

#include "assignment/distribution_changes.h"

#include <gtest/gtest.h>

#include "data/distribution_report.h"

namespace tarvelo {
namespace {

// Builds lists holding only staff and course names, enough for reading and comparing reports; no
// turn counts are set here, so these lists don't serve a test that needs them.
InputLists Lists(std::vector<std::string> staff, std::vector<std::string> courses) {
  InputLists lists;
  lists.staff = std::move(staff);
  // Index 0 is taken by a placeholder and real courses start at 1: passing {"A", "B", "C"} puts
  // "A" at 1 and "C" at 3.
  lists.courses = {"NINGUNA"};
  for (auto& course : courses) lists.courses.push_back(std::move(course));
  return lists;
}

// A failed read is recorded as a test failure without stopping the test, and an empty report is
// returned so that a failed result is never dereferenced. Tests that index into the courses
// therefore assert their count first.
ReadReport Read(CategoryKey key, std::string_view bytes, const InputLists& lists) {
  auto read = ReadDistributionReport(ProfileOf(key), bytes, lists, "informe");
  EXPECT_TRUE(read.ok());
  return read.ok() ? *read : ReadReport{};
}

TEST(ReadDistributionReport, AssistantsLinesWithCommasInNamesAndUncoveredTurns) {
  // The literals are cut after \xF1 and \xED because a hex escape takes in every hex digit that
  // follows: "\xF1a" would be read as one escape too large for a char. "F\xEDsica" needs no cut,
  // since 's' is not a hex digit.
  const auto lists = Lists({"Acu\xF1"
                            "a, Mar\xED"
                            "a",
                            "Luna Bruno"},
                           {"F\xEDsica I.", "Taller"});
  // Seven full stops follow "I" in the first line but six follow "Taller": the separator is six,
  // and the extra one belongs to the course name "F\xEDsica I.".
  const auto read = Read(CategoryKey::JtpAy1,
                         "F\xEDsica I.......Acu\xF1"
                         "a, Mar\xED"
                         "a, Luna Bruno, faltan asignar 2 docentes\r\n"
                         "Taller......\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\nAcu\xF1"
                         "a, Mar\xED"
                         "a\r\n",
                         lists);
  // Stops the test here on a wrong count, since the checks below index both entries.
  ASSERT_EQ(read.courses.size(), 2U);
  EXPECT_EQ(read.courses[0].course, "F\xEDsica I.");
  // The line holds two commas before the uncovered part but only two members: the first comma is
  // inside a name. Cutting at each ", " would give three, so the names in the staff list have to
  // decide.
  EXPECT_EQ(read.courses[0].staff, (std::vector<std::string>{"Acu\xF1"
                                                             "a, Mar\xED"
                                                             "a",
                                                             "Luna Bruno"}));
  // The closing "faltan asignar 2 docentes" becomes the count and must not show up as a third
  // member.
  EXPECT_EQ(read.courses[0].uncoveredTurns, 2);
  EXPECT_EQ(read.courses[1].course, "Taller");
  EXPECT_TRUE(read.courses[1].staff.empty());
  EXPECT_EQ(read.unassignedStaff, std::vector<std::string>{"Acu\xF1"
                                                           "a, Mar\xED"
                                                           "a"});
}

// The professors' report has its own layout: five full stops between spaces, "Nadie" for a course
// nobody covers, and a closing line joined by a bare comma. There "P\xE9rez, Juan,Ana" must give
// two names, although the first holds a comma too.
TEST(ReadDistributionReport, ProfessorsLinesAndTheirClosingLine) {
  const auto lists = Lists({"P\xE9rez, Juan", "Ana"}, {"Algebra", "Fisica"});
  const auto read = Read(CategoryKey::Prof,
                         "Algebra ..... P\xE9rez, Juan\r\nFisica ..... Nadie\r\n\r\n\r\n"
                         "Falta asignar alguna materia a:\r\n\r\nP\xE9rez, Juan,Ana\r\n",
                         lists);
  ASSERT_EQ(read.courses.size(), 2U);
  EXPECT_EQ(read.courses[0].staff, std::vector<std::string>{"P\xE9rez, Juan"});
  // "Nadie" carries no number; it reads as one uncovered turn and no staff.
  EXPECT_EQ(read.courses[1].uncoveredTurns, 1);
  EXPECT_TRUE(read.courses[1].staff.empty());
  EXPECT_EQ(read.unassignedStaff, (std::vector<std::string>{"P\xE9rez, Juan", "Ana"}));
  // A course line without the separator makes the whole read fail instead of being skipped.
  EXPECT_FALSE(ReadDistributionReport(ProfileOf(CategoryKey::Prof), "Algebra\r\n", lists, "x").ok());
}

// One member for each kind of change: Dora only gains, Beto only loses, Carla does both, and Ana
// stays on A in both reports and so must be absent.
TEST(CompareDistributions, GainedLostMovedAndUncovered) {
  const auto lists = Lists({"Ana", "Beto", "Carla", "Dora"}, {"A", "B", "C"});
  const auto older = Read(CategoryKey::JtpAy1,
                          "A......Ana, Beto\r\nB......Carla\r\nC......faltan asignar 1 docentes\r\n\r\n\r\n"
                          "Falta asignar alguna materia a:\r\n\r\n----\r\n",
                          lists);
  const auto newer = Read(CategoryKey::JtpAy1,
                          "A......Ana, Dora\r\nB......faltan asignar 1 docentes\r\nC......Carla\r\n\r\n\r\n"
                          "Falta asignar alguna materia a:\r\n\r\nBeto\r\n",
                          lists);
  const auto changes = CompareDistributions(older, newer, lists);
  // Fields are member, gained, lost. The order is the staff list's, not that of the report lines.
  EXPECT_EQ(changes.members, (std::vector<MemberCoursesChange>{
                                 {"Beto", {}, {"A"}}, {"Carla", {"C"}, {"B"}}, {"Dora", {"A"}, {}}}));
  // B goes from 0 to 1 uncovered turns and C from 1 to 0; A has none on either side and is left
  // out.
  EXPECT_EQ(changes.courses, (std::vector<UncoveredChange>{{"B", 0, 1}, {"C", 1, 0}}));
  // A member with both gains and losses goes under "Cambiaron de materia" alone, so Carla appears
  // once and not in the first two sections.
  EXPECT_EQ(FormatDistributionChanges(ProfileOf(CategoryKey::JtpAy1), changes, "22/12/2026 10:42:05"),
            "Distribución de JTP y Ayudantes de Primera\n"
            "Cambios respecto de la distribución anterior (reemplazada el 22/12/2026 10:42:05):\n"
            "\n"
            "Obtuvieron materias (1):\n"
            "  «Dora»: «A»\n"
            "\n"
            "Perdieron materias (1):\n"
            "  «Beto»: «A»\n"
            "\n"
            "Cambiaron de materia (1):\n"
            "  «Carla»: dejó «B»; ahora tiene «C»\n"
            "\n"
            "Materias con más turnos sin cubrir (1):\n"
            "  «B»: ahora 1 turno sin cubrir; antes ninguno sin cubrir\n"
            "\n"
            "Materias con menos turnos sin cubrir (1):\n"
            "  «C»: ahora ninguno sin cubrir; antes 1 turno sin cubrir\n");
  // A report compared with itself gives nothing, even though it has an uncovered turn and an
  // unassigned member: only differences count.
  EXPECT_TRUE(CompareDistributions(newer, newer, lists).empty());
}

// Every case the comparison orders or counts, with its whole text: a member with several
// turns on one course who keeps some of them, members the lists no longer name (those of the
// newer report first, in its order, then the older one's), a name holding the separator, the
// courses in the newer report's order and then the course only the older one has.
TEST(CompareDistributions, OrdersAndCountsEveryCaseAsTheTextSays) {
  // Ida, Ulises and course Z are deliberately not in these lists, yet the reports below name them.
  const auto lists = Lists({"Ana", "Paz, Eva", "Beto", "Ciro"}, {"A", "B", "C"});
  // Beto has three turns on C here and one in the newer report, so two count as lost and the one
  // he keeps is not mentioned.
  const auto older = Read(CategoryKey::JtpAy1,
                          "C......Beto, Beto, Beto, faltan asignar 2 docentes\r\n"
                          "A......Ana, Ida, Paz, Eva\r\n"
                          "B......Ciro\r\n"
                          "Z......Ana, faltan asignar 1 docentes\r\n\r\n\r\n"
                          "Falta asignar alguna materia a:\r\n\r\n----\r\n",
                          lists);
  // Z has no line here, which counts as 0 uncovered turns now against 1 before. Ciro keeps B and
  // must not appear.
  const auto newer = Read(CategoryKey::JtpAy1,
                          "A......Ana, Beto, Ulises\r\n"
                          "B......Paz, Eva, Ciro, Ulises, Ulises\r\n"
                          "C......Beto, faltan asignar 3 docentes\r\n\r\n\r\n"
                          "Falta asignar alguna materia a:\r\n\r\nPaz, Eva\r\n",
                          lists);
  // A turn count is written only above one: Ulises gains A once and B twice, giving «A», «B» (2
  // turnos). "Paz, Eva" precedes Beto because the staff list does, although the older report names
  // Beto first; Ida, who is not in that list, follows Ana.
  EXPECT_EQ(FormatDistributionChanges(ProfileOf(CategoryKey::JtpAy1),
                                      CompareDistributions(older, newer, lists), "22/12/2026 10:42:05"),
            "Distribución de JTP y Ayudantes de Primera\n"
            "Cambios respecto de la distribución anterior (reemplazada el 22/12/2026 10:42:05):\n"
            "\n"
            "Obtuvieron materias (1):\n"
            "  «Ulises»: «A», «B» (2 turnos)\n"
            "\n"
            "Perdieron materias (2):\n"
            "  «Ana»: «Z»\n"
            "  «Ida»: «A»\n"
            "\n"
            "Cambiaron de materia (2):\n"
            "  «Paz, Eva»: dejó «A»; ahora tiene «B»\n"
            "  «Beto»: dejó «C» (2 turnos); ahora tiene «A»\n"
            "\n"
            "Materias con más turnos sin cubrir (1):\n"
            "  «C»: ahora 3 turnos sin cubrir; antes 2 turnos sin cubrir\n"
            "\n"
            "Materias con menos turnos sin cubrir (1):\n"
            "  «Z»: ahora ninguno sin cubrir; antes 1 turno sin cubrir\n");
}

}  // namespace
}  // namespace tarvelo
