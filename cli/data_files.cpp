#include "data_files.h"

#include <system_error>

#include "data/category_profile.h"
#include "data/data_paths.h"

namespace tarvelo::cli {

bool IsDataFile(const std::filesystem::path& folder, const std::filesystem::path& file) {
  for (const auto& profile : AllProfiles()) {
    for (const auto literal :
         {profile.staffListFile, profile.courseFile, profile.optionalCourseFile, profile.storeFile,
          profile.flagFileRead, profile.flagFileWritten, profile.listingFile, profile.reportFile}) {
      if (literal.empty()) continue;
      std::error_code error;
      if (std::filesystem::equivalent(ResolveDataPath(folder, literal), file, error)) return true;
    }
  }
  return false;
}

}  // namespace tarvelo::cli
