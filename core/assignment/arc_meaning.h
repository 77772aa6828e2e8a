#pragma once

// What a unit of flow on each arc of a department's network means, in the clerk's terms:
// which staff member (or the vacancy, "Nadie") it gives a turn of which course. Each builder
// writes one meaning per arc as it adds the arc; the report reader and the explainer read
// only these, so a builder's arc order is its own business.
//
// Both networks are bipartite once the assistants' option nodes are folded into the pair of
// arcs around them: on the staff side the members and the vacancy source, on the course
// side the courses and "NINGUNA" (course 0: the unassigned turns).

#include <cstdint>
#include <vector>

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

}  // namespace tarvelo
