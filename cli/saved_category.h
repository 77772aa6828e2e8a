#pragma once

// What the commands that solve without writing (`resumen`, `explicar`) share: the category's
// lists and saved rows read as the window reads them, and the refusal when the solver cannot
// take a stored value, each said on standard error.

#include <optional>

#include "assignment/fixed_placements.h"
#include "command.h"
#include "data/result.h"
#include "entry/category_commands.h"

namespace tarvelo::cli {

using SavedCategory = CategoryForSolving;

// The lists and the saved rows, the notice of rows placed by name on standard error; nullopt
// after saying on standard error why they cannot be read.
[[nodiscard]] std::optional<SavedCategory> LoadSavedCategory(const Invocation& invocation);

// The saved fixed placements for the saved rows; nullopt after saying on standard error that
// the distribution cannot be solved and which placement cannot hold, and why.
[[nodiscard]] std::optional<FixedPlacements> LoadFixedPlacements(const Invocation& invocation,
                                                                 const SavedCategory& category);

// Says on standard error that the distribution cannot be solved, where the stored value the
// solver refused is, and which command shows every problem; returns kExitDataError.
[[nodiscard]] int RefuseUnsolvable(const Invocation& invocation, const SavedCategory& category,
                                   const Error& error);

}  // namespace tarvelo::cli
