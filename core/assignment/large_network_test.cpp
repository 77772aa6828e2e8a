// Departments beyond what 16-bit numbers can count: networks of more than 32,767 nodes and
// 100,000 arcs, turns and costs whose sums pass 32 bits, and lists at and past the largest
// that the stored preferences can index. Each is either solved optimally (certified by
// reduced costs and primal = dual, and compared with LEMON's optimum) or refused with a
// message that names the file and the limit; nothing wraps around.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "assignment/distribution_solver.h"
#include "assignment/professors/professors_network.h"
#include "data/data_paths.h"
#include "data/distribution_report.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "flow/network_simplex.h"
#include "saved/saved_data.h"
#include "testing/assistants_instances.h"
#include "testing/flow_certificate.h"
#include "testing/professors_instances.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);

// ---- Solving and certifying a network

struct EngineResult {
  SolveStatus status = SolveStatus::Optimal;
  std::vector<FlowValue> flows;
  CostValue totalCost = 0;
};

// Solves `network` and checks the result against the certificate and LEMON.
EngineResult SolveCertified(const FlowNetwork& network) {
  NetworkSimplex simplex(network);
  EngineResult result;
  result.status = simplex.solve();
  for (int a = 0; a < network.arcCount(); ++a) result.flows.push_back(simplex.flow(a));
  std::vector<CostValue> potentials;
  for (int v = 0; v < network.nodeCount; ++v) potentials.push_back(simplex.potential(v));
  result.totalCost = simplex.totalCost();

  EXPECT_NE(result.status, SolveStatus::StoppedAtCap);
  const auto certificate = testing::CertifyOptimalFlow(network, result.flows, potentials);
  EXPECT_TRUE(certificate.ok()) << (certificate.ok() ? "" : certificate.problems.front());
  EXPECT_EQ(certificate.primalCost, result.totalCost);
  if (testing::LemonAvailable()) {
    // The candidate-list rule is LEMON's quickest on these networks.
    const testing::LemonNetwork lemon(network);
    EXPECT_EQ(lemon.optimalCost(testing::LemonPivotRule::CandidateList), result.totalCost);
  }
  return result;
}

void ExpectSameDistribution(const Distribution& actual, const Distribution& expected) {
  ASSERT_EQ(actual.courses.size(), expected.courses.size());
  for (std::size_t c = 0; c < actual.courses.size(); ++c) {
    ASSERT_EQ(actual.courses[c].staff, expected.courses[c].staff) << "course " << c + 1;
    ASSERT_EQ(actual.courses[c].uncoveredTurns, expected.courses[c].uncoveredTurns) << "course " << c + 1;
  }
  EXPECT_EQ(actual.unassignedStaff, expected.unassignedStaff);
}

// How often each staff member is named on the course lines.
std::vector<long long> TimesNamed(const Distribution& distribution, int staffCount) {
  std::vector<long long> named(static_cast<std::size_t>(staffCount), 0);
  for (const auto& course : distribution.courses) {
    for (int member : course.staff) ++named[static_cast<std::size_t>(member)];
  }
  return named;
}

// A distribution that keeps every member's turns: each naming on a course line is one turn,
// and exactly the members with turns left over are listed as unassigned, in StaffList order.
void ExpectTurnsAccountedFor(const Distribution& distribution, const InputLists& lists,
                             const PreferenceTable& table) {
  const auto named = TimesNamed(distribution, lists.staffCount());
  std::vector<int> leftOver;
  for (int member = 0; member < lists.staffCount(); ++member) {
    const auto turns = static_cast<long long>(std::max(0, table.turns(member)));
    ASSERT_LE(named[static_cast<std::size_t>(member)], turns) << "member " << member;
    if (named[static_cast<std::size_t>(member)] < turns) leftOver.push_back(member);
  }
  EXPECT_EQ(distribution.unassignedStaff, leftOver);
}

// ---- Networks of 100,000 arcs and more

