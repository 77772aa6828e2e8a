#pragma once

// What a save records about its own data, in "\DatosAux\Nombres<cat>.txt": the staff name
// of each stored row, the names of the courses that the stored numbers meant, and a
// fingerprint of each file the save wrote. The store and the listing keep their formats;
// this file is what makes them mean the same people and courses after the lists change,
// and what tells a finished save from one that a crash cut short.
//
// Format (Windows-1252 names as read from the lists, CR LF after every line):
//   Tarvelo, datos guardados, 2
//   Datos, <16 hex digits>           the store's fingerprint
//   Indicador, <16 hex digits>       the flag file's
//   Listado, <16 hex digits>         the listing's
//   Fijados, <16 hex digits>         the fixed placements' (only when the save wrote them)
//   Docentes, N                      then N lines: row r's staff name
//   Materias, K                      then K lines: the course of CourseList index 1 … K
//   Optativas, M                     (Prof) then M lines: optional course 1 … M
// A fingerprint of zeros stands for a file that did not exist. Each section may be missing:
// the record of data saved before these files (a seal, see saved/saved_data.h) knows the
// fingerprints and, at most, the staff names of an older names file.
// The save renames this file last, so a store that does not match its fingerprint is one
// whose save did not finish. A file without the first line is the older form: one staff
// name per line and nothing else. The same data give the same bytes: the file holds no
// time, so that saving unchanged data writes every file as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace tarvelo {

// The fingerprint of a file's bytes (64-bit FNV-1a): equal bytes, equal fingerprints.
[[nodiscard]] std::uint64_t Fingerprint(std::string_view bytes);
// The same for a file that may not exist: 0 when it does not.
[[nodiscard]] std::uint64_t FileFingerprint(const std::optional<std::string>& file);

struct SavedRecord {
  std::optional<std::vector<std::string>> staff;  // row r's name; nullopt when not known
  // What the stored numbers meant; nullopt when the record does not say (the older form).
  std::optional<std::vector<std::string>> courses;          // CourseList 1 … K
  std::optional<std::vector<std::string>> optionalCourses;  // Prof: optional 1 … M
  // The files the save wrote, as fingerprints; nullopt for the older form.
  struct Written {
    std::uint64_t store = 0, flag = 0, listing = 0;
    std::uint64_t fixed = 0;  // the fixed placements' file; its line is written only when there is one
    friend bool operator==(const Written&, const Written&) = default;
  };
  std::optional<Written> written;
};

[[nodiscard]] std::string FormatSavedRecord(const SavedRecord& record);
// The older form (names only) for bytes without the first line. Errors name `fileLabel`
// and the line: a count that is not a number, fewer lines than a count says.
[[nodiscard]] Result<SavedRecord> ParseSavedRecord(std::string_view bytes, std::string_view fileLabel);

}  // namespace tarvelo
