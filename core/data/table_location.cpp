/*
 * Points an error that carries a table row at its line in the store; others pass through
 * unchanged.
 */
#include "data/table_location.h"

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

}  // namespace tarvelo
