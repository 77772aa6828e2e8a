#pragma once

// The file of a category's fixed placements, "\DatosAux\Fijados<cat>.txt": the members placed
// on a course by decision before the distribution, each with the turns it takes there, why
// and since when. Members and courses are named, never numbered, so that the lists may change
// around them.
//
// Format (Windows-1252 as the lists are, CR LF after every line):
//   Tarvelo, asignaciones fijas, 1
//   then per placement five lines:
//   Docente, <staff name as in the list>
//   Materia, <course name as in the lists>
//   Turnos, <1 or more>
//   Desde, <DD/MM/AAAA>
//   Motivo, <free text, one line>
// The same placements give the same bytes.

#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace tarvelo {

struct FixedPlacementRecord {
  std::string member;  // Windows-1252, as the staff list writes it
  std::string course;  // Windows-1252, as the course list writes it
  int turns = 1;
  std::string since;   // "12/03/2027"
  std::string reason;  // Windows-1252, never empty, one line
  int line = 0;        // where its block starts in the file that was read (0: not read from one)
  friend bool operator==(const FixedPlacementRecord& a, const FixedPlacementRecord& b) {
    return a.member == b.member && a.course == b.course && a.turns == b.turns && a.since == b.since &&
           a.reason == b.reason;
  }
};

[[nodiscard]] std::string FormatFixedPlacements(const std::vector<FixedPlacementRecord>& records);
// The bytes are decoded as the lists are (data/text_decoding.h). Errors name `fileLabel` and
// the line: what the decoding refuses (mixed encodings, UTF-16, ...), a first line that is not the format's,
// a block cut short, a line that is not the field expected, turns that are not a whole number from 1 to
// 32767, an empty reason, a date that is not DD/MM/AAAA.
[[nodiscard]] Result<std::vector<FixedPlacementRecord>> ParseFixedPlacements(std::string_view bytes,
                                                                             std::string_view fileLabel);

// "25/12/2026" for a day.
[[nodiscard]] std::string DayText(int year, int month, int day);

}  // namespace tarvelo
