#include "assignment/assistants/assistants_solver.h"

#include "assignment/assistants/assistants_network.h"
#include "flow/network_simplex.h"

namespace tarvelo {

Result<SolveOutcome> SolveAssistants(const CategoryProfile& profile, const InputLists& lists,
                                     const PreferenceTable& table, const PassObserver& onPass) {
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, lists, table);
  if (!built) return built.error();
  const AssistantsNetwork& net = built.value();

  FinalSolution solution;
  SolveOutcome outcome = RunEngine(net.network, onPass, solution);
  outcome.distribution = ReadAssistantsDistribution(net, solution.flows);
  return outcome;
}

}  // namespace tarvelo
