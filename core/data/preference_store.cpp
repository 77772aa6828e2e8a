#include "data/preference_store.h"

#include <cassert>
#include <cstdlib>
#include <system_error>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/list_reader.h"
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

Result<PreferenceTable> ParsePreferenceStore(std::string_view bytes, int rows, int fields,
                                             std::string_view fileLabel) {
  PreferenceTable table(rows, fields);
  ListReader reader(bytes, std::string(fileLabel));
  for (int row = 0; row < rows && !reader.atEnd(); ++row) {
    for (int field = 0; field < fields && !reader.atEnd(); ++field) {
      auto item = reader.next();
      if (!item.ok()) return item.error();
      auto cell = ParseStoreCell(item->text, field);
      if (!cell.ok()) return Error{std::string(fileLabel), item->line, cell.error().reason};
      table.cell(row, field) = *cell;
    }
  }
  return table;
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

std::string FormatPreferenceListing(const CategoryProfile& profile, const InputLists& lists,
                                    const PreferenceTable& table) {
  assert(table.rows() == lists.staffCount() && table.fields() == profile.fieldsPerRow);
  std::string out(profile.listingHeader);
  out += kLineEnd;
  for (int row = 0; row < table.rows(); ++row) {
    out += lists.staff[static_cast<std::size_t>(row)];
    out += kListingSeparator;
    out += CellText(table.cell(row, kTurnsField));
    for (int k = 1; k <= kOptionCount; ++k) {
      out += kListingSeparator;
      out += CourseName(lists, table.option(row, k));
    }
    if (profile.hasOptionalCourse) {
      out += kListingSeparator;
      out += OptionalCourseName(lists, table.value(row, kOptionalCourseField));
    }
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

Status SalvarDatos(const CategoryProfile& profile, const fs::path& appFolder, const InputLists& lists,
                   PreferenceTable& table, bool reloadPending) {
  if (reloadPending) {
    auto stored = LoadPreferenceStore(profile, appFolder, lists.staffCount());
    if (!stored.ok()) return stored.error();
    table = std::move(stored.value());
  }
  if (table.rows() != lists.staffCount() || table.fields() != profile.fieldsPerRow) {
    return Error{{}, 0, "la tabla de preferencias no corresponde a la lista de personal"};
  }
  const auto listing = ResolveDataPath(appFolder, profile.listingFile);
  const auto store = ResolveDataPath(appFolder, profile.storeFile);
  const auto flag = ResolveDataPath(appFolder, profile.flagFileWritten);
  for (const auto* file : {&listing, &store, &flag}) {
    if (auto refused = CheckReplaceable(*file); !refused.ok()) return refused;
  }
  if (auto status = ReplaceFile(listing, FormatPreferenceListing(profile, lists, table)); !status.ok())
    return status;
  if (auto status = ReplaceFile(store, FormatPreferenceStore(table)); !status.ok()) return status;
  return ReplaceFile(flag, FormatSavedDataFlag(1));
}

}  // namespace tarvelo
