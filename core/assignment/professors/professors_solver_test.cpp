/*
 * Exercises the professors' solve from hand-written lists and preference rows through to the
 * report text, and checks the simplex engine beneath it. Lists and Table build the inputs; a table
 * of small departments fixes the report, cost, pass count and status of each. The other tests look
 * at single arcs after a solve, at a refused table, at a run that passes the zero-step cap and at
 * sizes beyond 16 bits. The larger ones build the network themselves as well, so that the engine's
 * cost can be compared with the one SolveProfessors returns or with an independent solver's.
 */
#include "assignment/professors/professors_solver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assignment/professors/professors_network.h"
#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "entry/entry_session.h"
#include "flow/network_simplex.h"
#include "testing/flow_certificate.h"
#include "testing/professors_instances.h"
#include "testing/professors_oracle.h"

namespace tarvelo {
namespace {

// Course 0 is "NINGUNA", the regular courses follow from 1 and the optional ones come after them.
// With regular 1 and optional 2, "Optativa 2" is course 3, though a preference row names it by its
// place among the optional courses, 2.
InputLists Lists(std::vector<std::string> staff, int regular, int optional) {
  InputLists lists;
  lists.staff = std::move(staff);
  lists.courses.emplace_back("NINGUNA");
  for (int c = 1; c <= regular; ++c) lists.courses.push_back("Materia " + std::to_string(c));
  for (int v = 1; v <= optional; ++v) lists.courses.push_back("Optativa " + std::to_string(v));
  // The only mark of where the optional courses begin, since both kinds share one list.
  lists.regularCourseCount = regular;
  return lists;
}

// Each row must hold six values, as the indexing is unchecked. An empty list of rows gives a table
// without rows, which the case with no professors relies on.
PreferenceTable Table(const std::vector<std::vector<int>>& rows) {
  PreferenceTable table(static_cast<int>(rows.size()), 6);
  for (int i = 0; i < table.rows(); ++i) {
    for (int f = 0; f < 6; ++f) {
      // Cells are 16 bits wide, so a test value must fit in that range; negative ones are kept as
      // they are.
      table.cell(i, f) =
          static_cast<std::int16_t>(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)]);
    }
  }
  return table;
}

struct SolverCase {
  std::string name;
  InputLists lists;
  std::vector<std::vector<int>> rows;  // turns, options 1-4, optional course
  std::string report;
  // The expected costs add up from a few prices: 50 for each unplaced turn or vacant regular
  // course, 6 for a vacant optional course, 5 for an optional course taken. With nobody naming a
  // course, three idle turns, two vacant regular courses and one optional give 150 + 100 + 6 =
  // 256. Option 2 costs 2 to a professor of one turn but 1 to one of two turns, hence 3 and 52 in
  // the third and fourth cases.
  CostValue cost;
  // Passes of the engine, expected as 1 in the three cases where no professor names a course.
  long long passes;
};

