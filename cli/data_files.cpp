/*
 * Passes the commands' overwrite check to IsDataFolderFile unchanged, adding no rule here.
 */
#include "data_files.h"

#include "entry/category_commands.h"

namespace tarvelo::cli {

bool IsDataFile(const std::filesystem::path& folder, const std::filesystem::path& file) {
  return IsDataFolderFile(folder, file);
}

}  // namespace tarvelo::cli
