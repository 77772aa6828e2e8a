#include "assignment/distribution_solver.h"

#include "assignment/assistants/assistants_solver.h"
#include "assignment/professors/professors_solver.h"

namespace tarvelo {

SolveOutcome RunEngine(const FlowNetwork& network, const ProgressTick& onTick, bool (*ticksOn)(PassEvent),
                       std::vector<FlowValue>& flows) {
  NetworkSimplex simplex(network);
  NetworkSimplex::PassCallback onPass;
  if (onTick) {
    onPass = [&onTick, ticksOn](PassEvent event) {
      if (ticksOn(event)) onTick();
    };
  }
  SolveOutcome outcome;
  outcome.status = simplex.solve(onPass);
  flows = simplex.flows();
  outcome.passCount = simplex.passCount();
  outcome.zeroStepCount = simplex.zeroStepCount();
  outcome.totalCost = simplex.totalCost();
  return outcome;
}

Result<SolveOutcome> SolveDistribution(const CategoryProfile& profile, const InputLists& lists,
                                       const PreferenceTable& table, const ProgressTick& onTick) {
  switch (profile.solver) {
    case SolverKind::Professors:
      return SolveProfessors(lists, table, onTick);
    case SolverKind::Assistants:
      return SolveAssistants(profile, lists, table, onTick);
  }
  return SolveProfessors(lists, table, onTick);  // unreachable
}

}  // namespace tarvelo
