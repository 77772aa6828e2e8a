#pragma once

// Independent checks of a min-cost-flow result on any FlowNetwork, for tests and the
// benchmark. They read only the network and the claimed flows and potentials:
// - feasibility: flows non-negative, every node balance as the initial flow defines it;
// - reduced-cost optimality: cost(a) + pi(tail) - pi(head) >= 0 on every arc, and = 0
//   wherever the arc carries flow (complementary slackness);
// - primal = dual: sum cost(a) * flow(a) equals -sum supply(v) * pi(v). With the two
//   checks above this proves the flow optimal.
// And a second opinion: the optimum of LEMON's NetworkSimplex on the same network.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flow/flow_network.h"

namespace tarvelo::testing {

struct FlowCertificate {
  std::vector<std::string> problems;  // empty when every check holds; else the first few, readable
  CostValue primalCost = 0;
  CostValue dualCost = 0;

  [[nodiscard]] bool ok() const { return problems.empty(); }
};

// Feasibility alone (a flow stopped early is feasible but need not be optimal).
[[nodiscard]] FlowCertificate CertifyFeasibleFlow(const FlowNetwork& network,
                                                  std::span<const FlowValue> flows);

// Feasibility, reduced-cost optimality and primal = dual. \pre potentials has nodeCount entries
[[nodiscard]] FlowCertificate CertifyOptimalFlow(const FlowNetwork& network, std::span<const FlowValue> flows,
                                                 std::span<const CostValue> potentials);

enum class LemonPivotRule { FirstEligible, BestEligible, BlockSearch, CandidateList, AlteringList };
inline constexpr LemonPivotRule kLemonPivotRules[] = {
    LemonPivotRule::FirstEligible, LemonPivotRule::BestEligible, LemonPivotRule::BlockSearch,
    LemonPivotRule::CandidateList, LemonPivotRule::AlteringList};
[[nodiscard]] const char* LemonPivotRuleName(LemonPivotRule rule);

// The network copied once into a LEMON digraph with its supplies, to be solved (and timed)
// as often as wanted.
class LemonNetwork {
 public:
  explicit LemonNetwork(const FlowNetwork& network);
  ~LemonNetwork();
  LemonNetwork(const LemonNetwork&) = delete;
  LemonNetwork& operator=(const LemonNetwork&) = delete;

  // LEMON's optimal cost; nullopt when LEMON does not find the problem optimal.
  [[nodiscard]] std::optional<CostValue> optimalCost(LemonPivotRule rule = LemonPivotRule::BlockSearch) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Whether LEMON was found at build time; without it optimalCost() is always nullopt.
[[nodiscard]] bool LemonAvailable();

// Shorthand: LEMON's optimum of `network` with block search.
[[nodiscard]] std::optional<CostValue> LemonOptimalCost(const FlowNetwork& network);

// An arc added to a network that carries exactly `flow` units at no cost.
struct ExactArc {
  int tail = 0;
  int head = 0;
  FlowValue flow = 0;
};

// LEMON's optimum of `network` (supplies as its initial flow defines them) in which arc a
// carries at least lowerBounds[a] units, plus the `exact` arcs; LEMON applies the bounds
// itself. nullopt when LEMON finds no feasible flow (or is not available).
[[nodiscard]] std::optional<CostValue> LemonOptimalCostWithLowerBounds(const FlowNetwork& network,
                                                                       std::span<const FlowValue> lowerBounds,
                                                                       const std::vector<ExactArc>& exact);

}  // namespace tarvelo::testing
