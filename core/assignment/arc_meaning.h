#pragma once

// What a unit of flow on each arc of a department's network means, in the clerk's terms:
// which staff member (or the vacancy, "Nadie") it gives a turn of which course. Each builder
// writes one meaning per arc as it adds the arc; the report reader and the explainer read
// only these, so a builder's arc order is its own business.
//
// Both networks are bipartite once the assistants' option nodes are folded into the pair of
// arcs around them: on the staff side the members and the vacancy source, on the course
// side the courses and "NINGUNA" (course 0: the unassigned turns).
//
// The ranks the meanings carry, and every other rank the program speaks of (the summary's,
// the explanations'), come from one rule below: ChosenCourses.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo {

inline constexpr int kVacancy = -1;            // the vacancy source in place of a staff index
inline constexpr int kOptionalCourseRank = 5;  // the professors' optional non-regular course

enum class ArcKind : std::uint8_t {
  Surplus,       // member -> "NINGUNA": a unit is one of the member's turns left unassigned
  Vacancy,       // vacancy -> course: a unit is one uncovered turn of the course
  Balance,       // vacancy -> "NINGUNA": nothing the clerk sees
  Option,        // member -> course: a unit is one turn the member teaches there
  OptionEntry,   // member -> its option node of the course: likewise
  OptionReturn,  // course -> the member's option node: a unit means the member does not teach it
};

struct ArcMeaning {
  ArcKind kind = ArcKind::Balance;
  int member = kVacancy;  // staff index, or kVacancy
  int course = 0;         // CourseList index; 0 is "NINGUNA"
  int rank = 0;           // the member's option rank of the course (1 to 4, kOptionalCourseRank); 0 otherwise

  // A unit gives the member a turn of the course.
  [[nodiscard]] bool givesTurn() const { return kind == ArcKind::Option || kind == ArcKind::OptionEntry; }
  // A unit takes one away: the member does not teach the course.
  [[nodiscard]] bool inverted() const { return kind == ArcKind::OptionReturn; }
  friend bool operator==(const ArcMeaning&, const ArcMeaning&) = default;
};

using ArcMeanings = std::vector<ArcMeaning>;  // [arc]

// One course a member chose, with every rank naming it, ascending: option column k names it
// at rank k, the professors' optional course at kOptionalCourseRank. A course has more than
// one rank only in a hand-edited row that names it twice.
struct ChosenCourse {
  int course = 0;  // CourseList index
  std::array<int, kOptionCount> rankList{};
  int rankCount = 0;

  [[nodiscard]] std::span<const int> ranks() const {
    return std::span<const int>(rankList).first(static_cast<std::size_t>(rankCount));
  }
  [[nodiscard]] int bestRank() const { return rankList[0]; }  // the member's rank of the course
  [[nodiscard]] int lastRank() const { return rankList[static_cast<std::size_t>(rankCount - 1)]; }
};

// The courses of one row, each once, in the order of its best rank (the optional course last).
struct MemberChoices {
  std::array<ChosenCourse, kOptionCount + 1> list{};
  int count = 0;

  [[nodiscard]] const ChosenCourse* begin() const { return list.data(); }
  [[nodiscard]] const ChosenCourse* end() const { return list.data() + count; }
  [[nodiscard]] bool empty() const { return count == 0; }
  // The best rank the member chose; 0 when it chose no course.
  [[nodiscard]] int firstChoiceRank() const { return empty() ? 0 : list[0].bestRank(); }
};

// The `optionalCourseBase` of a category without an optional course.
inline constexpr int kNoOptionalCourse = -1;

// What row `row` of `table` chose: options 1 to 4, then, where the category has one
// (`optionalCourseBase` is the regular course count, not kNoOptionalCourse), the optional
// course at CourseList index optionalCourseBase + its position. Values outside the lists are
// the builders' to refuse; they are taken as they are.
[[nodiscard]] inline MemberChoices ChosenCourses(const PreferenceTable& table, int row,
                                                 int optionalCourseBase) {
  MemberChoices choices;
  const auto note = [&choices](int course, int rank) {
    for (int i = 0; i < choices.count; ++i) {
      auto& chosen = choices.list[static_cast<std::size_t>(i)];
      if (chosen.course == course) {
        chosen.rankList[static_cast<std::size_t>(chosen.rankCount++)] = rank;
        return;
      }
    }
    auto& added = choices.list[static_cast<std::size_t>(choices.count++)];
    added.course = course;
    added.rankList[0] = rank;
    added.rankCount = 1;
  };
  for (int k = 1; k <= kOptionCount; ++k) {
    if (const int course = table.option(row, k); course != 0) note(course, k);
  }
  if (optionalCourseBase >= 0) {
    if (const int position = table.value(row, kOptionalCourseField); position != 0) {
      note(optionalCourseBase + position, kOptionalCourseRank);
    }
  }
  return choices;
}

// The same for a row of `profile`'s table over its lists.
[[nodiscard]] inline MemberChoices ChosenCourses(const CategoryProfile& profile, const InputLists& lists,
                                                 const PreferenceTable& table, int row) {
  return ChosenCourses(table, row, profile.hasOptionalCourse ? lists.regularCourseCount : kNoOptionalCourse);
}

}  // namespace tarvelo
