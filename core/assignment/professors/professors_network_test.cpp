/*
 * Checks the professors' network from three sides: hand-written arc lists for small departments,
 * agreement with the oracle's cell-by-cell construction on random ones, and the messages for
 * tables it must refuse. Lists and Table build the input, and ArcsOf flattens the result into Arc
 * values in network order, so one vector comparison covers ends, costs, flows, tree membership and
 * order together. Two tests also pin the labels of the initial tree, one in the simplex and one in
 * the oracle. The last test feeds hand-made flows through ReadProfessorsDistribution.
 */
#include "assignment/professors/professors_network.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flow/network_simplex.h"
#include "testing/network_arcs.h"
#include "testing/professors_instances.h"
#include "testing/professors_oracle.h"

namespace tarvelo {
namespace {

// Lists of `professors` professors, `regular` regular and `optional` optional courses.
InputLists Lists(int professors, int regular, int optional) {
  InputLists lists;
  for (int i = 0; i < professors; ++i) lists.staff.push_back("Profesor " + std::to_string(i));
  // "NINGUNA" has to come first and the optional courses last: course indices are positions in
  // this list, so optional course v sits at regular + v.
  lists.courses.emplace_back("NINGUNA");
  for (int c = 1; c <= regular; ++c) lists.courses.push_back("Materia " + std::to_string(c));
  for (int v = 1; v <= optional; ++v) lists.courses.push_back("Optativa " + std::to_string(v));
  lists.regularCourseCount = regular;
  return lists;
}

using Row = std::vector<std::optional<int>>;  // turns, options 1-4, optional course; nullopt = empty

// Every Row must hold all six values, since the loop indexes without checking. A nullopt leaves
// its cell as PreferenceTable created it, which the "never recorded" case expects to mean no turns
// and no options.
PreferenceTable Table(const std::vector<Row>& rows) {
  PreferenceTable table(static_cast<int>(rows.size()), 6);
  for (int i = 0; i < table.rows(); ++i) {
    for (int f = 0; f < 6; ++f) {
      const std::optional<int>& value = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)];
      if (value) table.cell(i, f) = static_cast<std::int16_t>(*value);
    }
  }
  return table;
}

