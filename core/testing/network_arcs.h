#pragma once

// Where the tests find the arcs of a built network: through the builders' meaning tables,
// as the report reader and the explanations do, not through lists the program never reads.

#include <vector>

#include "assignment/arc_meaning.h"
#include "assignment/professors/professors_network.h"

namespace tarvelo::testing {

// The two ends of a professors' arc: the staff-side node (a professor, or the vacancy
// source when it equals the professor count) and the CourseList index.
struct ProfessorsArc {
  int staffSide = 0;
  int course = 0;
  friend bool operator==(const ProfessorsArc&, const ProfessorsArc&) = default;
};

[[nodiscard]] ProfessorsArc ProfessorsArcEnds(const ProfessorsNetwork& network, int arc);

// The arc of `kind` between `member` (kVacancy for the vacancy source) and `course` (0
// where the kind has none); -1 when there is none.
[[nodiscard]] int ArcOfMeaning(const ArcMeanings& meanings, ArcKind kind, int member, int course);

// Every arc a unit on which gives `member` a turn of `course`, in arc order.
[[nodiscard]] std::vector<int> TurnArcs(const ArcMeanings& meanings, int member, int course);

// Every arc a unit on which gives some member a turn, in arc order.
[[nodiscard]] std::vector<int> AllTurnArcs(const ArcMeanings& meanings);

}  // namespace tarvelo::testing
