/*
 * Writes a category's distribution report and reads one back into courses, names and uncovered
 * turns. FormatDistributionReport builds one line per course with the professors' or assistants'
 * layout, then the heading and the closing line. ReadDistributionReport finds that heading first,
 * takes the lines before it as courses and the first filled line after it as the closing line.
 * Both directions share the same marks, and the lists serve the reader to undo splits that fell
 * inside a name or a course.
 */
#include "data/distribution_report.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "data/data_paths.h"
#include "data/file_system.h"

namespace tarvelo {
namespace {

// The reader looks for these same texts, so changing one makes reports already on disk unreadable
// or misread. They are plain ASCII and so have the same bytes in the Windows-1252 text around
// them.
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

// One professor and an open turn give "X ..... A ..... Nadie". "Nadie" must stay last:
// ReadProfessorsLine recognises it only there.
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

// Members A and B give "X......A, B, ", trimmed at the end to "X......A, B". With two turns open
// the line goes on as "X......A, B, faltan asignar 2" and the category's word. With neither
// members nor open turns it stays "X......", and since the mark ends in a full stop the trim
// cannot reach into the course name.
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

// The separator goes between names only, so nothing needs trimming here, and an empty list becomes
// "----" so that the closing line is never blank.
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
    // Courses are counted from 1 in the lists and from 0 in the distribution: course 3 takes its
    // coverage from element 2.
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

namespace {

// Returns at least one part, even for empty text, so callers may use front() and back() directly.
// "A, B, " split on ", " gives "A", "B" and an empty part. `separator` must not be empty, or the
// loop would not advance. The parts are views into `text`.
std::vector<std::string_view> SplitOn(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  parts.push_back(text);
  return parts;
}

// The staff names, for joining back the parts of a line that a name holding the line's
// separator was split into.
class KnownNames {
 public:
  // The set holds views of the names in `lists`, which must stay alive and unchanged while this
  // object is used.
  KnownNames(const InputLists& lists, std::string_view separator)
      : m_names(lists.staff.begin(), lists.staff.end()) {
    for (const auto& name : lists.staff) m_mostParts = std::max(m_mostParts, PartsOf(name, separator));
  }
  [[nodiscard]] bool contains(std::string_view name) const { return m_names.contains(name); }
  // The most parts a name splits into: no longer run of parts can be a name.
  [[nodiscard]] std::size_t mostParts() const { return m_mostParts; }

 private:
  // Counts as SplitOn does: "Acuña, María José" has 2 parts for ", " and a name without the
  // separator has 1.
  static std::size_t PartsOf(std::string_view name, std::string_view separator) {
    std::size_t parts = 1;
    for (auto at = name.find(separator); at != std::string_view::npos;
         at = name.find(separator, at + separator.size()))
      ++parts;
    return parts;
  }

