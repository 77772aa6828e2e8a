// The reference loop itself, on the worked cases of the assistants' network, tree walk and
// flow improvement loop: the differential tests trust it, so it must be right on its own.

#include "testing/assistants_oracle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/assistants_instances.h"

namespace tarvelo::testing {
namespace {

constexpr auto kEmpty = std::nullopt;

AssistantsOracle Solved(const AssistantsInstance& instance) {
  AssistantsOracle oracle(instance.lists, instance.table);
  oracle.MinCostFlow();
  return oracle;
}

TEST(AssistantsOracleWalk, LabelsTheInitialTree) {
  // S = 3 (one turn; two turns with two options; no turns), C = 2, K = 2.
  const AssistantsInstance instance =
      HandInstance({1, 2}, {{1, 1, 0, 0, 0}, {2, 2, 1, 0, 0}, {0, 1, 2, 0, 0}});
  AssistantsOracle oracle(instance.lists, instance.table);
  ASSERT_EQ(oracle.lastNode(), 3 + 2 + 2 + 1);
  oracle.CalcularCamino();

  const int sink = 4;
  EXPECT_EQ(oracle.parent(0), -1);
  EXPECT_EQ(oracle.potential(0), 0);
  EXPECT_EQ(oracle.parent(sink), 0);
  EXPECT_EQ(oracle.orientation(sink), -1);
  EXPECT_EQ(oracle.potential(sink), 50);
  for (const int member : {1, 2}) {
    EXPECT_EQ(oracle.parent(member), sink);
    EXPECT_EQ(oracle.orientation(member), +1);
    EXPECT_EQ(oracle.potential(member), 0);
  }
  EXPECT_EQ(oracle.parent(3), sink);  // VacancySource
  EXPECT_EQ(oracle.orientation(3), +1);
  EXPECT_EQ(oracle.potential(3), 50);
  for (const int course : {5, 6}) {
    EXPECT_EQ(oracle.parent(course), 3);
    EXPECT_EQ(oracle.orientation(course), -1);
    EXPECT_EQ(oracle.potential(course), 100);
  }
  // Member 1's option nodes: course 2 (node 6) first, then course 1 (node 5).
  EXPECT_EQ(oracle.parent(7), 6);
  EXPECT_EQ(oracle.parent(8), 5);
  for (const int option : {7, 8}) {
    EXPECT_EQ(oracle.orientation(option), -1);
    EXPECT_EQ(oracle.potential(option), 100);
  }
}

// One arc's value after the loop: its flow, or its state (0 no arc, 1 outside the tree,
// 2 tree arc), in the numbering of the product's network builder.
struct ArcValue {
  int tail;
  int head;
  std::int64_t value;
};

struct LoopCase {
  const char* name;
  std::vector<int> courseTurns;
  std::vector<std::array<PreferenceCell, 5>> rows;
  std::vector<ArcValue> flows;
  std::vector<ArcValue> states = {};
  std::optional<long long> passes = {};
  std::optional<long long> barMoves = {};
  std::optional<int> barValue = {};
  std::optional<std::int64_t> totalCost = {};
  std::optional<long long> zeroSteps = {};
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class AssistantsOracleLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(AssistantsOracleLoop, EndsWithTheseFlows) {
  const LoopCase& c = GetParam();
  const AssistantsOracle oracle = Solved(HandInstance(c.courseTurns, c.rows));
  for (const ArcValue& arc : c.flows) {
    EXPECT_EQ(oracle.flow(arc.tail, arc.head), arc.value) << "flow " << arc.tail << " -> " << arc.head;
  }
  for (const ArcValue& arc : c.states) {
    EXPECT_EQ(oracle.state(arc.tail, arc.head), arc.value) << "state " << arc.tail << " -> " << arc.head;
  }
  if (c.passes) {
    EXPECT_EQ(oracle.passCount(), *c.passes);
  }
  if (c.barMoves) {
    EXPECT_EQ(oracle.barMoves(), *c.barMoves);
  }
  if (c.barValue) {
    EXPECT_EQ(oracle.barValue(), *c.barValue);
  }
  if (c.totalCost) {
    EXPECT_EQ(oracle.totalCost(), *c.totalCost);
  }
  if (c.zeroSteps) {
    EXPECT_EQ(oracle.zeroStepCount(), *c.zeroSteps);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssistantsOracleLoop,
    ::testing::Values(
        // Nobody names a course: one pass, no pivot, the flows the builder started with.
        LoopCase{.name = "NobodyNamingACourse",
                 .courseTurns = {2, 0},
                 .rows = {{1, 0, 0, 0, 0}, {3, 0, 0, 0, 0}},
                 .flows = {{0, 3, 1}, {1, 3, 3}, {2, 4, 2}, {2, 5, 0}, {2, 3, 0}},
                 .passes = 1,
                 .barMoves = 1,
                 .barValue = 10},
        // Nodes: member 0, VacancySource 1, SurplusSink 2, course 3. One pivot of step one.
        LoopCase{.name = "OneMemberOneCourse",
                 .courseTurns = {1},
                 .rows = {{1, 1, 0, 0, 0}},
                 .flows = {{0, 3, 1}, {1, 3, 0}, {0, 2, 0}, {1, 2, 1}},
                 .states = {{0, 3, 2}, {1, 3, 1}, {0, 2, 2}},
                 .passes = 2,
                 .barMoves = 3,
                 .barValue = 30},
        // Nodes: members 0 and 1, VacancySource 2, SurplusSink 3, course 4. The first member
        // in staff order wins the tie.
        LoopCase{.name = "TheFirstMemberWinsATie",
                 .courseTurns = {1},
                 .rows = {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
                 .flows = {{0, 4, 1}, {1, 4, 0}, {1, 3, 1}}},
        // Nodes: members 0 and 1, VacancySource 2, SurplusSink 3, courses 4 and 5. A zero-step
        // pivot leads to the cheaper assignment.
        LoopCase{.name = "AZeroStepPivot",
                 .courseTurns = {1, 1},
                 .rows = {{1, 2, 1, 0, 0}, {1, 1, 0, 0, 0}},
                 .flows = {{0, 5, 1}, {1, 4, 1}, {0, 4, 0}},
                 .totalCost = 2,
                 .zeroSteps = 1},
        // Nodes: member 0, VacancySource 1, SurplusSink 2, courses 3 and 4, option nodes 5 and
        // 6. A member of two turns takes one turn in each chosen course.
        LoopCase{.name = "TwoTurnsInTwoCourses",
                 .courseTurns = {1, 1},
                 .rows = {{2, 1, 2, 0, 0}},
                 .flows = {{0, 5, 1}, {0, 6, 1}, {3, 5, 0}, {4, 6, 0}, {0, 2, 0}, {1, 3, 0}, {1, 4, 0}}},
        // Nodes: member 0, VacancySource 1, SurplusSink 2, course 3, option node 4. A member of
        // two turns naming one course gets one turn at most.
        LoopCase{.name = "TwoTurnsNamingOneCourse",
                 .courseTurns = {3},
                 .rows = {{2, 1, 0, 0, 0}},
                 .flows = {{0, 4, 1}, {0, 2, 1}, {1, 3, 2}}},
        // A course named twice by a member of several turns can take two of its turns.
        LoopCase{.name = "ACourseNamedTwice",
                 .courseTurns = {2},
                 .rows = {{3, 1, 1, 0, 0}},
                 .flows = {{0, 4, 1}, {0, 5, 1}, {0, 2, 1}, {1, 3, 0}}},
        // Nodes: members 0 and 1, VacancySource 2, SurplusSink 3, course 4, option node 5.
        LoopCase{.name = "ACourseNeedingNoTurns",
                 .courseTurns = {0},
                 .rows = {{1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}},
                 .flows = {{0, 4, 0}, {1, 5, 0}, {0, 3, 1}, {1, 3, 2}}},
        // Members with no turns, or never recorded, supply nothing and get no arc.
        LoopCase{.name = "MembersWithoutTurns",
                 .courseTurns = {2},
                 .rows = {{0, 1, 0, 0, 0}, {kEmpty, 1, 0, 0, 0}},
                 .flows = {{2, 4, 2}},
                 .states = {{0, 4, 0}, {1, 4, 0}},
                 .passes = 1}),
    [](const ::testing::TestParamInfo<LoopCase>& row) { return std::string(row.param.name); });

TEST(AssistantsOracleRun, RecordsEachPivotsArcsAndStep) {
  const AssistantsOracle oracle = Solved(HandInstance({1}, {{1, 1, 0, 0, 0}}));
  // Nodes: member 0, VacancySource 1, SurplusSink 2, course 3.
  ASSERT_EQ(oracle.pivots().size(), 1u);
  const AssistantsOracle::Pivot& pivot = oracle.pivots()[0];
  EXPECT_EQ(pivot.enteringTail, 0);
  EXPECT_EQ(pivot.enteringHead, 3);
  EXPECT_EQ(pivot.leavingTail, 1);
  EXPECT_EQ(pivot.leavingHead, 3);
  EXPECT_EQ(pivot.step, 1);
  EXPECT_FALSE(oracle.stoppedAtCap());
}

TEST(AssistantsOracleRun, ATieLeavesTheLosingArcAtZeroReducedCost) {
  const AssistantsOracle oracle = Solved(HandInstance({1}, {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}}));
  // Member 1's arc to course 4 lost the tie: pricing it again gains nothing.
  EXPECT_EQ(oracle.cost(1, 4) + oracle.potential(1) - oracle.potential(4), 0);
}

TEST(AssistantsOracleReport, WritesCourseLinesAndTheClosingLine) {
  // C1 (2 turns): M1 through an option node, then M0 of one turn, no vacancy left.
  // C2 (3 turns): M1 only, 2 turns left. C3 (0 turns): nobody. M2 is left unassigned.
  const AssistantsInstance instance =
      HandInstance({2, 3, 0}, {{1, 1, 0, 0, 0}, {2, 1, 2, 0, 0}, {1, 3, 0, 0, 0}, {1, 3, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  EXPECT_EQ(OracleReport(CategoryKey::JtpAy1, instance.lists, oracle),
            "C1......M1, M0\r\n"
            "C2......M1, faltan asignar 2 docentes\r\n"
            "C3......\r\n"
            "\r\n"
            "\r\n"
            "Falta asignar alguna materia a:\r\n"
            "\r\n"
            "M2, M3\r\n");
  EXPECT_EQ(OracleReport(CategoryKey::AySeg, instance.lists, oracle),
            "C1......M1, M0\r\n"
            "C2......M1, faltan asignar 2 ayudantes\r\n"
            "C3......\r\n"
            "\r\n"
            "\r\n"
            "Falta asignar alguna materia a:\r\n"
            "\r\n"
            "M2, M3\r\n");
}

TEST(AssistantsOracleReport, EveryonePlacedGivesDashes) {
  const AssistantsInstance instance = HandInstance({1}, {{1, 1, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  EXPECT_EQ(OracleReport(CategoryKey::JtpAy1, instance.lists, oracle),
            "C1......M0\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n");
}

}  // namespace
}  // namespace tarvelo::testing
