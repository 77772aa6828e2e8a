#pragma once

// Seeded random assistants' instances (lists and preference table) for the differential
// tests and the benchmarks. The same shape and seed give the same instance on every
// platform: the generator uses its own 64-bit mixer, not the standard distributions.
//
// Members come in every kind the network distinguishes: rows never recorded (all cells
// empty), an empty turns cell, 0 turns, 1 turn and several turns. Options are "NINGUNA",
// repeated, or drawn mostly from a few popular courses so that members contend and ties
// between equally good assignments are decided by the scan orders. Courses need 0 to
// maxCourseTurns turns; column 1 of courseTurns (the other category's) is random too.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo::testing {

struct AssistantsShape {
  int staffCount = 10;
  int courseCount = 5;
  int maxTurns = 4;        // members of several turns have 2 … maxTurns
  int maxCourseTurns = 6;  // courses need 0 … maxCourseTurns
  // Kinds of member, in percent; the rest have several turns.
  int neverRecordedPercent = 4;
  int emptyTurnsPercent = 2;
  int zeroTurnsPercent = 4;
  int oneTurnPercent = 50;
  // Each option slot: "NINGUNA", a repeat of an earlier option of the member, a popular
  // course or any course.
  int noOptionPercent = 12;
  int repeatPercent = 5;
  int popularPercent = 60;
  int popularCourses = 3;  // how many courses are popular (chosen at random)
};

struct AssistantsInstance {
  std::string label;  // shape and seed, for failure messages
  InputLists lists;   // courseTurns column 0 holds the category's own turns
  PreferenceTable table;
};

[[nodiscard]] AssistantsInstance RandomAssistantsInstance(const AssistantsShape& shape, std::uint64_t seed);

// A hand-written instance: course c (named "C<c>") needs courseTurns[c − 1] turns, in both
// columns; member i (named "M<i>") has row i of `rows`: turns, options 1 to 4, std::nullopt
// for an empty cell.
[[nodiscard]] AssistantsInstance HandInstance(const std::vector<int>& courseTurns,
                                              const std::vector<std::array<PreferenceCell, 5>>& rows);

// The department's size times `scale`: 100 members, 40 courses and about 150 option nodes
// each, with heavy contention on a few popular courses.
[[nodiscard]] AssistantsShape DepartmentShape(int scale);

// A shape of 1 to `maxStaff` members and 0 to `maxCourses` courses, with kinds, contention
// and repeats varied by the seed (so one seed exercises one corner, many seeds all of them).
[[nodiscard]] AssistantsShape RandomSmallShape(std::uint64_t seed, int maxStaff, int maxCourses);

}  // namespace tarvelo::testing
