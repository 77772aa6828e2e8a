#pragma once

// The category's distribution report ("\DistProf.txt", "\DistJtpAy1.txt", "\DistAySeg.txt"):
// one line per course (CourseList index 1 to the last), two empty lines,
// "Falta asignar alguna materia a:", one empty line, and the closing line naming the staff
// left with turns on no course ("----" when nobody). Every line ends with CR LF; names are
// written as the bytes read from the lists.
//
// Course lines, professors: the name, then " ..... " and each professor, and " ..... Nadie"
// when the course stays uncovered. Assistants: the name and "......", then each member
// followed by ", ", then "faltan asignar N" and the category's word when turns stay
// uncovered; a final ", " is removed. The closing line joins names with the profile's
// closingSeparator ("," for professors, ", " for the assistants).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/distribution.h"
#include "data/input_lists.h"
#include "data/result.h"

namespace tarvelo {

// \pre distribution.courses.size() == lists.lastCourseIndex(), every staff index in
//      [0, lists.staffCount())
[[nodiscard]] std::string FormatDistributionReport(const CategoryProfile& profile, const InputLists& lists,
                                                   const Distribution& distribution);

// Replaces the report file in `appFolder` atomically with FormatDistributionReport's bytes.
[[nodiscard]] Status WriteDistributionReport(const CategoryProfile& profile,
                                             const std::filesystem::path& appFolder, const InputLists& lists,
                                             const Distribution& distribution);

// A report read back from its bytes, for comparing two distributions of a category (the
// history keeps only the report that a generate replaced). Names and courses are the
// report's Windows-1252 bytes. A name holding the line's separator (an assistant's "Acuña,
// María José") is read whole when `lists` names it; otherwise its parts are read as names.
struct ReportCourseLine {
  std::string course;
  std::vector<std::string> staff;  // in report order; a name once per turn it has there
  long long uncoveredTurns = 0;    // "Nadie" (professors) or "faltan asignar N"
};
struct ReadReport {
  std::vector<ReportCourseLine> courses;  // in report order
  std::vector<std::string> unassignedStaff;
};
// Error: bytes without the "Falta asignar alguna materia a:" section, named with `fileLabel`.
[[nodiscard]] Result<ReadReport> ReadDistributionReport(const CategoryProfile& profile,
                                                        std::string_view bytes, const InputLists& lists,
                                                        std::string_view fileLabel);

}  // namespace tarvelo
