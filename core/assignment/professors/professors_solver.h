#pragma once

#include "assignment/distribution_solver.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"

namespace tarvelo {

// Builds the professors' network from the table and lists, solves it and reads the
// distribution back, telling `onPass` of the engine's pass events.
[[nodiscard]] Result<SolveOutcome> SolveProfessors(const InputLists& lists, const PreferenceTable& table,
                                                   const PassObserver& onPass = {});

}  // namespace tarvelo
