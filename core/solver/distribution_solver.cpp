/*
 * Picks the solver by profile.solver and passes its result or error through unchanged.
 */
#include "solver/distribution_solver.h"

#include "solver/assistants/assistants_solver.h"
#include "solver/professors/professors_solver.h"

namespace tarvelo {

Result<SolveOutcome> SolveDistribution(const CategoryProfile& profile, const InputLists& lists,
                                       const PreferenceTable& table, const ProgressTick& onTick) {
  switch (profile.solver) {
    case SolverKind::Professors:
      return SolveProfessors(lists, table, onTick);
    case SolverKind::Assistants:
      return SolveAssistants(profile, lists, table, onTick);
  }
  // A value that matches neither case falls through to the professors' solver, as would a new
  // enumerator added without its own case.
  return SolveProfessors(lists, table, onTick);  // unreachable
}

}  // namespace tarvelo
