/*
 * Answers one-off questions about a category by resolving its folder on each call and handing the
 * work to the saved-data and fixed-placement functions. Nothing is kept between calls: what
 * LoadCategoryForSolving returns is passed back by the caller to SavedFixedPlacements and
 * LocatedInSavedStore. Failures come back as values for the caller to show.
 */
#include "entry/category_commands.h"

#include <algorithm>
#include <utility>

#include "data/data_paths.h"
#include "data/name_folding.h"
#include "data/parallel_for.h"
#include "entry/entry_session.h"
#include "saved/category_files.h"
#include "saved/table_location.h"

namespace tarvelo {

Result<CategoryForSolving> LoadCategoryForSolving(const CategoryProfile& profile,
                                                  const std::filesystem::path& appFolder,
                                                  const std::function<void(const std::string&)>& warn) {
  // The saved files are read while the lists load: the two are apart until the rows are placed.
  const auto category = OpenCategoryFolder(profile, appFolder);
  // The lambda holds `category` by reference, so `category` must stay declared before `ahead` and
  // outlive it, also on the early return below.
  auto ahead = Ahead([&category] { return ReadSavedFilesAhead(category); });
  auto lists = LoadInputLists(profile, appFolder);
  if (!lists.ok()) return lists.error();
  // `warn` must hold a callable, since an empty std::function throws when called. It gets one text
  // for the whole list: 12 warnings give the first ten and "(y 2 más)".
  if (const auto warnings = ListWarningsText(lists->warnings); !warnings.empty()) warn(warnings);
  auto saved = LoadSavedRows(category, *lists, ahead.get());
  if (!saved.ok()) return saved.error();
  // Moved only here, because placing the saved rows still needed the lists.
  return CategoryForSolving{std::move(lists.value()), std::move(saved.value())};
}

Result<FixedPlacements> SavedFixedPlacements(const CategoryProfile& profile,
                                             const std::filesystem::path& appFolder,
                                             const CategoryForSolving& category) {
  return ResolveFixedPlacements(profile, category.lists, category.saved.table, category.saved.fixed,
                                FixedPlacementsFileText(profile, appFolder));
}

Error LocatedInSavedStore(const Error& problem, const CategoryProfile& profile,
                          const std::filesystem::path& appFolder, const CategoryForSolving& category) {
  // `storedRowOf` comes from the load that filled `category`, so profile and folder must be the
  // ones it was loaded with.
  return LocatedInStore(problem, profile, appFolder, category.saved.storedRowOf);
}

std::string FixedPlacementsFileText(const CategoryProfile& profile, const std::filesystem::path& appFolder) {
  return PathText(ResolveCategoryFiles(profile, appFolder).fixed);
}

Status CategoryWritable(const CategoryProfile& profile, const std::filesystem::path& appFolder) {
  return CategoryAcceptsWrites(ResolveCategoryFiles(profile, appFolder));
}

bool IsDataFolderFile(const std::filesystem::path& appFolder, const std::filesystem::path& file) {
  return IsCategoryFile(appFolder, file);
}

Result<bool> HasSavedFixedPlacement(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                    const InputLists& lists, std::string_view member) {
  const auto saved = LoadSavedRows(profile, appFolder, lists);
  if (!saved) return saved.error();
  // With no fixed placements the answer is false, not an error.
  return std::any_of(saved->fixed.begin(), saved->fixed.end(), [&](const FixedPlacementRecord& record) {
    return SameNameKey(record.member) == SameNameKey(member);
  });
}

}  // namespace tarvelo
