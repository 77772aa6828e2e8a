#include "data/preference_store.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/list_reader.h"
#include "data/row_names.h"
#include "data/store_history.h"
#include "data/text_decoding.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kListingSeparator = ", ";

std::string CellText(const PreferenceCell& cell) { return cell ? std::to_string(*cell) : std::string(); }

std::string CourseName(const InputLists& lists, int index) {
  if (index < 0 || index > lists.lastCourseIndex()) return UnknownCourseName(index);
  return lists.courses[static_cast<std::size_t>(index)];
}

std::string OptionalCourseName(const InputLists& lists, int position) {
  if (position == 0) return std::string(kNoCourse);
  if (position < 0 || position > lists.optionalCourseCount()) return UnknownOptionalCourseName(position);
  return lists.courses[static_cast<std::size_t>(lists.regularCourseCount + position)];
}

}  // namespace

std::string UnknownCourseName(int storedIndex) { return "\xBFmateria " + std::to_string(storedIndex) + "?"; }

std::string UnknownOptionalCourseName(int storedPosition) {
  return "\xBFoptativa " + std::to_string(storedPosition) + "?";
}

Result<PreferenceCell> ParseStoreCell(std::string_view item, int field) {
  if (item.empty()) return PreferenceCell{};
  bool outOfRange = false;
  if (auto value = ParseInt16(item, &outOfRange)) return PreferenceCell{*value};
  if (field == kTurnsField) {
    return Error{.reason = "los turnos: " + Quoted(item) +
                           (outOfRange ? " está fuera del rango de 0 a 32767" : " no es un número entero")};
  }
  const auto cell = field == kOptionalCourseField
                        ? std::string("la optativa")
                        : "la " + Ordinal(field - kFirstOptionField + 1) + " opción";
  return Error{.reason = cell + ": " + BadNumberReason(item, outOfRange)};
}

std::string StoreRowItemCountReason(int count, int fields) {
  return "la fila tiene " + std::to_string(count) + (count == 1 ? " dato" : " datos") + " y deben ser " +
         std::to_string(fields) +
         (fields > kOptionalCourseField ? " (turnos, cuatro opciones y la optativa)"
                                        : " (turnos y cuatro opciones)");
}

Result<PreferenceTable> ParseStoreRows(std::string_view bytes, int fields, std::string_view fileLabel,
                                       int maxRows) {
  std::vector<std::vector<ListItem>> lines;
  ListReader reader(bytes, std::string(fileLabel));
  while (!reader.atEnd()) {
    if (maxRows >= 0 && reader.line() > maxRows) break;
    auto item = reader.next();
    if (!item.ok()) return item.error();
    if (lines.empty() || lines.back().front().line != item->line) lines.emplace_back();
    lines.back().push_back(std::move(item.value()));
  }
  const std::string file(fileLabel);
  const bool cut = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
  PreferenceTable table(static_cast<int>(lines.size()), fields);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const auto& items = lines[r];
    const int line = items.front().line;
    if (cut && r + 1 == lines.size() && reader.atEnd()) {
      return Error{file, line, "la fila está cortada: el archivo termina en medio de ella"};
    }
    if (static_cast<int>(items.size()) != fields) {
      return Error{file, line, StoreRowItemCountReason(static_cast<int>(items.size()), fields)};
    }
    for (int field = 0; field < fields; ++field) {
      auto cell = ParseStoreCell(items[static_cast<std::size_t>(field)].text, field);
      if (!cell.ok()) return Error{file, line, cell.error().reason};
      table.cell(static_cast<int>(r), field) = *cell;
    }
  }
  return table;
}

Result<PreferenceTable> ParsePreferenceStore(std::string_view bytes, int rows, int fields,
                                             std::string_view fileLabel) {
  auto stored = ParseStoreRows(bytes, fields, fileLabel, rows);
  if (!stored.ok()) return stored.error();
  return WithRows(*stored, rows);
}

PreferenceTable WithRows(const PreferenceTable& table, int rows) {
  PreferenceTable sized(rows, table.fields());
  for (int row = 0; row < std::min(rows, table.rows()); ++row) {
    for (int field = 0; field < table.fields(); ++field) sized.cell(row, field) = table.cell(row, field);
  }
  return sized;
}

std::string FormatPreferenceStore(const PreferenceTable& table) {
  std::string out;
  for (int row = 0; row < table.rows(); ++row) {
    for (int field = 0; field < table.fields(); ++field) {
      if (field > 0) out += ',';
      out += CellText(table.cell(row, field));
    }
    out += kLineEnd;
  }
  return out;
}

Result<std::int16_t> ParseSavedDataFlag(std::string_view fileBytes, std::string_view fileLabel) {
  auto decoded = DecodeText(fileBytes, std::string(fileLabel));
  if (!decoded.ok()) return decoded.error();
  const std::string_view bytes = decoded->text;
  std::size_t start = 0;
  while (start < bytes.size() && IsBlank(bytes[start])) ++start;
  auto end = start;
  while (end < bytes.size() && !IsBlank(bytes[end]) && bytes[end] != ',' && bytes[end] != '\r' &&
         bytes[end] != '\n') {
    ++end;
  }
  const auto text = bytes.substr(start, end - start);
  const std::string file(fileLabel);
  if (text.empty()) return Error{file, 1, "no empieza con un número (se espera 1 o -1)"};
  bool outOfRange = false;
  if (auto value = ParseInt16(text, &outOfRange)) return *value;
  return Error{file, 1, BadNumberReason(text, outOfRange)};
}

