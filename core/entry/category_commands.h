#pragma once

// What the front-ends ask of a category outside an entry session, each a single call: the
// command line and the windows come in here instead of assembling the saved data's and the
// solver's pieces themselves.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "assignment/fixed_placements.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/result.h"
#include "saved/saved_data.h"

namespace tarvelo {

// A category as the commands that solve without writing take it: the lists and the saved
// rows, read as the window reads them.
struct CategoryForSolving {
  InputLists lists;
  SavedRows saved;
};

// The lists and the saved rows of the category; the first problem found when they cannot be
// read. What the lists may not say as the clerk meant goes to `warn` as soon as the lists are
// read, before the saved rows (so it is told even when those cannot be read).
[[nodiscard]] Result<CategoryForSolving> LoadCategoryForSolving(
    const CategoryProfile& profile, const std::filesystem::path& appFolder,
    const std::function<void(const std::string&)>& warn);

// The saved fixed placements for the saved rows, or which of them cannot hold, and why.
[[nodiscard]] Result<FixedPlacements> SavedFixedPlacements(const CategoryProfile& profile,
                                                           const std::filesystem::path& appFolder,
                                                           const CategoryForSolving& category);

// `problem` (the solver's refusal of a stored value) with the store's file and the line of
// the row it is on.
[[nodiscard]] Error LocatedInSavedStore(const Error& problem, const CategoryProfile& profile,
                                        const std::filesystem::path& appFolder,
                                        const CategoryForSolving& category);

// The fixed placements' file as messages name it: the file of an error about one of them.
[[nodiscard]] std::string FixedPlacementsFileText(const CategoryProfile& profile,
                                                  const std::filesystem::path& appFolder);

// Ok when the category's files can be written (what a save, an import or a restore needs);
// else why not.
[[nodiscard]] Status CategoryWritable(const CategoryProfile& profile, const std::filesystem::path& appFolder);

// Whether `file` is one of the files the program reads or writes in the data folder, of any
// category: never to be written over by an export or a sheet.
[[nodiscard]] bool IsDataFolderFile(const std::filesystem::path& appFolder,
                                    const std::filesystem::path& file);

// Whether the saved data of the category holds a fixed placement of `member` (Windows-1252,
// compared by the one rule of data/name_folding.h); an error when it cannot be read.
[[nodiscard]] Result<bool> HasSavedFixedPlacement(const CategoryProfile& profile,
                                                  const std::filesystem::path& appFolder,
                                                  const InputLists& lists, std::string_view member);

}  // namespace tarvelo
