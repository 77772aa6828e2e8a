#pragma once

// Where a row of a category's preference table is kept between runs, so that a problem the
// solvers find in a row can be shown where the clerk finds it: the category's store,
// resolved in the data folder, at line r + 1 for row r (one line per row, as it is saved).

#include <filesystem>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"

namespace tarvelo {

[[nodiscard]] int StoreLineOfRow(int row);

// `problem` with the store's resolved path and the row's line when it was found in a table
// row (problem.row); any other problem as it is.
[[nodiscard]] Error LocatedInStore(Error problem, const CategoryProfile& profile,
                                   const std::filesystem::path& appFolder);
// The same for a table whose rows were placed by name: row r of the table was read from the
// store's row storedRowOf[r] (data/row_names.h), whose line is the one to show.
[[nodiscard]] Error LocatedInStore(Error problem, const CategoryProfile& profile,
                                   const std::filesystem::path& appFolder,
                                   const std::vector<int>& storedRowOf);

}  // namespace tarvelo