std::string FormatSavedDataFlag(std::int16_t value) {
  const int number = value;
  return (number < 0 ? "-" : " ") + std::to_string(std::abs(number)) + " " + std::string(kLineEnd);
}

std::string ListingRowText(const CategoryProfile& profile, const InputLists& lists,
                           const PreferenceTable& table, int row) {
  std::string out(kListingSeparator);
  out += CellText(table.cell(row, kTurnsField));
  for (int k = 1; k <= kOptionCount; ++k) {
    out += kListingSeparator;
    out += CourseName(lists, table.option(row, k));
  }
  if (profile.hasOptionalCourse) {
    out += kListingSeparator;
    out += OptionalCourseName(lists, table.value(row, kOptionalCourseField));
  }
  return out;
}

std::string FormatPreferenceListing(const CategoryProfile& profile, const InputLists& lists,
                                    const PreferenceTable& table) {
  assert(table.rows() == lists.staffCount() && table.fields() == profile.fieldsPerRow);
  std::string out(profile.listingHeader);
  out += kLineEnd;
  for (int row = 0; row < table.rows(); ++row) {
    out += lists.staff[static_cast<std::size_t>(row)];
    out += ListingRowText(profile, lists, table, row);
    out += kLineEnd;
  }
  return out;
}

Result<PreferenceTable> LoadPreferenceStore(const CategoryProfile& profile, const fs::path& appFolder,
                                            int rows) {
  const auto file = ResolveDataPath(appFolder, profile.storeFile);
  std::error_code ignored;
  if (fs::symlink_status(file, ignored).type() == fs::file_type::not_found && CheckFolderExists(file).ok()) {
    return PreferenceTable(rows, profile.fieldsPerRow);  // nothing saved yet for this category
  }
  auto bytes = ReadWholeFile(file);
  if (!bytes.ok()) return bytes.error();
  return ParsePreferenceStore(*bytes, rows, profile.fieldsPerRow, PathText(file));
}

Result<std::int16_t> ReadSavedDataFlag(const CategoryProfile& profile, const fs::path& appFolder) {
  const auto file = ResolveDataPath(appFolder, profile.flagFileRead);
  auto bytes = ReadWholeFile(file);
  if (!bytes.ok()) return bytes.error();
  return ParseSavedDataFlag(*bytes, PathText(file));
}

Status WriteSavedDataFlag(const CategoryProfile& profile, const fs::path& appFolder, std::int16_t value) {
  return ReplaceFile(ResolveDataPath(appFolder, profile.flagFileWritten), FormatSavedDataFlag(value));
}

namespace {

// Where the `stored` rows go for the current staff list, by the names of the names file
// (when it describes the store) or of a trusted listing.
RowPlacement Placement(const CategoryProfile& profile, const fs::path& appFolder, const InputLists& lists,
                       const PreferenceTable& stored, std::optional<std::vector<std::string>> savedNames) {
  const auto files = ResolveCategoryFiles(profile, appFolder);
  StoredNames names;
  names.listingFileName = files.listing.filename().string();
  if (savedNames && static_cast<int>(savedNames->size()) == stored.rows()) {
    names.source = StoredNames::Source::NamesFile;
    names.names = std::move(*savedNames);
  } else if (auto listing = ReadWholeFile(files.listing); listing.ok()) {
    // The listing is for people: one that cannot be read only tells nothing.
    auto fromListing = ListingNames(profile, lists, stored, *listing);
    names.source = fromListing.source;
    names.names = std::move(fromListing.names);
  }
  const auto staffFile = ResolveDataPath(appFolder, profile.staffListFile).filename().string();
  return PlaceStoredRows(lists, staffFile, stored, names);
}

}  // namespace

Result<RowPlacement> PlaceSavedRows(const CategoryProfile& profile, const fs::path& appFolder,
                                    const InputLists& lists, const PreferenceTable& stored) {
  const auto names = ResolveCategoryFiles(profile, appFolder).names;
  std::optional<std::vector<std::string>> savedNames;
  std::error_code ignored;
  if (fs::symlink_status(names, ignored).type() != fs::file_type::not_found) {
    auto bytes = ReadWholeFile(names);
    if (!bytes.ok()) return bytes.error();
    savedNames = ParseRowNames(*bytes);
  }
  return Placement(profile, appFolder, lists, stored, std::move(savedNames));
}

