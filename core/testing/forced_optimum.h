#pragma once

// Brute force for the explanations: the optimum of a network with one arc forced to carry a
// unit, by a second, independent solve. The arc's cost is lowered by more than any feasible
// flow can cost, so every optimum of the changed network uses the arc wherever a feasible
// flow can; for an arc that can carry at most one unit (a course a professor teaches, a
// turn of a member of one turn, an option entry) the forced optimum is then the new optimum
// plus that amount.

#include <optional>
#include <span>
#include <vector>

#include "flow/flow_network.h"

namespace tarvelo::testing {

// The engine's optimum of a network: what the explanations start from.
struct EngineOptimum {
  std::vector<FlowValue> flows;       // of every arc, in arc order
  std::vector<CostValue> potentials;  // of every node
  CostValue cost = 0;
};

// Solves `network` with the engine. Throws std::logic_error when it stops at its cap.
[[nodiscard]] EngineOptimum SolveByEngine(const FlowNetwork& network);

// The least total cost of a feasible flow with one unit on `arc`; nullopt when none exists.
// \pre no feasible flow puts more than one unit on `arc`
[[nodiscard]] std::optional<CostValue> ForcedOptimum(const FlowNetwork& network, int arc);

// The total cost of `flows` on `network`.
[[nodiscard]] CostValue CostOf(const FlowNetwork& network, std::span<const FlowValue> flows);

}  // namespace tarvelo::testing
