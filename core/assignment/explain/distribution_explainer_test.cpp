// The explanations on small departments worked out by hand, one for each kind of sentence:
// a displaced colleague, an uncovered course, an unassigned turn, an equal cost, and
// impossible; then, on seeded random departments of both kinds, every answer against a
// brute-force re-solve with the member's option forced, and every chain against the
// distribution it starts from.

#include "assignment/explain/distribution_explainer.h"
#include "saved/saved_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "assignment/distribution_solver.h"
#include "assignment/explain/explanation_text.h"
#include "assignment/professors/professors_network.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "data/wording.h"
#include "testing/assistants_instances.h"
#include "testing/forced_optimum.h"
#include "testing/network_arcs.h"
#include "testing/professors_instances.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

using testing::HandInstance;
using ::testing::HasSubstr;

// Professors' cases use this profile and assistants' hand-made and random cases the next one, so
// both network builders are exercised.
const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);

struct Department {
  InputLists lists;
  PreferenceTable table;
};

// Professors with Windows-1252 names; each row is turns, options 1 to 4, optional course.
Department Professors(const std::vector<std::string>& staff, const std::vector<std::string>& regular,
                      const std::vector<std::string>& optional, const std::vector<std::array<int, 6>>& rows) {
  Department department;
  department.lists.staff = staff;
  // Index 0 is taken by "NINGUNA", so regular courses start at 1 and optional ones follow: with
  // three regular courses the first optional one has index 4.
  department.lists.courses.emplace_back("NINGUNA");
  for (const auto& course : regular) department.lists.courses.push_back(course);
  for (const auto& course : optional) department.lists.courses.push_back(course);
  // Marks where the optional courses begin. The sixth cell of a row counts among them alone: a 1
  // there with one regular course means course 2.
  department.lists.regularCourseCount = static_cast<int>(regular.size());
  department.table = PreferenceTable(static_cast<int>(rows.size()), 6);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (int field = 0; field < 6; ++field) {
      department.table.cell(static_cast<int>(i), field) =
          static_cast<std::int16_t>(rows[i][static_cast<std::size_t>(field)]);
    }
  }
  return department;
}

DistributionExplainer Explain(const CategoryProfile& profile, const InputLists& lists,
                              const PreferenceTable& table) {
  auto explainer = DistributionExplainer::Solve(profile, lists, table);
  // A non-fatal check, since gtest's ASSERT macros return without a value, which a function with a
  // result does not allow.
  EXPECT_TRUE(explainer.ok());
  return std::move(explainer).value();
}

// Núñez Ana and Ortiz Luis, one turn each, both want Álgebra first; Núñez names Física
// second (cost 2), Ortiz third (cost 3). Ortiz in Álgebra and Núñez in Física cost 3, the
// other way 4. Paz Eva has no turns and wants Química, which stays uncovered (50), as does
// the optional Robótica, chosen by nobody (6): total 59.
Department ProfessorsDepartment() {
  // The literal is split because a hex escape swallows every hex digit after it, and the e that
  // opens the next part is one.
  return Professors({"N\xFA\xF1"
                     "ez Ana",
                     "Ortiz Luis", "Paz Eva"},
                    {"\xC1lgebra", "F\xEDsica", "Qu\xEDmica"}, {"Rob\xF3tica"},
                    {{{1, 1, 2, 0, 0, 0}, {1, 1, 0, 2, 0, 0}, {0, 3, 0, 0, 0, 0}}});
}

