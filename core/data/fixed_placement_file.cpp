/*
 * Turns fixed placements into the bytes of a text file and back. A heading line is followed by
 * five labelled lines for each record, whose order must be the same in both directions. Reading
 * decodes the bytes, splits them into lines and moves one shared position through them; the first
 * line that does not fit ends it with an error, so a caller gets the whole list or nothing.
 */
#include "data/fixed_placement_file.h"

#include <cstdio>

#include "data/text_decoding.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFirstLine = "Tarvelo, asignaciones fijas, 1";
constexpr std::string_view kSeparator = ", ";
constexpr int kMaxTurns = 32767;

// Ends a line at CR LF, at a lone CR or at a lone LF, and keeps empty lines so that positions
// match line numbers: "a\r\n\r\nb" gives "a", "" and "b". A line end at the very end adds no empty
// line.
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

void Field(std::string& out, std::string_view label, std::string_view value) {
  out += label;
  out += kSeparator;
  out += value;
  out += kLineEnd;
}

// Checks the layout alone, two digits, two digits and four digits between slashes; whether the
// calendar has such a day is not looked at.
bool IsDay(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::string DayText(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
  return text;
}

std::string FormatFixedPlacements(const std::vector<FixedPlacementRecord>& records) {
  std::string out(kFirstLine);
  out += kLineEnd;
  for (const auto& record : records) {
    Field(out, "Docente", record.member);
    Field(out, "Materia", record.course);
    Field(out, "Turnos", std::to_string(record.turns));
    Field(out, "Desde", record.since);
    Field(out, "Motivo", record.reason);
  }
  return out;
}

Result<std::vector<FixedPlacementRecord>> ParseFixedPlacements(std::string_view bytes,
                                                               std::string_view fileLabel) {
  const std::string file(fileLabel);
  // Read as every list is: a file saved again as UTF-8 is turned back into the program's
  // text, and one that mixes encodings (or holds a byte order mark inside) is refused at its
  // line, rather than its names read as «FÃ­sica I».
  const auto decoded = DecodeText(bytes, file);
  if (!decoded.ok()) return decoded.error();
  const auto lines = Lines(decoded->text);
  if (lines.empty() || lines.front() != kFirstLine) {
    return Error{file, 1,
                 "no es un archivo de asignaciones fijas (la primera línea debe ser «" +
                     std::string(kFirstLine) + "»)"};
  }
  std::vector<FixedPlacementRecord> records;
  std::size_t at = 1;
  // Blank lines at the end, which an editor may add, hold nothing.
  std::size_t end = lines.size();
  while (end > 1 && lines[end - 1].empty()) --end;
  // Takes the line at `at`, which must start with `label`, and moves past it. Just the separator
  // after the label counts, so "Materia, Física, I" gives "Física, I".
  const auto value = [&](std::string_view label) -> Result<std::string> {
    const int line = static_cast<int>(at) + 1;
    if (at >= end)
      return Error{file, line, "el archivo está cortado: falta la línea «" + std::string(label) + ", …»"};
    const std::string_view text = lines[at];
    if (text.size() < label.size() + kSeparator.size() || text.substr(0, label.size()) != label ||
        text.substr(label.size(), kSeparator.size()) != kSeparator) {
      return Error{file, line, "se esperaba la línea «" + std::string(label) + ", …»"};
    }
    ++at;
    return std::string(text.substr(label.size() + kSeparator.size()));
  };
  // Only trailing blank lines were dropped; one between records is refused where "Docente" is
  // expected.
  while (at < end) {
    FixedPlacementRecord record;
    record.line = static_cast<int>(at) + 1;
    auto member = value("Docente");
    if (!member) return member.error();
    auto course = value("Materia");
    if (!course) return course.error();
    auto turns = value("Turnos");
    if (!turns) return turns.error();
    long parsed = 0;
    // At most five digits, so `parsed` cannot pass 99999 and overflow; "32768" gets through here
    // and is refused by the range below.
    bool digits = !turns->empty() && turns->size() <= 5;
    for (const char c : *turns) {
      if (c < '0' || c > '9') digits = false;
      if (digits) parsed = parsed * 10 + (c - '0');
    }
    if (!digits || parsed < 1 || parsed > kMaxTurns) {
      // `value` has already moved on, so `at`, counted from 0, now equals the number, counted from
      // 1, of the line just read.
      return Error{file, static_cast<int>(at),
                   "la cantidad de turnos debe ser un número entero de 1 a 32767, no " + Quoted(*turns)};
    }
    auto since = value("Desde");
    if (!since) return since.error();
    if (!IsDay(*since)) {
      return Error{file, static_cast<int>(at), "la fecha debe escribirse DD/MM/AAAA, no " + Quoted(*since)};
    }
    auto reason = value("Motivo");
    if (!reason) return reason.error();
    if (reason->find_first_not_of(" \t") == std::string::npos) {
      return Error{file, static_cast<int>(at), "falta el motivo de la asignación fija"};
    }
    record.member = std::move(member.value());
    record.course = std::move(course.value());
    record.turns = static_cast<int>(parsed);
    record.since = std::move(since.value());
    record.reason = std::move(reason.value());
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace tarvelo
