#include "data/distribution_report.h"

#include <cassert>

#include "data/data_paths.h"
#include "data/file_system.h"

namespace tarvelo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kProfessorMark = " ..... ";
constexpr std::string_view kNobody = "Nadie";
constexpr std::string_view kAssistantsMark = "......";
constexpr std::string_view kAssistantsSeparator = ", ";
constexpr std::string_view kUncoveredPrefix = "faltan asignar ";
constexpr std::string_view kUnassignedHeading = "Falta asignar alguna materia a:";
constexpr std::string_view kNobodyLeft = "----";

const std::string& StaffName(const InputLists& lists, int index) {
  assert(index >= 0 && index < lists.staffCount());
  return lists.staff[static_cast<std::size_t>(index)];
}

std::string ProfessorsCourseLine(const InputLists& lists, const std::string& course,
                                 const CourseCoverage& coverage) {
  std::string line = course;
  for (int professor : coverage.staff) {
    line += kProfessorMark;
    line += StaffName(lists, professor);
  }
  if (coverage.uncoveredTurns > 0) {
    line += kProfessorMark;
    line += kNobody;
  }
  return line;
}

std::string AssistantsCourseLine(const CategoryProfile& profile, const InputLists& lists,
                                 const std::string& course, const CourseCoverage& coverage) {
  std::string line = course;
  line += kAssistantsMark;
  for (int member : coverage.staff) {
    line += StaffName(lists, member);
    line += kAssistantsSeparator;
  }
  if (coverage.uncoveredTurns > 0) {
    line += kUncoveredPrefix;
    line += std::to_string(coverage.uncoveredTurns);
    line += profile.uncoveredWord;
  }
  if (line.ends_with(kAssistantsSeparator)) line.resize(line.size() - kAssistantsSeparator.size());
  return line;
}

std::string ClosingLine(const CategoryProfile& profile, const InputLists& lists,
                        const Distribution& distribution) {
  if (distribution.unassignedStaff.empty()) return std::string(kNobodyLeft);
  std::string line;
  for (std::size_t i = 0; i < distribution.unassignedStaff.size(); ++i) {
    if (i > 0) line += profile.closingSeparator;
    line += StaffName(lists, distribution.unassignedStaff[i]);
  }
  return line;
}

}  // namespace

std::string FormatDistributionReport(const CategoryProfile& profile, const InputLists& lists,
                                     const Distribution& distribution) {
  assert(static_cast<int>(distribution.courses.size()) == lists.lastCourseIndex());
  std::string out;
  for (int c = 1; c <= lists.lastCourseIndex(); ++c) {
    const auto& course = lists.courses[static_cast<std::size_t>(c)];
    const auto& coverage = distribution.courses[static_cast<std::size_t>(c - 1)];
    out += profile.solver == SolverKind::Professors ? ProfessorsCourseLine(lists, course, coverage)
                                                    : AssistantsCourseLine(profile, lists, course, coverage);
    out += kLineEnd;
  }
  out += kLineEnd;
  out += kLineEnd;
  out += kUnassignedHeading;
  out += kLineEnd;
  out += kLineEnd;
  out += ClosingLine(profile, lists, distribution);
  out += kLineEnd;
  return out;
}

Status WriteDistributionReport(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                               const InputLists& lists, const Distribution& distribution) {
  return ReplaceFile(ResolveDataPath(appFolder, profile.reportFile),
                     FormatDistributionReport(profile, lists, distribution));
}

}  // namespace tarvelo
