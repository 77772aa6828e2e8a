#include "saved/store_history.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <system_error>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/preference_store.h"
#include "saved/row_names.h"
#include "saved/saved_record.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The copies inside a generation, by role.
struct Role {
  const char* fileName;
  // The member pointers let one loop pair each copy with its snapshot field and its live path. A
  // new role also needs adding to the test in KeepGeneration for having nothing to keep, which
  // names the fields one by one.
  std::optional<std::string> CategorySnapshot::*bytes;
  fs::path CategoryFiles::*file;
};
constexpr std::array kRoles = {
    Role{"Listado.txt", &CategorySnapshot::listing, &CategoryFiles::listing},
    Role{"Nombres.txt", &CategorySnapshot::names, &CategoryFiles::names},
    Role{"Datos.txt", &CategorySnapshot::store, &CategoryFiles::store},
    Role{"Clave.txt", &CategorySnapshot::flag, &CategoryFiles::flag},
    Role{"Distribucion.txt", &CategorySnapshot::report, &CategoryFiles::report},
    Role{"Fijados.txt", &CategorySnapshot::fixed, &CategoryFiles::fixed},
};

// The leading dot fails IsGenerationName, which wants a digit, so a draft is never listed as a
// generation.
constexpr std::string_view kHalfWrittenPrefix = ".nueva-";

Result<std::optional<std::string>> ReadIfPresent(const fs::path& file) {
  std::error_code ignored;
  // Only a definite "not found" counts as absent. Any other trouble goes on to the read, which can
  // report it, and a link to a missing target is not taken for a missing file, since
  // symlink_status does not follow it.
  if (fs::symlink_status(file, ignored).type() == fs::file_type::not_found)
    return std::optional<std::string>();
  auto bytes = ReadWholeFile(file);
  if (!bytes.ok()) return bytes.error();
  return std::optional<std::string>(std::move(bytes.value()));
}

