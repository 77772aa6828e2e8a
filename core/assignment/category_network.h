#pragma once

// A category's network, whichever kind its profile names: the one place that chooses
// between the professors' and the assistants' network, for the solver, the data check and
// the explanations alike.

#include <span>
#include <variant>
#include <vector>

#include "assignment/arc_meaning.h"
#include "assignment/assistants/assistants_network.h"
#include "assignment/fixed_placements.h"
#include "assignment/professors/professors_network.h"
#include "data/category_profile.h"
#include "data/distribution.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "flow/flow_network.h"

namespace tarvelo {

// Every value of the table that the category's network cannot mean, one error per value
// (ProfessorsTableErrors or AssistantsTableErrors).
[[nodiscard]] std::vector<Error> CategoryTableErrors(const CategoryProfile& profile, const InputLists& lists,
                                                     const PreferenceTable& table);

class CategoryNetwork {
 public:
  // The category's network with its initial tree solution; the first of CategoryTableErrors
  // otherwise. With fixed placements (which hold: assignment/fixed_placements.h), each is a
  // lower bound: its turns are taken from the member's supply and the course's demand before
  // anything is solved, on the member's arcs that give it turns of the course (each of which
  // takes one unit: a course of one professor, a member of one turn, an option node), and
  // beyond them on no arc at all. The network keeps every node and arc of the one built
  // without them, and its costs, so the rest is the exact optimum of what remains.
  [[nodiscard]] static Result<CategoryNetwork> Build(const CategoryProfile& profile, const InputLists& lists,
                                                     const PreferenceTable& table,
                                                     const FixedPlacements& fixed = {});

  // The units the fixed placements put on each arc ([arc]; all 0 without them).
  [[nodiscard]] const std::vector<FlowValue>& fixedFlows() const { return m_fixedFlows; }
  // What the fixed turns cost on their arcs (nothing for turns on no arc).
  [[nodiscard]] CostValue fixedCost() const { return m_fixedCost; }

  [[nodiscard]] const FlowNetwork& flowNetwork() const;
  [[nodiscard]] FlowNetwork& flowNetwork();
  [[nodiscard]] const ArcMeanings& meanings() const;
  [[nodiscard]] ArcMeanings& meanings();

  // The distribution that final flows mean, the fixed placements included, each member on its
  // course's line as any other. \pre flows.size() == the network's arc count
  [[nodiscard]] Distribution readDistribution(std::span<const FlowValue> flows) const;

 private:
  using Built = std::variant<ProfessorsNetwork, AssistantsNetwork>;
  explicit CategoryNetwork(Built built) : m_built(std::move(built)) {}
  void takeFixed(const PreferenceTable& table, const FixedPlacements& fixed);

  // Fixed turns that no arc carries: the member is added to the course's line.
  struct FixedOnNoArc {
    int member = 0;
    int course = 0;
    int turns = 0;
  };

  Built m_built;
  std::vector<FlowValue> m_fixedFlows;
  std::vector<FixedOnNoArc> m_onNoArc;
  std::vector<bool> m_severalTurns;  // [member]: an assistant reached through option nodes
  CostValue m_fixedCost = 0;
};

}  // namespace tarvelo
