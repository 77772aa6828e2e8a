#pragma once

// The history of a category's saved data. Before every save the category's current store,
// flag, listing and row names (and the report, when the command replaces it) are kept as
// one generation: a folder "\DatosAux\Historial\<cat>\AAAAMMDD-HHMMSS" holding copies named
// by their role. A generation is written to a hidden folder first and renamed into place,
// so it is whole or absent. The newest kHistoryGenerations are kept. A reset, a list that
// was shortened for a while, or rows saved while shifted can then all be brought back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/result.h"
#include "saved/category_files.h"

namespace tarvelo {

inline constexpr int kHistoryGenerations = 30;

// The bytes of a category's files at one moment; nullopt for a file that did not exist.
struct CategorySnapshot {
  std::optional<std::string> store, flag, listing, names, report;
  std::optional<std::string> fixed;  // the fixed placements
  friend bool operator==(const CategorySnapshot&, const CategorySnapshot&) = default;
};

struct Generation {
  std::string id;  // the folder's name: "20261222-104205", "-0002" added for a second save in that second
  std::filesystem::path folder;
  // "22/12/2026 10:42:05": when the save that wrote these data was made (the time of its
  // store), or else when they were set aside.
  [[nodiscard]] std::string when() const;
};

// The history folder of the category: "\DatosAux\Historial\<cat>" resolved.
[[nodiscard]] std::filesystem::path HistoryFolder(const CategoryProfile& profile,
                                                  const std::filesystem::path& appFolder);

// Keeps the current files (the report only when `withReport`) as a new generation, unless
// none exists or they are the newest generation's already; then drops the oldest beyond
// kHistoryGenerations and any half-written generation. Errors say what could not be kept.
[[nodiscard]] Status KeepGeneration(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                    bool withReport);
[[nodiscard]] Status KeepGeneration(const CategoryFolder& category, bool withReport);

// The generations, newest first: the folders of the history named as a generation is, and
// nothing else found there.
[[nodiscard]] std::vector<Generation> ListGenerations(const CategoryProfile& profile,
                                                      const std::filesystem::path& appFolder);
[[nodiscard]] std::vector<Generation> ListGenerations(const CategoryFolder& category);
// A generation's files. A copy that lacks a file its names file records, or holds one that
// is not the one recorded (or lacks the record itself), is damaged: an error naming its
// folder that says so (Error::isDamagedCopy) and what is wrong.
[[nodiscard]] Result<CategorySnapshot> ReadGeneration(const Generation& generation);
// Removes the copies that a save stopped halfway left half made (hidden folders).
void RemoveUnfinishedGenerations(const CategoryProfile& profile, const std::filesystem::path& appFolder);
void RemoveUnfinishedGenerations(const CategoryFolder& category);
// What else the history folder holds (files, folders not named as copies): left alone,
// never taken for a copy; a check of the data names them.
[[nodiscard]] std::vector<std::string> StrayHistoryEntries(const CategoryProfile& profile,
                                                           const std::filesystem::path& appFolder);
[[nodiscard]] std::vector<std::string> StrayHistoryEntries(const CategoryFolder& category);
// The category's files as they are now. Errors: a file that exists and cannot be read.
[[nodiscard]] Result<CategorySnapshot> ReadCurrentFiles(const CategoryProfile& profile,
                                                        const std::filesystem::path& appFolder,
                                                        bool withReport);
[[nodiscard]] Result<CategorySnapshot> ReadCurrentFiles(const CategoryFolder& category, bool withReport);
// The category's report as it is now (nullopt when there is none): a save that replaces it
// needs no other file read again.
[[nodiscard]] Result<std::optional<std::string>> ReadCurrentReport(const CategoryFolder& category);

// What a generation held and what the save that replaced it changed. Rows are matched by
// name when both sides name their rows (their names files or, for data saved before them,
// their listings, trusted as data/row_names.h says with `lists` when given) and no name
// repeats; by position otherwise.
struct GenerationChange {
  bool readable = true;     // false: the store of one side could not be read as rows
  int membersWithData = 0;  // rows of `older` holding anything but nothing or 0
  int added = 0;            // rows with data in `newer` only
  int changed = 0;          // rows with data on both sides, different
  int cleared = 0;          // rows with data in `older` only (cleared, or their member gone)
};
[[nodiscard]] GenerationChange CompareGenerations(const CategoryProfile& profile,
                                                  const CategorySnapshot& older,
                                                  const CategorySnapshot& newer,
                                                  const InputLists* lists = nullptr);
// Rows holding data in a snapshot's store; nullopt when it cannot be read as rows.
[[nodiscard]] std::optional<int> MembersWithData(const CategoryProfile& profile,
                                                 const CategorySnapshot& snapshot);

}  // namespace tarvelo
