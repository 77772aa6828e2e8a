/*
 * Turns a SavedRecord into the text of a names file and back, and hashes file bytes for the
 * fingerprints in it. FormatSavedRecord writes the lines in a fixed order; ParseSavedRecord walks
 * one index, `at`, through them in that same order, so a change to the labels or their order has
 * to be made on both sides.
 */
#include "saved/saved_record.h"

#include <cstdio>

#include "data/list_reader.h"
#include "data/text_lines.h"

namespace tarvelo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFirstLine = "Tarvelo, datos guardados, 2";
constexpr std::string_view kFieldSeparator = ", ";

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

void Field(std::string& out, std::string_view label, std::string_view value) {
  out += label;
  out += kFieldSeparator;
  out += value;
  out += kLineEnd;
}

void Section(std::string& out, std::string_view label, const std::vector<std::string>& names) {
  Field(out, label, std::to_string(names.size()));
  for (const auto& name : names) {
    out += name;
    out += kLineEnd;
  }
}

// Reads "label, value" at `line`; the value, or nullopt when the line is something else.
std::optional<std::string> FieldValue(const std::vector<std::string>& lines, std::size_t line,
                                      std::string_view label) {
  if (line >= lines.size()) return std::nullopt;
  std::string_view text = lines[line];
  // The size test comes first so that both substr calls start within the line. The separator is
  // part of the match: for the label "Datos", "Datos, " gives an empty value and "Datos2, 5" gives
  // nullopt.
  if (text.size() < label.size() + kFieldSeparator.size() || text.substr(0, label.size()) != label ||
      text.substr(label.size(), kFieldSeparator.size()) != kFieldSeparator) {
    return std::nullopt;
  }
  return std::string(text.substr(label.size() + kFieldSeparator.size()));
}

std::optional<std::uint64_t> ParseHex(const std::string& text) {
  // Sixteen hex digits always fit in 64 bits, so the loop cannot overflow. Only lowercase is
  // accepted, as Hex writes it.
  if (text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

std::uint64_t Fingerprint(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast, a byte such as 0xE1 would be negative where char is signed, and its sign
    // extension would change the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t FileFingerprint(const std::optional<std::string>& file) {
  // An empty file that exists gives the starting value 14695981039346656037, which keeps it
  // distinct from a missing one.
  return file ? Fingerprint(*file) : 0;
}

std::string FormatSavedRecord(const SavedRecord& record) {
  std::string out(kFirstLine);
  out += kLineEnd;
  // The parser requires these three lines, so a record whose `written` is nullopt gets them as
  // zeros and reads back with `written` set.
  const auto written = record.written.value_or(SavedRecord::Written{});
  Field(out, "Datos", Hex(written.store));
  Field(out, "Indicador", Hex(written.flag));
  Field(out, "Listado", Hex(written.listing));
  if (written.fixed != 0) Field(out, "Fijados", Hex(written.fixed));
  if (record.staff) Section(out, "Docentes", *record.staff);
  if (record.courses) Section(out, "Materias", *record.courses);
  if (record.optionalCourses) Section(out, "Optativas", *record.optionalCourses);
  return out;
}

Result<SavedRecord> ParseSavedRecord(std::string_view bytes, std::string_view fileLabel) {
  auto lines = SplitLines(bytes);
  SavedRecord record;
  if (lines.empty() || lines.front() != kFirstLine) {
    record.staff = std::move(lines);  // the older form: names only
    return record;
  }
  const std::string file(fileLabel);
  std::size_t at = 1;
  const auto bad = [&](std::string_view what) {
    return Error{file, static_cast<int>(at) + 1, "no se puede leer " + std::string(what)};
  };
  const auto hex = [&](std::string_view label) -> std::optional<std::uint64_t> {
    auto value = FieldValue(lines, at, label);
    if (!value) return std::nullopt;
    ++at;
    return ParseHex(*value);
  };
  SavedRecord::Written written;
  auto store = hex("Datos");
  if (!store) return bad("la huella de los datos");
  auto flag = hex("Indicador");
  if (!flag) return bad("la huella del indicador");
  auto listing = hex("Listado");
  if (!listing) return bad("la huella del listado");
  written = {*store, *flag, *listing};
  // Looks without moving `at`: an absent line leaves `fixed` at 0, while a line with malformed
  // digits is an error.
  if (FieldValue(lines, at, "Fijados")) {
    auto fixed = hex("Fijados");
    if (!fixed) return bad("la huella de las asignaciones fijas");
    written.fixed = *fixed;
  }
  record.written = written;
  // Has three outcomes: an error, nullopt with `at` unmoved when the label is not on this line, or
  // the names. "Docentes, 0" gives an empty list, not nullopt.
  const auto section = [&](std::string_view label) -> Result<std::optional<std::vector<std::string>>> {
    if (!FieldValue(lines, at, label)) return std::optional<std::vector<std::string>>();  // not recorded
    auto count = FieldValue(lines, at, label);
    bool outOfRange = false;
    const auto parsed = count ? ParseInt16(*count, &outOfRange) : std::nullopt;
    if (!parsed || *parsed < 0)
      return bad("la cantidad de " + std::string(label == "Docentes" ? "docentes" : "materias"));
    ++at;
    const auto n = static_cast<std::size_t>(*parsed);
    if (at + n > lines.size())
      return Error{file, static_cast<int>(lines.size()) + 1, "el archivo está cortado"};
    std::vector<std::string> names(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                   lines.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    return std::optional<std::vector<std::string>>(std::move(names));
  };
  auto staff = section("Docentes");
  if (!staff.ok()) return staff.error();
  record.staff = std::move(*staff);
  auto courses = section("Materias");
  if (!courses.ok()) return courses.error();
  record.courses = std::move(*courses);
  auto optional = section("Optativas");
  if (!optional.ok()) return optional.error();
  record.optionalCourses = std::move(*optional);
  // Sections are tried once each, in order, so one out of place, or more names than its count
  // says, leaves lines over and ends here.
  if (at < lines.size()) return bad("la línea");
  return record;
}

}  // namespace tarvelo
