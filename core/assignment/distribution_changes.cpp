#include "assignment/distribution_changes.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "assignment/satisfaction.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/wording.h"
#include "saved/store_history.h"

namespace tarvelo {
namespace {

// The courses of both reports, numbered in the order of the changes: the newer report's
// first, then those only the older one has. Each course is found by its name once.
class CourseOrder {
 public:
  CourseOrder(const ReadReport& older, const ReadReport& newer) {
    for (const ReadReport* report : {&newer, &older}) {
      for (const auto& line : report->courses) {
        if (m_number.emplace(line.course, static_cast<int>(m_names.size())).second)
          m_names.push_back(&line.course);
      }
    }
  }
  [[nodiscard]] int numberOf(std::string_view course) const { return m_number.at(course); }
  [[nodiscard]] const std::string& name(int number) const {
    return *m_names[static_cast<std::size_t>(number)];
  }
  [[nodiscard]] int size() const { return static_cast<int>(m_names.size()); }

 private:
  std::unordered_map<std::string_view, int> m_number;
  std::vector<const std::string*> m_names;
};

// A member's turns on each course: (course number, turns), by course number.
using CourseTurns = std::vector<std::pair<int, int>>;

// Per member the turns it has on each course, and the members in the order first named.
struct Holdings {
  std::unordered_map<std::string_view, CourseTurns> byMember;
  std::vector<std::string_view> order;
};

Holdings HoldingsOf(const ReadReport& report, const CourseOrder& courses) {
  Holdings holdings;
  for (const auto& line : report.courses) {
    const int course = courses.numberOf(line.course);
    for (const auto& member : line.staff) {
      auto [at, added] = holdings.byMember.try_emplace(member);
      if (added) holdings.order.push_back(member);
      at->second.emplace_back(course, 1);
    }
  }
  // One entry per course, its turns summed.
  for (auto& [member, turns] : holdings.byMember) {
    std::sort(turns.begin(), turns.end());
    std::size_t kept = 0;
    for (const auto& [course, count] : turns) {
      if (kept > 0 && turns[kept - 1].first == course) {
        turns[kept - 1].second += count;
      } else {
        turns[kept++] = {course, count};
      }
    }
    turns.resize(kept);
  }
  return holdings;
}

// The turns in `a` beyond those in `b`, one entry per turn, in course order.
std::vector<std::string> Beyond(const CourseTurns& a, const CourseTurns& b, const CourseOrder& courses) {
  std::vector<std::string> extra;
  auto there = b.begin();
  for (const auto& [course, turns] : a) {
    while (there != b.end() && there->first < course) ++there;
    const int more = turns - (there != b.end() && there->first == course ? there->second : 0);
    for (int k = 0; k < more; ++k) extra.push_back(courses.name(course));
  }
  return extra;
}

// Per course number, its uncovered turns in `report`.
std::vector<long long> UncoveredOf(const ReadReport& report, const CourseOrder& courses) {
  std::vector<long long> uncovered(static_cast<std::size_t>(courses.size()), 0);
  for (const auto& line : report.courses)
    uncovered[static_cast<std::size_t>(courses.numberOf(line.course))] += line.uncoveredTurns;
  return uncovered;
}

// "«Física I»", "«Física I» (2 turnos)", joined by ", ".
std::string CourseList(const std::vector<std::string>& turns) {
  std::string text;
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
  if (items.empty()) return;
  out.append("\n").append(heading).append(" (").append(std::to_string(items.size())).append("):\n");
  for (const T* item : items) out.append("  ").append(line(*item)).append("\n");
}

}  // namespace

DistributionChanges CompareDistributions(const ReadReport& older, const ReadReport& newer,
                                         const InputLists& lists) {
  const CourseOrder courses(older, newer);
  const Holdings before = HoldingsOf(older, courses);
  const Holdings after = HoldingsOf(newer, courses);

  std::vector<std::string_view> members(lists.staff.begin(), lists.staff.end());
  std::unordered_set<std::string_view> listed(members.begin(), members.end());
  for (const Holdings* side : {&after, &before}) {
    for (const auto member : side->order) {
      if (listed.insert(member).second) members.push_back(member);
    }
  }

  DistributionChanges changes;
  const CourseTurns none;
  const auto turnsOf = [&none](const Holdings& side, std::string_view member) -> const CourseTurns& {
    const auto found = side.byMember.find(member);
    return found == side.byMember.end() ? none : found->second;
  };
  for (const auto member : members) {
    const CourseTurns& old = turnsOf(before, member);
    const CourseTurns& now = turnsOf(after, member);
    MemberCoursesChange change{std::string(member), Beyond(now, old, courses), Beyond(old, now, courses)};
    if (!change.gained.empty() || !change.lost.empty()) changes.members.push_back(std::move(change));
  }

  const auto uncoveredBefore = UncoveredOf(older, courses);
  const auto uncoveredAfter = UncoveredOf(newer, courses);
  for (int course = 0; course < courses.size(); ++course) {
    const long long old = uncoveredBefore[static_cast<std::size_t>(course)];
    const long long now = uncoveredAfter[static_cast<std::size_t>(course)];
    if (old != now) changes.courses.push_back({courses.name(course), old, now});
  }
  return changes;
}

std::optional<PreviousReport> FindPreviousReport(const CategoryProfile& profile,
                                                 const std::filesystem::path& appFolder) {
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

  std::vector<const MemberCoursesChange*> gained, lost, moved;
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
  std::string out = std::string(profile.caption) + "\n";
  std::error_code error;
  if (!std::filesystem::exists(reportPath, error)) {
    return out + "Todavía no se generó la distribución: no existe " + PathText(reportPath) + ".\n";
  }
  auto current = ReadWholeFile(reportPath);
  if (!current) return current.error();
  const auto previous = FindPreviousReport(profile, appFolder);
  if (!previous) {
    return out +
           "El historial no guarda ninguna distribución anterior: los cambios se verán a partir de la "
           "próxima vez que se genere.\n";
  }
  auto newer = ReadDistributionReport(profile, *current, lists, PathText(reportPath));
  if (!newer) return newer.error();
  auto older = ReadDistributionReport(profile, previous->bytes, lists,
                                      "la copia del informe del " + previous->replacedAt);
  if (!older) return older.error();
  return FormatDistributionChanges(profile, CompareDistributions(*older, *newer, lists),
                                   previous->replacedAt);
}

}  // namespace tarvelo
