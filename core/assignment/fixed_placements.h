#pragma once

// Fixed placements: a member placed on a course by decision before the distribution (the
// coordinator of a course teaches it), kept by every distribution until it is removed, with
// the reason it was made and the day since which it holds.
//
// They are saved by name (data/fixed_placement_file.h, in the category's saved data) and
// found in the current lists by the one rule for "the same name" (data/name_folding.h). The
// solvers take them as lower bounds (assignment/category_network.h): the member's turns and
// the course's open turns are reduced by them before the network is built, the rest is the
// exact optimum of what remains, and the placements are added back to the result.
//
// A placement holds when its member and its course are still in the lists, the member has
// at least the turns placed (all of its placements together), and the course takes at least
// the turns placed on it (one professor per course; an assistants' course its own turns).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/fixed_placement_file.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"

namespace tarvelo {

struct FixedPlacement {
  int member = 0;  // staff index
  int course = 0;  // CourseList index, 1 or more
  int turns = 1;
  std::string reason;  // Windows-1252
  std::string since;   // "12/03/2027"
};
using FixedPlacements = std::vector<FixedPlacement>;

// The staff index of a saved name (the same name, by SameNameKey; the exact spelling first
// when two members fold alike), or nullopt when it is not listed.
[[nodiscard]] std::optional<int> FixedMemberIndex(const InputLists& lists, std::string_view windows1252);
// The CourseList index of a saved course name, alike.
[[nodiscard]] std::optional<int> FixedCourseIndex(const InputLists& lists, std::string_view windows1252);
// The turns a course takes of the category: 1 for a professors' course (one professor covers
// it), an assistants' course its own number of turns.
[[nodiscard]] long long CourseTakesTurns(const CategoryProfile& profile, const InputLists& lists, int course);

// «Acosta Natalia» en «Física I» («coordina la materia»): a placement as the messages name it.
[[nodiscard]] std::string FixedPlacementName(const FixedPlacementRecord& record);

// Every saved placement that cannot hold, one error each, in file order, at the file and line
// of its block (`fileLabel`); `held` (when given) receives the ones that do. A placement is
// judged with those before it: the second of two placements that together exceed what the
// member or the course has is the one refused.
[[nodiscard]] std::vector<Error> FixedPlacementErrors(const CategoryProfile& profile, const InputLists& lists,
                                                      const PreferenceTable& table,
                                                      const std::vector<FixedPlacementRecord>& records,
                                                      const std::string& fileLabel,
                                                      FixedPlacements* held = nullptr);

// Every saved placement for these lists and this table, or the first that cannot hold.
[[nodiscard]] Result<FixedPlacements> ResolveFixedPlacements(const CategoryProfile& profile,
                                                             const InputLists& lists,
                                                             const PreferenceTable& table,
                                                             const std::vector<FixedPlacementRecord>& records,
                                                             const std::string& fileLabel);

// The turns fixed of each member ([staff index]).
[[nodiscard]] std::vector<int> FixedTurnsOfMembers(const FixedPlacements& fixed, int staffCount);

// ---- Adding and removing, for the command line and the windows alike.

// What the clerk asks to fix: names as typed (UTF-8), the turns, the reason (UTF-8).
struct FixRequest {
  std::string member;
  std::string course;
  int turns = 1;
  std::string reason;
  std::string since;  // "25/12/2026": the day it is made
};

// The placements with the request added (a placement of the same member and course is
// replaced), and the clerk's line that says what changed (UTF-8). Refused with a message that
// says why: a member or course not in the lists (with «¿Quiso decir …?»), turns below 1, an
// empty reason or one of several lines or with characters Windows-1252 lacks, or a placement
// that would not hold with the others (the member's turns, the course's).
struct FixOutcome {
  std::vector<FixedPlacementRecord> records;
  std::string done;  // "Se fijó a «X» en «Y» (1 turno): coordina la materia."
};
[[nodiscard]] Result<FixOutcome> AddFixedPlacement(const CategoryProfile& profile, const InputLists& lists,
                                                   const PreferenceTable& table,
                                                   const std::vector<FixedPlacementRecord>& records,
                                                   const FixRequest& request);

// The placements without those of `member` (UTF-8, the same name) on `course` (every course
// when empty); also those whose member or course left the lists. Refused when none matches.
[[nodiscard]] Result<FixOutcome> RemoveFixedPlacements(const std::vector<FixedPlacementRecord>& records,
                                                       std::string_view member, std::string_view course);

// The placements listed for the clerk (UTF-8), one line each, with a warning on those that
// cannot hold: "«Acosta Natalia» en «Física I», 1 turno, desde el 12/03/2027: coordina la materia".
[[nodiscard]] std::vector<std::string> FixedPlacementLines(const CategoryProfile& profile,
                                                           const InputLists& lists,
                                                           const PreferenceTable& table,
                                                           const std::vector<FixedPlacementRecord>& records);

// "Fijado en Física I: coordina la materia (desde el 12/03/2027)" (UTF-8).
[[nodiscard]] std::string FixedPlacementReasonText(const InputLists& lists, const FixedPlacement& placement);

}  // namespace tarvelo
