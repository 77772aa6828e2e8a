#pragma once

// Primal network simplex on a FlowNetwork (solver/flow_network.h), started from the
// network's own feasible tree solution. Integer data only.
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
// This type is neither copyable nor movable.

#include <cstdint>
#include <functional>
#include <memory>

#include "solver/flow_network.h"

namespace tarvelo {

enum class SolveStatus {
  Optimal,                // no eligible arc remained; the zero-step count stayed within the cap
  OptimalAfterCapPassed,  // the cap was passed and the Bland continuation reached the optimum
};

enum class PassEvent {
  PassStarted,  // a pass labelled the tree and is about to price (also the final pass)
  StepChosen,   // a pass found its entering arc and finished its ratio test
};

class NetworkSimplex {
 public:
  static constexpr int kZeroStepCap = 5000;
  using PassCallback = std::function<void(PassEvent)>;

  explicit NetworkSimplex(const FlowNetwork& network);
  ~NetworkSimplex();
  NetworkSimplex(const NetworkSimplex&) = delete;
  NetworkSimplex& operator=(const NetworkSimplex&) = delete;

  /// Runs to the optimum. `onPass`, when set, is told of every pass.
  SolveStatus solve(const PassCallback& onPass = {});

  /// \name Query functions. \pre solve() has returned.
  [[nodiscard]] FlowValue flow(int arc) const;
  [[nodiscard]] bool inTree(int arc) const;
  [[nodiscard]] CostValue potential(int node) const;  // pi(0) = 0
  [[nodiscard]] CostValue totalCost() const;
  [[nodiscard]] long long passCount() const;      // passes, including the last one that found no arc
  [[nodiscard]] long long zeroStepCount() const;  // pivots that moved no flow
  [[nodiscard]] long long pivotCount() const;

 private:
  class Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tarvelo
