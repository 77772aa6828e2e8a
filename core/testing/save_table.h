#pragma once

// The save of the window and the command line (saved/saved_data.h), for tests that save a
// table with no clerk to ask: nothing is confirmed, so a save that would take saved data
// out of the store is refused as it would be without an answer.

#include <filesystem>
#include <string>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/preference_store.h"
#include "saved/saved_data.h"
#include "saved/saved_record.h"

namespace tarvelo::testing {

[[nodiscard]] inline Status SaveTable(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                      const InputLists& lists, PreferenceTable& table, bool reloadPending,
                                      bool confirmed = false) {
  SaveRequest request;
  request.reloadPending = reloadPending;
  request.confirmed = confirmed;
  auto saved = SaveCategory(profile, appFolder, lists, table, request);
  if (!saved.ok()) return saved.error();
  return Status::Ok();
}

// The store read by position into `rows` rows, as the bytes say (no names, no courses).
[[nodiscard]] inline Result<PreferenceTable> StoredTable(const CategoryProfile& profile,
                                                         const std::filesystem::path& appFolder, int rows) {
  const auto file = ResolveDataPath(appFolder, profile.storeFile);
  auto bytes = ReadWholeFile(file);
  if (!bytes.ok()) return bytes.error();
  return ParsePreferenceStore(*bytes, rows, profile.fieldsPerRow, PathText(file));
}

// The staff names that a names file records, one per line as the older form wrote them.
[[nodiscard]] inline std::string SavedNames(std::string_view namesFile) {
  auto record = ParseSavedRecord(namesFile, "");
  if (!record.ok()) return "(no se puede leer: " + record.error().reason + ")";
  std::string text;
  for (const auto& name : record->staff.value_or(std::vector<std::string>{})) text += name + "\r\n";
  return text;
}

// The notices of a reading as one text, a line each.
[[nodiscard]] inline std::string Notices(const SavedRows& saved) {
  std::string text;
  for (const auto& notice : saved.notices) text += (text.empty() ? "" : "\n") + notice;
  return text;
}

}  // namespace tarvelo::testing
