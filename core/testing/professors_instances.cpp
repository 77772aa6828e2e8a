/*
 * Generates whole departments from a seed: names first, then one preference row per professor. One
 * SeededRandom passes through all rows in order, so adding, removing or reordering a draw changes
 * everything generated after it.
 */
#include "testing/professors_instances.h"

#include <algorithm>
#include <string>

namespace tarvelo::testing {

std::uint64_t SeededRandom::next() {
  // Only this addition changes the state; the mixing below works on a copy. Unsigned overflow
  // wraps by definition, so the sequence is the same on every platform.
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SeededRandom::below(int bound) {
  // Returns without drawing, so the sequence does not advance.
  if (bound <= 0) return 0;
  return static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}

namespace {

// A regular course, drawn so that a tenth of the courses (at least one) take most picks.
int PickRegularCourse(SeededRandom& random, int regularCourses) {
  // 90 courses give 9 popular ones, and 7 give 1 instead of 0. The even draw below can hit them
  // too, so with 90 courses they take 77.5 % of the picks.
  const int popular = std::max(1, regularCourses / 10);
  if (random.percent(75)) return 1 + random.below(popular);
  return 1 + random.below(regularCourses);
}

// Turns 0 … 6, mostly 1 and 2.
int PickTurns(SeededRandom& random) {
  constexpr int kWeights[] = {6, 50, 25, 8, 5, 3, 3};  // per cent, for 0 … 6
  int roll = random.below(100);
  for (int turns = 0; turns < 7; ++turns) {
    // A roll of 60 becomes 54, then 4, which is under 25, so it gives 2 turns. The weights add up
    // to 100, so the loop always returns.
    if (roll < kWeights[turns]) return turns;
    roll -= kWeights[turns];
  }
  return 1;
}

void FillRow(SeededRandom& random, const ProfessorsShape& shape, PreferenceTable& table, int row) {
  if (random.percent(5)) return;  // never recorded: every cell empty
  table.cell(row, kTurnsField) = static_cast<std::int16_t>(PickTurns(random));
  for (int k = 1; k <= 4; ++k) {
    int course = 0;
    if (shape.regularCourses > 0 && !random.percent(10))
      course = PickRegularCourse(random, shape.regularCourses);
    // Copies the previous option, which may itself be 0; it has to be stored in the table already.
    if (k > 1 && random.percent(4)) course = table.option(row, k - 1);  // a repeated option
    table.cell(row, kFirstOptionField + k - 1) = static_cast<std::int16_t>(course);
  }
  int optional = 0;
  if (shape.optionalCourses > 0 && random.percent(35)) optional = 1 + random.below(shape.optionalCourses);
  table.cell(row, kOptionalCourseField) = static_cast<std::int16_t>(optional);
}

}  // namespace

ProfessorsInstance RandomProfessorsInstance(const ProfessorsShape& shape, std::uint64_t seed) {
  SeededRandom random(seed);
  ProfessorsInstance instance;
  InputLists& lists = instance.lists;
  // Some names carry Windows-1252 letters (ú, ñ, á), which must reach the report as bytes.
  for (int i = 1; i <= shape.professors; ++i) {
    // The literal is split after the last escape because a hex escape would swallow the following
    // e as another digit.
    lists.staff.push_back("Profesor " + std::to_string(i) +
                          (i % 7 == 0 ? " N\xFA\xF1"
                                        "ez"
                                      : ""));
  }
  // Takes index 0, so that course numbers start at 1 and 0 can mean no course. Optional courses
  // follow the regular ones: with 90 regular courses, optional course 1 has index 91.
  lists.courses.emplace_back("NINGUNA");
  for (int c = 1; c <= shape.regularCourses; ++c) {
    lists.courses.push_back((c % 5 == 0 ? "An\xE1lisis " : "Materia ") + std::to_string(c));
  }
  for (int v = 1; v <= shape.optionalCourses; ++v) lists.courses.push_back("Optativa " + std::to_string(v));
  lists.regularCourseCount = shape.regularCourses;
  instance.table = PreferenceTable(shape.professors, 6);
  for (int row = 0; row < shape.professors; ++row) FillRow(random, shape, instance.table, row);
  return instance;
}

}  // namespace tarvelo::testing
