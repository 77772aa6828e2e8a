#pragma once

// Small lists and tables for the saved data's tests: a department of a few members and
// courses, written out in the tests themselves.

#include <initializer_list>
#include <optional>

#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo::testing {

// Two professors, three regular courses and two optional ones.
inline InputLists ProfLists() {
  InputLists lists;
  lists.staff = {"Ana", "Mu\xF1oz, Jos\xE9"};
  lists.courses = {"NINGUNA",
                   "\xC1lgebra",
                   "F\xEDsica",
                   "Qu\xEDmica",
                   "Rob\xF3tica",
                   "Astronom\xED"
                   "a"};
  lists.regularCourseCount = 3;
  return lists;
}

// Three assistants and two practical courses.
inline InputLists AssistantLists() {
  InputLists lists;
  lists.staff = {"Ana", "Beto", "Carla"};
  lists.courses = {"NINGUNA", "F\xEDsica I", "F\xEDsica II"};
  lists.regularCourseCount = 2;
  lists.courseTurns = {{0, 0}, {2, 1}, {1, 1}};
  return lists;
}

inline constexpr PreferenceCell kEmpty = std::nullopt;

// A table written row by row; every row as long as the first.
inline PreferenceTable Table(std::initializer_list<std::initializer_list<PreferenceCell>> rows) {
  PreferenceTable table(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
  int row = 0;
  for (const auto& cells : rows) {
    int field = 0;
    for (const auto& cell : cells) table.cell(row, field++) = cell;
    ++row;
  }
  return table;
}

}  // namespace tarvelo::testing