TEST(DistributionExplainer, ProfessorsDisplacedColleagueAndImpossibleForAMemberWithoutTurns) {
  const Department department = ProfessorsDepartment();
  const DistributionExplainer explainer = Explain(kProf, department.lists, department.table);
  // Fatal, because the sentences below describe the distribution behind this cost and would only
  // add noise with another one.
  ASSERT_EQ(explainer.totalCost(), 59);
  EXPECT_EQ(explainer.membersWithoutFirstChoice(), std::vector<int>{0});
  // The two uncovered courses get different sentences: Química was chosen by Paz Eva, who has no
  // turns, and Robótica by nobody. Names go in as Windows-1252 and the expected text is UTF-8, so
  // the conversion is compared as well.
  EXPECT_EQ(
      FormatExplanation(kProf, explainer, department.lists, explainer.membersWithoutFirstChoice(), false),
      "Distribución de Profesores\n"
      "Costo total: 59\n"
      "Escala de costos: cada turno en una de las primeras opciones de un profesor, tantas como sus turnos, "
      "cuesta 1; en otra de sus opciones, el número de la opción (2, 3 o 4); en su optativa, 5; cada turno "
      "sin asignar y cada materia sin cubrir, 50 (una optativa sin cubrir, 6). Así, «1 más» es poco (un "
      "turno una opción más abajo) y «50 más» es un turno sin asignar o una materia sin cubrir más.\n"
      "\n"
      "«Núñez Ana» (1 turno): obtuvo su 2ª opción («Física»).\n"
      "  Darle a «Núñez Ana» su 1ª opción («Álgebra») costaría 1 más: «Ortiz Luis» pasaría de su 1ª opción "
      "(«Álgebra») a su 3ª opción («Física») y «Núñez Ana» dejaría su 2ª opción («Física»).\n"
      "\n"
      "Materias con turnos sin cubrir:\n"
      "\n"
      "«Química»: sin cubrir.\n"
      "  Nadie con turnos a cubrir la eligió entre sus opciones.\n"
      "\n"
      "«Robótica»: sin cubrir.\n"
      "  Nadie la eligió entre sus opciones.\n");
}

TEST(DistributionExplainer, NamedMembersWhoGotTheirBestOrHaveNoTurns) {
  const Department department = ProfessorsDepartment();
  const DistributionExplainer explainer = Explain(kProf, department.lists, department.table);
  // Ortiz holds rank 1, and neither of the options in that row, ranks 1 and 3, comes before it, so
  // there is nothing to force.
  EXPECT_EQ(MemberExplanation(explainer, department.lists, 1),
            "«Ortiz Luis» (1 turno): obtuvo su 1ª opción («Álgebra»).\n"
            "  No eligió ninguna opción mejor que las que obtuvo.\n");
  // With 0 turns the whole explanation is one sentence, and the option this member chose is not
  // mentioned.
  EXPECT_EQ(MemberExplanation(explainer, department.lists, 2), "«Paz Eva»: no tiene turnos a cubrir.\n");
}

TEST(DistributionExplainer, ProfessorsOptionalCourseLeftForARegularOne) {
  // Solo Ana, one turn: Álgebra, optional Robótica. Teaching Álgebra saves its 50; Robótica
  // uncovered costs only 6, so forcing Robótica costs 5 - 1 + 50 - 6 = 48 more.
  const Department department =
      Professors({"Solo Ana"}, {"\xC1lgebra"}, {"Rob\xF3tica"}, {{{1, 1, 0, 0, 0, 1}}});
  const DistributionExplainer explainer = Explain(kProf, department.lists, department.table);
  // Asked from the course's side: index 2 is the optional course, after "NINGUNA" and one regular
  // course. The change in uncovered turns has to be told at both ends, one course becoming covered
  // and the other uncovered.
  EXPECT_EQ(
      CourseExplanation(explainer, department.lists, 2),
      "«Robótica»: sin cubrir.\n"
      "  Darle a «Solo Ana» su optativa («Robótica») costaría 48 más: «Robótica», hoy sin cubrir, quedaría "
      "cubierta, «Álgebra» quedaría sin cubrir y «Solo Ana» dejaría su 1ª opción («Álgebra»).\n");
}

// One hand-made department with one question about it: a member from 0 up is explained, and with
// member -1 the course is.
struct AssistantsCase {
  const char* name;
  std::vector<int> courseTurns;
  // Each row is the turns and then options 1 to 4, as course indices, with 0 for an option left
  // blank.
  std::vector<std::array<PreferenceCell, 5>> rows;
  CostValue totalCost;
  int member;  // explained when >= 0
  int course;  // explained when > 0
  const char* expected;
};

