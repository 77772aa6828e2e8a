#pragma once

// The history of a category as the clerk reads it and brings a copy back, the same in the
// window («Historial…») and on the command line (`historial`, `restaurar`): each copy with
// its date, the members who had data in it and what the save after it changed.
// Part of the front-ends' door into the core: it hands on the history's Generation and
// ListGenerations (saved/store_history.h) with it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"
#include "saved/store_history.h"

namespace tarvelo {

struct HistoryCopy {
  Generation generation;
  // "22/12/2026 10:42:05: 21 docentes con datos; el guardado siguiente agregó 0, cambió 0 y
  // borró 21", with "; de las asignaciones fijas agregó 1, cambió 0 y quitó 0" when that save
  // touched any, and " (los datos de ahora son los de esta copia)" on the copy whose data are
  // in use (the one a restore brought back); or why the copy cannot be read.
  std::string text;
};

struct CategoryHistory {
  std::vector<HistoryCopy> copies;  // newest first: copy N is copies[N - 1]
  std::optional<int> membersNow;    // rows with data now; nullopt when the store is not rows
  std::string fixedNow;             // " y 2 asignaciones fijas" when the files now hold any
};

// Reads every copy and the files as they are now; writes nothing and takes no lock.
// Errors: a current file that exists and cannot be read.
[[nodiscard]] Result<CategoryHistory> ReadCategoryHistory(const CategoryProfile& profile,
                                                          const std::filesystem::path& appFolder);

// "Copias de los datos de Profesores, de la más reciente a la más antigua:", or "Todavía no
// hay copias en el historial de Profesores." when there are none.
[[nodiscard]] std::string HistoryHeading(const CategoryProfile& profile, const CategoryHistory& history);
// "  1. 22/12/2026 10:42:05: ..." for copy `number` (from 1).
[[nodiscard]] std::string HistoryCopyLine(std::size_t number, const HistoryCopy& copy);
// "Ahora: 0 docentes con datos."; empty when that cannot be said.
[[nodiscard]] std::string HistoryNowLine(const CategoryHistory& history);

// The members with data saved now and none in `generation`: what restoring it would take
// out of the saved data (the history keeps it); 0 when either side cannot be read as rows
// (the restore then says what it cannot read, or brings back readable data).
[[nodiscard]] int MembersACopyLacks(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                    const Generation& generation);

// Brings `generation` back after keeping what is there now as a new copy, holding the
// category's lock as `program` meanwhile (a window of the category holding it refuses
// it). Gives "Se restauraron los datos de Profesores del 22/12/2026 10:42:05. Lo que había
// antes quedó en el historial como la copia 1."; a lock taken over is said in `notice`.
// Errors: the lock held elsewhere (with "No se restauró nada."), a file that could not be
// kept or put in place.
[[nodiscard]] Result<std::string> RestoreCopy(const CategoryProfile& profile,
                                              const std::filesystem::path& appFolder,
                                              const Generation& generation, std::string_view program,
                                              std::string* notice = nullptr);

}  // namespace tarvelo