std::string Stamp(std::time_t moment) {
  const auto t = LocalTimeOf(moment);
  char text[32];
  // Zero padding makes text order equal time order. The result has 15 characters, a length that
  // the parsing of ids elsewhere relies on.
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

bool Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "AAAAMMDD-HHMMSS", or with "-NNNN" for a later save of the same second: the only names a
// copy is given. Anything else in the history folder is someone else's and left alone.
bool IsGenerationName(std::string_view name) {
  if (name.size() != 15 && name.size() != 20) return false;
  if (!Digits(name.substr(0, 8)) || name[8] != '-' || !Digits(name.substr(9, 6))) return false;
  return name.size() == 15 || (name[15] == '-' && Digits(name.substr(16)));
}

// What keeps a copy from being brought back: a file its record names that is missing, or
// that is not the one saved; empty for a whole copy. Every copy holds the record (the names
// file) of its files, which the save that kept it made first when they had none.
std::string Damage(const CategorySnapshot& kept) {
  if (!kept.names) return "le falta Nombres.txt";
  const auto record = ParseSavedRecord(*kept.names, "");
  if (!record.ok() || !record->written) return "Nombres.txt no dice qué archivos guardó";
  const struct {
    const char* fileName;
    const std::optional<std::string>& bytes;
    std::uint64_t recorded;
  } files[] = {{"Datos.txt", kept.store, record->written->store},
               {"Clave.txt", kept.flag, record->written->flag},
               {"Listado.txt", kept.listing, record->written->listing},
               {"Fijados.txt", kept.fixed, record->written->fixed}};
  std::vector<std::string> missing, changed;
  for (const auto& file : files) {
    if (FileFingerprint(file.bytes) == file.recorded) continue;
    (file.bytes || file.recorded == 0 ? changed : missing).emplace_back(file.fileName);
  }
  const auto joined = [](const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
      text += (i == 0 ? "" : i + 1 == names.size() ? " y " : ", ") + names[i];
    return text;
  };
  std::string damage;
  if (!missing.empty()) damage = (missing.size() == 1 ? "le falta " : "le faltan ") + joined(missing);
  if (!changed.empty()) {
    damage += (damage.empty() ? "" : "; ") + joined(changed) +
              (changed.size() == 1 ? " no es el que se guardó" : " no son los que se guardaron");
  }
  return damage;
}

std::string Token() {
  // The counter separates drafts within one process; the random seed is there to separate
  // processes.
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return std::to_string(seed) + "-" + std::to_string(counter++);
}

// Creates the history folder (and "Historial" above it) and a draft generation in it.
Status Prepared(const fs::path& historyFolder, const fs::path& draft) {
  if (auto made = CreateFolder(historyFolder.parent_path()); !made.ok()) return made;
  if (auto made = CreateFolder(historyFolder); !made.ok()) return made;
  return CreateFolder(draft);
}

// A snapshot's store as rows, with the names of its rows when they are known: its names
// file, or else its listing when `lists` are given and the listing can be trusted.
struct SnapshotRows {
  PreferenceTable table;
  std::optional<std::vector<std::string>> names;  // unique names, one per row
};

std::optional<SnapshotRows> ReadSnapshotRows(const CategoryProfile& profile, const CategorySnapshot& snapshot,
                                             const InputLists* lists) {
  SnapshotRows rows;
  // A missing store is an empty result, not nullopt, which is kept for a store that cannot be
  // parsed.
  if (!snapshot.store) return rows;
  auto table = ParseStoreRows(*snapshot.store, profile.fieldsPerRow, "");
  if (!table.ok()) return std::nullopt;
  rows.table = std::move(table.value());
  if (snapshot.names) {
    rows.names = ParseRowNames(*snapshot.names);
  } else if (lists != nullptr && snapshot.listing) {
    rows.names = NamesFromListing(profile, *lists, rows.table, *snapshot.listing);
  }
  if (rows.names) {
    // Sorts a copy, since the position of a name in the original is its row number. Names that
    // repeat or do not number the same as the rows are dropped, and the caller falls back to
    // positions.
    auto sorted = *rows.names;
    std::sort(sorted.begin(), sorted.end());
    const bool unique = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (!unique || static_cast<int>(rows.names->size()) != rows.table.rows()) rows.names.reset();
  }
  return rows;
}

// Each row with data, keyed by its member's name or by its position.
std::map<std::string, std::vector<PreferenceCell>> RowsWithData(const SnapshotRows& rows, bool byName) {
  std::map<std::string, std::vector<PreferenceCell>> keyed;
  for (int r = 0; r < rows.table.rows(); ++r) {
    // Blank rows get no key, which is why a row that was emptied later shows up as cleared and not
    // as changed.
    if (!RowHoldsData(rows.table, r)) continue;
    std::vector<PreferenceCell> cells;
    for (int f = 0; f < rows.table.fields(); ++f) cells.push_back(rows.table.cell(r, f));
    // `byName` requires `rows.names` to be set; it is not checked here. Unique names matter too,
    // as emplace would silently skip a second row with the same key.
    keyed.emplace(byName ? "n:" + (*rows.names)[static_cast<std::size_t>(r)] : "p:" + std::to_string(r),
                  std::move(cells));
  }
  return keyed;
}

}  // namespace

std::optional<int> MembersWithData(const CategoryProfile& profile, const CategorySnapshot& snapshot) {
  const auto rows = ReadSnapshotRows(profile, snapshot, nullptr);
  if (!rows) return std::nullopt;
  // Positions are enough for counting, so neither names nor lists are needed.
  return static_cast<int>(RowsWithData(*rows, false).size());
}

