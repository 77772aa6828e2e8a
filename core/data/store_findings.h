#pragma once

// What the saved data of a category say that a check of the files reports: rows that the
// next reading places by name (or keeps at positions that the names say have moved), and a
// flag that is not 1 over a store that holds recorded rows (the next window would start
// from an empty table and its save would replace them). Reads, never writes.

#include <filesystem>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"

namespace tarvelo {

// Nothing when the lists, the flag or the store cannot be read: those are reported apart.
[[nodiscard]] std::vector<Error> SavedDataFindings(const CategoryProfile& profile,
                                                   const std::filesystem::path& appFolder);

}  // namespace tarvelo
