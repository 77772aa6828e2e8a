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
// The residual network and the optimality check do not depend on the forced arc, so a
// ForcedCycleFinder builds them once for a whole run of questions. Its search from the
// forced arc's head stops as soon as the tail is settled, and resumes where it stopped when
// the next question forces another arc into the same head: every node settled so far keeps
// its distance and the step that reached it, which is what a fresh search would give it
// (the forced arcs of one head all end at the search's first settled node, so leaving them
// out changes nothing).
//
// Work: O(nodes + arcs) once, then per question at most O((arcs + nodes) log nodes), and
// usually only the part of the network nearer to the head than the tail.

#include <optional>
#include <span>
#include <tuple>
#include <utility>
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

class ForcedCycleFinder {
 public:
  // Throws std::invalid_argument when `flows` and `potentials` are not an optimum of `network`.
  // The finder keeps its own copy of what it needs.
  ForcedCycleFinder(const FlowNetwork& network, std::span<const FlowValue> flows,
                    std::span<const CostValue> potentials);

  // The cheapest cycle that adds one unit on `arc`; nullopt when no feasible flow can carry
  // flow on it. \pre `arc` carries no flow.
  [[nodiscard]] std::optional<ForcedCycle> cheapest(int arc);

 private:
  struct Edge {
    int to;
    CostValue weight;  // reduced cost of the step, never negative at an optimum
    ResidualStep step;
  };
  using Distance = std::pair<CostValue, int>;     // reduced cost, then the number of steps
  using Entry = std::tuple<CostValue, int, int>;  // distance, steps, node

  void restartFrom(int source);
  // Settles nodes until `target` is settled or nothing is left to reach.
  void searchUntilSettled(int target);
  void relaxStepsOf(int node);

  std::vector<int> m_tail;           // [arc]
  std::vector<int> m_head;           // [arc]
  std::vector<CostValue> m_reduced;  // [arc]
  std::vector<int> m_firstEdge;  // [node]: its edges are m_edges[m_firstEdge[node] .. m_firstEdge[node + 1])
  std::vector<Edge> m_edges;     // per node in arc order
  // The search in progress, from m_source (-1 before the first question).
  int m_source = -1;
  std::vector<Distance> m_distance;
  std::vector<ResidualStep> m_reachedBy;
  std::vector<char> m_settled;
  std::vector<int> m_touched;  // nodes whose distance is set, to reset on the next source
  std::vector<Entry> m_queue;  // a binary heap, smallest first
  int m_unrelaxed = -1;        // the settled node the search stopped at, its steps not yet relaxed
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
