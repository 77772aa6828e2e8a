/*
 * Puts a category's saved history into Spanish text for display and restores a chosen copy.
 * ReadCategoryHistory walks the copies from newest to oldest, describing each by what the save
 * after it changed, and the heading and line functions format its result without touching the
 * disk. Reading takes no lock; RestoreCopy does, since it writes.
 */
#include "saved/history_view.h"

#include <utility>

#include "data/fixed_placement_file.h"
#include "data/input_lists.h"
#include "saved/category_lock.h"
#include "saved/saved_data.h"

namespace tarvelo {
namespace {

// Just 1 takes the singular: 0 gives "0 docentes".
std::string Count(int count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// " y 2 asignaciones fijas" for files that hold any; nothing otherwise.
std::string FixedPart(const CategorySnapshot& snapshot) {
  if (!snapshot.fixed) return {};
  const auto fixed = ParseFixedPlacements(*snapshot.fixed, "");
  // A fixed placements file that does not parse is passed over like an empty one, so the line
  // simply omits that part.
  if (!fixed.ok() || fixed->empty()) return {};
  return " y " + Count(static_cast<int>(fixed->size()), "asignación fija", "asignaciones fijas");
}

std::string ChangeText(const GenerationChange& change, const CategorySnapshot& copy) {
  if (!change.readable) return "sus datos no se pueden leer fila por fila";
  return Count(change.membersWithData, "docente", "docentes") + " con datos" + FixedPart(copy) +
         "; el guardado siguiente agregó " + std::to_string(change.added) + ", cambió " +
         std::to_string(change.changed) + " y borró " + std::to_string(change.cleared);
}

}  // namespace

Result<CategoryHistory> ReadCategoryHistory(const CategoryProfile& profile,
                                            const std::filesystem::path& appFolder) {
  const auto generations = ListGenerations(profile, appFolder);
  auto current = ReadCurrentFiles(profile, appFolder, /*withReport=*/false);
  // Without the current files there is nothing to compare the newest copy with, so the whole
  // reading fails, whereas an unreadable copy costs just its own line.
  if (!current.ok()) return current.error();
  CategoryHistory history;
  history.membersNow = MembersWithData(profile, *current);
  history.fixedNow = FixedPart(*current);
  // The current lists name the rows of data saved before the names files, when they can.
  const auto lists = LoadInputLists(profile, appFolder);
  // Each copy is compared with the one saved after it, the newest with the files now.
  CategorySnapshot newer = std::move(current.value());
  for (const auto& generation : generations) {
    auto older = ReadGeneration(generation);
    std::string text = generation.when() + ": ";
    if (!older.ok()) {
      // A damaged copy says what it lacks; it cannot be restored.
      history.copies.push_back(
          {generation, text + (IsDamagedCopy(generation, older.error())
                                   ? older.error().reason + "; no se puede restaurar"
                                   : "no se pudo leer (" + older.error().message() + ")")});
      // `newer` stays as it was, so the next older copy is compared across the gap: if copy 2
      // cannot be read, copy 3 is compared with copy 1.
      continue;
    }
    // Lists that failed to load are passed as null rather than ending the reading.
    text += ChangeText(CompareGenerations(profile, *older, newer, lists.ok() ? &*lists : nullptr), *older);
    history.copies.push_back({generation, std::move(text)});
    // Moved last, because the comparison and the text above still read `older`.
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

std::string HistoryNowLine(const CategoryHistory& history) {
  // No count means no line: the caller gets an empty string and should be ready for it.
  if (!history.membersNow) return {};
  return "Ahora: " + Count(*history.membersNow, "docente", "docentes") + " con datos" + history.fixedNow +
         ".";
}

Result<std::string> RestoreCopy(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                const Generation& generation, std::string_view program, std::string* notice) {
  // The lock must stay in this named variable until the function returns; its destructor releases
  // it on success and on failure alike. `notice` may already be filled when the restore then
  // fails.
  auto lock = CategoryLock::Acquire(profile, appFolder, program, notice);
  // The lock's file, if any, is folded into the reason through message(), so this error carries no
  // file of its own.
  if (!lock.ok()) return Error{{}, 0, lock.error().message() + ". No se restauró nada."};
  if (auto restored = RestoreGeneration(profile, appFolder, generation); !restored.ok()) {
    return restored.error();
  }
  return "Se restauraron los datos de " + std::string(CategoryPeople(profile)) + " del " + generation.when() +
         ". Lo que había antes quedó en el historial como la copia 1.";
}

}  // namespace tarvelo
