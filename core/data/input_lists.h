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
  // What the lists may not say as the clerk meant it, though they load: the entry window
  // shows these once when it opens (see ListFindings for the whole rule).
  std::vector<Error> warnings;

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

// Which list a file is, for the rules that depend on it.
enum class ListRole { Staff, CourseNames, PracticalCourses };

// The separator a list is read with. ',' always, except for a list that spreadsheets with
// Spanish regional settings export, which is read with ';' when the whole file agrees:
// - the practical course file, when it does not read with ',' and every line holds exactly
//   a name and two numbers separated by ';';
// - the staff list, when every line that holds anything holds the same number (one or
//   more) of ';' outside quotes (a second column: see ListFindings).
// Every file that read right before semicolons were known reads the same.
[[nodiscard]] char ListSeparator(const ListSource& source, ListRole role);

// One name per item, empty items included (they keep their position), read with ','; the
// blank lines at the end of the file add nothing (see ListFindings). Errors: the file cannot
// be decoded, a quote left open, a control character, more than kMaxListEntries items.
[[nodiscard]] Result<std::vector<std::string>> ParseNameList(const ListSource& source);

// The staff list: ParseNameList with the staff list's separator, and refused when a line
// ends in a separator (see ListFindings).
[[nodiscard]] Result<std::vector<std::string>> ParseStaffList(const ListSource& source);

// Three items per course: name, first number, second number, with the separator that
// ListSeparator chooses. Errors: a course whose numbers are missing (at the course's line,
// also when its line ends after one number or none), not whole numbers, or not from 0 to
// 32767 (at the number's line), more than kMaxListEntries courses; when the file holds ';'
// that did not make it a semicolon list, the first error says the ';' is the likely cause;
// before them, what ListFindings says stops the file (a blank line between courses, ...).
[[nodiscard]] Result<std::vector<PracticalCourse>> ParsePracticalCourses(const ListSource& source);

// What a list says that may not be what the clerk meant, each at its line, for the check:
// - any list, a blank line between items: it would be a member or a course without a name
//   and move every later one to another row or course number of the saved data. Loading
//   stops. Blank lines at the end of the file (which editors add unseen) are no items in
//   any list: a warning at the first of them.
// - any list, Excel's first line "sep=," (or "sep=;"): no name. Loading stops.
// - any list, a quote inside a quoted name that is not written twice, and the curly quotes
//   of word processors (“ ”): warnings with the line written as it reads as meant.
// - staff list, a line that ends in its separator (an extra spreadsheet column, or a
//   name with a comma in a semicolon export): every such separator adds a member without
//   a name and moves every later member to another row of the saved data. Loading stops.
// - staff list, a line with several names: the list format allows it, and a list written
//   so may be meant that way, so loading goes on with a warning; but it is also what a
//   name with an unquoted comma or a surname and a given name in two columns give.
// - staff list read with ',', a name that holds a ';' outside quotes on a line of its own
//   (a warning: the spreadsheet's separator, where not every line has one).
// - practical course file that does not read, a ';' outside quotes (the likely cause).
// - any list, text that reads like code page 850 (a warning).
// The warnings are the ones InputLists::warnings holds. Empty when the file cannot be read
// as a list at all (the reading's own error says why).
[[nodiscard]] std::vector<Error> ListFindings(const ListSource& source, ListRole role);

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
  std::vector<Error> notes;  // how a list was read, when that is worth saying (not problems)
};

// The reading behind LoadInputLists. With a collecting `log`, every problem of the lists
// goes into it in file order, and reading goes on past each one where it can (after a bad
// practical course, at the next line): those that loading refuses, and those it accepts,
// which it never reports: an empty name ("hay un docente sin nombre (...)", "hay una
// materia sin nombre (...)") and a name given twice in the staff list or among the courses
// of the category ("«X» figura dos veces (también en ...)"), and the findings of
// ListFindings, each list's before its names' problems.
[[nodiscard]] InputListsReading ReadInputLists(const CategoryProfile& profile,
                                               const std::filesystem::path& appFolder, ProblemLog& log);

}  // namespace tarvelo