// Memberwise equality makes a difference in any of the five values fail a test. The course is a
// CourseList index, not a node number.
struct Arc {
  int staffSide;
  int course;
  CostValue cost;
  FlowValue flow;
  bool inTree;
  friend bool operator==(const Arc&, const Arc&) = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in Arc's namespace;
// without it a mismatch would print as raw bytes.
void PrintTo(const Arc& arc, std::ostream* out) {
  *out << "{" << arc.staffSide << "->" << arc.course << " cost " << arc.cost << " flow " << arc.flow
       << (arc.inTree ? " tree}" : "}");
}

std::vector<Arc> ArcsOf(const ProfessorsNetwork& built) {
  std::vector<Arc> arcs;
  const FlowNetwork& network = built.network;
  for (std::size_t a = 0; a < built.meanings.size(); ++a) {
    const auto ends = testing::ProfessorsArcEnds(built, static_cast<int>(a));
    // Every test that lists arcs thereby also checks the stored node numbers: the tail is the
    // staff-side index itself, the head is the course shifted by professorCount + 1.
    EXPECT_EQ(network.tail[a], ends.staffSide);
    EXPECT_EQ(network.head[a], built.courseNode(ends.course));
    arcs.push_back(Arc{ends.staffSide, ends.course, network.cost[a], network.initialFlow[a],
                       network.initiallyInTree[a]});
  }
  return arcs;
}

// The professors' arcs only (the vacancy source's are the same for every table).
std::vector<Arc> ProfessorArcs(const ProfessorsNetwork& built) {
  std::vector<Arc> arcs;
  for (const Arc& arc : ArcsOf(built)) {
    if (arc.staffSide < built.professorCount) arcs.push_back(arc);
  }
  return arcs;
}

struct BuilderCase {
  std::string name;
  Row row;
  std::vector<Arc> expected;
};

// All cases share one professor, regular courses 1-10 and optional courses 11-12. In the two-turn
// row 3, 7, 2, 9 the first two columns cost 1 and the others 3 and 4; sorted by course, that
// becomes 2 at cost 3, 3 and 7 at cost 1, 9 at cost 4. An optional value of 2 becomes course 10 +
// 2 = 12.
TEST(ProfessorsNetwork, OneProfessorsArcsAndCosts) {
  const std::vector<BuilderCase> cases = {
      {"one turn, options 3, none, 5, none",
       {1, 3, 0, 5, 0, 0},
       {{0, 0, 50, 1, true}, {0, 3, 1, 0, false}, {0, 5, 3, 0, false}}},
      {"two turns rank options 1, 1, 3, 4",
       {2, 3, 7, 2, 9, 0},
       {{0, 0, 50, 2, true},
        {0, 2, 3, 0, false},
        {0, 3, 1, 0, false},
        {0, 7, 1, 0, false},
        {0, 9, 4, 0, false}}},
      {"six turns make every option cost 1",
       {6, 4, 1, 8, 2, 0},
       {{0, 0, 50, 6, true},
        {0, 1, 1, 0, false},
        {0, 2, 1, 0, false},
        {0, 4, 1, 0, false},
        {0, 8, 1, 0, false}}},
      {"one turn pays 1 to 4",
       {1, 9, 8, 7, 6, 0},
       {{0, 0, 50, 1, true},
        {0, 6, 4, 0, false},
        {0, 7, 3, 0, false},
        {0, 8, 2, 0, false},
        {0, 9, 1, 0, false}}},
      {"only an optional course", {2, 0, 0, 0, 0, 2}, {{0, 0, 50, 2, true}, {0, 12, 5, 0, false}}},
      {"options and an optional course",
       {1, 10, 0, 0, 0, 1},
       {{0, 0, 50, 1, true}, {0, 10, 1, 0, false}, {0, 11, 5, 0, false}}},
      {"never recorded",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       {{0, 0, 50, 0, true}}},
      {"zero turns keep the option arcs at rank cost",
       {0, 2, 5, 0, 0, 0},
       {{0, 0, 50, 0, true}, {0, 2, 1, 0, false}, {0, 5, 2, 0, false}}},
      // A course named twice (a hand-edited store) has one arc: cost 1 if either column
      // is within the first min(turns, 4), otherwise the later column's number.
      {"repeat within the turns",
       {1, 4, 6, 4, 0, 0},
       {{0, 0, 50, 1, true}, {0, 4, 1, 0, false}, {0, 6, 2, 0, false}}},
      {"repeat beyond the turns",
       {1, 2, 4, 0, 4, 0},
       {{0, 0, 50, 1, true}, {0, 2, 1, 0, false}, {0, 4, 4, 0, false}}},
      {"repeat with zero turns",
       {0, 1, 3, 0, 1, 0},
       {{0, 0, 50, 0, true}, {0, 1, 4, 0, false}, {0, 3, 2, 0, false}}},
  };
  for (const BuilderCase& testCase : cases) {
    const Result<ProfessorsNetwork> built = BuildProfessorsNetwork(Lists(1, 10, 2), Table({testCase.row}));
    ASSERT_TRUE(built.ok()) << testCase.name;
    EXPECT_EQ(ProfessorArcs(built.value()), testCase.expected) << testCase.name;
  }
}

// Professor 1's optional value 1 becomes course 2 + 1 = 3. With two professors the source is node
// 2 and "NINGUNA" node 3, so the list ends with the source's balance arc and one vacancy per
// course.
TEST(ProfessorsNetwork, NodesAndTheVacancySourceArcs) {
  const Result<ProfessorsNetwork> built =
      BuildProfessorsNetwork(Lists(2, 2, 1), Table({{1, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 1}}));
  ASSERT_TRUE(built.ok());
  EXPECT_EQ(built->network.nodeCount, 2 + 3 + 2);
  EXPECT_EQ(built->vacancySource(), 2);
  EXPECT_EQ(built->courseNode(0), 3);
  EXPECT_EQ(ArcsOf(built.value()), (std::vector<Arc>{{0, 0, 50, 1, true},
                                                     {0, 1, 1, 0, false},
                                                     {1, 0, 50, 1, true},
                                                     {1, 2, 1, 0, false},
                                                     {1, 3, 5, 0, false},
                                                     {2, 0, 0, 0, true},
                                                     {2, 1, 50, 1, true},
                                                     {2, 2, 50, 1, true},
                                                     {2, 3, 6, 1, true}}));
}

// Empty course or staff lists are valid input: the builder must still return a network, down to
// one holding nothing but surplus arcs and the balance arc.
TEST(ProfessorsNetwork, DegenerateSizes) {
  // No optional courses: no cost-6 arcs.
  const Result<ProfessorsNetwork> regularOnly =
      BuildProfessorsNetwork(Lists(1, 2, 0), Table({{1, 1, 2, 0, 0, 0}}));
  ASSERT_TRUE(regularOnly.ok());
  for (const Arc& arc : ArcsOf(regularOnly.value())) EXPECT_NE(arc.cost, 6);

  // No courses: the surplus arcs and the balance arc.
  const Result<ProfessorsNetwork> noCourses =
      BuildProfessorsNetwork(Lists(2, 0, 0), Table({{3, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}));
  ASSERT_TRUE(noCourses.ok());
  EXPECT_EQ(ArcsOf(noCourses.value()),
            (std::vector<Arc>{{0, 0, 50, 3, true}, {1, 0, 50, 1, true}, {2, 0, 0, 0, true}}));

  // No professors: node 0 is the vacancy source.
  const Result<ProfessorsNetwork> noProfessors =
      BuildProfessorsNetwork(Lists(0, 1, 1), PreferenceTable(0, 6));
  ASSERT_TRUE(noProfessors.ok());
  EXPECT_EQ(noProfessors->vacancySource(), 0);
  EXPECT_EQ(ArcsOf(noProfessors.value()),
            (std::vector<Arc>{{0, 0, 0, 0, true}, {0, 1, 50, 1, true}, {0, 2, 6, 1, true}}));
}

// Potentials of the initial tree, from node 0.
TEST(ProfessorsNetwork, InitialTreeLabels) {
  const Result<ProfessorsNetwork> built =
      BuildProfessorsNetwork(Lists(2, 2, 1), Table({{1, 1, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 1}}));
  ASSERT_TRUE(built.ok());
  // The labels are read without calling solve(), so they are the starting tree's. An arc's head is
  // labelled with its tail plus the cost: "NINGUNA" is 0 + 50 = 50, professor 1 and the source
  // follow backwards as 50 - 50 = 0 and 50 - 0 = 50, and the optional course is 50 + 6 = 56.
  const NetworkSimplex simplex(built->network);
  // professor 0, professor 1, source, "NINGUNA", course 1, course 2, optional course 3
  const std::vector<CostValue> expected = {0, 0, 50, 50, 100, 100, 56};
  for (int v = 0; v < built->network.nodeCount; ++v)
    EXPECT_EQ(simplex.potential(v), expected[static_cast<std::size_t>(v)]);

  const Result<ProfessorsNetwork> empty = BuildProfessorsNetwork(Lists(0, 2, 1), PreferenceTable(0, 6));
  ASSERT_TRUE(empty.ok());
  // With no professors the source is node 0 and so the root: "NINGUNA" gets 0 + 0 through the
  // balance arc, and the courses carry their bare vacancy costs.
  const NetworkSimplex emptySimplex(empty->network);
  const std::vector<CostValue> expectedEmpty = {0, 0, 50, 50, 6};
  for (int v = 0; v < empty->network.nodeCount; ++v) {
    EXPECT_EQ(emptySimplex.potential(v), expectedEmpty[static_cast<std::size_t>(v)]);
  }
}

// The literal walk, which the differential tests trust, labels the initial tree as the
// tree's shape says: "NINGUNA" under professor 0, everything else under "NINGUNA" or the
// source.
TEST(ProfessorsNetwork, TheLiteralWalkLabelsTheInitialTree) {
  // Node 0 is the root, with parent -1. Professor 1 and the source hang from "NINGUNA" (node 3),
  // and the three courses hang from the source (node 2). The expected potentials equal those in
  // InitialTreeLabels, so both implementations must start from the same labels.
  const testing::ProfessorsOracleRun run =
      testing::BuildProfessorsOracleNetwork(Lists(2, 2, 1), Table({{1, 1, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 1}}));
  // professor 0, professor 1, source, "NINGUNA", course 1, course 2, optional course 3
  EXPECT_EQ(run.parent, (std::vector<std::int64_t>{-1, 3, 3, 0, 2, 2, 2}));
  EXPECT_EQ(run.potential, (std::vector<std::int64_t>{0, 0, 50, 50, 100, 100, 56}));

  const testing::ProfessorsOracleRun empty =
      testing::BuildProfessorsOracleNetwork(Lists(0, 2, 1), PreferenceTable(0, 6));
  EXPECT_EQ(empty.parent, (std::vector<std::int64_t>{-1, 0, 0, 0, 0}));
  EXPECT_EQ(empty.potential, (std::vector<std::int64_t>{0, 0, 50, 50, 6}));
}

// The builder against the literal cell-by-cell construction on random departments: the
// same arcs (state 1 or 2), costs, initial flows and tree.
TEST(ProfessorsNetwork, MatchesTheLiteralConstruction) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    testing::SeededRandom random(seed);
    // The sizes come from a generator with the same seed as the instance, so the seed in the
    // failure message is enough to rebuild both.
    const testing::ProfessorsShape shape{.professors = random.below(25),
                                         .regularCourses = random.below(30),
                                         .optionalCourses = random.below(5)};
    const testing::ProfessorsInstance instance = testing::RandomProfessorsInstance(shape, seed);
    const Result<ProfessorsNetwork> built = BuildProfessorsNetwork(instance.lists, instance.table);
    ASSERT_TRUE(built.ok());
    const testing::ProfessorsOracleRun literal =
        testing::BuildProfessorsOracleNetwork(instance.lists, instance.table);
    std::vector<Arc> expected;
    // Staff-side node outside, course inside: the order in which the builder adds its arcs.
    // Comparing the vectors therefore checks the pricing order too. Both bounds are inclusive to
    // take in the source's row and the last course.
    for (int i = 0; i <= literal.professorCount; ++i) {
      for (int c = 0; c <= literal.lastCourse; ++c) {
        if (literal.state(i, c) != 0) {
          expected.push_back(Arc{i, c, literal.cost(i, c), literal.flow(i, c), literal.state(i, c) == 2});
        }
      }
    }
    ASSERT_EQ(ArcsOf(built.value()), expected) << "seed " << seed;
  }
}

