#include "assignment/assistants/assistants_solver.h"

#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "flow/network_simplex.h"

namespace tarvelo {

Result<SolveOutcome> SolveAssistants(const CategoryProfile& profile, const InputLists& lists,
                                     const PreferenceTable& table, const PassObserver& onPass) {
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, lists, table);
  if (!built) return built.error();
  const AssistantsNetwork& net = built.value();

  std::vector<FlowValue> flows;
  SolveOutcome outcome = RunEngine(net.network, onPass, flows);
  outcome.distribution = ReadAssistantsDistribution(net, flows);
  return outcome;
}

}  // namespace tarvelo
