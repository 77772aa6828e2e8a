// The assistants' network builder (nodes, arcs in pricing order, costs, initial tree), its
// refusal of values the network cannot mean, and the reading of final flows.

#include "assignment/assistants/assistants_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

#include "testing/assistants_instances.h"
#include "testing/assistants_oracle.h"
#include "testing/network_arcs.h"

namespace tarvelo {
namespace {

using testing::AssistantsInstance;
using testing::HandInstance;

constexpr auto kEmpty = std::nullopt;
// The builder takes the expected row width from this profile: turns plus four options, five
// fields.
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);

// One row of the network's parallel arrays, gathered so that a whole arc can be compared and
// printed at once.
struct Arc {
  int tail;
  int head;
  CostValue cost;
  FlowValue flow;
  bool inTree;
  // Compares all five fields, so a wrong cost, starting flow or tree flag fails a test just as a
  // wrong end node does.
  friend bool operator==(const Arc&, const Arc&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Arc& arc) {
    return out << "(" << arc.tail << "→" << arc.head << " cost " << arc.cost << " flow " << arc.flow
               << (arc.inTree ? " tree)" : ")");
  }
};

// Keeps the network's own arc order, which the tests compare as well as the contents.
std::vector<Arc> ArcsOf(const FlowNetwork& network) {
  std::vector<Arc> arcs;
  for (std::size_t a = 0; a < network.tail.size(); ++a) {
    arcs.push_back({network.tail[a], network.head[a], network.cost[a], network.initialFlow[a],
                    static_cast<bool>(network.initiallyInTree[a])});
  }
  return arcs;
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. The error is read
// only when the build failed, so the message is built without touching an absent error.
AssistantsNetwork Built(const AssistantsInstance& instance) {
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(kJtpAy1, instance.lists, instance.table);
  EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.error().message());
  return std::move(built).value();
}

// Each row holds the turns first and then options 1 to 4. courseTurns starts at course 1, so {1,
// 1, 2, 1, 0} means five courses.
struct NetworkCase {
  const char* name;
  std::vector<int> courseTurns;
  std::vector<std::array<PreferenceCell, 5>> rows;
  int nodeCount;
  std::vector<Arc> arcs;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw contents of the struct.
void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class AssistantsNetworkShape : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(AssistantsNetworkShape, HasTheseArcsInPricingOrder) {
  const NetworkCase& c = GetParam();
  const AssistantsNetwork net = Built(HandInstance(c.courseTurns, c.rows));
  EXPECT_EQ(net.network.nodeCount, c.nodeCount);
  // Matches position by position, so the right arcs in a different order fail. The order matters
  // because it is the order in which the engine prices arcs.
  EXPECT_THAT(ArcsOf(net.network), ::testing::ElementsAreArray(c.arcs));
}

// Node numbers: members 0 … S−1, VacancySource S, SurplusSink S+1, course c at S+1+c, option
// node r at S+C+1+r.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssistantsNetworkShape,
    ::testing::Values(
        // One turn, options (3, NINGUNA, 5, NINGUNA): arcs to course 3 at cost 1 and course 5 at 3.
        NetworkCase{"OneTurnSkippingNoCourse",
                    {1, 1, 2, 1, 0},
                    {{1, 3, 0, 5, 0}},
                    8,
                    {{0, 2, 50, 1, true},
                     {0, 5, 1, 0, false},
                     {0, 7, 3, 0, false},
                     {1, 2, 0, 0, true},
                     {1, 3, 50, 1, true},
                     {1, 4, 50, 1, true},
                     {1, 5, 50, 2, true},
                     {1, 6, 50, 1, true},
                     {1, 7, 50, 0, true}}},
        // Three turns, four different options: option nodes 7 … 10, entry costs 1, 1, 2, 3.
        NetworkCase{"SeveralTurnsFourOptions",
                    {1, 2, 3, 4},
                    {{3, 4, 2, 1, 3}},
                    11,
                    {{0, 2, 50, 3, true},
                     {0, 7, 1, 0, false},
                     {0, 8, 1, 0, false},
                     {0, 9, 2, 0, false},
                     {0, 10, 3, 0, false},
                     {1, 2, 0, 0, true},
                     {1, 3, 50, 1, true},
                     {1, 4, 50, 2, true},
                     {1, 5, 50, 3, true},
                     {1, 6, 50, 4, true},
                     {3, 9, 0, 1, true},
                     {4, 8, 0, 1, true},
                     {5, 10, 0, 1, true},
                     {6, 7, 0, 1, true}}},
        // Two turns and every option NINGUNA: nothing but the surplus arc, flow 2.
        NetworkCase{"SeveralTurnsNoOption",
                    {1},
                    {{2, 0, 0, 0, 0}},
                    4,
                    {{0, 2, 50, 2, true}, {1, 2, 0, 0, true}, {1, 3, 50, 1, true}}},
        // Turns 0 or empty: the surplus arc with flow 0, whatever the options.
        NetworkCase{"NoTurns",
                    {2},
                    {{0, 1, 1, 0, 0}, {kEmpty, 1, 0, 0, 0}, {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}},
                    6,
                    {{0, 4, 50, 0, true},
                     {1, 4, 50, 0, true},
                     {2, 4, 50, 0, true},
                     {3, 4, 0, 0, true},
                     {3, 5, 50, 2, true}}},
        // One turn naming a course twice: one arc, with the later option's cost.
        NetworkCase{"OneTurnRepeatedCourse",
                    {1, 1},
                    {{1, 2, 1, 2, 0}},
                    5,
                    {{0, 2, 50, 1, true},
                     {0, 3, 2, 0, false},
                     {0, 4, 3, 0, false},
                     {1, 2, 0, 0, true},
                     {1, 3, 50, 1, true},
                     {1, 4, 50, 1, true}}},
        // Several turns naming a course twice: two option nodes for it.
        NetworkCase{"SeveralTurnsRepeatedCourse",
                    {2},
                    {{2, 1, 0, 1, 0}},
                    6,
                    {{0, 2, 50, 2, true},
                     {0, 4, 1, 0, false},
                     {0, 5, 2, 0, false},
                     {1, 2, 0, 0, true},
                     {1, 3, 50, 2, true},
                     {3, 4, 0, 1, true},
                     {3, 5, 0, 1, true}}},
        // Option nodes are numbered members first, then options; returns follow course order.
        NetworkCase{"OptionNodesInCreationOrder",
                    {1, 1},
                    {{2, 2, 0, 0, 0}, {1, 2, 1, 0, 0}, {2, 1, 2, 0, 0}},
                    10,
                    {{0, 4, 50, 2, true},
                     {0, 7, 1, 0, false},
                     {1, 4, 50, 1, true},
                     {1, 5, 2, 0, false},
                     {1, 6, 1, 0, false},
                     {2, 4, 50, 2, true},
                     {2, 8, 1, 0, false},
                     {2, 9, 1, 0, false},
                     {3, 4, 0, 0, true},
                     {3, 5, 50, 1, true},
                     {3, 6, 50, 1, true},
                     {5, 8, 0, 1, true},
                     {6, 7, 0, 1, true},
                     {6, 9, 0, 1, true}}},
        // No member and no course: the two artificial nodes and the balance arc.
        NetworkCase{"Empty", {}, {}, 2, {{0, 1, 0, 0, true}}}),
    [](const ::testing::TestParamInfo<NetworkCase>& row) { return std::string(row.param.name); });

// A course carries two turn counts and the network must take the first. The values differ in each
// row, so reading the wrong column would show.
TEST(AssistantsNetwork, TakesTheCategorysOwnTurnsFromColumnZero) {
  AssistantsInstance instance = HandInstance({1, 1}, {{1, 1, 0, 0, 0}});
  // Index 1 is the first real course, since index 0 belongs to «NINGUNA».
  instance.lists.courseTurns[1] = {3, 5};
  instance.lists.courseTurns[2] = {0, 4};
  const AssistantsNetwork net = Built(instance);
  // Vacancy arcs are built without a member, so the lookup passes kVacancy in the member's place.
  EXPECT_EQ(net.network.initialFlow[static_cast<std::size_t>(
                testing::ArcOfMeaning(net.meanings, ArcKind::Vacancy, kVacancy, 1))],
            3);
  // A need of 0 still produces a vacancy arc, here with flow 0; the 4 in the other column must not
  // leak in.
  EXPECT_EQ(net.network.initialFlow[static_cast<std::size_t>(
                testing::ArcOfMeaning(net.meanings, ArcKind::Vacancy, kVacancy, 2))],
            0);
}

// Checks the sparse builder against the oracle's matrices on 300 seeded instances, covering
// mixtures of members that the hand-written cases leave out.
TEST(AssistantsNetwork, MatchesTheDenseConstructionOnRandomInstances) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const AssistantsInstance instance =
        testing::RandomAssistantsInstance(testing::RandomSmallShape(seed, 25, 10), seed);
    // Adds the instance label to any failure inside this iteration, so the failing seed's instance
    // can be identified.
    SCOPED_TRACE(instance.label);
    const AssistantsNetwork net = Built(instance);
    // The oracle is only constructed and MinCostFlow is not called, so its flows and states are
    // still the starting ones that the builder must reproduce.
    const testing::AssistantsOracle dense(instance.lists, instance.table);
    ASSERT_EQ(net.network.nodeCount, dense.lastNode() + 1);
    std::vector<Arc> expected;
    // Scanning tails in the outer loop and heads in the inner one yields ascending (tail, head)
    // order, the order the builder promises. Swapping the loops would make correct networks fail.
    for (int tail = 0; tail <= dense.lastNode(); ++tail) {
      for (int head = 0; head <= dense.lastNode(); ++head) {
        // State 0 means that the pair has no arc, and state 2 that its arc is in the tree; other
        // states are arcs outside the tree.
        if (dense.state(tail, head) != 0) {
          expected.push_back(
              {tail, head, dense.cost(tail, head), dense.flow(tail, head), dense.state(tail, head) == 2});
        }
      }
    }
    // A fatal check, so the test stops at the first seed that differs and does not repeat long arc
    // lists for the later ones.
    ASSERT_EQ(ArcsOf(net.network), expected);
  }
}