struct RefusalCase {
  std::string name;
  Row row;
  std::string reason;
};

// Each refused row sits second, behind a valid one, so an error that named or numbered the wrong
// row would show up. It holds a single bad value, as BuildProfessorsNetwork reports just the first
// error.
TEST(ProfessorsNetwork, RefusesValuesTheNetworkCannotMean) {
  const std::vector<RefusalCase> cases = {
      {"negative turns", {-3, 1, 0, 0, 0, 0}, "el profesor «Ana» tiene una cantidad de turnos negativa (-3)"},
      {"option beyond the regular courses",
       {1, 0, 4, 0, 0, 0},
       "la opción 2 del profesor «Ana» no es una materia regular de la lista (4; debe estar entre 0 y 3)"},
      {"negative option",
       {1, 0, 0, 0, -1, 0},
       "la opción 4 del profesor «Ana» no es una materia regular de la lista (-1; debe estar entre 0 y 3)"},
      {"optional course beyond the list",
       {1, 1, 0, 0, 0, 3},
       "la optativa no regular del profesor «Ana» no es una materia de la lista de optativas (3; debe estar "
       "entre 0 y "
       "2)"},
      {"negative optional course",
       {1, 1, 0, 0, 0, -2},
       "la optativa no regular del profesor «Ana» no es una materia de la lista de optativas (-2; debe estar "
       "entre 0 "
       "y 2)"},
  };
  // Three regular and two optional courses give the limits 3 and 2 quoted in the messages. Course
  // 4 exists in this list, as the first optional one, and is still refused in an option column.
  InputLists lists = Lists(2, 3, 2);
  lists.staff[1] = "Ana";
  for (const RefusalCase& testCase : cases) {
    const Result<ProfessorsNetwork> built =
        BuildProfessorsNetwork(lists, Table({{1, 1, 2, 0, 0, 0}, testCase.row}));
    ASSERT_FALSE(built.ok()) << testCase.name;
    EXPECT_EQ(built.error().reason, testCase.reason) << testCase.name;
    EXPECT_EQ(built.error().row, 1) << testCase.name;
    EXPECT_EQ(built.error().file, "") << "the caller that knows the file names it";
  }
}

