#pragma once

// Primal network simplex on a FlowNetwork (flow/flow_network.h), started from the
// network's own feasible tree solution. Minimises the sum of cost(a) * flow(a) subject to
// the node balances that the initial flow defines, with flow(a) >= 0 and no upper bounds.
// Integer data only; costs, flows and potentials are 64-bit. The network must not hold a
// directed cycle of negative cost (ours are acyclic: every arc runs from the staff side
// towards courses); solve() throws std::domain_error if a pivot finds one.
//
// Pivot rule (it decides among equally good optima, so it is part of the behaviour):
//  - the entering arc is the first non-tree arc, in arc order (tail, then head), whose
//    reduced cost cost(a) + pi(tail) - pi(head) is negative;
//  - the cycle is read from the entering arc's head up its tree path to the apex (the
//    first common node of both tree paths), then down to the entering arc's tail;
//  - among the arcs that cycle traverses against their direction, the first with the
//    least flow leaves (strict comparison), and the flow moves by that amount.
// Pivots that move no flow are counted. Once more than kZeroStepCap of them have
// happened, ties among leaving candidates are broken by the smallest arc index instead
// (Bland's rule, since entering is already the first eligible arc in a fixed order),
// which cannot cycle, and pivoting goes on to the optimum.
//
// Work per pivot: the tree is kept as parent / arc-to-parent arrays with child lists and
// subtree sizes, so finding the cycle and re-hanging the tree cost the cycle's length.
// Potentials move on one side of the cut only (the cheaper one), and only arcs across the
// cut change their reduced cost, so a two-level bitset of eligible arcs is refreshed for
// that side's arcs alone and the first eligible arc is a find-first-set from the start.
// No pass rescans the arc list.
//
// This type is neither copyable nor movable.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "flow/flow_network.h"
#include "flow/pass_event.h"

namespace tarvelo {

enum class SolveStatus {
  Optimal,                // no eligible arc remained; the zero-step count stayed within the cap
  OptimalAfterCapPassed,  // the cap was passed and the Bland continuation reached the optimum
  StoppedAtCap,           // only with CapRule::StopLikeLiteralLoop: feasible, maybe not optimal
};

// What happens once the zero-step count passes kZeroStepCap.
enum class CapRule {
  ContinueWithBland,    // the product: Bland's tie-break from then on, and on to the optimum
  StopLikeLiteralLoop,  // for comparisons only: stop before the next pass, as the literal loop does
};

class NetworkSimplex {
 public:
  static constexpr int kZeroStepCap = 5000;
  using PassCallback = std::function<void(PassEvent)>;

  /// Copies the network. \throws std::invalid_argument when it breaks the invariants of
  /// FlowNetwork (arc order, ranges, negative flows, a flow off the tree, no spanning tree).
  /// `zeroStepCap` exists for tests of what happens past the cap; solvers keep the default.
  explicit NetworkSimplex(const FlowNetwork& network, long long zeroStepCap = kZeroStepCap);
  ~NetworkSimplex();
  NetworkSimplex(const NetworkSimplex&) = delete;
  NetworkSimplex& operator=(const NetworkSimplex&) = delete;

  /// Runs to the optimum (or, with CapRule::StopLikeLiteralLoop, to the cap). `onPass`,
  /// when set, is told of every pass; if it throws, the solve is abandoned and the state is
  /// the tree solution of the last finished pivot. Call once.
  SolveStatus solve(const PassCallback& onPass = {}, CapRule capRule = CapRule::ContinueWithBland);

  /// \name Query functions: the initial tree solution until solve() runs, then the final one.
  [[nodiscard]] FlowValue flow(int arc) const;
  [[nodiscard]] const std::vector<FlowValue>& flows() const;  // flow(a) for every arc a, in arc order
  [[nodiscard]] bool inTree(int arc) const;
  [[nodiscard]] CostValue potential(int node) const;  // pi(0) = 0
  [[nodiscard]] CostValue totalCost() const;
  [[nodiscard]] long long passCount() const;      // passes, including the last one that found no arc
  [[nodiscard]] long long zeroStepCount() const;  // pivots that moved no flow
  [[nodiscard]] long long pivotCount() const;

  /// Certificates of the current state, each O(arcs + nodes); for asserts and tests.
  /// Feasible: flows non-negative, non-tree arcs empty, the tree arcs a spanning tree
  /// matching the parent links, every node balance as the initial flow defined it.
  [[nodiscard]] bool isFeasible() const;
  /// Optimal: tree arcs have reduced cost 0 and no non-tree arc has a negative one.
  [[nodiscard]] bool isOptimal() const;

 private:
  class Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tarvelo
