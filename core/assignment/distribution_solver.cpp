/*
 * Runs the simplex engine once over a built network and copies out what callers need after the
 * engine object is gone: arc flows, node potentials, counters and cost. The category path wraps
 * that run: build, solve, read the flows back as a distribution, then complete the outcome with
 * the fixed turns.
 */
#include "assignment/distribution_solver.h"

#include "assignment/category_network.h"

namespace tarvelo {

SolveOutcome RunEngine(const FlowNetwork& network, const PassObserver& onPass, FinalSolution& solution) {
  NetworkSimplex simplex(network);
  SolveOutcome outcome;
  outcome.status = simplex.solve(onPass);
  solution.flows = simplex.flows();
  solution.potentials.resize(static_cast<std::size_t>(network.nodeCount));
  for (int v = 0; v < network.nodeCount; ++v)
    solution.potentials[static_cast<std::size_t>(v)] = simplex.potential(v);
  outcome.passCount = simplex.passCount();
  outcome.zeroStepCount = simplex.zeroStepCount();
  outcome.totalCost = simplex.totalCost();
  return outcome;
}

Result<SolveOutcome> SolveDistribution(const CategoryProfile& profile, const InputLists& lists,
                                       const PreferenceTable& table, const PassObserver& onPass,
                                       const FixedPlacements& fixed) {
  Result<CategoryNetwork> built = CategoryNetwork::Build(profile, lists, table, fixed);
  if (!built) return built.error();
  FinalSolution solution;
  SolveOutcome outcome = RunEngine(built->flowNetwork(), onPass, solution);
  outcome.distribution = built->readDistribution(solution.flows);
  // The engine prices only the turns left to place, so the cost of the fixed ones joins here.
  outcome.totalCost += built->fixedCost();
  outcome.fixed = fixed;
  return outcome;
}

}  // namespace tarvelo
