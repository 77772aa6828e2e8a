// The reference loop itself, on the worked cases of the assistants' network, tree walk and
// flow improvement loop: the differential tests trust it, so it must be right on its own.

#include "testing/assistants_oracle.h"

#include <gtest/gtest.h>

#include <optional>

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

TEST(AssistantsOracleLoop, NobodyNamingACourseEndsAfterOnePassWithTheBuiltFlows) {
  const AssistantsInstance instance = HandInstance({2, 0}, {{1, 0, 0, 0, 0}, {3, 0, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  EXPECT_EQ(oracle.passCount(), 1);
  EXPECT_TRUE(oracle.pivots().empty());
  EXPECT_EQ(oracle.barMoves(), 1);
  EXPECT_EQ(oracle.barValue(), 10);
  EXPECT_EQ(oracle.flow(0, 3), 1);
  EXPECT_EQ(oracle.flow(1, 3), 3);
  EXPECT_EQ(oracle.flow(2, 4), 2);
  EXPECT_EQ(oracle.flow(2, 5), 0);
  EXPECT_EQ(oracle.flow(2, 3), 0);
}

TEST(AssistantsOracleLoop, OneMemberOneCourseTakesOnePivotOfStepOne) {
  const AssistantsInstance instance = HandInstance({1}, {{1, 1, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  // Nodes: member 0, VacancySource 1, SurplusSink 2, course 3.
  ASSERT_EQ(oracle.pivots().size(), 1u);
  const AssistantsOracle::Pivot& pivot = oracle.pivots()[0];
  EXPECT_EQ(pivot.enteringTail, 0);
  EXPECT_EQ(pivot.enteringHead, 3);
  EXPECT_EQ(pivot.leavingTail, 1);
  EXPECT_EQ(pivot.leavingHead, 3);
  EXPECT_EQ(pivot.step, 1);
  EXPECT_EQ(oracle.flow(0, 3), 1);
  EXPECT_EQ(oracle.state(0, 3), 2);
  EXPECT_EQ(oracle.flow(1, 3), 0);
  EXPECT_EQ(oracle.state(1, 3), 1);
  EXPECT_EQ(oracle.flow(0, 2), 0);
  EXPECT_EQ(oracle.state(0, 2), 2);
  EXPECT_EQ(oracle.flow(1, 2), 1);
  EXPECT_EQ(oracle.passCount(), 2);
  EXPECT_EQ(oracle.barMoves(), 3);
  EXPECT_EQ(oracle.barValue(), 30);
  EXPECT_FALSE(oracle.stoppedAtCap());
}

TEST(AssistantsOracleLoop, TheFirstMemberInStaffOrderWinsATie) {
  const AssistantsInstance instance = HandInstance({1}, {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  // Nodes: members 0 and 1, VacancySource 2, SurplusSink 3, course 4.
  EXPECT_EQ(oracle.flow(0, 4), 1);
  EXPECT_EQ(oracle.flow(1, 4), 0);
  EXPECT_EQ(oracle.flow(1, 3), 1);
  EXPECT_EQ(oracle.cost(1, 4) + oracle.potential(1) - oracle.potential(4), 0);
}

TEST(AssistantsOracleLoop, AZeroStepPivotLeadsToTheCheaperAssignment) {
  const AssistantsInstance instance = HandInstance({1, 1}, {{1, 2, 1, 0, 0}, {1, 1, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  // Nodes: members 0 and 1, VacancySource 2, SurplusSink 3, courses 4 and 5.
  EXPECT_EQ(oracle.flow(0, 5), 1);
  EXPECT_EQ(oracle.flow(1, 4), 1);
  EXPECT_EQ(oracle.flow(0, 4), 0);
  EXPECT_EQ(oracle.totalCost(), 2);
  EXPECT_EQ(oracle.zeroStepCount(), 1);
}

TEST(AssistantsOracleLoop, AMemberOfTwoTurnsTakesOneTurnInEachChosenCourse) {
  const AssistantsInstance instance = HandInstance({1, 1}, {{2, 1, 2, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  // Nodes: member 0, VacancySource 1, SurplusSink 2, courses 3 and 4, option nodes 5 and 6.
  EXPECT_EQ(oracle.flow(0, 5), 1);
  EXPECT_EQ(oracle.flow(0, 6), 1);
  EXPECT_EQ(oracle.flow(3, 5), 0);
  EXPECT_EQ(oracle.flow(4, 6), 0);
  EXPECT_EQ(oracle.flow(0, 2), 0);
  EXPECT_EQ(oracle.flow(1, 3), 0);
  EXPECT_EQ(oracle.flow(1, 4), 0);
}

TEST(AssistantsOracleLoop, AMemberOfTwoTurnsNamingOneCourseGetsOneTurnAtMost) {
  const AssistantsInstance instance = HandInstance({3}, {{2, 1, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  // Nodes: member 0, VacancySource 1, SurplusSink 2, course 3, option node 4.
  EXPECT_EQ(oracle.flow(0, 4), 1);
  EXPECT_EQ(oracle.flow(0, 2), 1);
  EXPECT_EQ(oracle.flow(1, 3), 2);
}

TEST(AssistantsOracleLoop, ACourseNamedTwiceByAMemberOfSeveralTurnsCanTakeTwoOfItsTurns) {
  const AssistantsInstance instance = HandInstance({2}, {{3, 1, 1, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  EXPECT_EQ(oracle.flow(0, 4), 1);
  EXPECT_EQ(oracle.flow(0, 5), 1);
  EXPECT_EQ(oracle.flow(0, 2), 1);
  EXPECT_EQ(oracle.flow(1, 3), 0);
}

TEST(AssistantsOracleLoop, ACourseNeedingNoTurnsGetsNobody) {
  const AssistantsInstance instance = HandInstance({0}, {{1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  // Nodes: members 0 and 1, VacancySource 2, SurplusSink 3, course 4, option node 5.
  EXPECT_EQ(oracle.flow(0, 4), 0);
  EXPECT_EQ(oracle.flow(1, 5), 0);
  EXPECT_EQ(oracle.flow(0, 3), 1);
  EXPECT_EQ(oracle.flow(1, 3), 2);
}

TEST(AssistantsOracleLoop, MembersWithoutTurnsSupplyNothing) {
  const AssistantsInstance instance = HandInstance({2}, {{0, 1, 0, 0, 0}, {kEmpty, 1, 0, 0, 0}});
  const AssistantsOracle oracle = Solved(instance);
  EXPECT_EQ(oracle.state(0, 4), 0);
  EXPECT_EQ(oracle.state(1, 4), 0);
  EXPECT_EQ(oracle.flow(2, 4), 2);
  EXPECT_EQ(oracle.passCount(), 1);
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
