#pragma once

// What the commands that solve without writing (`resumen`, `explicar`) share: the category's
// lists and saved rows read as the window reads them, and the refusal when its distribution
// cannot be worked out, each said on standard error.

#include <optional>

#include "command.h"
#include "data/result.h"
#include "entry/category_commands.h"
#include "entry/solving_commands.h"

namespace tarvelo::cli {

using SavedCategory = CategoryForSolving;

// The lists and the saved rows, the notice of rows placed by name on standard error; nullopt
// after saying on standard error why they cannot be read.
[[nodiscard]] std::optional<SavedCategory> LoadSavedCategory(const Invocation& invocation);

// Says on standard error that the distribution cannot be solved and why; for a stored value
// the solver refused, also where the saved data is and which command shows every problem.
// Returns kExitDataError.
[[nodiscard]] int RefuseUnsolvable(const Invocation& invocation, const SolveRefusal& refusal);

}  // namespace tarvelo::cli
