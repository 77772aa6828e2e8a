// Each builder's meaning table agrees with the arcs it built: on seeded random departments of
// both kinds, every arc's meaning names the nodes the arc joins, its rank is the member's
// column of the course, and each member and course has its one surplus and vacancy arc.

#include "assignment/arc_meaning.h"

#include <gtest/gtest.h>

#include <string>

#include "assignment/assistants/assistants_network.h"
#include "assignment/professors/professors_network.h"
#include "testing/assistants_instances.h"
#include "testing/professors_instances.h"

namespace tarvelo {
namespace {

// The first option column of `member` that names `course`; 0 when none does.
int FirstColumn(const PreferenceTable& table, int member, int course) {
  // Columns are tried in ascending order, so a row naming the course in columns 1 and 3 gives 1,
  // the same answer as ChosenCourse::bestRank(). The search does not use ChosenCourses, so the
  // ranks are checked against the table itself. An empty column reads as 0, so the question makes
  // sense only for a course above 0.
  for (int k = 1; k <= 4; ++k) {
    if (table.option(member, k) == course) return k;
  }
  return 0;
}

TEST(ArcMeanings, TheProfessorsTableNamesTheNodesOfEveryArc) {
  // The remainders vary the shape with the seed: 2 to 10 professors, 1 to 7 regular courses and 0
  // to 2 optional ones. Seed 9 gives 2 professors, 3 regular courses and no optional course.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    const auto instance = testing::RandomProfessorsInstance({.professors = 2 + static_cast<int>(seed % 9),
                                                             .regularCourses = 1 + static_cast<int>(seed % 7),
                                                             .optionalCourses = static_cast<int>(seed % 3)},
                                                            seed);
    const auto built = BuildProfessorsNetwork(instance.lists, instance.table);
    ASSERT_TRUE(built.ok());
    const FlowNetwork& network = built->network;
    // Meanings and arcs share one index, so the sizes must agree before the loop reads both.
    ASSERT_EQ(built->meanings.size(), static_cast<std::size_t>(network.arcCount()));
    std::vector<int> surplus(static_cast<std::size_t>(built->professorCount), 0);
    // One entry more than the last course, so that a CourseList index can be used directly; entry
    // 0 belongs to "NINGUNA".
    std::vector<int> vacancy(static_cast<std::size_t>(built->lastCourse + 1), 0);
    for (int a = 0; a < network.arcCount(); ++a) {
      const ArcMeaning& m = built->meanings[static_cast<std::size_t>(a)];
      const std::string where = "seed " + std::to_string(seed) + ", arc " + std::to_string(a);
      // A professor's staff index is also its node number, but kVacancy is -1 and no node, so it
      // is translated to the vacancy source.
      const int staffSide = m.member == kVacancy ? built->vacancySource() : m.member;
      EXPECT_EQ(network.tail[static_cast<std::size_t>(a)], staffSide) << where;
      EXPECT_EQ(network.head[static_cast<std::size_t>(a)], built->courseNode(m.course)) << where;
      switch (m.kind) {
        case ArcKind::Surplus:
          EXPECT_EQ(m.course, 0) << where;
          ++surplus[static_cast<std::size_t>(m.member)];
          break;
        case ArcKind::Option:
          // Optional courses follow the regular ones in the CourseList: with 4 regular courses,
          // course 5 is the first optional one and must carry rank 5, whatever the option columns
          // say.
          EXPECT_EQ(m.rank, m.course > built->regularCourseCount
                                ? kOptionalCourseRank
                                : FirstColumn(instance.table, m.member, m.course))
              << where;
          break;
        case ArcKind::Vacancy:
          EXPECT_EQ(m.member, kVacancy) << where;
          ++vacancy[static_cast<std::size_t>(m.course)];
          break;
        case ArcKind::Balance:
          EXPECT_EQ(m.member, kVacancy) << where;
          EXPECT_EQ(m.course, 0) << where;
          break;
        case ArcKind::OptionEntry:
        case ArcKind::OptionReturn:
          ADD_FAILURE() << where << ": the professors' network has no option nodes";
      }
    }
    for (const int count : surplus) EXPECT_EQ(count, 1) << "seed " << seed;
    // Starts at 1 because the arc from the vacancy source to "NINGUNA" is of kind Balance and is
    // not counted here.
    for (std::size_t c = 1; c < vacancy.size(); ++c) EXPECT_EQ(vacancy[c], 1) << "seed " << seed;
  }
}

