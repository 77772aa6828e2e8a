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
  std::vector<std::string> staff;  // StaffList, in file order
  std::vector<std::string>
      courses;  // CourseList: [0] = "NINGUNA", then the course file, then (Prof) the optional courses
  int regularCourseCount = 0;  // Prof: K, the CourseList index of the last regular course
  // Assistants: per CourseList index, column 0 the category's own turns, column 1 the
  // other assistant category's. Row 0 ("NINGUNA") is {0, 0}. Empty for Prof.
  std::vector<std::array<std::int16_t, 2>> courseTurns;

  [[nodiscard]] int staffCount() const { return static_cast<int>(staff.size()); }
  [[nodiscard]] int lastCourseIndex() const { return static_cast<int>(courses.size()) - 1; }
  [[nodiscard]] int optionalCourseCount() const { return lastCourseIndex() - regularCourseCount; }
};

// Loads the category's lists from `appFolder`: the staff list, the course file and, for
// Prof, the optional non-regular courses (paths resolved as data/data_paths.h says).
// The assistants keep their own number of each practical course in courseTurns column 0
// (JtpAy1 the first number of the course, AySeg the second). regularCourseCount is the
// number of courses of the course file for every category (so the assistants have no
// optional courses). Errors name the file as resolved, the line and the reason: a missing
// or unreadable file, a staff list with no name, a practical course whose numbers are
// missing, not whole numbers or negative, more than kMaxListEntries entries.
[[nodiscard]] Result<InputLists> LoadInputLists(const CategoryProfile& profile,
                                                const std::filesystem::path& appFolder);

// The bytes of one list file and the name to give it in messages.
struct ListSource {
  std::string_view bytes;
  std::string label;
};

// A course of the practical course file with its two numbers as written (JtpAy1's first).
struct PracticalCourse {
  std::string name;
  std::int16_t firstTurns = 0;
  std::int16_t secondTurns = 0;
};

// One name per item, empty items included (they keep their position). Errors: a quote
// left open, more than kMaxListEntries items.
[[nodiscard]] Result<std::vector<std::string>> ParseNameList(const ListSource& source);

// Three items per course: name, first number, second number. Errors: a course whose numbers
// are missing, not whole numbers, out of the 16-bit range or negative (named with its
// line), more than kMaxListEntries courses.
[[nodiscard]] Result<std::vector<PracticalCourse>> ParsePracticalCourses(const ListSource& source);

// LoadInputLists without the files. `optionalCourses` is read only for Prof. Errors as for
// LoadInputLists; a staff list in which every item is empty "no contiene ningún nombre".
[[nodiscard]] Result<InputLists> ParseInputLists(const CategoryProfile& profile, const ListSource& staff,
                                                 const ListSource& courses,
                                                 const ListSource& optionalCourses);

}  // namespace tarvelo