GenerationChange CompareGenerations(const CategoryProfile& profile, const CategorySnapshot& older,
                                    const CategorySnapshot& newer, const InputLists* lists) {
  const auto olderRows = ReadSnapshotRows(profile, older, lists);
  const auto newerRows = ReadSnapshotRows(profile, newer, lists);
  GenerationChange change;
  if (!olderRows || !newerRows) {
    change.readable = false;
    return change;
  }
  // Both sides must use the same kind of key: "n:Ana" would never match "p:0", and every row would
  // look cleared and added.
  const bool byName = olderRows->names && newerRows->names;
  const auto before = RowsWithData(*olderRows, byName);
  const auto after = RowsWithData(*newerRows, byName);
  change.membersWithData = static_cast<int>(before.size());
  // Example: rows 1, 2 become blank, 1, 2 after a newcomer is listed first. By position, p:0 is
  // cleared, p:1 changed from 1 to 2 and p:2 is added, three differences; by name there are none.
  for (const auto& [key, cells] : before) {
    const auto found = after.find(key);
    if (found == after.end()) {
      ++change.cleared;
    } else if (found->second != cells) {
      ++change.changed;
    }
  }
  for (const auto& [key, cells] : after) {
    if (before.count(key) == 0) ++change.added;
  }
  return change;
}

// With an empty `folder` the lookup is skipped, as it would otherwise search for the file in the
// working directory. The fallback reads the date out of the id and ignores any suffix; an id under
// 15 characters is returned unchanged, because substr could throw on it.
std::string Generation::when() const {
  // The copy of the store keeps the time the save that wrote it did (a second name of the
  // same file, or a copy given its time): that is the moment these data are from.
  if (const auto written = folder.empty() ? std::nullopt : ModificationTime(folder / "Datos.txt")) {
    const auto t = LocalTimeOf(*written);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return text;
  }
  if (id.size() < 15) return id;
  return id.substr(6, 2) + "/" + id.substr(4, 2) + "/" + id.substr(0, 4) + " " + id.substr(9, 2) + ":" +
         id.substr(11, 2) + ":" + id.substr(13, 2);
}

fs::path HistoryFolder(const CategoryProfile& profile, const fs::path& appFolder) {
  return ResolveDataPath(appFolder, HistoryFolderLiteral(profile));
}

Result<CategorySnapshot> ReadCurrentFiles(const CategoryProfile& profile, const fs::path& appFolder,
                                          bool withReport) {
  return ReadCurrentFiles(OpenCategoryFolder(profile, appFolder), withReport);
}

Result<CategorySnapshot> ReadCurrentFiles(const CategoryFolder& category, bool withReport) {
  const auto& files = category.files;
  CategorySnapshot snapshot;
  for (const auto& role : kRoles) {
    if (role.bytes == &CategorySnapshot::report && !withReport) continue;
    auto bytes = ReadIfPresent(files.*role.file);
    if (!bytes.ok()) return bytes.error();
    snapshot.*role.bytes = std::move(bytes.value());
  }
  return snapshot;
}

Result<std::optional<std::string>> ReadCurrentReport(const CategoryFolder& category) {
  return ReadIfPresent(category.files.report);
}

Result<CategorySnapshot> ReadGeneration(const Generation& generation) {
  CategorySnapshot snapshot;
  for (const auto& role : kRoles) {
    auto bytes = ReadIfPresent(generation.folder / role.fileName);
    if (!bytes.ok()) return bytes.error();
    snapshot.*role.bytes = std::move(bytes.value());
  }
  if (auto damage = Damage(snapshot); !damage.empty()) {
    Error error{PathText(generation.folder), 0, "copia dañada: " + damage};
    error.copyDamage = std::move(damage);
    return error;
  }
  return snapshot;
}

void RemoveUnfinishedGenerations(const CategoryProfile& profile, const fs::path& appFolder) {
  RemoveUnfinishedGenerations(OpenCategoryFolder(profile, appFolder));
}

void RemoveUnfinishedGenerations(const CategoryFolder& category) {
  const auto& folder = category.files.history;
  for (const auto& name : FolderEntries(folder)) {
    if (name.rfind(kHalfWrittenPrefix, 0) == 0) RemoveTree(folder / name);
  }
}

