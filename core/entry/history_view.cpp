/*
 * Turns the saved copies of a category into lines the clerk can read, and restores one of them.
 * ReadCategoryHistory walks the copies from newest to oldest, describing each by what the save
 * after it changed, and the Heading, NowLine and CopyLine functions word the result. RestoreCopy
 * works under the category's lock, while MembersACopyLacks tells beforehand how many members would
 * lose their data.
 */
#include "entry/history_view.h"

#include <algorithm>
#include <utility>

#include "data/fixed_placement_file.h"
#include "data/input_lists.h"
#include "saved/category_lock.h"
#include "saved/saved_data.h"

namespace tarvelo {
namespace {

// Only exactly 1 takes the singular, so zero reads "0 docentes".
std::string Count(int count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// " y 2 asignaciones fijas" for files that hold any; nothing otherwise.
std::string FixedPart(const CategorySnapshot& snapshot) {
  if (!snapshot.fixed) return {};
  const auto fixed = ParseFixedPlacements(*snapshot.fixed, "");
  if (!fixed.ok() || fixed->empty()) return {};
  return " y " + Count(static_cast<int>(fixed->size()), "asignación fija", "asignaciones fijas");
}

// A missing file and one that does not parse both give an empty list, so the comparison below
// needs no error path.
std::vector<FixedPlacementRecord> FixedOf(const CategorySnapshot& snapshot) {
  if (!snapshot.fixed) return {};
  auto fixed = ParseFixedPlacements(*snapshot.fixed, "");
  return fixed.ok() ? std::move(fixed.value()) : std::vector<FixedPlacementRecord>{};
}

// "; de las asignaciones fijas agregó 1, cambió 0 y quitó 0" when the save after the copy
// added, changed or removed any (a placement is its member on its course); nothing otherwise,
// so that a save of rows alone reads as it always did.
std::string FixedChangeText(const CategorySnapshot& older, const CategorySnapshot& newer) {
  // Matches by member and course in both directions. With A and B on X before, and A on X with
  // another detail plus B on Y after, it counts 1 added (B on Y), 1 changed (A) and 1 removed (B
  // on X). Moving a member to another course is therefore an addition and a removal, not a change.
  const auto before = FixedOf(older);
  const auto after = FixedOf(newer);
  const auto find = [](const std::vector<FixedPlacementRecord>& in, const FixedPlacementRecord& what) {
    return std::find_if(in.begin(), in.end(), [&](const FixedPlacementRecord& r) {
      return r.member == what.member && r.course == what.course;
    });
  };
  int added = 0, changed = 0, removed = 0;
  for (const auto& placement : after) {
    const auto was = find(before, placement);
    if (was == before.end()) {
      ++added;
    } else if (!(*was == placement)) {
      ++changed;
    }
  }
  for (const auto& placement : before) removed += find(after, placement) == after.end() ? 1 : 0;
  if (added + changed + removed == 0) return {};
  return "; de las asignaciones fijas agregó " + std::to_string(added) + ", cambió " +
         std::to_string(changed) + " y quitó " + std::to_string(removed);
}

// The counts of rows come from CompareGenerations and those of placements from the snapshots
// themselves. When the rows cannot be read one by one, the placements are left out too.
std::string ChangeText(const GenerationChange& change, const CategorySnapshot& copy,
                       const CategorySnapshot& next) {
  if (!change.readable) return "sus datos no se pueden leer fila por fila";
  return Count(change.membersWithData, "docente", "docentes") + " con datos" + FixedPart(copy) +
         "; el guardado siguiente agregó " + std::to_string(change.added) + ", cambió " +
         std::to_string(change.changed) + " y borró " + std::to_string(change.cleared) +
         FixedChangeText(copy, next);
}

// The data in use now are this copy's: what a restore brought back, or what was saved again.
bool SameData(const CategorySnapshot& copy, const CategorySnapshot& now) {
  // Compares the contents whole, not row by row, so a difference in the placements or the names
  // alone is enough to make it false.
  return copy.store == now.store && copy.fixed == now.fixed && copy.names == now.names;
}
constexpr std::string_view kInUseNow = " (los datos de ahora son los de esta copia)";

}  // namespace

// Fails only when the current files cannot be read; a copy that cannot be read becomes a line of
// its own and the walk goes on. The comparison relies on ListGenerations giving the newest copy
// first.
Result<CategoryHistory> ReadCategoryHistory(const CategoryProfile& profile,
                                            const std::filesystem::path& appFolder) {
  const auto generations = ListGenerations(profile, appFolder);
  auto current = ReadCurrentFiles(profile, appFolder, /*withReport=*/false);
  if (!current.ok()) return current.error();
  CategoryHistory history;
  history.membersNow = MembersWithData(profile, *current);
  history.fixedNow = FixedPart(*current);
  // The current lists name the rows of data saved before the names files, when they can.
  const auto lists = LoadInputLists(profile, appFolder);
  // Each copy is compared with the one saved after it, the newest with the files now.
  const CategorySnapshot now = current.value();
  // `current` is moved from here and must not be read below. `now` stays fixed for SameData, while
  // `newer` steps back one copy at a time.
  CategorySnapshot newer = std::move(current.value());
  for (const auto& generation : generations) {
    auto older = ReadGeneration(generation);
    std::string text = generation.when() + ": ";
    if (!older.ok()) {
      // A damaged copy says what it lacks; it cannot be restored.
      history.copies.push_back(
          {generation,
           text + (older.error().isDamagedCopy() ? older.error().reason + "; no se puede restaurar"
                                                 : "no se pudo leer (" + older.error().message() + ")")});
      // `newer` is left as it was, so with copies 1, 2 and 3 and the second unreadable, the third
      // is compared with the first.
      continue;
    }
    // Without lists the comparison still runs, with a null pointer in their place.
    text +=
        ChangeText(CompareGenerations(profile, *older, newer, lists.ok() ? &*lists : nullptr), *older, newer);
    if (SameData(*older, now)) text += kInUseNow;
    history.copies.push_back({generation, std::move(text)});
    // Moved last, because the text above still needs `older`.
    newer = std::move(older.value());
  }
  return history;
}

std::string HistoryHeading(const CategoryProfile& profile, const CategoryHistory& history) {
  const auto people = std::string(CategoryPeople(profile));
  if (history.copies.empty()) return "Todavía no hay copias en el historial de " + people + ".";
  return "Copias de los datos de " + people + ", de la más reciente a la más antigua:";
}

std::string HistoryCopyLine(std::size_t number, const HistoryCopy& copy) {
  return "  " + std::to_string(number) + ". " + copy.text;
}

// Empty when the members could not be counted, and then the placements are not mentioned either.
std::string HistoryNowLine(const CategoryHistory& history) {
  if (!history.membersNow) return {};
  return "Ahora: " + Count(*history.membersNow, "docente", "docentes") + " con datos" + history.fixedNow +
         ".";
}

Result<std::string> RestoreCopy(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                const Generation& generation, std::string_view program, std::string* notice) {
  // The lock lives until the function returns, so it covers the whole restore. If it is refused,
  // nothing has been touched yet, as the message tells the clerk.
  auto lock = CategoryLock::Acquire(profile, appFolder, program, notice);
  if (!lock.ok()) return Error{{}, 0, lock.error().message() + ". No se restauró nada."};
  if (auto restored = RestoreGeneration(profile, appFolder, generation); !restored.ok()) {
    return restored.error();
  }
  return "Se restauraron los datos de " + std::string(CategoryPeople(profile)) + " del " + generation.when() +
         ". Lo que había antes quedó en el historial como la copia 1.";
}

// Compares in the opposite sense to the history: the data now stand as the older side and the copy
// as the newer, so `cleared` counts those a restore would empty. If A, B and C have data now and
// the copy holds only A, the result is 2. Zero also comes back when either side cannot be read or
// compared, so it does not prove that nothing would be lost.
int MembersACopyLacks(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                      const Generation& generation) {
  const auto now = ReadCurrentFiles(profile, appFolder, false);
  const auto copy = ReadGeneration(generation);
  if (!now.ok() || !copy.ok()) return 0;
  const auto change = CompareGenerations(profile, *now, *copy);
  return change.readable ? change.cleared : 0;
}

}  // namespace tarvelo
