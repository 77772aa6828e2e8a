/*
 * Solves the professors' flow network and reads the distribution from its arc flows; a failed
 * build returns its error first.
 */
#include "solver/professors/professors_solver.h"

#include <vector>

#include "solver/network_simplex.h"
#include "solver/professors/professors_network.h"

namespace tarvelo {

Result<SolveOutcome> SolveProfessors(const InputLists& lists, const PreferenceTable& table,
                                     const ProgressTick& onTick) {
  Result<ProfessorsNetwork> built = BuildProfessorsNetwork(lists, table);
  if (!built) return built.error();
  const ProfessorsNetwork& network = built.value();

  NetworkSimplex simplex(network.network);
  SolveOutcome outcome;
  outcome.status = simplex.solve([&onTick](PassEvent event) {
    // StepChosen is ignored, so 3 passes give 3 ticks, the final one included. The lambda is
    // always set, so an empty onTick has to be caught here.
    if (event == PassEvent::PassStarted && onTick) onTick();
  });
  // Sized by arcs but filled up to arcCount(), so arcs needs at least that many entries.
  std::vector<FlowValue> flows(network.arcs.size());
  for (int a = 0; a < network.network.arcCount(); ++a) flows[static_cast<std::size_t>(a)] = simplex.flow(a);
  outcome.distribution = ReadProfessorsDistribution(network, flows);
  outcome.passCount = simplex.passCount();
  outcome.zeroStepCount = simplex.zeroStepCount();
  outcome.totalCost = simplex.totalCost();
  return outcome;
}

}  // namespace tarvelo