TEST(SolveProfessors, SmallDepartmentsEndAsDescribed) {
  const std::vector<SolverCase> cases = {
      {"one professor, one course, option 1",
       Lists({"Ana"}, 1, 0),
       {{1, 1, 0, 0, 0, 0}},
       "Materia 1 ..... Ana\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n",
       1,
       2},
      {"two professors want the same course: the first priced gets it",
       Lists({"Ana", "Beto"}, 1, 0),
       {{1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}},
       "Materia 1 ..... Ana\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\nBeto\r\n",
       51,
       2},
      {"the first professor yields its first option",
       Lists({"Ana", "Beto"}, 2, 0),
       {{1, 1, 2, 0, 0, 0}, {1, 1, 0, 0, 0, 0}},
       "Materia 1 ..... Beto\r\nMateria 2 ..... Ana\r\n\r\n\r\nFalta asignar alguna materia "
       "a:\r\n\r\n----\r\n",
       3,
       4},
      {"two turns take the first two options at cost 1",
       Lists({"Ana"}, 3, 0),
       {{2, 1, 2, 3, 0, 0}},
       "Materia 1 ..... Ana\r\nMateria 2 ..... Ana\r\nMateria 3 ..... Nadie\r\n\r\n\r\n"
       "Falta asignar alguna materia a:\r\n\r\n----\r\n",
       52,
       4},
      {"nobody names a course",
       Lists({"Ana", "Beto", "Carla"}, 2, 1),
       {{2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
       "Materia 1 ..... Nadie\r\nMateria 2 ..... Nadie\r\nOptativa 1 ..... Nadie\r\n\r\n\r\n"
       "Falta asignar alguna materia a:\r\n\r\nAna,Carla\r\n",
       256,
       1},
      {"one turn takes option 1, not the optional course",
       Lists({"Ana"}, 4, 1),
       {{1, 1, 2, 3, 4, 1}},
       "Materia 1 ..... Ana\r\nMateria 2 ..... Nadie\r\nMateria 3 ..... Nadie\r\nMateria 4 ..... Nadie\r\n"
       "Optativa 1 ..... Nadie\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n",
       157,
       3},
      {"a professor partly placed is named on its course and in the closing line",
       Lists({"Ana", "Beto"}, 2, 0),
       {{3, 1, 2, 0, 0, 0}, {1, 2, 0, 0, 0, 0}},
       "Materia 1 ..... Ana\r\nMateria 2 ..... Ana\r\n\r\n\r\nFalta asignar alguna materia "
       "a:\r\n\r\nAna,Beto\r\n",
       102,
       3},
      {"an optional course goes to the professor who names it",
       Lists({"Ana", "Beto"}, 1, 2),
       {{1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 2}},
       "Materia 1 ..... Ana\r\nOptativa 1 ..... Nadie\r\nOptativa 2 ..... Beto\r\n\r\n\r\n"
       "Falta asignar alguna materia a:\r\n\r\n----\r\n",
       12,
       3},
      {"no professors",
       Lists({}, 2, 0),
       {},
       "Materia 1 ..... Nadie\r\nMateria 2 ..... Nadie\r\n\r\n\r\nFalta asignar alguna materia "
       "a:\r\n\r\n----\r\n",
       100,
       1},
      {"no courses",
       Lists({"Ana"}, 0, 0),
       {{2, 0, 0, 0, 0, 0}},
       "\r\n\r\nFalta asignar alguna materia a:\r\n\r\nAna\r\n",
       100,
       1},
  };
  for (const SolverCase& testCase : cases) {
    // Declared inside the loop so that each department counts its own ticks from zero.
    int ticks = 0;
    // Only the events that move the professors' progress on are counted, which is why the tick
    // count can be held against passCount below.
    const Result<SolveOutcome> outcome = SolveProfessors(
        testCase.lists, Table(testCase.rows),
        [&](PassEvent event) { ticks += ProgressMovesOn(SolverKind::Professors, event) ? 1 : 0; });
    // The outcome is dereferenced below, so a refusal has to end the test here; the cases after it
    // are then not run.
    ASSERT_TRUE(outcome.ok()) << testCase.name;
    EXPECT_EQ(FormatDistributionReport(ProfileOf(CategoryKey::Prof), testCase.lists, outcome->distribution),
              testCase.report)
        << testCase.name;
    EXPECT_EQ(outcome->totalCost, testCase.cost) << testCase.name;
    EXPECT_EQ(outcome->passCount, testCase.passes) << testCase.name;
    EXPECT_EQ(ticks, testCase.passes) << testCase.name;
    EXPECT_EQ(outcome->status, SolveStatus::Optimal) << testCase.name;
  }
}

// The first pivot of the smallest department: the cycle (course, source, "NINGUNA",
// professor) moves one unit, the vacancy arc leaves and the balance arc takes the unit.
TEST(SolveProfessors, TheSmallestPivotLeavesTheBalanceArcWithTheUnit) {
  const Result<ProfessorsNetwork> built =
      BuildProfessorsNetwork(Lists({"Ana"}, 1, 0), Table({{1, 1, 0, 0, 0, 0}}));
  ASSERT_TRUE(built.ok());
  // The engine is run directly on the network because SolveOutcome does not show flows or tree
  // membership.
  NetworkSimplex simplex(built->network);
  EXPECT_EQ(simplex.solve(), SolveStatus::Optimal);
  // Arcs: Ana -> "NINGUNA", Ana -> course 1, source -> "NINGUNA", source -> course 1.
  EXPECT_EQ(simplex.flow(0), 0);
  // Ana's unit now goes to course 1, and the source's unit, which had stood for the vacancy, goes
  // to "NINGUNA".
  EXPECT_EQ(simplex.flow(1), 1);
  EXPECT_EQ(simplex.flow(2), 1);
  EXPECT_EQ(simplex.flow(3), 0);
  // Arcs 0 and 3 both drop to zero in this pivot, but only one can leave the tree. Arc 0 stays in
  // it with no flow, so the four nodes keep their three tree arcs.
  EXPECT_TRUE(simplex.inTree(0));
  EXPECT_TRUE(simplex.inTree(1));
  EXPECT_FALSE(simplex.inTree(3));
  // The pivot moved a whole unit, so it does not count as a zero step.
  EXPECT_EQ(simplex.zeroStepCount(), 0);
}

TEST(SolveProfessors, RefusesATableWithAValueTheNetworkCannotMean) {
  const InputLists lists = Lists({"Ana", "Beto"}, 2, 0);
  int ticks = 0;
  const Result<SolveOutcome> outcome =
      SolveProfessors(lists, Table({{1, 1, 0, 0, 0, 0}, {-2, 1, 0, 0, 0, 0}}), [&](PassEvent) { ++ticks; });
  // Guards the call to error() below, which needs a refused outcome.
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().reason, "el profesor «Beto» tiene una cantidad de turnos negativa (-2)");
  // The refusal comes before the engine reports any pass, so an observer sees nothing of a table
  // that cannot be solved.
  EXPECT_EQ(ticks, 0);
}

// The zero-step cap counts over the whole run, so a large contended department passes it.
// The literal loop stops there with a dearer flow and says nothing; the product goes on with
// Bland's tie-break to the optimum and says so in its status.
TEST(SolveProfessors, PastTheZeroStepCapTheSolveGoesOnToTheOptimum) {
  // The seed is fixed because the test needs a department contended enough to pass the cap;
  // another seed or shape may not get there.
  const testing::ProfessorsInstance instance =
      testing::RandomProfessorsInstance(testing::ProfessorsDepartmentShape(100), 20240611u);
  const Result<ProfessorsNetwork> built = BuildProfessorsNetwork(instance.lists, instance.table);
  ASSERT_TRUE(built.ok());
  const FlowNetwork& network = built->network;

  NetworkSimplex capped(network);
  ASSERT_EQ(capped.solve({}, CapRule::StopLikeLiteralLoop), SolveStatus::StoppedAtCap);
  // The run stops on the first zero step beyond the cap, not on reaching it, hence the + 1.
  EXPECT_EQ(capped.zeroStepCount(), NetworkSimplex::kZeroStepCap + 1);
  // Stopping early costs optimality, not feasibility: the flow still meets the network's supplies
  // and limits.
  EXPECT_TRUE(capped.isFeasible());

  NetworkSimplex simplex(network);
  ASSERT_EQ(simplex.solve(), SolveStatus::OptimalAfterCapPassed);
  // Both runs start from the same network, so the extra passes are those made after the point
  // where the capped run stopped.
  EXPECT_GT(simplex.passCount(), capped.passCount());
  std::vector<FlowValue> flows;
  for (int a = 0; a < network.arcCount(); ++a) flows.push_back(simplex.flow(a));
  std::vector<CostValue> potentials;
  for (int v = 0; v < network.nodeCount; ++v) potentials.push_back(simplex.potential(v));
  // Flows and node potentials together let optimality be checked arc by arc, without relying on
  // the engine's own status.
  const testing::FlowCertificate certificate = testing::CertifyOptimalFlow(network, flows, potentials);
  EXPECT_TRUE(certificate.ok()) << (certificate.ok() ? "" : certificate.problems.front());
  // Strictly less: on this instance the capped flow really was dearer, so going on changed the
  // result.
  EXPECT_LT(simplex.totalCost(), capped.totalCost());
  // A second solver's cost is compared only where LEMON is available; the certificate above holds
  // the result without it.
  if (testing::LemonAvailable()) {
    EXPECT_EQ(testing::LemonOptimalCost(network), simplex.totalCost());
  }

  // The same instance through the public entry must give the same status and cost as the engine
  // run directly.
  const Result<SolveOutcome> outcome = SolveProfessors(instance.lists, instance.table);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->status, SolveStatus::OptimalAfterCapPassed);
  EXPECT_EQ(outcome->totalCost, simplex.totalCost());
}

