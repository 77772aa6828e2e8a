#pragma once

// The assistants' assignment network (JtpAy1 and AySeg alike) and the reading of its final
// flows as a Distribution.
//
// A transshipment problem without capacities. Every member supplies its turns, every course
// absorbs the turns it needs (column 0 of courseTurns). A member of one turn reaches each
// chosen course directly; a member of several turns reaches each chosen course through an
// option node of its own, which demands exactly 1 and is fed by the member (option entry) or
// by the course (option return), so the member gets at most one turn there per option.
// Unmatched turns cost 50 on the member's surplus arc and 50 on the course's vacancy arc.
//
// Node numbering (it fixes the pricing order, and with it which optimum is found), with S
// members, C courses and K option nodes:
//   0 … S−1       member i (its StaffList index)
//   S             VacancySource
//   S+1           SurplusSink (the place course 0, "NINGUNA", would have)
//   S+1+c         course c, c = 1 … C
//   S+C+1+r       the r-th option node, r = 1 … K, in creation order (members in StaffList
//                 order, then options 1 to 4 of each)
// Arcs are appended in ascending (tail, head) order, the engine's pricing order.
//
// Arc kinds (initial tree: every arc but the option arcs):
//   direct option   member → course       one turn, option k = c ≠ 0; cost k; a course
//                                          named twice keeps one arc with the later cost
//   option entry    member → option node  several turns, option k = c ≠ 0; cost 1, 1, 2, 3
//   option return   course → option node  with each option entry; cost 0, flow 1, tree
//   member surplus  member → SurplusSink  cost 50, flow the member's turns, tree
//   course vacancy  VacancySource → course  cost 50, flow the course's turns, tree
//   balance         VacancySource → SurplusSink  cost 0, flow 0, tree
// A member of 0 turns or an empty row has only its surplus arc.

#include <span>
#include <vector>

#include "assignment/arc_meaning.h"
#include "data/category_profile.h"
#include "data/distribution.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "flow/flow_network.h"

namespace tarvelo {

inline constexpr CostValue kUnmatchedTurnCost = 50;

struct AssistantsNetwork {
  struct OptionNode {
    int member = 0;
    int course = 0;  // CourseList index, 1 … C
    int rank = 0;    // the option column that made it, 1 … 4
  };

  int staffCount = 0;
  int courseCount = 0;
  FlowNetwork network;
  ArcMeanings meanings;                             // [arc]: what a unit on it means
  std::vector<OptionNode> optionNodes;              // [r − 1], creation order
  std::vector<std::vector<int>> courseOptionNodes;  // [c − 1]: indices into optionNodes, ascending

  [[nodiscard]] int optionNodeCount() const { return static_cast<int>(optionNodes.size()); }
  [[nodiscard]] int vacancySource() const { return staffCount; }
  [[nodiscard]] int surplusSink() const { return staffCount + 1; }
  [[nodiscard]] int courseNode(int course) const { return staffCount + 1 + course; }
  [[nodiscard]] int optionNodeNumber(int r) const { return staffCount + courseCount + 1 + r; }  // r = 1 … K
};

// Every value that the network cannot mean, one error per value: a table whose shape does
// not match the staff list, course turns missing or negative (naming the course), then in
// row order negative turns and options outside 0 … C. Errors about a row name the member
// and the value, and carry the table row (Error::row) for the caller to place.
[[nodiscard]] std::vector<Error> AssistantsTableErrors(const CategoryProfile& profile,
                                                       const InputLists& lists, const PreferenceTable& table);

// The network with its initial tree solution; the first of AssistantsTableErrors otherwise.
[[nodiscard]] Result<AssistantsNetwork> BuildAssistantsNetwork(const CategoryProfile& profile,
                                                               const InputLists& lists,
                                                               const PreferenceTable& table);

// The distribution that the flows (one per arc of network.network) describe, read through the
// arcs' meanings: per course the
// members reached through its option nodes (option-node order, once per option node that
// carries a turn), then its members of one turn (StaffList order), and its uncovered turns;
// then every member with turns left on its surplus arc.
// \pre arcFlows.size() == network.network.arcCount()
[[nodiscard]] Distribution ReadAssistantsDistribution(const AssistantsNetwork& network,
                                                      std::span<const FlowValue> arcFlows);

}  // namespace tarvelo
