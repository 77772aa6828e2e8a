#pragma once

// What changed between a category's previous distribution and its current one: who now
// teaches a course they did not, who no longer teaches one, and which courses have more or
// fewer uncovered turns. The history keeps the report that each generate replaced
// (data/store_history.h), so both sides are reports, compared as the clerk reads them: a
// member and a course by the name the report writes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "data/input_lists.h"
#include "data/result.h"

namespace tarvelo {

// Names and courses are the reports' Windows-1252 bytes.
struct MemberCoursesChange {
  std::string member;
  std::vector<std::string> gained;  // courses taught now and not before, one entry per turn
  std::vector<std::string> lost;    // courses taught before and not now, one entry per turn
  friend bool operator==(const MemberCoursesChange&, const MemberCoursesChange&) = default;
};

struct UncoveredChange {
  std::string course;
  long long uncoveredBefore = 0;
  long long uncoveredAfter = 0;
  friend bool operator==(const UncoveredChange&, const UncoveredChange&) = default;
};

struct DistributionChanges {
  // Members whose courses changed: in StaffList order, then those the lists no longer name,
  // in the order the reports name them.
  std::vector<MemberCoursesChange> members;
  // Courses whose uncovered turns changed, in the newer report's order, then the courses
  // only the older one has.
  std::vector<UncoveredChange> courses;
  [[nodiscard]] bool empty() const { return members.empty() && courses.empty(); }
};

[[nodiscard]] DistributionChanges CompareDistributions(const ReadReport& older, const ReadReport& newer,
                                                       const InputLists& lists);

// The report that the last generate replaced: the newest copy of the history holding one.
struct PreviousReport {
  std::string bytes;
  std::string replacedAt;  // "22/12/2026 10:42:05"
};
[[nodiscard]] std::optional<PreviousReport> FindPreviousReport(const CategoryProfile& profile,
                                                               const std::filesystem::path& appFolder);

// The answer of `tarvelo-cli cambios` and of the results window: the category's caption,
// then who gained, who lost, who changed courses, and the courses newly uncovered or
// covered; or why there is nothing to compare. Errors: a report that cannot be read.
[[nodiscard]] Result<std::string> DescribeDistributionChanges(const CategoryProfile& profile,
                                                              const std::filesystem::path& appFolder,
                                                              const InputLists& lists);

// The text for `changes` against the report replaced at `replacedAt`.
[[nodiscard]] std::string FormatDistributionChanges(const CategoryProfile& profile,
                                                    const DistributionChanges& changes,
                                                    std::string_view replacedAt);

}  // namespace tarvelo
