#pragma once

// What the saved data of a category say that a check of the files reports, from the same
// reading that loading makes (saved/saved_data.h): rows placed by name, courses placed by
// name, an unfinished save, what the next save would take out of the store, and a flag
// that is not 1 over a store that holds recorded rows (the next window would start from an
// empty table and its save would replace them), and what the history folder holds that is
// no copy. Reads, never writes.

#include <filesystem>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"
#include "saved/category_files.h"
#include "saved/saved_data.h"

namespace tarvelo {

[[nodiscard]] std::vector<Error> SavedDataFindings(const CategoryFolder& category, const SavedRows& saved);
[[nodiscard]] std::vector<Error> SavedDataFindings(const CategoryProfile& profile,
                                                   const std::filesystem::path& appFolder,
                                                   const SavedRows& saved);

}  // namespace tarvelo
