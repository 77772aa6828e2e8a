#include "assignment/satisfaction.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <tuple>
#include <utility>

#include "data/csv.h"
#include "data/windows1252.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

MemberOutcome MeasureMember(const CategoryProfile& profile, const InputLists& lists,
                            const PreferenceTable& table, int row, const std::vector<int>& coursesGot) {
  const MemberChoices choices = ChosenCourses(profile, lists, table, row);
  std::vector<Placement> got;
  std::map<int, std::size_t> turnsOnCourse;
  for (const int course : coursesGot) {
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [course](const ChosenCourse& chosen) { return chosen.course == course; });
    assert(found != choices.end());  // the networks give a member only courses it chose
    if (found == choices.end()) continue;
    const auto columns = found->ranks();
    const auto nth = std::min(turnsOnCourse[course]++, columns.size() - 1);
    got.push_back({course, columns[nth]});
  }
  const long long turns = table.turns(row);
  const long long unassigned = std::max(0LL, turns - static_cast<long long>(got.size()));
  return MemberOutcomeOf(std::move(got), unassigned, choices.firstChoiceRank());
}

std::string Name(const std::string& bytes) { return Windows1252ToUtf8(bytes); }

// What a member who missed their first choice got, for the member's line.
std::string MemberLine(const InputLists& lists, const std::string& name, const MemberOutcome& member) {
  std::string line = "  " + Name(name) + ": ";
  if (member.firstChoiceRank == 0) {
    line += "no eligió ninguna materia";
  } else if (member.assignments.empty()) {
    line += "ninguna de sus opciones";
  } else {
    for (std::size_t i = 0; i < member.assignments.size(); ++i) {
      const auto& got = member.assignments[i];
      if (i > 0) line += ", ";
      line += RankName(got.rank) + " (" + Name(lists.courses[static_cast<std::size_t>(got.course)]) + ")";
    }
  }
  if (member.unassignedTurns > 0) line += "; " + TurnCount(member.unassignedTurns) + " sin asignar";
  return line + "\n";
}

}  // namespace

MemberOutcome MemberOutcomeOf(std::vector<Placement> got, long long unassignedTurns, int firstChoiceRank) {
  std::sort(got.begin(), got.end(), [](const Placement& a, const Placement& b) {
    return std::tie(a.rank, a.course) < std::tie(b.rank, b.course);
  });
  MemberOutcome member;
  member.gotFirstChoice =
      firstChoiceRank != 0 &&
      std::any_of(got.begin(), got.end(), [&](const Placement& p) { return p.rank == firstChoiceRank; });
  member.assignments = std::move(got);
  member.unassignedTurns = unassignedTurns;
  member.firstChoiceRank = firstChoiceRank;
  return member;
}

std::string TurnCount(long long count) { return std::to_string(count) + (count == 1 ? " turno" : " turnos"); }

std::string RankName(int rank) {
  return rank == kOptionalCourseRank ? std::string("optativa") : std::to_string(rank) + "ª opción";
}

Satisfaction MeasureSatisfaction(const CategoryProfile& profile, const InputLists& lists,
                                 const PreferenceTable& table, const SolveOutcome& outcome) {
  Satisfaction satisfaction;
  satisfaction.totalCost = outcome.totalCost;
  std::vector<std::vector<int>> coursesGot(static_cast<std::size_t>(lists.staffCount()));
  const auto& courses = outcome.distribution.courses;
  for (std::size_t c = 0; c < courses.size(); ++c) {
    for (const int staff : courses[c].staff)
      coursesGot[static_cast<std::size_t>(staff)].push_back(static_cast<int>(c) + 1);
    satisfaction.uncoveredCourseTurns += courses[c].uncoveredTurns;
  }
  for (int row = 0; row < lists.staffCount(); ++row) {
    auto member = MeasureMember(profile, lists, table, row, coursesGot[static_cast<std::size_t>(row)]);
    for (const auto& got : member.assignments) {
      if (got.rank == kOptionalCourseRank) {
        ++satisfaction.optionalCourseTurns;
      } else {
        ++satisfaction.turnsByOption[static_cast<std::size_t>(got.rank - 1)];
      }
    }
    satisfaction.unassignedTurns += member.unassignedTurns;
    satisfaction.members.push_back(std::move(member));
  }
  return satisfaction;
}

std::vector<SatisfactionFigure> SatisfactionFigures(const CategoryProfile& profile,
                                                    const Satisfaction& satisfaction) {
  std::vector<SatisfactionFigure> figures;
  for (int k = 1; k <= 4; ++k) {
    figures.push_back({"Turnos asignados a la " + Ordinal(k) + " opción",
                       satisfaction.turnsByOption[static_cast<std::size_t>(k - 1)]});
  }
  if (profile.hasOptionalCourse) {
    figures.push_back({"Turnos asignados a la optativa no regular", satisfaction.optionalCourseTurns});
  }
  figures.push_back({"Turnos sin asignar", satisfaction.unassignedTurns});
  figures.push_back({"Turnos de materias sin cubrir", satisfaction.uncoveredCourseTurns});
  figures.push_back({"Costo total", satisfaction.totalCost, true});
  return figures;
}

std::string FormatSatisfaction(const CategoryProfile& profile, const InputLists& lists,
                               const PreferenceTable& table, const Satisfaction& satisfaction) {
  std::string out = std::string(profile.caption) + "\n";
  for (const auto& figure : SatisfactionFigures(profile, satisfaction)) {
    out += figure.label + ": " + std::to_string(figure.value) + "\n";
  }
  out += "\n";

  std::string lines;
  for (int row = 0; row < lists.staffCount(); ++row) {
    const auto& member = satisfaction.members[static_cast<std::size_t>(row)];
    if (table.turns(row) <= 0 || member.gotFirstChoice) continue;
    lines += MemberLine(lists, lists.staff[static_cast<std::size_t>(row)], member);
  }
  if (lines.empty()) {
    out += std::string(kEveryoneGotFirstChoice) + "\n";
  } else {
    out += "Docentes que no obtuvieron su primera opción:\n" + lines;
  }
  return out;
}

std::string FormatAssignmentsCsv(const InputLists& lists, const Satisfaction& satisfaction) {
  CsvSheetWriter sheet;
  sheet.add({"Docente", "Materia", "Opción"});
  for (std::size_t row = 0; row < satisfaction.members.size(); ++row) {
    const auto name = Name(lists.staff[row]);
    for (const auto& got : satisfaction.members[row].assignments) {
      sheet.add({name, Name(lists.courses[static_cast<std::size_t>(got.course)]),
                 got.rank == kOptionalCourseRank ? std::string("optativa") : std::to_string(got.rank)});
    }
  }
  return sheet.bytes();
}

}  // namespace tarvelo
