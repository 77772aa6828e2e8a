#include "assignment/distribution_solver.h"

#include "assignment/assistants/assistants_solver.h"
#include "assignment/professors/professors_solver.h"

namespace tarvelo {

SolveOutcome RunEngine(const FlowNetwork& network, const ProgressTick& onTick, bool (*ticksOn)(PassEvent),
                       FinalSolution& solution) {
  NetworkSimplex simplex(network);
  NetworkSimplex::PassCallback onPass;
  if (onTick) {
    onPass = [&onTick, ticksOn](PassEvent event) {
      if (ticksOn(event)) onTick();
    };
  }
  SolveOutcome outcome;
  outcome.status = simplex.solve(onPass);
  solution.flows = simplex.flows();
  solution.potentials.resize(static_cast<std::size_t>(network.nodeCount));
  for (int v = 0; v < network.nodeCount; ++v)
    solution.potentials[static_cast<std::size_t>(v)] = simplex.potential(v);
  outcome.passCount = simplex.passCount();
  outcome.zeroStepCount = simplex.zeroStepCount();
  outcome.totalCost = simplex.totalCost();
  return outcome;
}

Result<SolveOutcome> SolveDistribution(const CategoryProfile& profile, const InputLists& lists,
                                       const PreferenceTable& table, const ProgressTick& onTick) {
  if (profile.solver == SolverKind::Assistants) return SolveAssistants(profile, lists, table, onTick);
  return SolveProfessors(lists, table, onTick);
}

}  // namespace tarvelo