TEST(LargeNetworks, AProfessorsDepartmentOfOverAHundredThousandArcsIsSolvedOptimally) {
  const auto instance = testing::RandomProfessorsInstance(
      {.professors = 18000, .regularCourses = 26000, .optionalCourses = 4000}, 20250101u);
  const auto built = BuildProfessorsNetwork(instance.lists, instance.table);
  ASSERT_TRUE(built.ok()) << built.error().message();
  const FlowNetwork& network = built->network;
  ASSERT_GE(network.arcCount(), 100000);
  ASSERT_GT(network.nodeCount, 32767);

  const auto engine = SolveCertified(network);
  const auto outcome = SolveDistribution(kProf, instance.lists, instance.table);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message();
  EXPECT_EQ(outcome->totalCost, engine.totalCost);
  ExpectSameDistribution(outcome->distribution, ReadProfessorsDistribution(*built, engine.flows));

  // Every course has exactly one professor or nobody.
  const auto& courses = outcome->distribution.courses;
  ASSERT_EQ(courses.size(), 30000u);
  for (std::size_t c = 0; c < courses.size(); ++c) {
    ASSERT_EQ(static_cast<long long>(courses[c].staff.size()) + courses[c].uncoveredTurns, 1)
        << "course " << c + 1;
  }
  ExpectTurnsAccountedFor(outcome->distribution, instance.lists, instance.table);
}

TEST(LargeNetworks, AnAssistantsDepartmentOfOverAHundredThousandArcsIsSolvedOptimally) {
  auto shape = testing::DepartmentShape(1);
  shape.staffCount = 17000;
  shape.courseCount = 3000;
  shape.maxCourseTurns = 12;
  shape.popularCourses = 40;
  const auto instance = testing::RandomAssistantsInstance(shape, 20250102u);
  const auto built = BuildAssistantsNetwork(kJtpAy1, instance.lists, instance.table);
  ASSERT_TRUE(built.ok()) << built.error().message();
  const FlowNetwork& network = built->network;
  ASSERT_GE(network.arcCount(), 100000);
  ASSERT_GT(network.nodeCount, 32767);

  const auto engine = SolveCertified(network);
  const auto outcome = SolveDistribution(kJtpAy1, instance.lists, instance.table);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message();
  EXPECT_EQ(outcome->totalCost, engine.totalCost);
  ExpectSameDistribution(outcome->distribution, ReadAssistantsDistribution(*built, engine.flows));

  // Each course's turns are covered by the members named on its line or left uncovered.
  const auto& courses = outcome->distribution.courses;
  ASSERT_EQ(courses.size(), 3000u);
  for (std::size_t c = 0; c < courses.size(); ++c) {
    ASSERT_EQ(static_cast<long long>(courses[c].staff.size()) + courses[c].uncoveredTurns,
              instance.lists.courseTurns[c + 1][0])
        << "course " << c + 1;
  }
  ExpectTurnsAccountedFor(outcome->distribution, instance.lists, instance.table);
}

// ---- Sums past 32 bits

