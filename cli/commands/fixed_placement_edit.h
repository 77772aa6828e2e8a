#pragma once

// What `fijar` and `liberar` share: the --confirmar option, which answers the question a
// save asks when it would take something out of the saved data, and how an edit's outcome
// is told.

#include <CLI/CLI.hpp>

#include "command.h"
#include "entry/fixed_placement_edits.h"

namespace tarvelo::cli {

// Adds --confirmar to `command`, set in `confirm`.
void AddConfirmOption(CLI::App& command, bool& confirm);

// Prints what an edit did, or why it did not happen (the question to answer with --confirmar
// when the save needs it); returns the exit status.
[[nodiscard]] int ReportEdit(const Invocation& invocation, const Result<FixedPlacementEdit>& edit);

}  // namespace tarvelo::cli
