/*
 * Solves networks with the product's simplex for tests, either as given or with one arc made so
 * cheap that an optimum uses it whenever a feasible flow can. Both solvers throw rather than
 * return a result from a run stopped at the cap.
 */
#include "testing/forced_optimum.h"

#include <stdexcept>

#include "flow/network_simplex.h"

namespace tarvelo::testing {

EngineOptimum SolveByEngine(const FlowNetwork& network) {
  NetworkSimplex simplex(network);
  if (simplex.solve() == SolveStatus::StoppedAtCap)
    throw std::logic_error("SolveByEngine: stopped at the cap");
  EngineOptimum optimum;
  for (int a = 0; a < network.arcCount(); ++a) optimum.flows.push_back(simplex.flow(a));
  for (int v = 0; v < network.nodeCount; ++v) optimum.potentials.push_back(simplex.potential(v));
  optimum.cost = simplex.totalCost();
  return optimum;
}

CostValue CostOf(const FlowNetwork& network, std::span<const FlowValue> flows) {
  CostValue total = 0;
  for (int a = 0; a < network.arcCount(); ++a) {
    total += network.cost[static_cast<std::size_t>(a)] * flows[static_cast<std::size_t>(a)];
  }
  return total;
}

std::optional<CostValue> ForcedOptimum(const FlowNetwork& network, int arc) {
  // No arc carries more than the sum of the initial flows, and no cost is negative.
  FlowValue totalFlow = 0;
  for (const FlowValue flow : network.initialFlow) totalFlow += flow;
  // Exceeds the cost of any whole flow. With costs 2 and 3 and initial flows adding up to 4, the
  // bonus is 1 + 5 * 5 = 26, while a flow costs at most 5 * 4 = 20.
  CostValue bonus = 1;
  for (const CostValue cost : network.cost) bonus += cost * (totalFlow + 1);

  FlowNetwork forced = network;
  forced.cost[static_cast<std::size_t>(arc)] -= bonus;
  NetworkSimplex simplex(forced);
  if (simplex.solve() == SolveStatus::StoppedAtCap) throw std::logic_error("ForcedOptimum: no optimum");
  const FlowValue units = simplex.flow(arc);
  // One unit would have outweighed every other cost, so zero means no feasible flow uses the arc.
  if (units == 0) return std::nullopt;
  if (units != 1) throw std::logic_error("ForcedOptimum: the arc can carry more than one unit");
  // Exactly one unit earned the discount, so adding it back once gives the cost at the network's
  // own prices.
  return simplex.totalCost() + bonus;
}

}  // namespace tarvelo::testing
