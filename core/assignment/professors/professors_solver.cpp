#include "assignment/professors/professors_solver.h"

#include "assignment/professors/professors_network.h"
#include "flow/network_simplex.h"

namespace tarvelo {

Result<SolveOutcome> SolveProfessors(const InputLists& lists, const PreferenceTable& table,
                                     const PassObserver& onPass) {
  Result<ProfessorsNetwork> built = BuildProfessorsNetwork(lists, table);
  if (!built) return built.error();
  const ProfessorsNetwork& network = built.value();

  FinalSolution solution;
  SolveOutcome outcome = RunEngine(network.network, onPass, solution);
  outcome.distribution = ReadProfessorsDistribution(network, solution.flows);
  return outcome;
}

}  // namespace tarvelo
