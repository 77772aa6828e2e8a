#include "assignment/distribution_solver.h"

#include "assignment/assistants/assistants_solver.h"
#include "assignment/professors/professors_solver.h"

namespace tarvelo {

SolveOutcome RunEngine(const FlowNetwork& network, const PassObserver& onPass,
                       std::vector<FlowValue>& flows) {
  NetworkSimplex simplex(network);
  SolveOutcome outcome;
  outcome.status = simplex.solve(onPass);
  flows = simplex.flows();
  outcome.passCount = simplex.passCount();
  outcome.zeroStepCount = simplex.zeroStepCount();
  outcome.totalCost = simplex.totalCost();
  return outcome;
}

Result<SolveOutcome> SolveDistribution(const CategoryProfile& profile, const InputLists& lists,
                                       const PreferenceTable& table, const PassObserver& onPass) {
  switch (profile.solver) {
    case SolverKind::Professors:
      return SolveProfessors(lists, table, onPass);
    case SolverKind::Assistants:
      return SolveAssistants(profile, lists, table, onPass);
  }
  return SolveProfessors(lists, table, onPass);  // unreachable
}

}  // namespace tarvelo
