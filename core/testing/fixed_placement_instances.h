#pragma once

// Random fixed placements for a department, and the same placements as lower bounds on the
// network built without them, worked out on their own: for the differential tests and the
// benchmark, which both ask LEMON for the optimum with those bounds.

#include <cstdint>
#include <vector>

#include "assignment/category_network.h"
#include "assignment/fixed_placements.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "testing/flow_certificate.h"

namespace tarvelo::testing {

// Up to `attempts` random placements that hold together: a member with turns left and a
// course with turns left, mostly (70 %) one the member chose, else any; 1 to 3 turns each.
[[nodiscard]] FixedPlacements RandomPlacements(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table, std::uint64_t seed,
                                               int attempts);

// The placements as lower bounds on `plain` (built without them): each placement's turns on
// the member's arcs that give it a turn of the course, one unit each in arc order (the
// cheapest first: an option node of a better column comes first), and what no arc takes on
// an added arc of exactly that flow from the member to the course.
struct LowerBounds {
  std::vector<FlowValue> perArc;
  std::vector<ExactArc> exact;
};
[[nodiscard]] LowerBounds BoundsOf(const CategoryNetwork& plain, const FixedPlacements& fixed);

}  // namespace tarvelo::testing
