#pragma once

// The files a command that writes a file of the clerk's choice must never write over.

#include <filesystem>

namespace tarvelo::cli {

// True when `file` is one of the files in `folder` of any category, or lies in DatosAux
// (saved/category_files.h): lists, listings, reports, and all that the program keeps.
[[nodiscard]] bool IsDataFile(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace tarvelo::cli
