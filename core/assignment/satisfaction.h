#pragma once

// How well a solved distribution met the staff's preferences: turns per option rank, turns
// on the optional course, unassigned turns, uncovered course turns, the total cost, and per
// staff member what they got and whether that includes their first choice. `tarvelo-cli
// summary` prints it; the explanations use the same member outcome and wording.
//
// Every turn a member got is one entry on a course's line of the Distribution (a professor
// covers a course with one turn; an assistant of several turns is named once per option node
// carrying a turn, an assistant of one turn once). Its rank is the option column that names
// the course; when two columns of one member name the same course (a hand-edited store), the
// member's k-th turn on it takes the k-th such column.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "assignment/arc_meaning.h"
#include "assignment/distribution_solver.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo {

inline constexpr std::string_view kEveryoneGotFirstChoice =
    "Todos los docentes con turnos a cubrir obtuvieron su primera opción.";

// One turn a member teaches.
struct Placement {
  int course = 0;  // CourseList index
  int rank = 0;    // option rank, 1 to 4 or kOptionalCourseRank
  friend bool operator==(const Placement&, const Placement&) = default;
};

struct MemberOutcome {
  std::vector<Placement> assignments;  // by rank, then course; the fixed turns are not among them
  // One entry per fixed turn (assignment/fixed_placements.h), in the order of the placements;
  // rank is the member's rank of the course, 0 when it did not choose it.
  std::vector<Placement> fixed;
  long long unassignedTurns = 0;
  int firstChoiceRank = 0;  // the best rank the member chose (0: chose no course)
  bool gotFirstChoice = false;
};

// A member's outcome from the turns it got (in any order), its turns left unassigned and
// its first choice's rank.
[[nodiscard]] MemberOutcome MemberOutcomeOf(std::vector<Placement> got, long long unassignedTurns,
                                            int firstChoiceRank);

// "1 turno", "3 turnos".
[[nodiscard]] std::string TurnCount(long long count);
// "2ª opción", "optativa".
[[nodiscard]] std::string RankName(int rank);

struct Satisfaction {
  std::array<long long, 4> turnsByOption{};  // [k - 1]: turns that went to an option of rank k
  long long optionalCourseTurns = 0;
  long long fixedTurns = 0;  // counted apart, in none of the above
  long long unassignedTurns = 0;
  long long uncoveredCourseTurns = 0;
  CostValue totalCost = 0;
  std::vector<MemberOutcome> members;  // StaffList order
};

// \pre `outcome` is SolveDistribution's for these lists and this table.
[[nodiscard]] Satisfaction MeasureSatisfaction(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table, const SolveOutcome& outcome);

// The profile's figures, in the order the command prints them: turns by option rank (and on
// the optional course for professors), the fixed turns (only when there are any), unassigned
// turns, uncovered course turns, the cost.
struct SatisfactionFigure {
  std::string label;  // "Turnos asignados a la 1ª opción"
  long long value = 0;
  bool isCost = false;  // the total cost, not a count of turns
};
[[nodiscard]] std::vector<SatisfactionFigure> SatisfactionFigures(const CategoryProfile& profile,
                                                                  const Satisfaction& satisfaction);

// The members of the category whose row holds nothing (saved/row_names.h's RowHoldsData):
// they count as 0 turns, so a forgotten member looks like one with no turns unless said.
[[nodiscard]] std::vector<int> MembersWithoutData(const PreferenceTable& table);

// "3 de 25 docentes sin datos: «Álvarez Yanina», «Báez Juan» y «Cruz Ana»." (the first
// kWithoutDataNamesShown names, then "y 12 más"); empty when every member has data. The
// results window's header and `resumen` say it alike.
inline constexpr std::size_t kWithoutDataNamesShown = 5;
[[nodiscard]] std::string WithoutDataLine(const InputLists& lists, const std::vector<int>& withoutData);

// The command's text: the profile, the cost, the members without data when there are any,
// then one line per member with turns to cover who got no course or not their first choice.
[[nodiscard]] std::string FormatSatisfaction(const CategoryProfile& profile, const InputLists& lists,
                                             const PreferenceTable& table, const Satisfaction& satisfaction);

// The program's sheet (data/csv.h: UTF-8 with a byte order mark, separated by ';', CR LF
// line ends): a header, then one row per turn assigned: staff member, course, option rank.
[[nodiscard]] std::string FormatAssignmentsCsv(const InputLists& lists, const Satisfaction& satisfaction);

}  // namespace tarvelo