TEST(ProfessorsNetwork, ListsEveryRefusedValueAndShowsNamesAsText) {
  InputLists lists = Lists(2, 3, 0);
  // The literal is split because a hex escape takes in all the hex digits that follow: unsplit, it
  // would swallow the e of "ez".
  lists.staff[0] =
      "Nu\xF1"
      "ez";  // Windows-1252 bytes, as read from the list
  // Row 0 has three bad values, reported in the order turns, options, optional course; row 1 is
  // valid and adds nothing. With no optional courses even the value 1 is out of range.
  const std::vector<Error> errors =
      ProfessorsTableErrors(lists, Table({{-1, 5, 0, 0, 0, 1}, {2, 1, 2, 3, 0, 0}}));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].reason, "el profesor «Nuñez» tiene una cantidad de turnos negativa (-1)");
  EXPECT_EQ(
      errors[1].reason,
      "la opción 1 del profesor «Nuñez» no es una materia regular de la lista (5; debe estar entre 0 y 3)");
  EXPECT_EQ(
      errors[2].reason,
      "la optativa no regular del profesor «Nuñez» no es una materia de la lista de optativas (1; debe estar "
      "entre 0 y 0)");
  EXPECT_EQ(errors[0].row, 0);
  EXPECT_EQ(errors[1].row, 0);
  EXPECT_EQ(errors[2].row, 0);
}

