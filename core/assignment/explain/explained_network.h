#pragma once

// Either category's network seen in the terms an explanation speaks: the builder's meaning of
// every arc (assignment/arc_meaning.h), so that a change of flows reads as staff and courses
// changing places, and per member the courses it chose with the arcs that give it a turn of
// each.

#include <vector>

#include "assignment/arc_meaning.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "flow/flow_network.h"

namespace tarvelo {

// One course a member chose. `arcs` are the arcs a unit on which gives the member a turn of
// it: one for professors and members of one turn, one per option node for members of several
// turns (two when a hand-edited row names the course twice), none for a member without turns.
struct MemberOption {
  int rank = 0;  // the best rank naming the course
  int course = 0;
  std::vector<int> arcs;
};

struct ExplainedNetwork {
  FlowNetwork network;
  ArcMeanings arcs;                                // [arc], the builder's
  std::vector<std::vector<MemberOption>> options;  // [member]: each chosen course once, best rank first
  std::vector<int> memberTurns;                    // [member], an empty cell counting 0
  std::vector<int> surplusArcs;                    // [member]
  std::vector<int> vacancyArcs;                    // [course - 1]
  std::vector<long long> courseTurns;              // [course - 1]: turns the course needs

  [[nodiscard]] int memberCount() const { return static_cast<int>(memberTurns.size()); }
  [[nodiscard]] int courseCount() const { return static_cast<int>(courseTurns.size()); }
};

// The explanation's view of a network built for `table`: `meanings` are the builder's.
[[nodiscard]] ExplainedNetwork ExplainNetwork(const CategoryProfile& profile, const InputLists& lists,
                                              const PreferenceTable& table, FlowNetwork network,
                                              ArcMeanings meanings);
// The same view without the network and its meanings themselves, which it only reads: made
// while the engine solves the network.
[[nodiscard]] ExplainedNetwork ExplainedView(const CategoryProfile& profile, const InputLists& lists,
                                             const PreferenceTable& table, const FlowNetwork& network,
                                             const ArcMeanings& meanings);

}  // namespace tarvelo
