// What the members got, read from a distribution written by hand: the rank of each turn
// (a course named in two columns gives its k-th turn the k-th column), the optional course
// counted apart, the lines of those who missed their first choice, and the CSV rows.

#include "assignment/satisfaction.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tarvelo {
namespace {

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);

struct Department {
  InputLists lists;
  PreferenceTable table;
  SolveOutcome outcome;
};

// Courses "C1" …; `rows` are each member's fields; `staffOf[c - 1]` who covers course c.
Department Make(const CategoryProfile& profile, std::vector<std::string> staff, int regular, int optional,
                const std::vector<std::vector<int>>& rows, const std::vector<std::vector<int>>& staffOf) {
  Department d;
  d.lists.staff = std::move(staff);
  d.lists.courses.emplace_back("NINGUNA");
  for (int c = 1; c <= regular + optional; ++c) d.lists.courses.push_back("C" + std::to_string(c));
  d.lists.regularCourseCount = regular;
  d.table = PreferenceTable(static_cast<int>(rows.size()), profile.fieldsPerRow);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t f = 0; f < rows[i].size(); ++f) {
      d.table.cell(static_cast<int>(i), static_cast<int>(f)) = static_cast<std::int16_t>(rows[i][f]);
    }
  }
  for (const auto& covering : staffOf) d.outcome.distribution.courses.push_back({.staff = covering});
  d.outcome.totalCost = 7;
  return d;
}

TEST(Satisfaction, ACourseNamedTwiceGivesItsTurnsTheColumnsInOrder) {
  // M0, 3 turns: C1, C2, C1; it covers C1 twice and nothing else.
  const auto d = Make(kJtpAy1, {"M0"}, 2, 0, {{3, 1, 2, 1, 0}}, {{0, 0}, {}});
  const Satisfaction s = MeasureSatisfaction(kJtpAy1, d.lists, d.table, d.outcome);
  ASSERT_EQ(s.members.size(), 1U);
  EXPECT_EQ(s.members[0].assignments, (std::vector<Placement>{{1, 1}, {1, 3}}));
  EXPECT_EQ(s.members[0].unassignedTurns, 1);
  EXPECT_TRUE(s.members[0].gotFirstChoice);
  EXPECT_EQ(s.turnsByOption, (std::array<long long, 4>{1, 0, 1, 0}));
  EXPECT_EQ(s.unassignedTurns, 1);
}

TEST(Satisfaction, TheMembersWhoMissedTheirFirstChoiceAndTheCsvRows) {
  // Professors: "Paz, Ana" gets her optional course only; Ruiz chose nothing; Sosa got no
  // option; Toro got his first; Vera has no turns.
  const auto d = Make(
      kProf, {"Paz, Ana", "Ruiz", "Sosa", "Toro", "Vera"}, 2, 1,
      {{1, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
      {{}, {3}, {0}});
  const Satisfaction s = MeasureSatisfaction(kProf, d.lists, d.table, d.outcome);
  EXPECT_EQ(s.optionalCourseTurns, 1);
  EXPECT_EQ(FormatSatisfaction(kProf, d.lists, d.table, s),
            "Distribución de Profesores\n"
            "Turnos asignados a la 1ª opción: 1\n"
            "Turnos asignados a la 2ª opción: 0\n"
            "Turnos asignados a la 3ª opción: 0\n"
            "Turnos asignados a la 4ª opción: 0\n"
            "Turnos asignados a la optativa no regular: 1\n"
            "Turnos sin asignar: 3\n"
            "Turnos de materias sin cubrir: 0\n"
            "Costo total: 7\n"
            "\n"
            "Docentes que no obtuvieron su primera opción:\n"
            "  Paz, Ana: optativa (C3)\n"
            "  Ruiz: no eligió ninguna materia; 1 turno sin asignar\n"
            "  Sosa: ninguna de sus opciones; 2 turnos sin asignar\n");
  EXPECT_EQ(FormatAssignmentsCsv(d.lists, s),
            "\xEF\xBB\xBF"
            "Docente;Materia;Opción\r\n\"Paz, Ana\";C3;optativa\r\nToro;C2;1\r\n");
}

TEST(Satisfaction, EveryoneWhoHasTurnsGotTheirFirstChoice) {
  const auto d = Make(kJtpAy1, {"M0", "M1"}, 1, 0, {{1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}}, {{0}});
  const Satisfaction s = MeasureSatisfaction(kJtpAy1, d.lists, d.table, d.outcome);
  const std::string text = FormatSatisfaction(kJtpAy1, d.lists, d.table, s);
  EXPECT_TRUE(text.ends_with("\n\n" + std::string(kEveryoneGotFirstChoice) + "\n")) << text;
}

// A row that holds nothing, or only zeros (what a reset leaves), is «sin datos», not 0 turns;
// a row with turns or with only an option has data.
TEST(Satisfaction, TheMembersWithoutDataAreCountedAndNamedInOneLine) {
  struct Case {
    std::vector<std::string> staff;
    std::vector<int> without;
    std::string line;
  };
  const std::vector<Case> cases{
      {{"Ana"}, {}, ""},
      {{"Ana"}, {0}, "1 de 1 docente sin datos: «Ana»."},
      {{"Ana", "Beto", "Paz, Carla"}, {0, 2}, "2 de 3 docentes sin datos: «Ana» y «Paz, Carla»."},
      {{"A", "B", "C", "D", "E", "F", "G"},
       {0, 1, 2, 3, 4, 5, 6},
       "7 de 7 docentes sin datos: «A», «B», «C», «D», «E» y 2 más."},
  };
  for (const Case& c : cases) {
    InputLists lists;
    lists.staff = c.staff;
    EXPECT_EQ(WithoutDataLine(lists, c.without), c.line);
  }

  PreferenceTable table(4, kJtpAy1.fieldsPerRow);
  table.cell(1, kTurnsField) = 0;  // a row of zeros: what a reset leaves, nothing entered
  table.cell(2, kTurnsField) = 2;
  table.cell(3, kFirstOptionField) = 1;
  EXPECT_EQ(MembersWithoutData(table), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace tarvelo
