/*
 * Turns preference tables, the saved-data flag and the listing into bytes and back, without
 * opening a file itself. Reading a store groups the reader's items by line, checks that each row
 * is complete and converts it cell by cell; the table is then cut or padded to the number of rows
 * asked for. A failure is passed up as a Result whose reason is in Spanish, and the file label and
 * line are added where they are known. An empty cell and a stored 0 stay distinct in the store,
 * although the listing names both as no course.
 */
#include "data/preference_store.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "data/list_reader.h"
#include "data/preference_table.h"
#include "data/text_decoding.h"
#include "data/text_lines.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kListingSeparator = ", ";

// Tests whether the cell holds a value, not whether the value is nonzero: a stored 0 gives "0", an
// empty cell gives "".
std::string CellText(const PreferenceCell& cell) { return cell ? std::to_string(*cell) : std::string(); }

// The upper bound is inclusive. Index 0 is looked up like any other, so an option's "NINGUNA"
// comes from the list's own entry 0.
std::string CourseName(const InputLists& lists, int index) {
  if (index < 0 || index > lists.lastCourseIndex()) return UnknownCourseName(index);
  return lists.courses[static_cast<std::size_t>(index)];
}

// Positions count from 1 within the optional courses, which follow the regular ones: with 3
// regular courses, position 2 is entry 5. Position 0 must be caught first, or it would name the
// last regular course.
std::string OptionalCourseName(const InputLists& lists, int position) {
  if (position == 0) return std::string(kNoCourse);
  if (position < 0 || position > lists.optionalCourseCount()) return UnknownOptionalCourseName(position);
  return lists.courses[static_cast<std::size_t>(lists.regularCourseCount + position)];
}

}  // namespace

// \xBF is the Windows-1252 byte for "¿", matching the encoding of the course names it stands
// beside.
std::string UnknownCourseName(int storedIndex) { return "\xBFmateria " + std::to_string(storedIndex) + "?"; }

std::string UnknownOptionalCourseName(int storedPosition) {
  return "\xBFoptativa " + std::to_string(storedPosition) + "?";
}

// Empty text is settled before parsing, so it is a valid empty cell and not a bad number. The
// error carries only a reason, because the position in the file is known to ParseStoreRows alone.
Result<PreferenceCell> ParseStoreCell(std::string_view item, int field) {
  if (item.empty()) return PreferenceCell{};
  bool outOfRange = false;
  if (auto value = ParseInt16(item, &outOfRange)) return PreferenceCell{*value};
  if (field == kTurnsField) {
    return Error{.reason = "los turnos: " + Quoted(item) +
                           (outOfRange ? " está fuera del rango de 0 a 32767" : " no es un número entero")};
  }
  // Options are numbered from 1 for the reader: the cell right after the turns is "la 1ª opción".
  const auto cell = field == kOptionalCourseField
                        ? std::string("la optativa")
                        : "la " + Ordinal(field - kFirstOptionField + 1) + " opción";
  return Error{.reason = cell + ": " + BadNumberReason(item, outOfRange)};
}

// A six-cell row reaches past the index of the optional course and so mentions it; a five-cell row
// does not.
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
    // Checked before the next item is read, so text beyond the wanted rows cannot cause an error:
    // with maxRows 1, a second line "basura" is never parsed.
    if (maxRows >= 0 && reader.line() > maxRows) break;
    auto item = reader.next();
    if (!item.ok()) return item.error();
    // A change of line number starts a new row. Each row receives its first item at once, which is
    // why front() can be called on the last one.
    if (lines.empty() || lines.back().front().line != item->line) lines.emplace_back();
    lines.back().push_back(std::move(item.value()));
  }
  const std::string file(fileLabel);
  // A lone CR or LF counts as a line end too. Empty input is not cut: it simply has no rows.
  const bool cut = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
  PreferenceTable table(static_cast<int>(lines.size()), fields);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const auto& items = lines[r];
    const int line = items.front().line;
    // Comes before the item count so that "2,2,0" at the end of the file is reported as cut, not
    // as a short row. Even a row with all its items is refused, since its last number may have
    // lost digits. The atEnd() test matters when maxRows stopped the loop: the last row read is
    // then not the file's last.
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
  // Passing `rows` as the line limit deals with a store that is too long; WithRows then fills up
  // one that is too short.
  auto stored = ParseStoreRows(bytes, fields, fileLabel, rows);
  if (!stored.ok()) return stored.error();
  return WithRows(*stored, rows);
}

PreferenceTable WithRows(const PreferenceTable& table, int rows) {
  PreferenceTable sized(rows, table.fields());
  // Rows past the shorter table are left as the new table was built, with empty cells.
  for (int row = 0; row < std::min(rows, table.rows()); ++row) {
    for (int field = 0; field < table.fields(); ++field) sized.cell(row, field) = table.cell(row, field);
  }
  return sized;
}

std::string FormatPreferenceStore(const PreferenceTable& table) {
  std::string out;
  for (int row = 0; row < table.rows(); ++row) {
    for (int field = 0; field < table.fields(); ++field) {
      // The comma is written even when the cell is empty, so a row keeps its number of items when
      // read back: six empty cells give five commas.
      if (field > 0) out += ',';
      out += CellText(table.cell(row, field));
    }
    out += kLineEnd;
  }
  return out;
}

Result<std::int16_t> ParseSavedDataFlag(std::string_view fileBytes, std::string_view fileLabel) {
  // Decoding first drops a UTF-8 byte order mark, which would otherwise stick to the number, and
  // refuses UTF-16 text.
  auto decoded = DecodeText(fileBytes, std::string(fileLabel));
  if (!decoded.ok()) return decoded.error();
  const std::string_view bytes = decoded->text;
  std::size_t start = 0;
  while (start < bytes.size() && IsBlank(bytes[start])) ++start;
  // Line ends are not skipped above, so a number on the second line is not found. What follows the
  // first item is ignored: "  7,3" gives 7.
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
  // An int can hold the magnitude of -32768, which does not fit in 16 bits.
  const int number = value;
  // Not «"-" + string&&», where GCC 12 warns of an overlap, wrongly (GCC bug 105329).
  std::string text(number < 0 ? "-" : " ");
  return text + std::to_string(std::abs(number)) + " " + std::string(kLineEnd);
}

// Starts with a separator so that the caller can put the name directly before it. Empty turns
// leave a gap between two separators, while an empty option is named as no course.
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
  // The loop below indexes the staff list by table row, so a table with more rows than staff would
  // read past its end.
  assert(table.rows() == lists.staffCount() && table.fields() == profile.fieldsPerRow);
  std::string out(profile.listingHeader);
  out += kLineEnd;
  for (int row = 0; row < table.rows(); ++row) {
    // The name is written without quotes, so one such as "Muñoz, José" adds a comma of its own to
    // the line.
    out += lists.staff[static_cast<std::size_t>(row)];
    out += ListingRowText(profile, lists, table, row);
    out += kLineEnd;
  }
  return out;
}

}  // namespace tarvelo
