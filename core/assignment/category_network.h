#pragma once

// A category's network, whichever kind its profile names: the one place that chooses
// between the professors' and the assistants' network, for the solver, the data check and
// the explanations alike.

#include <span>
#include <variant>
#include <vector>

#include "assignment/arc_meaning.h"
#include "assignment/assistants/assistants_network.h"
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
  // otherwise.
  [[nodiscard]] static Result<CategoryNetwork> Build(const CategoryProfile& profile, const InputLists& lists,
                                                     const PreferenceTable& table);

  [[nodiscard]] const FlowNetwork& flowNetwork() const;
  [[nodiscard]] FlowNetwork& flowNetwork();
  [[nodiscard]] const ArcMeanings& meanings() const;
  [[nodiscard]] ArcMeanings& meanings();

  // The distribution that final flows mean. \pre flows.size() == the network's arc count
  [[nodiscard]] Distribution readDistribution(std::span<const FlowValue> flows) const;

 private:
  using Built = std::variant<ProfessorsNetwork, AssistantsNetwork>;
  explicit CategoryNetwork(Built built) : m_built(std::move(built)) {}

  Built m_built;
};

}  // namespace tarvelo