TEST(ProfessorsNetwork, RefusesATableThatDoesNotFitTheStaffList) {
  const Result<ProfessorsNetwork> fewerRows =
      BuildProfessorsNetwork(Lists(3, 2, 0), Table({{1, 1, 0, 0, 0, 0}}));
  ASSERT_FALSE(fewerRows.ok());
  EXPECT_EQ(fewerRows.error().reason,
            "la tabla de preferencias de profesores tiene 1 filas de 6 campos, y la lista de profesores 3 "
            "nombres con 6 "
            "campos cada uno");
  // The row count fits here and the field count does not: either mismatch alone is enough to
  // refuse.
  EXPECT_FALSE(BuildProfessorsNetwork(Lists(1, 2, 0), PreferenceTable(1, 5)).ok());
}

TEST(ProfessorsNetwork, ReadsFlowsBackAsADistribution) {
  // Professors 0 and 1, courses 1 and 2 regular, 3 optional. Professor 0 teaches 1 and 3
  // and keeps a turn; professor 1 keeps its turn; course 2 stays with "Nadie".
  const Result<ProfessorsNetwork> built =
      BuildProfessorsNetwork(Lists(2, 2, 1), Table({{3, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0}}));
  ASSERT_TRUE(built.ok());
  // Arcs: 0->0, 0->1, 0->3, 1->0, 1->1, src->0, src->1, src->2, src->3.
  const std::vector<FlowValue> flows = {1, 1, 1, 1, 0, 2, 0, 1, 0};
  const Distribution distribution = ReadProfessorsDistribution(built.value(), flows);
  ASSERT_EQ(distribution.courses.size(), 3u);
  EXPECT_EQ(distribution.courses[0].staff, std::vector<int>{0});
  EXPECT_EQ(distribution.courses[0].uncoveredTurns, 0);
  EXPECT_TRUE(distribution.courses[1].staff.empty());
  EXPECT_EQ(distribution.courses[1].uncoveredTurns, 1);
  EXPECT_EQ(distribution.courses[2].staff, std::vector<int>{0});
  // Professor 0 is listed although it teaches two courses, because one of its turns is still on
  // the surplus arc.
  EXPECT_EQ(distribution.unassignedStaff, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace tarvelo
