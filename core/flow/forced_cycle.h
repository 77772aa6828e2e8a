#pragma once

// The cheapest way to push one unit of flow through one arc of an optimal solution.
//
// At an optimum of a FlowNetwork (flows and node potentials pi with reduced costs
// rc(a) = cost(a) + pi(tail) - pi(head) >= 0 everywhere, and = 0 wherever flow > 0), any
// other feasible flow differs from the optimal one by cycles of the residual network:
// every arc can gain flow (no upper bounds), and an arc with flow can lose it. Under reduced
// costs a residual step forward on a costs rc(a) >= 0 and a step backward costs -rc(a) = 0,
// so shortest paths are Dijkstra's. A flow with at least one unit on an empty arc a = (i, c)
// costs at least the cheapest residual cycle through a, and pushing one unit around that
// cycle reaches it: the cycle is a itself plus a shortest path from c back to i, and its
// cost is rc(a) plus that path's length (reduced and real costs agree around a cycle). So
// the exact least increase of the total cost, and one re-optimisation that attains it,
// come from the final state alone, without a second solve. No path means no feasible flow
// puts a unit on a.
//
// Among equally cheap cycles the one with the fewest arcs is taken, then the one Dijkstra
// settles first (nodes by number), so the answer is deterministic.
//
// Work: O((arcs + nodes) log nodes) per call.

#include <optional>
#include <span>
#include <vector>

#include "flow/flow_network.h"

namespace tarvelo {

// One arc of a residual cycle: `forward` gains one unit on network arc `arc`, otherwise the
// arc loses one.
struct ResidualStep {
  int arc = 0;
  bool forward = true;
  friend bool operator==(const ResidualStep&, const ResidualStep&) = default;
};

struct ForcedCycle {
  CostValue increase = 0;           // the least increase of the total cost
  std::vector<ResidualStep> steps;  // steps[0] is {arc, forward}, then the path back to its tail, in order
};

// The cheapest cycle that adds one unit on `arc`; nullopt when no feasible flow can carry
// flow on it. \pre `flows` and `potentials` are an optimum of `network` (one value per arc and
// per node), and `arc` carries no flow.
[[nodiscard]] std::optional<ForcedCycle> CheapestForcedCycle(const FlowNetwork& network,
                                                             std::span<const FlowValue> flows,
                                                             std::span<const CostValue> potentials, int arc);

// The reduced cost of `arc` under `potentials`.
[[nodiscard]] CostValue ReducedCost(const FlowNetwork& network, std::span<const CostValue> potentials,
                                    int arc);

}  // namespace tarvelo
