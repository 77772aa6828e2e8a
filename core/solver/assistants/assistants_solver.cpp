/*
 * Turns the lists and table into a flow network, runs the simplex on it and converts the arc flows
 * into a distribution, returned with the run's status, counts and cost. A failed build returns its
 * error before any solving.
 */
#include "solver/assistants/assistants_solver.h"

#include <vector>

#include "solver/assistants/assistants_network.h"
#include "solver/network_simplex.h"

namespace tarvelo {

Result<SolveOutcome> SolveAssistants(const CategoryProfile& profile, const InputLists& lists,
                                     const PreferenceTable& table, const ProgressTick& onTick) {
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, lists, table);
  if (!built) return built.error();
  const AssistantsNetwork& net = built.value();

  NetworkSimplex simplex(net.network);
  // The assistants' bar moves when a pass starts and again after its ratio test.
  NetworkSimplex::PassCallback onPass;
  // Both events tick, but the final pass finds no entering arc and sends only PassStarted: 3
  // passes give 5 ticks.
  if (onTick) onPass = [&onTick](PassEvent) { onTick(); };
  SolveOutcome outcome;
  outcome.status = simplex.solve(onPass);

  // Indexed by the network's own arc numbers, and filled only after solve() has returned.
  std::vector<FlowValue> flows(static_cast<std::size_t>(net.network.arcCount()));
  for (int arc = 0; arc < net.network.arcCount(); ++arc)
    flows[static_cast<std::size_t>(arc)] = simplex.flow(arc);
  outcome.distribution = ReadAssistantsDistribution(net, flows);
  outcome.passCount = simplex.passCount();
  outcome.zeroStepCount = simplex.zeroStepCount();
  outcome.totalCost = simplex.totalCost();
  return outcome;
}

}  // namespace tarvelo
