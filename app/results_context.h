#pragma once

// What a generate leaves for the results window, and what every pane of it reads.

#include <filesystem>

#include "assignment/distribution_results.h"
#include "assignment/distribution_solver.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo {

struct GeneratedDistribution {
  std::filesystem::path appFolder;
  InputLists lists;
  PreferenceTable table;  // as saved and solved
  SolveOutcome outcome;
};

// The panes only read: the category, the generate's lists, table and solution, and the
// results collected from them once, by the window.
struct ResultsContext {
  const CategoryProfile& profile;
  const GeneratedDistribution& generated;
  const DistributionResults& results;
};

}  // namespace tarvelo
