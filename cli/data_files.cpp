/*
 * Decides through IsCategoryFile, so both names follow a single rule.
 */
#include "data_files.h"

#include "saved/category_files.h"

namespace tarvelo::cli {

bool IsDataFile(const std::filesystem::path& folder, const std::filesystem::path& file) {
  return IsCategoryFile(folder, file);
}

}  // namespace tarvelo::cli
