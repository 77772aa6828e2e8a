#pragma once

#include "assignment/distribution_solver.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"

namespace tarvelo {

// Builds the assistants' network (JtpAy1 and AySeg alike: the lists carry each category's
// own turns in column 0 of courseTurns), solves it and reads the distribution back.
// `profile` is the category's (JtpAy1 or AySeg). `onPass` is told of the engine's pass
// events.
[[nodiscard]] Result<SolveOutcome> SolveAssistants(const CategoryProfile& profile, const InputLists& lists,
                                                   const PreferenceTable& table,
                                                   const PassObserver& onPass = {});

}  // namespace tarvelo
