#include "assignment/assistants/assistants_solver.h"

#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "flow/network_simplex.h"

namespace tarvelo {

Result<SolveOutcome> SolveAssistants(const CategoryProfile& profile, const InputLists& lists,
                                     const PreferenceTable& table, const ProgressTick& onTick) {
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, lists, table);
  if (!built) return built.error();
  const AssistantsNetwork& net = built.value();

  // The assistants' bar moves when a pass starts and again after its ratio test.
  std::vector<FlowValue> flows;
  SolveOutcome outcome = RunEngine(
      net.network, onTick, [](PassEvent) { return true; }, flows);
  outcome.distribution = ReadAssistantsDistribution(net, flows);
  return outcome;
}

}  // namespace tarvelo
