/*
 * Runs each fix or unfix through the Edit template, which loads the lists, takes the category's
 * lock, reads the saved rows, applies the caller's change in memory and saves once. Each step
 * returns its error at once, so SaveCategory is reached only when all before it succeeded. Listing
 * goes its own way: it reads the same data but neither locks nor saves.
 */
#include "entry/fixed_placement_edits.h"

#include <ctime>
#include <optional>
#include <utility>

#include "data/file_system.h"
#include "data/fixed_placement_file.h"
#include "data/input_lists.h"
#include "saved/category_lock.h"
#include "saved/saved_data.h"

namespace tarvelo {
namespace {

// The edit's one pattern: the lists, the lock, the reading, the change, the commit.
template <class Change>
Result<FixedPlacementEdit> Edit(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                const EditOptions& options, const Change& change) {
  auto lists = LoadInputLists(profile, appFolder);
  if (!lists) return lists.error();
  const auto category = OpenCategoryFolder(profile, appFolder);  // resolved once for the edit
  // Held in a local until Edit returns, so that the reading, the change and the save fall under
  // one lock. Reading before it would let another program save in between and have its work
  // overwritten.
  auto lock = CategoryLock::Acquire(category, options.program);
  if (!lock) return lock.error();
  auto saved = LoadSavedRows(category, *lists);
  if (!saved) return saved.error();
  Result<FixOutcome> changed = change(*lists, *saved);
  if (!changed) return changed.error();
  SaveRequest request;
  request.reloadPending = true;  // the rows are saved as they are
  request.confirmed = options.confirmed;
  // A pointer into `saved`, which must stay alive and unmoved until SaveCategory returns.
  request.reading = &*saved;
  request.fixed = changed->records;
  // A copy, so that the table inside the reading above stays as it was read.
  PreferenceTable table = saved->table;
  auto written = SaveCategory(category, *lists, table, request);
  if (!written) return written.error();
  return FixedPlacementEdit{std::move(changed->done), std::move(written.value())};
}

}  // namespace

std::string TodayText() {
  const auto today = LocalTimeOf(std::time(nullptr));
  return DayText(today.year, today.month, today.day);
}

Result<FixedPlacementEdit> FixMember(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                     const FixRequest& request, const EditOptions& options) {
  return Edit(profile, appFolder, options, [&](const InputLists& lists, const SavedRows& saved) {
    return AddFixedPlacement(profile, lists, saved.table, saved.fixed, request);
  });
}

Result<FixedPlacementEdit> UnfixMember(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                       std::string_view member, std::string_view course,
                                       const EditOptions& options) {
  // The lists are not used to match, so a placement is removed by its saved record alone.
  return Edit(profile, appFolder, options, [&](const InputLists&, const SavedRows& saved) {
    return RemoveFixedPlacements(saved.fixed, member, course);
  });
}

Result<FixedPlacementListing> ListFixedPlacements(const CategoryProfile& profile,
                                                  const std::filesystem::path& appFolder) {
  auto lists = LoadInputLists(profile, appFolder);
  if (!lists) return lists.error();
  auto saved = LoadSavedRows(profile, appFolder, *lists);
  if (!saved) return saved.error();
  return FixedPlacementListing{FixedPlacementLines(profile, *lists, saved->table, saved->fixed),
                               saved->notices};
}

}  // namespace tarvelo
