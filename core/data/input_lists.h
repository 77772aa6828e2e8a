#pragma once

// The department's lists of one category, as loaded from the data folder: staff names,
// courses (index 0 is "NINGUNA"), and per category the number of regular courses
// (Prof) or the turns each practical course needs (JtpAy1, AySeg).
// Names are kept as the bytes read (Windows-1252), never re-encoded.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/problem_log.h"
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
// missing or not whole numbers from 0 to 32767, more than kMaxListEntries entries.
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
// are missing (at the course's line, also when its line ends after one number or none), not
// whole numbers, or not from 0 to 32767 (at the number's line), more than kMaxListEntries
// courses.
[[nodiscard]] Result<std::vector<PracticalCourse>> ParsePracticalCourses(const ListSource& source);

// LoadInputLists without the files. `optionalCourses` is read only for Prof. Errors as for
// LoadInputLists; a staff list in which every item is empty "no contiene ningún nombre".
[[nodiscard]] Result<InputLists> ParseInputLists(const CategoryProfile& profile, const ListSource& staff,
                                                 const ListSource& courses,
                                                 const ListSource& optionalCourses);

// The category's lists as the data check reads them. Each list is nullopt when its file is
// missing or unreadable, cannot be read to its end (a quote left open), or is a staff list
// with no name; `lists` holds them put together when nothing kept them from loading.
struct InputListsReading {
  std::optional<std::vector<std::string>> staff;
  std::optional<std::vector<std::string>> regularCourses;        // Prof: the theoretical courses
  std::optional<std::vector<PracticalCourse>> practicalCourses;  // JtpAy1, AySeg
  std::optional<std::vector<std::string>> optionalCourses;       // Prof
  std::optional<InputLists> lists;
};

// The reading behind LoadInputLists. With a collecting `log`, every problem of the lists
// goes into it in file order, and reading goes on past each one where it can (after a bad
// practical course, at the next line): those that loading refuses, and those it accepts,
// which it never reports: an empty name ("hay un docente sin nombre (...)", "hay una
// materia sin nombre (...)") and a name given twice in the staff list or among the courses
// of the category ("«X» figura dos veces (también en ...)").
[[nodiscard]] InputListsReading ReadInputLists(const CategoryProfile& profile,
                                               const std::filesystem::path& appFolder, ProblemLog& log);

}  // namespace tarvelo
