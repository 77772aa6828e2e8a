/*
 * Gives an error that names a table row the file path and line where that row is stored. The
 * overload with storedRowOf translates the row first, then hands over to the plain one.
 */
#include "saved/table_location.h"

#include <utility>

#include "data/data_paths.h"

namespace tarvelo {

int StoreLineOfRow(int row) { return row + 1; }

Error LocatedInStore(Error problem, const CategoryProfile& profile, const std::filesystem::path& appFolder) {
  if (!problem.row) return problem;
  problem.file = PathText(ResolveDataPath(appFolder, profile.storeFile));
  problem.line = StoreLineOfRow(*problem.row);
  return problem;
}

Error LocatedInStore(Error problem, const CategoryProfile& profile, const std::filesystem::path& appFolder,
                     const std::vector<int>& storedRowOf) {
  if (problem.row && *problem.row >= 0 && static_cast<std::size_t>(*problem.row) < storedRowOf.size() &&
      storedRowOf[static_cast<std::size_t>(*problem.row)] >= 0) {
    problem.row = storedRowOf[static_cast<std::size_t>(*problem.row)];
  }
  return LocatedInStore(std::move(problem), profile, appFolder);
}

}  // namespace tarvelo