TEST(ArcMeanings, TheAssistantsTableNamesTheNodesOfEveryArc) {
  const CategoryProfile& profile = ProfileOf(CategoryKey::JtpAy1);
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    const auto instance = testing::RandomAssistantsInstance(testing::RandomSmallShape(seed, 10, 6), seed);
    const auto built = BuildAssistantsNetwork(profile, instance.lists, instance.table);
    ASSERT_TRUE(built.ok()) << instance.label;
    const AssistantsNetwork& net = *built;
    ASSERT_EQ(net.meanings.size(), static_cast<std::size_t>(net.network.arcCount()));
    std::vector<int> surplus(static_cast<std::size_t>(net.staffCount), 0);
    std::vector<int> vacancy(static_cast<std::size_t>(net.courseCount + 1), 0);
    // The option node an arc ends at, as the builder recorded it.
    const auto optionNodeAt = [&](int node) -> const AssistantsNetwork::OptionNode* {
      // Option nodes are numbered from 1 but stored from 0, hence r - 1. A node that is not an
      // option node gives nullptr.
      for (int r = 1; r <= net.optionNodeCount(); ++r) {
        if (net.optionNodeNumber(r) == node) return &net.optionNodes[static_cast<std::size_t>(r - 1)];
      }
      return nullptr;
    };
    for (int a = 0; a < net.network.arcCount(); ++a) {
      const ArcMeaning& m = net.meanings[static_cast<std::size_t>(a)];
      const int tail = net.network.tail[static_cast<std::size_t>(a)];
      const int head = net.network.head[static_cast<std::size_t>(a)];
      const std::string where = instance.label + ", arc " + std::to_string(a);
      switch (m.kind) {
        case ArcKind::Surplus:
          EXPECT_EQ(tail, m.member) << where;
          EXPECT_EQ(head, net.surplusSink()) << where;
          ++surplus[static_cast<std::size_t>(m.member)];
          break;
        case ArcKind::Option:
          EXPECT_EQ(tail, m.member) << where;
          EXPECT_EQ(head, net.courseNode(m.course)) << where;
          // A direct arc to the course is allowed only for a member with a single turn.
          EXPECT_EQ(instance.table.turns(m.member), 1) << where;
          EXPECT_EQ(m.rank, FirstColumn(instance.table, m.member, m.course)) << where;
          break;
        case ArcKind::OptionEntry:
        // Both arcs end at the option node, so the head identifies it for either kind. Only the
        // tail differs: the member for the entry, the course for the return.
        case ArcKind::OptionReturn: {
          const auto* node = optionNodeAt(head);
          // An assertion rather than an expectation, because the next lines read through the
          // pointer.
          ASSERT_NE(node, nullptr) << where;
          EXPECT_EQ(node->member, m.member) << where;
          EXPECT_EQ(node->course, m.course) << where;
          EXPECT_EQ(tail, m.kind == ArcKind::OptionEntry ? m.member : net.courseNode(m.course)) << where;
          // Checks that the column given by the rank holds the course, not that it is the first
          // such column, as the direct arcs above require. In a row naming a course in columns 1
          // and 3, either rank would pass.
          EXPECT_EQ(instance.table.option(m.member, m.rank), m.course) << where;
          break;
        }
        case ArcKind::Vacancy:
          EXPECT_EQ(tail, net.vacancySource()) << where;
          EXPECT_EQ(head, net.courseNode(m.course)) << where;
          ++vacancy[static_cast<std::size_t>(m.course)];
          break;
        // The only kind that joins the two special nodes, so it has neither a member nor a course
        // to compare.
        case ArcKind::Balance:
          EXPECT_EQ(tail, net.vacancySource()) << where;
          EXPECT_EQ(head, net.surplusSink()) << where;
          break;
      }
    }
    // Exactly one each: a count of 0 is a missing arc and 2 a duplicate, neither of which the
    // checks on single arcs would notice.
    for (const int count : surplus) EXPECT_EQ(count, 1) << instance.label;
    for (std::size_t c = 1; c < vacancy.size(); ++c) EXPECT_EQ(vacancy[c], 1) << instance.label;
  }
}

}  // namespace
}  // namespace tarvelo