// Each case holds exactly one bad value, so the first error, the only one the builder returns, is
// the one described.
struct RefusalCase {
  const char* name;
  std::vector<int> courseTurns;
  std::vector<std::array<PreferenceCell, 5>> rows;
  std::optional<int> row;  // the table row the refusal points at, none for a course
  const char* reason;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class AssistantsNetworkRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Compares the whole reason text, so any change to the Spanish wording in the builder's checks
// must be made here too.
TEST_P(AssistantsNetworkRefusal, NamesTheMemberAndTheValue) {
  const RefusalCase& c = GetParam();
  const AssistantsInstance instance = HandInstance(c.courseTurns, c.rows);
  const Result<AssistantsNetwork> built = BuildAssistantsNetwork(kJtpAy1, instance.lists, instance.table);
  // Must be fatal, because the lines below read the error of a result that would otherwise hold a
  // network.
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error().reason, c.reason);
  // Compares optionals: a refusal about a course must carry no row at all, which is different from
  // row 0, the first member.
  EXPECT_EQ(built.error().row, c.row);
  EXPECT_EQ(built.error().file, "") << "the caller that knows the file names it";
}

// The cases sit at the edges of the range. With 2 courses option 3 is one too many, with no
// courses even option 1 is refused, and NegativeOption shows that a member of 0 turns still has
// its options checked. Case names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssistantsNetworkRefusal,
    ::testing::Values(RefusalCase{"NegativeTurns",
                                  {1},
                                  {{1, 1, 0, 0, 0}, {-3, 1, 0, 0, 0}},
                                  1,
                                  "el docente «M1» tiene una cantidad de turnos "
                                  "negativa (-3)"},
                      RefusalCase{"OptionAboveTheLastCourse",
                                  {1, 1},
                                  {{2, 1, 2, 3, 0}},
                                  0,
                                  "la opción 3 del docente «M0» no es una materia "
                                  "de la lista (3; debe estar entre 0 y 2)"},
                      RefusalCase{"NegativeOption",
                                  {1},
                                  {{0, 0, 0, 0, -1}},
                                  0,
                                  "la opción 4 del docente «M0» no es una materia "
                                  "de la lista (-1; debe estar entre 0 y 1)"},
                      RefusalCase{"OptionWithNoCourses",
                                  {},
                                  {{1, 1, 0, 0, 0}},
                                  0,
                                  "la opción 1 del docente «M0» no es una materia "
                                  "de la lista (1; debe estar entre 0 y 0)"},
                      RefusalCase{"NegativeCourseTurns",
                                  {1, -2},
                                  {{1, 1, 0, 0, 0}},
                                  std::nullopt,
                                  "la materia «C2» necesita una cantidad de turnos negativa (-2)"}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

// Unlike the builder, the table check reports every bad value. Row 1 has two, its turns and its
// first option, and row 2 has one in its last option; row 0 is correct and must add nothing.
TEST(AssistantsNetwork, ListsEveryRefusedValueInRowOrderWithItsRow) {
  AssistantsInstance instance = HandInstance({1}, {{1, 1, 0, 0, 0}, {-1, 5, 0, 0, 0}, {2, 1, 0, 0, 9}});
  // The literal is split because a hex escape takes every hex digit that follows, and the next
  // letter, e, is one. Joined, the escape would be read as \xF1e.
  instance.lists.staff[1] =
      "Nu\xF1"
      "ez";  // Windows-1252 bytes, shown in UTF-8
  std::vector<std::string> messages;
  for (const Error& error :
       AssistantsTableErrors(ProfileOf(CategoryKey::AySeg), instance.lists, instance.table)) {
    // A missing row would show as -1, so an error that lost its row can't pass for one about a
    // real row.
    messages.push_back(std::to_string(error.row.value_or(-1)) + ": " + error.message());
  }
  // Within a row, the turns come before the options, and options follow in column order.
  EXPECT_THAT(messages, ::testing::ElementsAre("1: el docente «Nuñez» tiene una cantidad de turnos "
                                               "negativa (-1)",
                                               "1: la opción 1 del docente «Nuñez» no es una materia "
                                               "de la lista (5; debe estar entre 0 y 1)",
                                               "2: la opción 4 del docente «M2» no es una materia de "
                                               "la lista (9; debe estar entre 0 y 1)"));
}

// The staff list gets a second name while the table keeps one row. The shape check returns alone,
// before any row is examined, so this is the only error.
TEST(AssistantsNetwork, RefusesATableThatDoesNotMatchTheStaffList) {
  AssistantsInstance instance = HandInstance({1}, {{1, 1, 0, 0, 0}});
  instance.lists.staff.push_back("M1");
  const Result<AssistantsNetwork> built = BuildAssistantsNetwork(kJtpAy1, instance.lists, instance.table);
  ASSERT_FALSE(built.ok());
  // The message quotes the row and name counts next to the field counts, though only the former
  // disagree here.
  EXPECT_EQ(
      built.error().message(),
      "la tabla de preferencias tiene 1 filas de 5 campos, y la lista de docentes 2 nombres con 5 campos "
      "cada uno");
}

// Flows set by hand on the network of: M0 one turn (C2, C1); M1 two turns (C1, C2, C1);
// M2 one turn (C1); C1 needs 4, C2 needs 1.
class AssistantsReadBack : public ::testing::Test {
 protected:
  // The network has 15 arcs: three surplus, three direct, three option entries, the balance arc,
  // two vacancies and three returns. All flows start at 0, not at the builder's starting flows, so
  // a test sets just the arcs it wants read.
  AssistantsReadBack()
      : m_net(Built(HandInstance({4, 1}, {{1, 2, 1, 0, 0}, {2, 1, 2, 1, 0}, {1, 1, 0, 0, 0}}))),
        m_flows(static_cast<std::size_t>(m_net.network.arcCount()), 0) {}

  void set(int arc, FlowValue value) { m_flows[static_cast<std::size_t>(arc)] = value; }
  // Finds an arc by what it means, so the tests don't depend on arc positions. Where a member has
  // two entries to one course, TurnArcs is used to tell them apart.
  [[nodiscard]] int arc(ArcKind kind, int member, int course) const {
    return testing::ArcOfMeaning(m_net.meanings, kind, member, course);
  }
  // Reading does not check that flows balance at the nodes, so the tests can leave return and
  // balance arcs at 0.
  [[nodiscard]] Distribution read() const { return ReadAssistantsDistribution(m_net, m_flows); }

  // Declared before m_flows because members are initialized in declaration order and the flow
  // vector takes its size from the network.
  AssistantsNetwork m_net;
  std::vector<FlowValue> m_flows;
};

// M1 fills both of its turns at C1 through two option nodes, while M0 and M2 reach C1 directly.
// Together they cover the 4 turns C1 needs, and C2 is left with its single turn open.
TEST_F(AssistantsReadBack, NamesOptionNodeMembersFirstThenMembersOfOneTurn) {
  ASSERT_EQ(m_net.optionNodeCount(), 3);               // M1's options: C1, C2, C1
  set(arc(ArcKind::Option, 0, 1), 1);                  // M0 → C1
  set(arc(ArcKind::Option, 2, 1), 1);                  // M2 → C1
  set(testing::TurnArcs(m_net.meanings, 1, 1)[0], 1);  // M1 → its first C1 option node
  set(testing::TurnArcs(m_net.meanings, 1, 1)[1], 1);  // M1 → its second C1 option node
  set(arc(ArcKind::Vacancy, kVacancy, 2), 1);
  set(arc(ArcKind::Surplus, 1, 0), 0);
  const Distribution distribution = read();
  // Fatal, since the checks below index both courses.
  ASSERT_EQ(distribution.courses.size(), 2u);
  // M1 appears twice, once for each option node that carries a turn, and comes before M0 although
  // M0 is earlier in the staff list. The one-turn members then follow in staff order.
  EXPECT_THAT(distribution.courses[0].staff, ::testing::ElementsAre(1, 1, 0, 2));
  EXPECT_EQ(distribution.courses[0].uncoveredTurns, 0);
  EXPECT_THAT(distribution.courses[1].staff, ::testing::IsEmpty());
  EXPECT_EQ(distribution.courses[1].uncoveredTurns, 1);
  // No surplus arc carries flow, so having been placed only through option nodes or direct arcs
  // must not put a member on this list.
  EXPECT_THAT(distribution.unassignedStaff, ::testing::IsEmpty());
}

// M1 has two turns, one at C2 and one left over, so it must appear in both places. M0 is wholly
// unplaced, and M2 covers one of the 4 turns at C1, which leaves 3.
TEST_F(AssistantsReadBack, NamesPartlyPlacedMembersOnCourseLinesAndAsUnassigned) {
  set(testing::TurnArcs(m_net.meanings, 1, 2)[0], 1);  // M1 → C2
  set(arc(ArcKind::Surplus, 1, 0), 1);
  set(arc(ArcKind::Surplus, 0, 0), 1);
  set(arc(ArcKind::Option, 2, 1), 1);  // M2 → C1
  set(arc(ArcKind::Vacancy, kVacancy, 1), 3);
  const Distribution distribution = read();
  // Only M2 is listed: M1 also chose C1 twice, but those entry arcs carry 0 and must not count as
  // assignments.
  EXPECT_THAT(distribution.courses[0].staff, ::testing::ElementsAre(2));
  EXPECT_EQ(distribution.courses[0].uncoveredTurns, 3);
  EXPECT_THAT(distribution.courses[1].staff, ::testing::ElementsAre(1));
  // M0 comes first although its flow was set after M1's, because the list follows arc order and
  // not the order of the calls.
  EXPECT_THAT(distribution.unassignedStaff, ::testing::ElementsAre(0, 1));
}

}  // namespace
}  // namespace tarvelo