// Every one of the most professors a list may hold has the most turns a cell may hold; one
// course each for the first hundred. The turns left over cost more than 2^35.
TEST(LargeNetworks, ProfessorsTurnsAndCostsPastThirtyTwoBitsDoNotWrap) {
  constexpr int kProfessors = 32767;
  constexpr int kCourses = 100;
  InputLists lists;
  for (int i = 0; i < kProfessors; ++i) lists.staff.push_back("Profesor " + std::to_string(i + 1));
  lists.courses.emplace_back("NINGUNA");
  for (int c = 1; c <= kCourses; ++c) lists.courses.push_back("Materia " + std::to_string(c));
  lists.regularCourseCount = kCourses;
  PreferenceTable table(kProfessors, 6);
  for (int i = 0; i < kProfessors; ++i) {
    table.cell(i, kTurnsField) = std::int16_t{32767};
    table.cell(i, kFirstOptionField) = static_cast<std::int16_t>(i % kCourses + 1);
  }

  const auto built = BuildProfessorsNetwork(lists, table);
  ASSERT_TRUE(built.ok());
  SolveCertified(built->network);
  const auto outcome = SolveDistribution(kProf, lists, table);
  ASSERT_TRUE(outcome.ok());
  // Each course goes to its first professor at cost 1; every other turn costs 50.
  constexpr CostValue kTurns = CostValue{kProfessors} * 32767;
  EXPECT_EQ(outcome->totalCost, kCourses * 1 + (kTurns - kCourses) * 50);
  EXPECT_EQ(outcome->totalCost, 53'683'809'550);
  for (int c = 0; c < kCourses; ++c) {
    const auto& staff = outcome->distribution.courses[static_cast<std::size_t>(c)].staff;
    ASSERT_EQ(staff.size(), 1u);
    EXPECT_EQ(staff.front() % kCourses, c) << "course " << c + 1 << " goes to a professor who names it";
  }
  EXPECT_EQ(outcome->distribution.unassignedStaff.size(), static_cast<std::size_t>(kProfessors));
}

// Members of 32,767 turns with four options each, courses of 32,767 turns: uncovered turns
// and surplus past 2^31, costs past 2^32.
TEST(LargeNetworks, AssistantsTurnsAndCostsPastThirtyTwoBitsDoNotWrap) {
  constexpr int kMembers = 2000;
  constexpr int kCourses = 1000;
  std::vector<std::array<PreferenceCell, 5>> rows;
  for (int i = 0; i < kMembers; ++i) {
    std::array<PreferenceCell, 5> row{std::int16_t{32767}};
    for (int k = 1; k <= 4; ++k)
      row[static_cast<std::size_t>(k)] = static_cast<std::int16_t>((i * 4 + k - 1) % kCourses + 1);
    rows.push_back(row);
  }
  const auto instance = testing::HandInstance(std::vector<int>(kCourses, 32767), rows);
  const auto built = BuildAssistantsNetwork(kJtpAy1, instance.lists, instance.table);
  ASSERT_TRUE(built.ok());
  SolveCertified(built->network);
  const auto outcome = SolveDistribution(kJtpAy1, instance.lists, instance.table);
  ASSERT_TRUE(outcome.ok());

  // Each member teaches one turn of each of its four courses, at costs 1, 1, 2 and 3.
  constexpr CostValue kPlaced = CostValue{kMembers} * 4;
  constexpr CostValue kSurplus = CostValue{kMembers} * 32767 - kPlaced;
  constexpr CostValue kUncovered = CostValue{kCourses} * 32767 - kPlaced;
  EXPECT_EQ(outcome->totalCost, kMembers * 7 + (kSurplus + kUncovered) * 50);
  EXPECT_EQ(outcome->totalCost, 4'914'264'000);
  long long uncovered = 0;
  for (const auto& course : outcome->distribution.courses) uncovered += course.uncoveredTurns;
  EXPECT_EQ(uncovered, kUncovered);
  EXPECT_EQ(outcome->distribution.unassignedStaff.size(), static_cast<std::size_t>(kMembers));
  const auto report = FormatDistributionReport(kJtpAy1, instance.lists, outcome->distribution);
  // Course 1 is the first option of members 0, 250, …, 1750.
  std::string firstLine = "C1......";
  for (int i = 0; i < kMembers; i += 250) firstLine += "M" + std::to_string(i) + ", ";
  firstLine += "faltan asignar 32759 docentes\r\n";
  EXPECT_EQ(report.substr(0, firstLine.size()), firstLine);
}

// ---- Lists at and past the limit, through the files

std::string NumberedLines(std::string_view stem, int count, std::string_view suffix = "") {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += stem;
    text += std::to_string(i);
    text += suffix;
    text += "\r\n";
  }
  return text;
}

// The largest department the lists allow: 32,767 professors and 32,767 courses (regular and
// optional together), loaded from the files, saved, reloaded, solved and reported.
TEST(LargeLists, TheLargestProfessorsDepartmentLoadsSavesSolvesAndReports) {
  constexpr int kMax = 32767;
  constexpr int kOptional = 2767;
  testing::TempFolder folder;
  folder.write("Profes.txt", NumberedLines("Profesor ", kMax));
  folder.write("Teoricas.txt", NumberedLines("Materia ", kMax - kOptional));
  folder.write("OptNoReg.txt", NumberedLines("Optativa ", kOptional));
  std::string store;
  for (int i = 0; i < kMax; ++i) {
    const int first = i % (kMax - kOptional) + 1;
    store += (i == kMax - 1 ? "32767" : std::to_string(i % 3)) + "," + std::to_string(first) + "," +
             std::to_string(kMax - kOptional + 1 - first) + ",0,0," + std::to_string(i % (kOptional + 1)) +
             "\r\n";
  }
  folder.write("DatosAux/PrefProf.txt", store);
  folder.write("DatosAux/claveprof.txt", " 1 \r\n");

  const auto lists = LoadInputLists(kProf, folder.path());
  ASSERT_TRUE(lists.ok()) << lists.error().message();
  ASSERT_EQ(lists->staffCount(), kMax);
  ASSERT_EQ(lists->lastCourseIndex(), kMax);
  PreferenceTable table;
  const auto saved = testing::SaveTable(kProf, folder.path(), *lists, table, /*reloadPending=*/true);
  ASSERT_TRUE(saved.ok()) << saved.error().message();
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), store);
  EXPECT_EQ(table.value(kMax - 1, kTurnsField), 32767);
  EXPECT_EQ(table.value(kMax - 1, kOptionalCourseField), (kMax - 1) % (kOptional + 1));

  const auto built = BuildProfessorsNetwork(*lists, table);
  ASSERT_TRUE(built.ok()) << built.error().message();
  ASSERT_GE(built->network.arcCount(), 100000);
  const auto engine = SolveCertified(built->network);
  const auto outcome = SolveDistribution(kProf, *lists, table);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message();
  EXPECT_EQ(outcome->totalCost, engine.totalCost);
  ExpectTurnsAccountedFor(outcome->distribution, *lists, table);

  ASSERT_TRUE(WriteDistributionReport(kProf, folder.path(), *lists, outcome->distribution).ok());
  const auto report = folder.read("DistProf.txt");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), kMax + 5);
  EXPECT_TRUE(report.starts_with("Materia 1 ..... ")) << report.substr(0, 100);
}

