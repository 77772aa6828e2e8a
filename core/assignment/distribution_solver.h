#pragma once

// Solving one category's distribution: builds the category's network from its lists and
// preference table, runs the network simplex engine and turns the final flows into a
// Distribution for the report. Values the network cannot mean (negative turns, an option
// outside the course lists) are refused with an error that names the staff member.

#include <functional>
#include <vector>

#include "assignment/fixed_placements.h"
#include "data/category_profile.h"
#include "data/distribution.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "flow/network_simplex.h"

namespace tarvelo {

struct SolveOutcome {
  Distribution distribution;
  SolveStatus status = SolveStatus::Optimal;
  long long passCount = 0;
  long long zeroStepCount = 0;
  CostValue totalCost = 0;  // the fixed turns included, at the cost of their arcs
  FixedPlacements fixed;    // the placements solved with, which the distribution holds
};

// Told of every pass event of the engine, in order (each pass starts, and each pass that
// finds an entering arc finishes its ratio test). What the events do to a progress bar is
// the caller's rule (entry/entry_session.h).
using PassObserver = std::function<void(PassEvent)>;

// The engine's final solution: the flow of every arc (in arc order) and the potential of
// every node, which the explanations rest on.
struct FinalSolution {
  std::vector<FlowValue> flows;
  std::vector<CostValue> potentials;
};

// The one way every caller runs the engine: on `network`, telling `onPass` of its events,
// going on to the optimum. Returns everything of the outcome but the distribution, which
// the caller reads from `solution`.
[[nodiscard]] SolveOutcome RunEngine(const FlowNetwork& network, const PassObserver& onPass,
                                     FinalSolution& solution);

// With fixed placements (which hold), the optimum of what they leave, and they in the
// distribution (assignment/category_network.h).
[[nodiscard]] Result<SolveOutcome> SolveDistribution(const CategoryProfile& profile, const InputLists& lists,
                                                     const PreferenceTable& table,
                                                     const PassObserver& onPass = {},
                                                     const FixedPlacements& fixed = {});

}  // namespace tarvelo