  std::unordered_set<std::string_view> m_names;
  std::size_t m_mostParts = 1;
};

// The parts joined back into the names the lists know: at each part the longest run of
// parts that, joined by `separator`, is a staff name; a part alone when none is.
std::vector<std::string> NamesOf(const std::vector<std::string_view>& parts, std::string_view separator,
                                 const KnownNames& known) {
  // With "Acuña, María José" in the lists, the parts "Acuña", "María José", "B" are read as two
  // names: the first run takes 2 parts and the next starts at "B". A part that joins with nothing
  // is kept as it is, known or not, so staff since removed from the lists still appear.
  std::vector<std::string> names;
  for (std::size_t i = 0; i < parts.size();) {
    std::size_t taken = 1;
    std::string joined(parts[i]);
    // Bounds the run by the longest known name, so a long line is not rejoined to its end from
    // every part.
    const std::size_t last = std::min(parts.size(), i + known.mostParts());
    for (std::size_t j = i + 1; j < last; ++j) {
      joined += separator;
      joined += parts[j];
      // The loop goes on after a match, so a longer name wins over a shorter one that begins the
      // same way.
      if (known.contains(joined)) taken = j - i + 1;
    }
    // Built afresh because `joined` may already hold parts beyond the longest match.
    std::string name(parts[i]);
    for (std::size_t j = i + 1; j < i + taken; ++j) {
      name += separator;
      name += parts[j];
    }
    names.push_back(std::move(name));
    i += taken;
  }
  return names;
}

ReportCourseLine ReadProfessorsLine(std::string_view line) {
  auto parts = SplitOn(line, kProfessorMark);
  ReportCourseLine read{std::string(parts.front()), {}, 0};
  parts.erase(parts.begin());
  // The vacancy source comes after every professor.
  if (!parts.empty() && parts.back() == kNobody) {
    // The line carries no number, so "Nadie" is read as one turn.
    read.uncoveredTurns = 1;
    parts.pop_back();
  }
  for (auto part : parts) read.staff.emplace_back(part);
  return read;
}

// The listed course is tried first because its name may itself contain the mark, where a plain
// search would cut it short. When the lists hold another course at this position, the search for
// the mark takes over.
ReportCourseLine ReadAssistantsLine(std::string_view line, std::string_view listedCourse,
                                    const KnownNames& known) {
  std::size_t nameEnd = std::string_view::npos;
  if (!listedCourse.empty() && line.starts_with(listedCourse) &&
      line.substr(listedCourse.size()).starts_with(kAssistantsMark)) {
    nameEnd = listedCourse.size();
  } else if (const auto at = line.find(kAssistantsMark); at != std::string_view::npos) {
    // A course whose name ends in full stops: the mark is the last six of the run.
    std::size_t end = at;
    while (end < line.size() && line[end] == '.') ++end;
    // "Quimica org." is written with seven full stops in a row: the run starts at 11 and ends at
    // 18, so the name is the first 12 characters and keeps its own full stop.
    nameEnd = end - kAssistantsMark.size();
  }
  // Without the mark the whole line is kept as the course, with nobody on it.
  if (nameEnd == std::string_view::npos) return {std::string(line), {}, 0};
  ReportCourseLine read{std::string(line.substr(0, nameEnd)), {}, 0};
  std::string_view rest = line.substr(nameEnd + kAssistantsMark.size());
  // Splitting an empty rest would give one empty part, which would be read as a member without a
  // name.
  if (rest.empty()) return read;
  auto parts = SplitOn(rest, kAssistantsSeparator);
  if (parts.back().starts_with(kUncoveredPrefix)) {
    const auto count = parts.back().substr(kUncoveredPrefix.size());
    long long turns = 0;
    for (const char c : count) {
      // The category's word follows the number directly, so the first character that is no digit
      // ends it: "12" is read as 1, then 1 * 10 + 2 = 12.
      if (c < '0' || c > '9') break;
      turns = turns * 10 + (c - '0');
    }
    read.uncoveredTurns = turns;
    // Removed before the names are joined, so that it is not taken for a member. If it was the
    // only part, the staff list comes out empty.
    parts.pop_back();
  }
  read.staff = NamesOf(parts, kAssistantsSeparator, known);
  return read;
}

}  // namespace

Result<ReadReport> ReadDistributionReport(const CategoryProfile& profile, std::string_view bytes,
                                          const InputLists& lists, std::string_view fileLabel) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // Lines ending in LF alone are accepted too, as is a last line without any line end.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  std::size_t heading = 0;
  while (heading < lines.size() && lines[heading] != kUnassignedHeading) ++heading;
  if (heading == lines.size()) {
    return Error{
        std::string(fileLabel), 0,
        "no es un informe de distribución: falta la línea «" + std::string(kUnassignedHeading) + "»"};
  }
  const KnownNames known(lists, kAssistantsSeparator);
  std::size_t courseLines = heading;
  // Removes at most the two blank lines the writer puts before the heading: with five courses the
  // heading is at index 7 and courseLines becomes 5. A further blank line is kept as a course with
  // an empty name, so later lines keep their position against the lists.
  for (int blank = 0; blank < 2 && courseLines > 0 && lines[courseLines - 1].empty(); ++blank) --courseLines;

  ReadReport read;
  for (std::size_t i = 0; i < courseLines; ++i) {
    // Line i belongs to course i + 1 of the lists. A report longer than the current lists gets an
    // empty name, which sends ReadAssistantsLine straight to the mark.
    const std::size_t listed = i + 1;
    const std::string_view listedCourse =
        listed < lists.courses.size() ? std::string_view(lists.courses[listed]) : std::string_view();
    read.courses.push_back(profile.solver == SolverKind::Professors
                               ? ReadProfessorsLine(lines[i])
                               : ReadAssistantsLine(lines[i], listedCourse, known));
  }
  std::size_t closing = heading + 1;
  while (closing < lines.size() && lines[closing].empty()) ++closing;
  // A report that ends after the heading is accepted and has no unassigned staff.
  if (closing < lines.size() && lines[closing] != kNobodyLeft) {
    // Needs its own KnownNames because the part count depends on the separator: on "," the name
    // "Acuña, María José" splits into "Acuña" and " María José", and joining with "," restores it,
    // blank included.
    read.unassignedStaff = NamesOf(SplitOn(lines[closing], profile.closingSeparator),
                                   profile.closingSeparator, KnownNames(lists, profile.closingSeparator));
  }
  return read;
}

Status WriteDistributionReport(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                               const InputLists& lists, const Distribution& distribution) {
  // An existing report is replaced under the name it has in the folder, whatever its letter case,
  // so no second copy appears beside it.
  return ReplaceFile(ResolveDataPath(appFolder, profile.reportFile),
                     FormatDistributionReport(profile, lists, distribution));
}

}  // namespace tarvelo