// Members of one turn pay 1-4 for options 1-4; members of several turns 1, 1, 2, 3; an
// unassigned turn and an uncovered course turn 50 each.
const AssistantsCase kAssistantsCases[] = {
    {"unassigned turn: M1 holds C1 at 1; M0's third option costs 2 for it",
     {1},
     {{2, 0, 0, 1, 0}, {1, 1, 0, 0, 0}},
     101,
     0,
     0,
     "«M0» (2 turnos): no obtuvo ninguna de sus opciones; 2 turnos sin asignar.\n"
     "  Darle a «M0» su 3ª opción («C1») costaría 1 más: «M1» quedaría con un turno sin asignar al dejar su "
     "1ª opción («C1»).\n"},
    {"uncovered course: M0 alone covers C1 (1) rather than C2 (2)",
     {1, 1},
     {{1, 1, 2, 0, 0}},
     51,
     -1,
     2,
     "«C2»: sin cubrir.\n"
     "  Darle a «M0» su 2ª opción («C2») costaría 1 más: «C2», hoy sin cubrir, quedaría cubierta, «C1» "
     "quedaría sin cubrir y «M0» dejaría su 1ª opción («C1»).\n"},
    {"part of a course uncovered: M1 covers one of C1's three turns, M0 takes C2 instead",
     {3, 1},
     {{1, 2, 1, 0, 0}, {2, 1, 0, 0, 0}},
     152,
     -1,
     1,
     "«C1»: 2 de 3 turnos sin cubrir.\n"
     "  Darle a «M0» su 2ª opción («C1») costaría 1 más: «C1» pasaría de 2 turnos sin cubrir a 1, «C2» "
     "quedaría sin cubrir y «M0» dejaría su 1ª opción («C2»).\n"},
    {"equal cost: M0 and M1 both want C1 then C2; the pivot order gives C1 to M1",
     {1, 1},
     {{1, 1, 2, 0, 0}, {1, 1, 2, 0, 0}},
     3,
     0,
     0,
     "«M0» (1 turno): obtuvo su 2ª opción («C2»).\n"
     "  «M0» no obtuvo su 1ª opción («C1»), pero su 1ª opción vale lo mismo que la que obtuvo: se eligió "
     "una de varias distribuciones igual de buenas. Para dársela sin cambiar el costo total, «M1» pasaría "
     "de su 1ª opción («C1») a su 2ª opción («C2») y «M0» dejaría su 2ª opción («C2»).\n"},
    {"displaced colleague left without a turn: M2 holds C1, so M0 has nowhere to go from C2 (1 + 1 + 2)",
     {1, 1, 1},
     {{1, 2, 1, 0, 0}, {1, 2, 3, 0, 0}, {1, 1, 0, 0, 0}},
     4,
     1,
     0,
     "«M1» (1 turno): obtuvo su 2ª opción («C3»).\n"
     "  Darle a «M1» su 1ª opción («C2») costaría 98 más: «M0» quedaría con un turno sin asignar al dejar su "
     "1ª opción («C2»), «C3» quedaría sin cubrir (un turno cubierto menos en total) y «M1» dejaría su 2ª "
     "opción («C3»).\n"},
    {"a colleague moves on to an uncovered course: M0 in C2 and M1 in C1 cost 2 + 2, M0 in C1 and M1 in C3 1 "
     "+ 3",
     {1, 1, 1},
     {{1, 1, 2, 0, 0}, {1, 0, 1, 3, 0}},
     54,
     0,
     0,
     "«M0» (1 turno): obtuvo su 2ª opción («C2»).\n"
     "  «M0» no obtuvo su 1ª opción («C1»), pero su 1ª opción vale lo mismo que la que obtuvo: se eligió "
     "una de varias distribuciones igual de buenas. Para dársela sin cambiar el costo total, «M1» pasaría "
     "de su 2ª opción («C1») a su 3ª opción («C3»), «C3», hoy sin cubrir, quedaría cubierta, «C2» quedaría "
     "sin cubrir y «M0» dejaría su 2ª opción («C2»).\n"},
    {"impossible: C1 needs no turn of the category",
     {0, 1},
     {{1, 1, 2, 0, 0}},
     2,
     0,
     0,
     "«M0» (1 turno): obtuvo su 2ª opción («C2»).\n"
     "  Darle a «M0» su 1ª opción («C1») es imposible: «C1» no necesita turnos de esta categoría.\n"},
};

