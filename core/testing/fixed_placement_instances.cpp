/*
 * Draws random placements that fit the turns members and courses still have, and restates such
 * placements as flow bounds on a network built without them. RandomPlacements keeps both balances
 * up to date, so later draws see what earlier ones took. BoundsOf then scans the arcs once per
 * placement, and its result has the form LemonOptimalCostWithLowerBounds takes.
 */
#include "testing/fixed_placement_instances.h"

#include <algorithm>
#include <string>

#include "testing/professors_instances.h"

namespace tarvelo::testing {

FixedPlacements RandomPlacements(const CategoryProfile& profile, const InputLists& lists,
                                 const PreferenceTable& table, std::uint64_t seed, int attempts) {
  SeededRandom random(seed);
  const int members = lists.staffCount();
  const int courses = lists.lastCourseIndex();
  FixedPlacements fixed;
  if (members == 0 || courses == 0) return fixed;
  std::vector<long long> memberLeft(static_cast<std::size_t>(members));
  std::vector<long long> courseLeft(static_cast<std::size_t>(courses) + 1, 0);
  for (int i = 0; i < members; ++i) memberLeft[static_cast<std::size_t>(i)] = table.turns(i);
  for (int c = 1; c <= courses; ++c)
    courseLeft[static_cast<std::size_t>(c)] = CourseTakesTurns(profile, lists, c);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const int member = random.below(members);
    int course = 1 + random.below(courses);
    // The course drawn above stays as the fallback when this roll fails or the member chose
    // nothing.
    if (random.percent(70)) {
      const auto chosen = ChosenCourses(profile, lists, table, member);
      if (!chosen.empty()) course = chosen.list[static_cast<std::size_t>(random.below(chosen.count))].course;
    }
    // With 5 turns left for the member and 2 for the course, most is 2 and the placement gets 1 or
    // 2 turns.
    const long long most =
        std::min(memberLeft[static_cast<std::size_t>(member)], courseLeft[static_cast<std::size_t>(course)]);
    if (most < 1) continue;
    const int turns = 1 + random.below(static_cast<int>(std::min(most, 3LL)));
    memberLeft[static_cast<std::size_t>(member)] -= turns;
    courseLeft[static_cast<std::size_t>(course)] -= turns;
    fixed.push_back({member, course, turns, "motivo " + std::to_string(attempt), "01/03/2027"});
  }
  return fixed;
}

LowerBounds BoundsOf(const CategoryNetwork& plain, const FixedPlacements& fixed) {
  const auto& meanings = plain.meanings();
  const auto& network = plain.flowNetwork();
  LowerBounds bounds;
  bounds.perArc.assign(meanings.size(), 0);
  for (const auto& placement : fixed) {
    FlowValue left = placement.turns;
    int memberNode = -1, courseNode = -1;
    for (std::size_t a = 0; a < meanings.size(); ++a) {
      const auto& meaning = meanings[a];
      if (meaning.kind == ArcKind::Surplus && meaning.member == placement.member)
        memberNode = network.tail[a];
      if (meaning.kind == ArcKind::Vacancy && meaning.course == placement.course)
        courseNode = network.head[a];
      // An arc already bounded is passed over, so a second placement of the same pair claims other
      // arcs. Three turns over two matching arcs give two bounds of 1 and one exact arc of flow 1.
      if (left > 0 && meaning.givesTurn() && meaning.member == placement.member &&
          meaning.course == placement.course && bounds.perArc[a] == 0) {
        bounds.perArc[a] = 1;
        --left;
      }
    }
    if (left > 0) bounds.exact.push_back({memberNode, courseNode, left});
  }
  return bounds;
}

}  // namespace tarvelo::testing
