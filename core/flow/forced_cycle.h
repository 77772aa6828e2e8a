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
// ForcedCycleFinder builds them once for a whole run of questions. Each question then
// searches from both ends at once, one node at a time each: forward from the arc's head
// (Dijkstra's own search, which ends once the tail is settled) and backward from the tail.
// The cheapest paths of these networks often cross a large plateau of free steps from one
// end and not from the other, so whichever side is done first does most of the work. When
// the backward search settles the head first, its exact distances to the tail, and its
// least open distance for every node it has not settled, bound what is left of any path
// from below, and a forward search guided by them (A*) settles little more than the cheapest
// paths themselves. Either way a node's distance once settled is exact, and the path is read
// back by the rule above (of the steps into a node that a cheapest path can end with, the
// one from the node Dijkstra settles first, then the first in arc order), so the answer is
// the one a plain Dijkstra gives.
//
// Work: O(nodes + arcs) once, then per question at most O((arcs + nodes) log nodes), and
// usually a small part of it.

#include <compare>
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
    int from;
    int to;
    CostValue weight;  // reduced cost of the step, never negative at an optimum
    ResidualStep step;
  };
  using Distance = std::pair<CostValue, int>;  // reduced cost, then the number of steps
  struct Candidate {
    Distance estimate;  // the distance so far plus a lower bound on the rest (Dijkstra: 0)
    Distance distance;
    bool other;  // not the node searched for, which goes first among equals
    int node;
    friend auto operator<=>(const Candidate&, const Candidate&) = default;
  };
  // One search's labels, reset between questions by what it touched.
  struct Search {
    std::vector<Distance> distance;
    std::vector<char> settled;
    std::vector<int> touched;
    std::vector<Candidate> queue;  // a binary heap, smallest first

    explicit Search(std::size_t nodes);
    void reset();
    // Records a shorter distance to `node` if it is one, queued by `bound` on the rest.
    void offer(int node, Distance reached, Distance bound, bool other);
    // Settles the next node and returns it; -1 when nothing is left.
    int settleNext();
  };

  // The forward search guided by the backward one's distances, once it settled `source`.
  void searchGuided(int source, int target);
  // The cycle through `arc` that the forward search's settled distances give; nullopt when it
  // did not settle the arc's tail.
  [[nodiscard]] std::optional<ForcedCycle> cycleFromForwardSearch(int arc) const;
  // The step into `node` that a plain Dijkstra from the source keeps.
  [[nodiscard]] const Edge& stepInto(int node) const;

  std::vector<int> m_tail;           // [arc]
  std::vector<int> m_head;           // [arc]
  std::vector<CostValue> m_reduced;  // [arc]
  // Residual steps out of each node, in arc order: m_edges[m_firstOut[v] .. m_firstOut[v + 1]).
  std::vector<int> m_firstOut;
  std::vector<Edge> m_edges;
  // The same steps by the node they enter: m_into[m_firstIn[v] .. m_firstIn[v + 1]) index m_edges.
  std::vector<int> m_firstIn;
  std::vector<int> m_into;
  Search m_forward;
  Search m_backward;
  Distance m_openBound{0, 0};  // the backward search's least open distance, for what it did not settle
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
