#include "assignment/professors/professors_solver.h"

#include <vector>

#include "assignment/professors/professors_network.h"
#include "flow/network_simplex.h"

namespace tarvelo {

Result<SolveOutcome> SolveProfessors(const InputLists& lists, const PreferenceTable& table,
                                     const PassObserver& onPass) {
  Result<ProfessorsNetwork> built = BuildProfessorsNetwork(lists, table);
  if (!built) return built.error();
  const ProfessorsNetwork& network = built.value();

  std::vector<FlowValue> flows;
  SolveOutcome outcome = RunEngine(network.network, onPass, flows);
  outcome.distribution = ReadProfessorsDistribution(network, flows);
  return outcome;
}

}  // namespace tarvelo