// Sizes that 16-bit numbers cannot hold: more than 32,767 nodes, a professor with 32,767
// turns (all but the courses' worth left on "NINGUNA").
TEST(SolveProfessors, NetworksBeyondSixteenBitsAreSolvedOptimally) {
  // Professors and courses alone make 12,000 + 20,000 + 2,000 = 34,000 nodes, already above
  // 32,767.
  testing::ProfessorsInstance instance = testing::RandomProfessorsInstance(
      {.professors = 12000, .regularCourses = 20000, .optionalCourses = 2000}, 7u);
  // The largest value a cell can hold. There are only 22,000 courses, so most of these turns must
  // end on "NINGUNA".
  instance.table.cell(0, kTurnsField) = std::int16_t{32767};
  const Result<ProfessorsNetwork> built = BuildProfessorsNetwork(instance.lists, instance.table);
  ASSERT_TRUE(built.ok());
  ASSERT_GT(built->network.nodeCount, 32767);
  const Result<SolveOutcome> outcome = SolveProfessors(instance.lists, instance.table);
  ASSERT_TRUE(outcome.ok());
  if (testing::LemonAvailable()) {
    EXPECT_EQ(testing::LemonOptimalCost(built->network), outcome->totalCost);
  }
  // Optimal and OptimalAfterCapPassed are both accepted, since whether this instance passes the
  // cap is not what is tested.
  EXPECT_NE(outcome->status, SolveStatus::StoppedAtCap);
  // One line per regular and optional course, 20,000 + 2,000; "NINGUNA" has none.
  EXPECT_EQ(outcome->distribution.courses.size(), 22000u);
}

}  // namespace
}  // namespace tarvelo
