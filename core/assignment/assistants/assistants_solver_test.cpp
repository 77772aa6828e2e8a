// The assistants' distribution from table to report bytes, through the entry point both
// windows use: the report's course and closing lines, refused values, progress, and
// networks larger than 16-bit numbers can describe.

#include "assignment/assistants/assistants_solver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assignment/distribution_solver.h"
#include "data/distribution_report.h"
#include "entry/entry_session.h"
#include "testing/assistants_instances.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

using testing::AssistantsInstance;
using testing::HandInstance;

const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);
const CategoryProfile& kAySeg = ProfileOf(CategoryKey::AySeg);

SolveOutcome Solved(const CategoryProfile& profile, const AssistantsInstance& instance) {
  Result<SolveOutcome> outcome = SolveDistribution(profile, instance.lists, instance.table);
  EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().message());
  return std::move(outcome).value();
}

std::string Report(const CategoryProfile& profile, const AssistantsInstance& instance) {
  return FormatDistributionReport(profile, instance.lists, Solved(profile, instance).distribution);
}

struct ReportCase {
  const char* name;
  std::vector<int> courseTurns;
  std::vector<std::array<PreferenceCell, 5>> rows;
  const char* jtpAy1;  // the whole report; AySeg's differs only in the word after the count
  const char* aySeg;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class AssistantsReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(AssistantsReport, IsWrittenByteForByte) {
  const ReportCase& c = GetParam();
  const AssistantsInstance instance = HandInstance(c.courseTurns, c.rows);
  EXPECT_EQ(Report(kJtpAy1, instance), c.jtpAy1);
  EXPECT_EQ(Report(kAySeg, instance), c.aySeg);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssistantsReport,
    ::testing::Values(
        // Nobody names C1, which needs 2: the count and the word follow the dots at once.
        ReportCase{
            "UncoveredCourse",
            {2},
            {{1, 0, 0, 0, 0}},
            "C1......faltan asignar 2 docentes\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\nM0\r\n",
            "C1......faltan asignar 2 ayudantes\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\nM0\r\n"},
        // C1 fully covered ends with its last member; with everyone placed the closing is "----".
        ReportCase{"FullyCoveredCourse",
                   {2},
                   {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
                   "C1......M0, M1\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n",
                   "C1......M0, M1\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n"},
        // A course needing no turns: its name and the dots alone, even when named.
        ReportCase{"CourseNeedingNoTurns",
                   {0, 1},
                   {{1, 2, 1, 0, 0}},
                   "C1......\r\nC2......M0\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n",
                   "C1......\r\nC2......M0\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n"},
        // M1 (three turns) reaches C1 through an option node and comes before M0 (one turn);
        // it is named on C1 and C2 and, with a turn left, in the closing line; M3 names only
        // C3, which needs nothing. Closing names are joined by ", ".
        ReportCase{"EveryKindOfLine",
                   {2, 3, 0, 1},
                   {{1, 1, 0, 0, 0}, {3, 1, 2, 0, 0}, {1, 4, 0, 0, 0}, {1, 3, 0, 0, 0}},
                   "C1......M1, M0\r\n"
                   "C2......M1, faltan asignar 2 docentes\r\n"
                   "C3......\r\n"
                   "C4......M2\r\n"
                   "\r\n\r\nFalta asignar alguna materia a:\r\n\r\n"
                   "M1, M3\r\n",
                   "C1......M1, M0\r\n"
                   "C2......M1, faltan asignar 2 ayudantes\r\n"
                   "C3......\r\n"
                   "C4......M2\r\n"
                   "\r\n\r\nFalta asignar alguna materia a:\r\n\r\n"
                   "M1, M3\r\n"},
        // A member of several turns naming a course twice is named twice on its line.
        ReportCase{"CourseNamedTwice",
                   {3},
                   {{2, 1, 0, 1, 0}, {1, 1, 0, 0, 0}},
                   "C1......M0, M0, M1\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n",
                   "C1......M0, M0, M1\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n"},
        // Members without turns, or never recorded, are never named; courses stay uncovered.
        ReportCase{
            "MembersWithoutTurns",
            {1},
            {{0, 1, 0, 0, 0}, {std::nullopt, 1, 0, 0, 0}},
            "C1......faltan asignar 1 docentes\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n",
            "C1......faltan asignar 1 ayudantes\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& row) { return std::string(row.param.name); });

TEST(AssistantsSolver, WritesTheCategorysReportFile) {
  const testing::TempFolder folder;
  const AssistantsInstance instance = HandInstance({1, 1}, {{1, 2, 0, 0, 0}, {1, 2, 0, 0, 0}});
  const SolveOutcome outcome = Solved(kAySeg, instance);
  ASSERT_TRUE(WriteDistributionReport(kAySeg, folder.path(), instance.lists, outcome.distribution).ok());
  EXPECT_EQ(folder.read("DistAySeg.txt"),
            "C1......faltan asignar 1 ayudantes\r\nC2......M0\r\n\r\n\r\nFalta asignar alguna materia "
            "a:\r\n\r\nM1\r\n");
}

TEST(AssistantsSolver, ReportsTheRunAndMovesTheBarTwicePerPivot) {
  // One member of one turn, one course of one turn: one pivot, then the last pass.
  const AssistantsInstance instance = HandInstance({1}, {{1, 1, 0, 0, 0}});
  int ticks = 0;
  const Result<SolveOutcome> outcome = SolveAssistants(
      kJtpAy1, instance.lists, instance.table,
      [&ticks](PassEvent event) { ticks += ProgressMovesOn(SolverKind::Assistants, event) ? 1 : 0; });
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(outcome->passCount, 2);
  EXPECT_EQ(outcome->zeroStepCount, 0);
  EXPECT_EQ(outcome->status, SolveStatus::Optimal);
  EXPECT_EQ(outcome->totalCost, 1);
}

TEST(AssistantsSolver, AZeroStepPivotOnTheWayToTheCheaperAssignment) {
  const AssistantsInstance instance = HandInstance({1, 1}, {{1, 2, 1, 0, 0}, {1, 1, 0, 0, 0}});
  const SolveOutcome outcome = Solved(kJtpAy1, instance);
  EXPECT_EQ(outcome.totalCost, 2);
  EXPECT_EQ(outcome.zeroStepCount, 1);
  EXPECT_EQ(FormatDistributionReport(kJtpAy1, instance.lists, outcome.distribution),
            "C1......M1\r\nC2......M0\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n");
}

TEST(AssistantsSolver, RefusesValuesTheNetworkCannotMeanNamingTheMember) {
  const AssistantsInstance instance = HandInstance({1}, {{1, 1, 0, 0, 0}, {2, 0, 2, 0, 0}});
  const Result<SolveOutcome> outcome = SolveDistribution(kAySeg, instance.lists, instance.table);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().message(),
            "la opción 2 del docente «M1» no es una materia de la "
            "lista (2; debe estar entre 0 y 1)");
  EXPECT_EQ(outcome.error().row, 1);
}

// 9000 members of four turns, each naming the same four courses of 32767 turns: 36,000
// option nodes (node numbers past 45,000) and 36,000 assigned turns on the balance arc,
// beyond what 16-bit numbers hold. Everyone is placed in all four courses.
TEST(AssistantsSolver, NetworksBeyondSixteenBitNumbers) {
  constexpr int kMembers = 9000;
  std::vector<std::array<PreferenceCell, 5>> rows(kMembers, {4, 1, 2, 3, 4});
  const AssistantsInstance instance = HandInstance({32767, 32767, 32767, 32767}, rows);
  const SolveOutcome outcome = Solved(kJtpAy1, instance);
  EXPECT_EQ(outcome.status, SolveStatus::Optimal);
  std::string everyone;
  for (int i = 0; i < kMembers; ++i) everyone += "M" + std::to_string(i) + ", ";
  std::string expected;
  for (int c = 1; c <= 4; ++c)
    expected += "C" + std::to_string(c) + "......" + everyone + "faltan asignar 23767 docentes\r\n";
  expected += "\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n";
  EXPECT_EQ(FormatDistributionReport(kJtpAy1, instance.lists, outcome.distribution), expected);
  // Four turns at cost 1, 1, 2, 3 per member, and the courses' vacancies.
  EXPECT_EQ(outcome.totalCost, kMembers * 7LL + 4LL * 23767 * 50);
}

}  // namespace
}  // namespace tarvelo