TEST(DistributionExplainer, AssistantsSentencesWorkedOutByHand) {
  for (const AssistantsCase& c : kAssistantsCases) {
    const auto instance = HandInstance(c.courseTurns, c.rows);
    const DistributionExplainer explainer = Explain(kJtpAy1, instance.lists, instance.table);
    // The totals can be added up by hand. In the third case M0 in C2 costs 1, M1's one turn in C1
    // costs 1, its other turn is unassigned (50) and C1 lacks two turns (100): 152. With M0 forced
    // into C1 the sum is 2 + 1 + 50 + 50 + 50 = 153, hence the 1 more.
    EXPECT_EQ(explainer.totalCost(), c.totalCost) << c.name;
    const std::string text = c.member >= 0 ? MemberExplanation(explainer, instance.lists, c.member)
                                           : CourseExplanation(explainer, instance.lists, c.course);
    // In the fifth case the 98 more is 102 - 4: M1 in C2 and M2 in C1 cost 1 each, while M0's turn
    // goes unassigned and C3 uncovered at 50 each.
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

// The arcs that give `member` a turn of `course`, found in the builder's meaning table.
std::vector<int> ProfessorArcs(const ProfessorsNetwork& network, int member, int course) {
  // Gives a list because one member and course can be joined by several arcs; the brute force
  // tries each and keeps the least.
  return testing::TurnArcs(network.meanings, member, course);
}

std::vector<int> AssistantArcs(const AssistantsNetwork& network, int member, int course) {
  return testing::TurnArcs(network.meanings, member, course);
}

// The least forced optimum over `arcs`, as an increase over `optimum`; nullopt when none can be forced.
std::optional<CostValue> BruteForceIncrease(const FlowNetwork& network, const std::vector<int>& arcs,
                                            CostValue optimum) {
  // Each arc is forced in a solve of its own. With an optimum of 59 and forced optima of 107 and
  // 60 the increases are 48 and 1, and 1 is returned; an arc that cannot be forced adds nothing.
  std::optional<CostValue> best;
  for (const int arc : arcs) {
    if (const auto forced = testing::ForcedOptimum(network, arc);
        forced && (!best || *forced - optimum < *best)) {
      best = *forced - optimum;
    }
  }
  return best;
}

bool Teaches(const DistributionExplainer& explainer, int member, int course, int rank) {
  // Rank counts as well as course, so a course named twice in a row can be held at one rank and
  // still be free at the other.
  const auto got = explainer.placements(member);
  return std::find(got.begin(), got.end(), Placement{course, rank}) != got.end();
}

// The chain starts from the distribution as it is: each member leaves what it teaches (or an
// unassigned turn) for an option it chose and does not hold (a row naming a course twice
// may hold it once), the vacancy leaves only uncovered courses, nobody moves twice, and
// every course ends with as many turns, covered or not, as it needs.
void ExpectChainFitsTheDistribution(const DistributionExplainer& explainer, const PreferenceTable& table,
                                    const ForcedOption& forced, const std::string& label) {
  // Course 0 means an unassigned turn, which has no placement to look for, so the count of such
  // turns is asked instead.
  const auto leavesFrom = [&](int member, int course, int rank) {
    return course == 0 ? explainer.unassignedTurns(member) > 0 : Teaches(explainer, member, course, rank);
  };
  const auto chose = [&](int member, int course, int rank) {
    if (rank == kOptionalCourseRank) return true;  // checked by the brute force through the arcs
    return rank >= 1 && rank <= 4 && table.option(member, rank) == course;
  };
  // Net turns gained by each course over the whole chain. With Núñez forced into Álgebra, the
  // forced move adds 1 there and takes 1 from Física, then Ortiz's move takes 1 from Álgebra and
  // adds 1 to Física, and both end at 0.
  std::vector<long long> change(static_cast<std::size_t>(explainer.network().courseCount() + 1), 0);
  change[static_cast<std::size_t>(forced.course)] += 1;
  change[static_cast<std::size_t>(forced.releasedCourse)] -= 1;
  EXPECT_TRUE(leavesFrom(forced.member, forced.releasedCourse, forced.releasedRank)) << label;
  // The forced member is a mover from the start, so a chain that moved it again would fail the
  // count below.
  std::vector<int> movers{forced.member};
  for (const ChainMove& move : forced.chain) {
    change[static_cast<std::size_t>(move.from)] -= 1;
    change[static_cast<std::size_t>(move.to)] += 1;
    // The vacancy is allowed to appear more than once and holds no placements, so it skips the
    // member checks; its effect on the courses is already added above.
    if (move.member == kVacancy) {
      EXPECT_TRUE(move.from == 0 || explainer.uncoveredTurns(move.from) > 0) << label;
      continue;
    }
    EXPECT_EQ(std::count(movers.begin(), movers.end(), move.member), 0) << label;
    movers.push_back(move.member);
    EXPECT_TRUE(leavesFrom(move.member, move.from, move.fromRank)) << label;
    // Leaving for an unassigned turn, course 0, is accepted for every member; any other goal must
    // be among the member's options and not already held at that rank.
    EXPECT_TRUE(move.to == 0 || (!Teaches(explainer, move.member, move.to, move.toRank) &&
                                 chose(move.member, move.to, move.toRank)))
        << label;
  }
  // Entry 0 needs no check: each move adds 1 and takes 1, so the entries sum to 0, and when every
  // course is at 0 this one is as well.
  for (std::size_t c = 1; c < change.size(); ++c) EXPECT_EQ(change[c], 0) << label << ", course " << c;
}

// The explainer's optimum is the distribution's: same builder, same engine, same pivots.
void ExpectTheDistributionsOwn(const CategoryProfile& profile, const InputLists& lists,
                               const PreferenceTable& table, const DistributionExplainer& explainer,
                               const std::string& label) {
  // A separate solve through the distribution's own path. With several optima of equal cost,
  // agreement on who teaches what shows that both runs ended at the same one, not only at the same
  // cost.
  const auto solved = SolveDistribution(profile, lists, table);
  // Fatal for this helper alone: it returns here and the test that called it goes on.
  ASSERT_TRUE(solved.ok()) << label;
  EXPECT_EQ(explainer.totalCost(), solved->totalCost) << label;
  for (int course = 1; course <= lists.lastCourseIndex(); ++course) {
    // The distribution keeps no entry for "NINGUNA", so course 1 is at index 0.
    const CourseCoverage& coverage = solved->distribution.courses[static_cast<std::size_t>(course - 1)];
    EXPECT_EQ(explainer.uncoveredTurns(course), coverage.uncoveredTurns) << label << ", course " << course;
    for (int member = 0; member < lists.staffCount(); ++member) {
      const auto& got = explainer.placements(member);
      // Turns are counted on both sides, not merely looked up, so a course held for the wrong
      // number of turns fails.
      const auto turns =
          std::count_if(got.begin(), got.end(), [course](const Placement& p) { return p.course == course; });
      EXPECT_EQ(turns, std::count(coverage.staff.begin(), coverage.staff.end(), member))
          << label << ", course " << course << ", member " << member;
    }
  }
}

// Every member's every course it does not teach: the increase, or impossibility, equals the
// brute force over the arcs that give it the course, and the chain fits the distribution.
template <class ArcsOf>
void ExpectEveryOptionMatchesBruteForce(const DistributionExplainer& explainer, const InputLists& lists,
                                        const PreferenceTable& table, const FlowNetwork& network,
                                        ArcsOf arcsOf, const std::string& label) {
  // No filter is passed, so members without turns are asked about too, and their impossible
  // answers must match a brute force that yields nothing.
  for (int course = 1; course <= lists.lastCourseIndex(); ++course) {
    for (const ForcedOption& forced : explainer.candidatesFor(course)) {
      const std::string where = label + ", " + lists.staff[static_cast<std::size_t>(forced.member)] + " to " +
                                lists.courses[static_cast<std::size_t>(course)];
      // Two optionals are compared: when both are empty, both sides say impossible. The
      // subtraction in the brute force rests on the explainer's total, which the callers compare
      // with a separate solve first.
      EXPECT_EQ(forced.increase,
                BruteForceIncrease(network, arcsOf(forced.member, course), explainer.totalCost()))
          << where;
      if (forced.increase) ExpectChainFitsTheDistribution(explainer, table, forced, where);
      const std::string sentence = ForcedOptionSentence(explainer, lists, forced);
      const std::string name = Quoted(lists.staff[static_cast<std::size_t>(forced.member)]);
      // An empty optional is not equal to 0, so an impossible answer goes to the other branch,
      // whose opening it shares with a dearer one.
      if (forced.increase == 0) {
        EXPECT_EQ(sentence.rfind(name + " no obtuvo ", 0), 0U) << where;
        EXPECT_THAT(sentence, HasSubstr(": se eligi\xC3\xB3 una de varias distribuciones igual de buenas."))
            << where;
      } else {
        EXPECT_EQ(sentence.rfind("Darle a " + name + " ", 0), 0U) << where;
      }
      EXPECT_EQ(sentence.back(), '.') << where;
      // Every step of the chain is said: each member moving, and each course the uncovered
      // turns leave or reach.
      for (const ChainMove& move : forced.chain) {
        if (move.member != kVacancy) {
          EXPECT_THAT(sentence, HasSubstr(Quoted(lists.staff[static_cast<std::size_t>(move.member)])))
              << where;
        }
        // Only the vacancy's courses are checked here, and its end at 0 is skipped since that is
        // the balance, which has no name in the text.
        for (const int end : {move.from, move.to}) {
          if (move.member == kVacancy && end > 0) {
            EXPECT_THAT(sentence, HasSubstr(Quoted(lists.courses[static_cast<std::size_t>(end)]))) << where;
          }
        }
      }
    }
  }
}

TEST(DistributionExplainer, EveryOptionEqualsABruteForceReSolveOnRandomProfessorsDepartments) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    // The remainders by 7 and 6 repeat together only after 42 seeds, so the 40 seeds give 40
    // different shapes. Seed 40 gives 3 + 5 = 8 professors, 2 + 4 = 6 regular courses and 1
    // optional one.
    const testing::ProfessorsShape shape{.professors = 3 + static_cast<int>(seed % 7),
                                         .regularCourses = 2 + static_cast<int>(seed % 6),
                                         .optionalCourses = static_cast<int>(seed % 3)};
    const auto instance = testing::RandomProfessorsInstance(shape, seed);
    const DistributionExplainer explainer = Explain(kProf, instance.lists, instance.table);
    ExpectTheDistributionsOwn(kProf, instance.lists, instance.table, explainer,
                              "seed " + std::to_string(seed));
    // Built anew so that the brute force solves a network the explainer has not touched.
    const auto built = BuildProfessorsNetwork(instance.lists, instance.table);
    ASSERT_TRUE(built.ok());
    ExpectEveryOptionMatchesBruteForce(
        explainer, instance.lists, instance.table, built->network,
        [&](int member, int course) { return ProfessorArcs(*built, member, course); },
        "professors seed " + std::to_string(seed));
  }
}

