/*
 * Passes its arguments straight on to SolveDistribution, so both entry points give the same
 * outcome or error.
 */
#include "assignment/assistants/assistants_solver.h"

namespace tarvelo {

Result<SolveOutcome> SolveAssistants(const CategoryProfile& profile, const InputLists& lists,
                                     const PreferenceTable& table, const PassObserver& onPass) {
  return SolveDistribution(profile, lists, table, onPass);
}

}  // namespace tarvelo
