#pragma once

// PreferenceTable: one row per staff member (StaffList order), 6 fields for Prof and 5 for
// the assistants: turns, options 1 to 4 (CourseList indices, 0 = "NINGUNA") and, for Prof,
// the optional non-regular course as a position in the optional list (0 = none).
// A cell is empty until something is stored in it; wherever a number is needed an empty
// cell counts as 0, only its text in the store differs.

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarvelo {

// Course options per staff member: "Primera opción" to "Cuarta opción", fields 1 to 4 of
// a preference row.
inline constexpr int kOptionCount = 4;

using PreferenceCell = std::optional<std::int16_t>;

enum PreferenceField : int {
  kTurnsField = 0,
  kFirstOptionField = 1,  // options are fields 1 to 4
  kOptionalCourseField = 5,
};

// The options of one row (fields 1 to 4) as CourseList indices.
using RowOptions = std::array<int, kOptionCount>;

// Two options that name the same course: the first pair of positions i < j (0 to 3) whose
// options are equal and above 0. Any number of options may be "NINGUNA" (0), and nothing
// below it is a course. nullopt when no course is named twice.
[[nodiscard]] inline std::optional<std::pair<int, int>> RepeatedOptions(const RowOptions& options) {
  for (int i = 0; i < kOptionCount; ++i) {
    for (int j = i + 1; j < kOptionCount; ++j) {
      const int option = options[static_cast<std::size_t>(i)];
      if (option > 0 && option == options[static_cast<std::size_t>(j)]) return std::pair{i, j};
    }
  }
  return std::nullopt;
}

class PreferenceTable {
 public:
  PreferenceTable() = default;
  PreferenceTable(int rows, int fields)
      : m_rows(rows), m_fields(fields), m_cells(static_cast<std::size_t>(rows * fields)) {}

  // A table of `rows` rows in which every cell holds `value` (a reset stores 0 everywhere).
  static PreferenceTable Filled(int rows, int fields, std::int16_t value) {
    PreferenceTable table(rows, fields);
    for (auto& cell : table.m_cells) cell = value;
    return table;
  }

  [[nodiscard]] int rows() const { return m_rows; }
  [[nodiscard]] int fields() const { return m_fields; }

  [[nodiscard]] const PreferenceCell& cell(int row, int field) const { return m_cells[index(row, field)]; }
  PreferenceCell& cell(int row, int field) { return m_cells[index(row, field)]; }
  // The cell's number, an empty cell counting as 0.
  [[nodiscard]] int value(int row, int field) const { return cell(row, field).value_or(0); }

  // Option k (1 to 4) of a row, as a CourseList index.
  [[nodiscard]] int option(int row, int k) const { return value(row, kFirstOptionField + k - 1); }
  [[nodiscard]] int turns(int row) const { return value(row, kTurnsField); }

  friend bool operator==(const PreferenceTable&, const PreferenceTable&) = default;

 private:
  [[nodiscard]] std::size_t index(int row, int field) const {
    assert(row >= 0 && row < m_rows && field >= 0 && field < m_fields);
    return static_cast<std::size_t>(row * m_fields + field);
  }

  int m_rows = 0;
  int m_fields = 0;
  std::vector<PreferenceCell> m_cells;  // row-major, m_rows * m_fields
};

}  // namespace tarvelo
