/*
 * Works out how one distribution report differs from an earlier one and words the result in
 * Spanish. Each report is reduced to turns per member and course and to uncovered turns per
 * course; CompareDistributions subtracts these in both directions, and FormatDistributionChanges
 * groups the differences under headings. DescribeDistributionChanges runs the whole path: it reads
 * the current report from disk, finds a previous one in the history, parses both against the same
 * lists and hands them on. No state is kept between calls.
 */
#include "assignment/distribution_changes.h"

#include <algorithm>
#include <map>
#include <set>

#include "assignment/satisfaction.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/wording.h"
#include "saved/store_history.h"

namespace tarvelo {
namespace {

using CourseTurns = std::map<std::string, int>;  // course -> turns

// Per member the turns it has on each course, and the members in the order first named.
struct Holdings {
  std::map<std::string, CourseTurns> byMember;
  std::vector<std::string> order;
  void add(const std::string& member, const std::string& course) {
    // Must come before the increment: operator[] creates the member's entry, after which the
    // member would never be added to order.
    if (!byMember.contains(member)) order.push_back(member);
    ++byMember[member][course];
  }
};

Holdings HoldingsOf(const ReadReport& report) {
  Holdings holdings;
  for (const auto& line : report.courses) {
    // Each mention is one turn, so a line naming M0 twice gives M0 two turns on that course.
    for (const auto& member : line.staff) holdings.add(member, line.course);
  }
  return holdings;
}

// The turns in `a` beyond those in `b`, one entry per turn, in `courseOrder`.
std::vector<std::string> Beyond(const CourseTurns& a, const CourseTurns& b,
                                const std::vector<std::string>& courseOrder) {
  // Courses missing from courseOrder are skipped, so it has to cover both reports. Equal courses
  // come out next to each other, which CourseList relies on.
  std::vector<std::string> extra;
  for (const auto& course : courseOrder) {
    const auto here = a.find(course);
    if (here == a.end()) continue;
    const auto there = b.find(course);
    const int more = here->second - (there == b.end() ? 0 : there->second);
    // With 3 turns here and 1 there the course is added twice; with 1 here and 3 there `more` is
    // -1 and nothing is added.
    for (int k = 0; k < more; ++k) extra.push_back(course);
  }
  return extra;
}

std::vector<std::string> CourseOrder(const ReadReport& older, const ReadReport& newer) {
  std::vector<std::string> order;
  std::set<std::string> seen;
  // The newer report comes first, so its order rules; courses found only in the older one follow
  // at the end.
  for (const ReadReport* report : {&newer, &older}) {
    for (const auto& line : report->courses) {
      if (seen.insert(line.course).second) order.push_back(line.course);
    }
  }
  return order;
}

std::map<std::string, long long> UncoveredOf(const ReadReport& report) {
  std::map<std::string, long long> uncovered;
  // Adds up rather than assigns, so a course with several lines gets their total.
  for (const auto& line : report.courses) uncovered[line.course] += line.uncoveredTurns;
  return uncovered;
}

// "«Física I»", "«Física I» (2 turnos)", joined by ", ".
std::string CourseList(const std::vector<std::string>& turns) {
  std::string text;
  // Takes one run of equal neighbours per round, and i = same is the only advance. C1, C1, C2
  // gives two entries, the first with its turn count; equal names that were not adjacent would be
  // listed separately.
  for (std::size_t i = 0; i < turns.size();) {
    std::size_t same = i;
    while (same < turns.size() && turns[same] == turns[i]) ++same;
    if (!text.empty()) text += ", ";
    text += Quoted(turns[i]);
    if (same - i > 1) text += " (" + TurnCount(static_cast<long long>(same - i)) + ")";
    i = same;
  }
  return text;
}

std::string Uncovered(long long turns) {
  return turns == 0 ? std::string("ninguno sin cubrir") : TurnCount(turns) + " sin cubrir";
}

template <class T, class Line>
void Section(std::string& out, std::string_view heading, const std::vector<const T*>& items, Line line) {
  // An empty group leaves no trace, not even its heading.
  if (items.empty()) return;
  // Appended piece by piece: on «"\n" + string&&» GCC 12 warns of an overlap, wrongly (GCC bug 105329).
  (out += "\n") += std::string(heading) + " (" + std::to_string(items.size()) + "):\n";
  for (const T* item : items) (out += "  ") += line(*item) + "\n";
}

}  // namespace

DistributionChanges CompareDistributions(const ReadReport& older, const ReadReport& newer,
                                         const InputLists& lists) {
  const Holdings before = HoldingsOf(older);
  const Holdings after = HoldingsOf(newer);
  const auto courseOrder = CourseOrder(older, newer);

  // Listed staff come first, in list order; names that appear only in a report follow, the newer
  // report's before the older's.
  std::vector<std::string> members(lists.staff.begin(), lists.staff.end());
  std::set<std::string> listed(members.begin(), members.end());
  for (const Holdings* side : {&after, &before}) {
    for (const auto& member : side->order) {
      if (listed.insert(member).second) members.push_back(member);
    }
  }

  DistributionChanges changes;
  // Stands in for a member absent from one report. It must outlive the loop's references, which
  // bind to it or to a map entry without copying.
  const CourseTurns none;
  for (const auto& member : members) {
    const auto was = before.byMember.find(member);
    const auto is = after.byMember.find(member);
    const CourseTurns& old = was == before.byMember.end() ? none : was->second;
    const CourseTurns& now = is == after.byMember.end() ? none : is->second;
    // The same subtraction with its arguments swapped: a member going from C1 to C2 gains C2 and
    // loses C1, while one going from two turns of C1 to one only loses C1.
    MemberCoursesChange change{member, Beyond(now, old, courseOrder), Beyond(old, now, courseOrder)};
    if (!change.gained.empty() || !change.lost.empty()) changes.members.push_back(std::move(change));
  }

  const auto uncoveredBefore = UncoveredOf(older);
  const auto uncoveredAfter = UncoveredOf(newer);
  for (const auto& course : courseOrder) {
    const auto was = uncoveredBefore.find(course);
    const auto is = uncoveredAfter.find(course);
    // A course absent from a report counts as 0 uncovered turns, so one that disappears with 3
    // uncovered is recorded as 3 to 0.
    const long long old = was == uncoveredBefore.end() ? 0 : was->second;
    const long long now = is == uncoveredAfter.end() ? 0 : is->second;
    if (old != now) changes.courses.push_back({course, old, now});
  }
  return changes;
}

std::optional<PreviousReport> FindPreviousReport(const CategoryProfile& profile,
                                                 const std::filesystem::path& appFolder) {
  // Takes the first generation, in the order ListGenerations gives, that can be read and holds a
  // report; the others are passed over without an error.
  for (const auto& generation : ListGenerations(profile, appFolder)) {
    auto files = ReadGeneration(generation);
    if (files.ok() && files->report) return PreviousReport{*files->report, generation.when()};
  }
  return std::nullopt;
}

std::string FormatDistributionChanges(const CategoryProfile& profile, const DistributionChanges& changes,
                                      std::string_view replacedAt) {
  std::string out = std::string(profile.caption) + "\n";
  const std::string against = "la distribución anterior (reemplazada el " + std::string(replacedAt) + ")";
  if (changes.empty()) return out + "No cambió nada respecto de " + against + ".\n";
  out += "Cambios respecto de " + against + ":\n";

  // These point into changes.members, which must stay unmodified until the sections are written.
  std::vector<const MemberCoursesChange*> gained, lost, moved;
  // No loss means gained, no gain means lost, and both together mean moved. CompareDistributions
  // drops members with neither, so each one lands in the right group.
  for (const auto& change : changes.members) {
    (change.lost.empty() ? gained : change.gained.empty() ? lost : moved).push_back(&change);
  }
  Section(out, "Obtuvieron materias", gained,
          [](const MemberCoursesChange& c) { return Quoted(c.member) + ": " + CourseList(c.gained); });
  Section(out, "Perdieron materias", lost,
          [](const MemberCoursesChange& c) { return Quoted(c.member) + ": " + CourseList(c.lost); });
  Section(out, "Cambiaron de materia", moved, [](const MemberCoursesChange& c) {
    return Quoted(c.member) + ": dejó " + CourseList(c.lost) + "; ahora tiene " + CourseList(c.gained);
  });

  std::vector<const UncoveredChange*> worse, better;
  // Equal counts would fall into better, but CompareDistributions records only courses whose count
  // changed.
  for (const auto& change : changes.courses) {
    (change.uncoveredAfter > change.uncoveredBefore ? worse : better).push_back(&change);
  }
  const auto courseLine = [](const UncoveredChange& c) {
    return Quoted(c.course) + ": ahora " + Uncovered(c.uncoveredAfter) + "; antes " +
           Uncovered(c.uncoveredBefore);
  };
  Section(out, "Materias con más turnos sin cubrir", worse, courseLine);
  Section(out, "Materias con menos turnos sin cubrir", better, courseLine);
  return out;
}

Result<std::string> DescribeDistributionChanges(const CategoryProfile& profile,
                                                const std::filesystem::path& appFolder,
                                                const InputLists& lists) {
  const auto reportPath = ResolveDataPath(appFolder, profile.reportFile);
  // Used only by the early returns; FormatDistributionChanges writes the caption itself.
  std::string out = std::string(profile.caption) + "\n";
  std::error_code error;
  // A report not yet generated is an ordinary answer, not an error. The error_code overload
  // returns false on failure instead of throwing.
  if (!std::filesystem::exists(reportPath, error)) {
    return out + "Todavía no se generó la distribución: no existe " + PathText(reportPath) + ".\n";
  }
  auto current = ReadWholeFile(reportPath);
  if (!current) return current.error();
  const auto previous = FindPreviousReport(profile, appFolder);
  // Checked before any parsing, so without an earlier report the current one's contents cannot
  // cause an error here.
  if (!previous) {
    return out +
           "El historial no guarda ninguna distribución anterior: los cambios se verán a partir de la "
           "próxima vez que se genere.\n";
  }
  auto newer = ReadDistributionReport(profile, *current, lists, PathText(reportPath));
  if (!newer) return newer.error();
  // The older report is parsed against the lists passed in now, not those of its own time; a
  // failure in either report ends the comparison.
  auto older = ReadDistributionReport(profile, previous->bytes, lists,
                                      "la copia del informe del " + previous->replacedAt);
  if (!older) return older.error();
  return FormatDistributionChanges(profile, CompareDistributions(*older, *newer, lists),
                                   previous->replacedAt);
}

}  // namespace tarvelo
