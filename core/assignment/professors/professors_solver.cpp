/*
 * Solves the professors' category by handing its profile, with the caller's lists, table and pass
 * observer, to the shared SolveDistribution.
 */
#include "assignment/professors/professors_solver.h"

#include "data/category_profile.h"

namespace tarvelo {

Result<SolveOutcome> SolveProfessors(const InputLists& lists, const PreferenceTable& table,
                                     const PassObserver& onPass) {
  return SolveDistribution(ProfileOf(CategoryKey::Prof), lists, table, onPass);
}

}  // namespace tarvelo