TEST(DistributionExplainer, EveryOptionEqualsABruteForceReSolveOnRandomAssistantsDepartments) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const auto instance = testing::RandomAssistantsInstance(testing::RandomSmallShape(seed, 9, 6), seed);
    const DistributionExplainer explainer = Explain(kJtpAy1, instance.lists, instance.table);
    ExpectTheDistributionsOwn(kJtpAy1, instance.lists, instance.table, explainer, instance.label);
    // The assistants' builder gives a network type of its own, hence a second test with another
    // arc lookup around the same shared checks.
    const auto built = BuildAssistantsNetwork(kJtpAy1, instance.lists, instance.table);
    ASSERT_TRUE(built.ok());
    ExpectEveryOptionMatchesBruteForce(
        explainer, instance.lists, instance.table, built->network,
        [&](int member, int course) { return AssistantArcs(*built, member, course); }, instance.label);
  }
}

TEST(DistributionExplainer, EveryOptionEqualsABruteForceReSolveOnTheSampleDepartment) {
  for (const CategoryProfile& profile : AllProfiles()) {
    const auto folder = testing::SourceDir() / "examples";
    const auto lists = LoadInputLists(profile, folder);
    ASSERT_TRUE(lists.ok()) << lists.error().message();
    const auto saved = LoadSavedRows(profile, folder, *lists);
    ASSERT_TRUE(saved.ok()) << saved.error().message();
    const auto table = &saved->table;
    const DistributionExplainer explainer = Explain(profile, *lists, *table);
    const std::string label(profile.keyName);
    ExpectTheDistributionsOwn(profile, *lists, *table, explainer, label);
    // The two builders return different types, so each branch holds the whole check, with the arc
    // lookup that fits its network.
    if (profile.solver == SolverKind::Professors) {
      const auto built = BuildProfessorsNetwork(*lists, *table);
      ASSERT_TRUE(built.ok());
      ExpectEveryOptionMatchesBruteForce(
          explainer, *lists, *table, built->network,
          [&](int member, int course) { return ProfessorArcs(*built, member, course); }, label);
    } else {
      const auto built = BuildAssistantsNetwork(profile, *lists, *table);
      ASSERT_TRUE(built.ok());
      ExpectEveryOptionMatchesBruteForce(
          explainer, *lists, *table, built->network,
          [&](int member, int course) { return AssistantArcs(*built, member, course); }, label);
    }
  }
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

// A stop asked for while the searches run in advance: the searches not begun are left to the
// questions, which answer them alike (a question never begun is not taken for impossible),
// and a stop asked for at once leaves the answer with no explanation in it.
TEST(DistributionExplainer, AStopDuringTheSearchesInAdvanceChangesNoAnswer) {
  for (const CategoryProfile& profile : AllProfiles()) {
    SCOPED_TRACE(profile.keyName);
    const auto folder = testing::SourceDir() / "examples";
    const auto lists = LoadInputLists(profile, folder);
    ASSERT_TRUE(lists.ok());
    const auto saved = LoadSavedRows(profile, folder, *lists);
    ASSERT_TRUE(saved.ok());
    const DistributionExplainer whole = Explain(profile, *lists, saved->table);
    const auto members = whole.membersWithoutFirstChoice();
    const std::string expected = FormatExplanation(profile, whole, *lists, members, false);
    for (const int searchesBeforeTheStop : {0, 1, 5}) {
      const DistributionExplainer stopped = Explain(profile, *lists, saved->table);
      std::atomic<int> asked{0};
      stopped.answerInAdvance(members, stopped.uncoveredCourses(),
                              [&] { return asked++ >= searchesBeforeTheStop; });
      EXPECT_EQ(FormatExplanation(profile, stopped, *lists, members, false), expected)
          << searchesBeforeTheStop;
    }
    const std::string cut =
        FormatExplanation(profile, whole, *lists, members, false, {}, [] { return true; });
    const auto header = expected.find('\n', expected.find("Escala de costos: ")) + 1;
    EXPECT_EQ(cut, expected.substr(0, header));
  }
}

// Everyone's answer on the sample department: each claim once (a course's candidate asked
// about under the member's own name is not asked again), and no member without turns
// named at all in the courses' part.
TEST(DistributionExplainer, EveryoneOnTheSampleSaysEachClaimOnce) {
  for (const CategoryProfile& profile : AllProfiles()) {
    const auto folder = testing::SourceDir() / "examples";
    const auto lists = LoadInputLists(profile, folder);
    ASSERT_TRUE(lists.ok());
    const auto saved = LoadSavedRows(profile, folder, *lists);
    ASSERT_TRUE(saved.ok());
    const auto table = &saved->table;
    const DistributionExplainer explainer = Explain(profile, *lists, *table);
    const std::string text =
        FormatExplanation(profile, explainer, *lists, explainer.membersWithoutFirstChoice(), false);
    // The opening of every claim that names a cost, up to the verb: that is the member and the
    // option, so a repeated question shows as two equal openings.
    std::vector<std::string> heads;
    std::size_t at = 0;
    // Claims are on the lines indented by two spaces; moving on by 3 passes the line break and
    // both spaces, so the line starts at its first letter.
    while ((at = text.find("\n  ", at)) != std::string::npos) {
      at += 3;
      const std::string line = text.substr(at, text.find('\n', at) - at);
      // Cutting before the accented letter keeps the search in plain ASCII. Lines without the
      // word, such as impossible or equal-cost answers, are not collected.
      const auto cut = line.find(" costar");
      if (cut != std::string::npos) heads.push_back(line.substr(0, cut));
    }
    // adjacent_find sees only neighbours, so equal openings have to be sorted next to each other.
    std::sort(heads.begin(), heads.end());
    EXPECT_EQ(std::adjacent_find(heads.begin(), heads.end()), heads.end()) << profile.keyName;
    // If the heading were absent, find would give npos and substr would throw, which fails the
    // test as well.
    const std::string courses = text.substr(text.find("Materias con turnos sin cubrir:"));
    EXPECT_THAT(courses, ::testing::Not(HasSubstr("no tiene turnos a cubrir"))) << profile.keyName;
    EXPECT_EQ(text.find("Escala de costos: "), text.find('\n', text.find("Costo total: ")) + 1);
  }
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

// Most members wanting the same two courses: the answers prepared in advance (one search
// from each course for its many questions) are the answers asked one by one.
TEST(DistributionExplainer, AnswersInAdvanceAreTheAnswersOneByOne) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    auto shape = testing::DepartmentShape(1);
    shape.staffCount = 300;
    shape.courseCount = 12;
    shape.popularCourses = 2;
    shape.popularPercent = 85;
    const auto instance = testing::RandomAssistantsInstance(shape, seed);
    // Two explainers on the same input, because prepared answers stay inside the object: asking
    // the same one twice would compare the stored answers with themselves.
    const DistributionExplainer prepared = Explain(kJtpAy1, instance.lists, instance.table);
    const DistributionExplainer alone = Explain(kJtpAy1, instance.lists, instance.table);
    const auto members = prepared.membersWithoutFirstChoice();
    // Has to come before the questions, which look for stored answers first and search only for
    // the arcs not found there.
    prepared.answerInAdvance(members, prepared.uncoveredCourses());
    for (const int member : members) {
      // The texts hold the increase and the moves of the chain, so a different cycle of equal cost
      // would show up too.
      EXPECT_EQ(MemberExplanation(prepared, instance.lists, member),
                MemberExplanation(alone, instance.lists, member))
          << "seed " << seed << ", member " << member;
    }
    for (const int course : prepared.uncoveredCourses()) {
      EXPECT_EQ(CourseExplanation(prepared, instance.lists, course),
                CourseExplanation(alone, instance.lists, course))
          << "seed " << seed << ", course " << course;
    }
  }
}

}  // namespace
}  // namespace tarvelo
