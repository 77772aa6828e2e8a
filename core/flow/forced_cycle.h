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
// ForcedCycleFinder builds them once for a whole run of questions. Each question searches
// from both ends, the side that has done less work first: forward from the arc's head
// (Dijkstra's own search, done once it settles the tail) and backward from the tail. The
// cheapest paths of these networks often cross a large plateau of free steps from one end
// and not from the other. Once the two have met on the shortest distance, the backward
// search's exact distances (and its least open distance, for the nodes it did not settle)
// bound from below what is left of any path, and a forward search guided by them (A*)
// settles little more than the cheapest paths themselves. Nothing farther than a path
// already found is explored, and a hub (a node of many steps: the vacancy, the unassigned
// turns) hands out its steps cheapest first, only as far as the search gets. Whatever the
// order, a node's distance once settled is exact, and the step kept into each node is the
// one a plain Dijkstra keeps (of the steps that reach it as cheaply, the one from the node it
// settles first, then the first in arc order), so the answer is the plain Dijkstra's.
//
// Work: O(nodes + arcs log arcs) once, then per question at most O((arcs + nodes) log nodes),
// and usually a small part of it.

#include <compare>
#include <memory>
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
  friend bool operator==(const ForcedCycle&, const ForcedCycle&) = default;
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

  // Where the search for `arc` really starts: its head, or, when the head's only residual
  // step leads on to one other node (an assistant's option node, whose only way out is its
  // course), that node. Questions with the same start share one search.
  [[nodiscard]] int searchStart(int arc) const;
  // cheapest(arc) for every arc of `arcs`, which all have the same searchStart: one plain
  // search from there, run to the end, gives every answer, the same as cheapest's (equally
  // cheap paths are broken alike). Worth it from a few questions on.
  // \pre every arc carries no flow.
  [[nodiscard]] std::vector<std::optional<ForcedCycle>> cheapestFromOneStart(std::span<const int> arcs);
  // The same answers, the cheaper way: the first few questions on their own, then, when what
  // their searches touched says the rest would cost more than one search through the whole
  // network, that one search. Without `rest`, the rest one by one; with it, the answers
  // stop after the questions tried alone when one search does not pay, and `rest` is set to
  // how many are left for the caller (to share out among threads).
  [[nodiscard]] std::vector<std::optional<ForcedCycle>> cheapestMany(std::span<const int> arcs,
                                                                     std::size_t* rest = nullptr);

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
    int cursor;  // -1: the node itself; otherwise the next step of a hub, see Search::cursors
    friend auto operator<=>(const Candidate&, const Candidate&) = default;
  };
  // A hub's steps offered one at a time, cheapest first: m_net->edges[order[next]], .. order[end - 1].
  struct Cursor {
    std::size_t next;
    std::size_t end;
    Distance from;  // the hub's distance
  };
  // The step that reaches a node, ordered as Dijkstra prefers among equally short ones: from
  // the node it settles first (distance, then number; their steps are equal), then the
  // first in arc order (edges of one node are stored in arc order).
  struct Step {
    CostValue fromCost = 0;
    int from = -1;
    int edge = -1;
    friend auto operator<=>(const Step&, const Step&) = default;
  };
  // One search's labels, reset between questions by what it touched.
  struct Search {
    bool forward;
    std::vector<Distance> distance;
    std::vector<Step> reachedBy;  // forward only: the step kept into each node
    std::vector<char> settled;
    std::vector<int> touched;
    std::vector<Candidate> queue;  // a binary heap, smallest first
    std::vector<Cursor> cursors;

    Search(bool forward, std::size_t nodes);
    void reset();
    void push(const Candidate& candidate);
    // Records a shorter distance to `node` if it is one, queued by `bound` on the rest, and
    // the step `via` when it is the one to keep.
    void offer(int node, Distance reached, Distance bound, bool other, Step via);
  };

  // The node at the other end of a step, seen from the search's side.
  [[nodiscard]] int across(const Search& search, const Edge& edge) const {
    return search.forward ? edge.to : edge.from;
  }
  // Settles the search's next node and returns it (-1 when nothing is left), offering the
  // hubs' steps on the way.
  int settleNext(Search& search);
  // Offers the steps of `node` just settled by a plain (unguided) search.
  void expand(Search& search, int node);
  void offerStep(Search& search, const Edge& edge, Distance from);
  // The forward search guided by the backward one's distances; `shortest` is the length of a
  // path found from the source to the target.
  void searchGuided(int source, int target, Distance shortest);
  // The cycle through `arc` that the forward search's settled distances give; nullopt when it
  // did not settle the arc's tail.
  [[nodiscard]] std::optional<ForcedCycle> cycleFromForwardSearch(int arc) const;
  [[nodiscard]] Step stepOf(const Search& search, const Edge& edge, Distance from) const;

  // The residual network of the optimum: the same for every question, so the copies of a
  // finder (one per thread that asks) share it and keep only their own searches' labels.
  struct Residual {
    std::vector<int> tail;           // [arc]
    std::vector<int> head;           // [arc]
    std::vector<CostValue> reduced;  // [arc]
    // Residual steps out of each node, in arc order: edges[firstOut[v] .. firstOut[v + 1]).
    std::vector<int> firstOut;
    std::vector<Edge> edges;
    // The same steps by the node they enter: into[firstIn[v] .. firstIn[v + 1]) index edges.
    std::vector<int> firstIn;
    std::vector<int> into;
    // Each node's steps out (and in) by weight, then the node at the other end: the order in
    // which a plain search offers them when the node has many.
    std::vector<int> outByWeight;
    std::vector<int> inByWeight;
  };
  std::shared_ptr<const Residual> m_net;
  Search m_forward;
  Search m_backward;
  std::optional<Distance> m_shortest;  // the shortest path seen between the two searches
  std::vector<int> m_settledBehind;    // the guided search's list of nodes the backward one settled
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
