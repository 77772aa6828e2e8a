#pragma once

#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "solver/distribution_solver.h"

namespace tarvelo {

// Builds the assistants' network (JtpAy1 and AySeg alike: the lists carry each category's
// own turns in column 0 of courseTurns), solves it and reads the distribution back.
// Progress: two ticks per pass.
[[nodiscard]] Result<SolveOutcome> SolveAssistants(const InputLists& lists, const PreferenceTable& table,
                                                   const ProgressTick& onTick = {});

}  // namespace tarvelo
