#pragma once

// The outcome of a category's solver, in the terms the distribution report speaks:
// who covers each course, what stays uncovered, and who was left with unassigned turns.
// The solvers produce it from their final flows; the report writer only formats it.

#include <vector>

namespace tarvelo {

struct CourseCoverage {
  // Staff indices named on the course's line, in report order. For professors: every
  // professor whose arc to the course carries flow, in StaffList order. For assistants:
  // first the members reached through option nodes (option-node order, a member named
  // once per option node), then the members of one turn (StaffList order).
  std::vector<int> staff;
  // Turns of the course that nobody covers (the flow left on its vacancy arc). For
  // professors this is 0 or 1, and 1 is reported as "Nadie".
  long long uncoveredTurns = 0;
};

struct Distribution {
  std::vector<CourseCoverage> courses;  // [c - 1] for CourseList index c = 1 .. last
  std::vector<int> unassignedStaff;     // staff with turns on no course, in StaffList order
};

}  // namespace tarvelo
