#pragma once

// The department's lists of one category, as loaded from the data folder: staff names,
// courses (index 0 is "NINGUNA"), and per category the number of regular courses
// (Prof) or the turns each practical course needs (JtpAy1, AySeg).
// Names are kept as the bytes read (Windows-1252), never re-encoded.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"

namespace tarvelo {

// Lists are indexed by 16-bit signed numbers in the stored preferences, so no list may
// hold more entries than that type can number.
inline constexpr int kMaxListEntries = 32767;

struct InputLists {
  std::vector<std::string> staff;    // StaffList, in file order
  std::vector<std::string> courses;  // CourseList: [0] = "NINGUNA", then the course file, then (Prof) the optional courses
  int regularCourseCount = 0;        // Prof: K, the CourseList index of the last regular course
  // Assistants: per CourseList index, column 0 the category's own turns, column 1 the
  // other assistant category's. Row 0 ("NINGUNA") is {0, 0}. Empty for Prof.
  std::vector<std::array<std::int16_t, 2>> courseTurns;

  [[nodiscard]] int staffCount() const { return static_cast<int>(staff.size()); }
  [[nodiscard]] int lastCourseIndex() const { return static_cast<int>(courses.size()) - 1; }
  [[nodiscard]] int optionalCourseCount() const { return lastCourseIndex() - regularCourseCount; }
};

// Loads the category's lists from `appFolder`. Errors name the file, the line and the reason.
[[nodiscard]] Result<InputLists> LoadInputLists(const CategoryProfile& profile,
                                                const std::filesystem::path& appFolder);

}  // namespace tarvelo
