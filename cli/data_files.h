#pragma once

// The files a command that writes a file of the clerk's choice must never write over.

#include <filesystem>

namespace tarvelo::cli {

// True when `file` is one of the data files in `folder` of any category: its lists, store,
// flag file, listing or report.
[[nodiscard]] bool IsDataFile(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace tarvelo::cli