Result<SavedRows> LoadSavedRows(const CategoryProfile& profile, const fs::path& appFolder,
                                const InputLists& lists) {
  const auto files = ResolveCategoryFiles(profile, appFolder);
  const int staffCount = lists.staffCount();
  std::error_code ignored;
  if (fs::symlink_status(files.store, ignored).type() == fs::file_type::not_found &&
      CheckFolderExists(files.store).ok()) {
    return SavedRows{PreferenceTable(staffCount, profile.fieldsPerRow), {}, 0, {}};  // nothing saved yet
  }
  auto bytes = ReadWholeFile(files.store);
  if (!bytes.ok()) return bytes.error();
  const auto label = PathText(files.store);

  std::optional<std::vector<std::string>> savedNames;
  if (fs::symlink_status(files.names, ignored).type() != fs::file_type::not_found) {
    auto namesBytes = ReadWholeFile(files.names);
    if (!namesBytes.ok()) return namesBytes.error();
    savedNames = ParseRowNames(*namesBytes);
  }
  auto stored = ParseStoreRows(*bytes, profile.fieldsPerRow, label);
  if (stored.ok() && savedNames && static_cast<int>(savedNames->size()) > stored->rows()) {
    // Saved together, the names and the rows agree: fewer rows mean a store cut short.
    return Error{label, stored->rows() + 1,
                 "faltan filas: tiene " + std::to_string(stored->rows()) + " y " +
                     files.names.filename().string() + " nombra " + std::to_string(savedNames->size()) +
                     " (el archivo parece cortado); «tarvelo-cli historial " + std::string(profile.keyName) +
                     "» muestra las copias anteriores"};
  }
  if (!stored.ok()) {
    // Lines beyond the current staff are not needed to read their rows: a bad one there is
    // left out (the next save keeps it in the history), and the names no longer count.
    stored = ParseStoreRows(*bytes, profile.fieldsPerRow, label, staffCount);
  }
  if (!stored.ok()) return stored.error();

  auto placement = Placement(profile, appFolder, lists, *stored, std::move(savedNames));
  auto table = PlacedTable(*stored, placement, staffCount);
  return SavedRows{std::move(table), std::move(placement.notice), static_cast<int>(placement.setAside.size()),
                   std::move(placement.storedRowOf)};
}

Result<std::vector<std::string>> SaveCategory(const CategoryProfile& profile, const fs::path& appFolder,
                                              const InputLists& lists, PreferenceTable& table,
                                              bool reloadPending, bool replacesReport) {
  std::vector<std::string> notices;
  if (reloadPending) {
    auto stored = LoadSavedRows(profile, appFolder, lists);
    if (!stored.ok()) return stored.error();
    if (!stored->notice.empty()) notices.push_back(std::move(stored->notice));
    table = std::move(stored->table);
  }
  if (table.rows() != lists.staffCount() || table.fields() != profile.fieldsPerRow) {
    return Error{{}, 0, "la tabla de preferencias no corresponde a la lista de personal"};
  }
  const auto files = ResolveCategoryFiles(profile, appFolder);
  for (const auto* file : {&files.store, &files.names, &files.listing, &files.flag}) {
    if (auto refused = CheckReplaceable(*file); !refused.ok()) return refused.error();
  }
  for (const auto* file : {&files.listing, &files.names, &files.store, &files.flag, &files.report}) {
    RemoveLeftoverTemporaries(*file);
  }
  if (auto kept = KeepGeneration(profile, appFolder, replacesReport); !kept.ok()) {
    if (auto stored = LoadSavedRows(profile, appFolder, lists); stored.ok() && stored->setAside > 0) {
      return Error{
          PathText(files.store), 0,
          "no se guardó: tiene datos de docentes que ya no figuran en la lista y no se pudo guardar la "
          "copia anterior en el historial (" +
              kept.error().message() + "), que los conservaría"};
    }
    notices.push_back("No se pudo guardar la copia anterior de los datos en el historial (" +
                      kept.error().message() + "). Los datos se guardaron igual.");
  }
  if (auto status = ReplaceFile(files.listing, FormatPreferenceListing(profile, lists, table)); !status.ok())
    return status.error();
  // The names and the store are written whole first and renamed one right after the other;
  // the names come back if the store cannot be renamed, so that a names file never
  // describes rows that are not the store's.
  auto oldNames = ReadWholeFile(files.names);
  if (auto status = ReplaceFiles(
          {{files.names, FormatRowNames(lists.staff)}, {files.store, FormatPreferenceStore(table)}});
      !status.ok()) {
    const auto nowNames = ReadWholeFile(files.names);
    const bool namesReplaced = nowNames.ok() && (!oldNames.ok() || *nowNames != *oldNames);
    if (namesReplaced) {
      if (oldNames.ok()) {
        (void)ReplaceFile(files.names, *oldNames);
      } else {
        (void)CurrentFileOps().remove(files.names);
      }
    }
    return status.error();
  }
  if (auto status = ReplaceFile(files.flag, FormatSavedDataFlag(1)); !status.ok()) return status.error();
  return notices;
}

Status SalvarDatos(const CategoryProfile& profile, const fs::path& appFolder, const InputLists& lists,
                   PreferenceTable& table, bool reloadPending) {
  auto saved = SaveCategory(profile, appFolder, lists, table, reloadPending, /*replacesReport=*/false);
  if (!saved.ok()) return saved.error();
  return Status::Ok();
}

}  // namespace tarvelo
