#pragma once

// Seeded random professors' departments for the differential and optimality tests and the
// benchmark. Contention is heavy on purpose: a few popular courses draw most options, so
// many professors compete for them and the scan orders decide among equally good
// assignments. Turns run 0 to 6, some rows were never recorded (empty cells), options are
// often "NINGUNA", some rows name one course twice (as a hand-edited store can), and
// about a third name an optional course. The same seed gives the same instance everywhere.

#include <cstdint>

#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo::testing {

struct ProfessorsShape {
  int professors = 0;
  int regularCourses = 0;
  int optionalCourses = 0;
};

// The department of 50 professors, 90 regular and 10 optional courses, times `scale`.
[[nodiscard]] constexpr ProfessorsShape ProfessorsDepartmentShape(int scale) {
  return ProfessorsShape{
      .professors = 50 * scale, .regularCourses = 90 * scale, .optionalCourses = 10 * scale};
}

struct ProfessorsInstance {
  InputLists lists;       // "Profesor 1" …, "NINGUNA", "Materia 1" …, "Optativa 1" … (Windows-1252)
  PreferenceTable table;  // staffCount rows × 6 fields
};

[[nodiscard]] ProfessorsInstance RandomProfessorsInstance(const ProfessorsShape& shape, std::uint64_t seed);

// A small deterministic generator (SplitMix64), so instances do not depend on the
// standard library's distributions.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t next();
  // Uniform in [0, bound); 0 when bound <= 0.
  int below(int bound);
  // True with probability percent / 100.
  bool percent(int percent) { return below(100) < percent; }

 private:
  std::uint64_t m_state;
};

}  // namespace tarvelo::testing
