#include "assignment/professors/professors_solver.h"

#include "assignment/professors/professors_network.h"
#include "flow/network_simplex.h"

namespace tarvelo {

Result<SolveOutcome> SolveProfessors(const InputLists& lists, const PreferenceTable& table,
                                     const ProgressTick& onTick) {
  Result<ProfessorsNetwork> built = BuildProfessorsNetwork(lists, table);
  if (!built) return built.error();
  const ProfessorsNetwork& network = built.value();

  // The professors' bar moves once per pass.
  FinalSolution solution;
  SolveOutcome outcome = RunEngine(
      network.network, onTick, [](PassEvent event) { return event == PassEvent::PassStarted; }, solution);
  outcome.distribution = ReadProfessorsDistribution(network, solution.flows);
  return outcome;
}

}  // namespace tarvelo