std::vector<std::string> StrayHistoryEntries(const CategoryProfile& profile, const fs::path& appFolder) {
  return StrayHistoryEntries(OpenCategoryFolder(profile, appFolder));
}

std::vector<std::string> StrayHistoryEntries(const CategoryFolder& category) {
  const auto& folder = category.files.history;
  std::vector<std::string> stray;
  for (const auto& name : FolderEntries(folder)) {
    if (name.rfind(kHalfWrittenPrefix, 0) == 0) continue;  // a copy being made, or one cut short
    std::error_code ignored;
    if (IsGenerationName(name) && fs::is_directory(fs::symlink_status(folder / name, ignored))) continue;
    stray.push_back(name);
  }
  return stray;
}

std::vector<Generation> ListGenerations(const CategoryProfile& profile, const fs::path& appFolder) {
  return ListGenerations(OpenCategoryFolder(profile, appFolder));
}

std::vector<Generation> ListGenerations(const CategoryFolder& category) {
  const auto& folder = category.files.history;
  std::vector<Generation> generations;
  const auto names = FolderEntries(folder);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    std::error_code ignored;
    if (IsGenerationName(*it) && fs::is_directory(fs::symlink_status(folder / *it, ignored)))
      generations.push_back({*it, folder / *it});
  }
  return generations;
}

Status KeepGeneration(const CategoryProfile& profile, const fs::path& appFolder, bool withReport) {
  return KeepGeneration(OpenCategoryFolder(profile, appFolder), withReport);
}

Status KeepGeneration(const CategoryFolder& category, bool withReport) {
  auto current = ReadCurrentFiles(category, withReport);
  if (!current.ok()) return current.error();
  if (!current->store && !current->flag && !current->listing && !current->names && !current->report &&
      !current->fixed) {
    return Status::Ok();
  }
  const auto& folder = category.files.history;
  RemoveUnfinishedGenerations(category);
  auto generations = ListGenerations(category);
  if (!generations.empty()) {
    auto newest = ReadGeneration(generations.front());
    auto comparable = *current;
    if (!withReport && newest.ok()) comparable.report = newest->report;
    if (newest.ok() && *newest == comparable) return Status::Ok();
  }

  // The live files are only ever replaced by a rename, never written in place, so a second
  // name (a hard link) keeps their bytes as they are now: nothing is copied or flushed again.
  const auto draft = folder / (std::string(kHalfWrittenPrefix) + Token());
  if (auto made = Prepared(folder, draft); !made.ok()) return made;
  const auto& files = category.files;
  for (const auto& role : kRoles) {
    if (!((*current).*role.bytes)) continue;
    if (auto kept = KeepCopy(files.*role.file, draft / role.fileName); !kept.ok()) {
      RemoveTree(draft);
      return kept;
    }
  }
  SyncFolder(draft);
  // Named after the newest copy of the same second, even one already dropped, so that the
  // names keep the order of the saves.
  auto stamp = Stamp(std::time(nullptr));
  int next = 1;
  if (!generations.empty() && generations.front().id.compare(0, stamp.size(), stamp) >= 0) {
    stamp = generations.front().id.substr(0, 15);
    next = generations.front().id.size() > 16 ? std::atoi(generations.front().id.c_str() + 16) + 1 : 2;
  }
  Status placed = Error{PathText(folder), 0, "no se pudo nombrar la copia"};
  if (next < 10000) {
    char suffix[8] = "";
    if (next > 1) std::snprintf(suffix, sizeof suffix, "-%04d", next);
    placed = RenameEntry(draft, folder / (stamp + suffix));
  }
  if (!placed.ok()) {
    RemoveTree(draft);
    return placed;
  }
  generations = ListGenerations(category);
  for (std::size_t i = kHistoryGenerations; i < generations.size(); ++i) RemoveTree(generations[i].folder);
  return Status::Ok();
}

}  // namespace tarvelo