TEST(LargeLists, OnePastTheLimitIsRefusedNamingTheFileAndTheLimit) {
  constexpr int kMax = 32767;
  const std::string tooMany = ", línea 32768: tiene más de 32767 elementos, el máximo que admite el programa";
  struct Case {
    const CategoryProfile* profile;
    std::string staff;
    std::string courses;
    std::string optional;
    std::string file;    // the one refused
    std::string ending;  // the message after "Archivo <file>"
  };
  const Case cases[] = {
      {&kProf, NumberedLines("P", kMax + 1), "A\r\n", "", "Profes.txt", tooMany},
      {&kProf, "Ana\r\n", NumberedLines("M", kMax + 1), "", "Teoricas.txt", tooMany},
      {&kJtpAy1, NumberedLines("D", kMax + 1), "A,1,1\r\n", "", "JtpAy1.txt", tooMany},
      {&kJtpAy1, "Ana\r\n", NumberedLines("M", kMax + 1, ",1,1"), "", "Practicas.txt", tooMany},
      {&kProf, "Ana\r\n", NumberedLines("M", kMax - 10), NumberedLines("O", 11), "OptNoReg.txt",
       ": con las materias regulares suma más de 32767 materias, el máximo que admite el programa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    testing::TempFolder folder;
    folder.write(c.profile->staffListFile.substr(1), c.staff);
    folder.write(c.profile->courseFile.substr(1), c.courses);
    if (c.profile->hasOptionalCourse) folder.write(c.profile->optionalCourseFile.substr(1), c.optional);
    const auto lists = LoadInputLists(*c.profile, folder.path());
    ASSERT_FALSE(lists.ok());
    EXPECT_EQ(lists.error().file, PathText(folder.path() / c.file));
    EXPECT_EQ(lists.error().message(), "Archivo " + PathText(folder.path() / c.file) + c.ending);
  }
}

TEST(LargeLists, TurnsPastTheLimitInTheStoreAreRefusedNamingTheLine) {
  testing::TempFolder folder;
  std::string store;
  for (int i = 0; i < 32767; ++i) store += i == 32766 ? "32768,1,0,0,0,0\r\n" : "32767,1,0,0,0,0\r\n";
  folder.write("DatosAux/PrefProf.txt", store);
  const auto file = folder.path() / "DatosAux" / "PrefProf.txt";
  const auto table =
      ParsePreferenceStore(testing::ReadFileBytes(file), 32767, kProf.fieldsPerRow, PathText(file));
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error().message(),
            "Archivo " + PathText(folder.path() / "DatosAux" / "PrefProf.txt") +
                ", línea 32767: los turnos: «32768» está fuera del rango de 0 a 32767");
}

}  // namespace
}  // namespace tarvelo
