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

}  // namespace tarvelo
