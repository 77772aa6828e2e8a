/*
 * Turns a solved distribution around, from staff per course to courses per member, and derives the
 * ranks, totals and texts shown to the user. MeasureSatisfaction gathers each member's turns,
 * MeasureMember separates the fixed ones and ranks the rest, and MemberOutcomeOf orders them and
 * decides on the first choice. The formatting functions then read the resulting Satisfaction,
 * whose members are indexed by staff row, so they need the same lists and table it was measured
 * with. Names stay in Windows-1252 in the lists and become UTF-8 on output.
 */
#include "assignment/satisfaction.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <tuple>
#include <utility>

#include "data/csv.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "saved/row_names.h"

namespace tarvelo {
namespace {

// Takes coursesGot by value because it removes the fixed turns from it before ranking what is
// left.
MemberOutcome MeasureMember(const CategoryProfile& profile, const InputLists& lists,
                            const PreferenceTable& table, int row, std::vector<int> coursesGot,
                            const std::vector<int>& fixedCourses) {
  const MemberChoices choices = ChosenCourses(profile, lists, table, row);
  // Best rank the member gave the course, or 0 when it did not choose it, which can happen with a
  // fixed turn.
  const auto rankOf = [&choices](int course) {
    for (const ChosenCourse& chosen : choices) {
      if (chosen.course == course) return chosen.bestRank();
    }
    return 0;
  };
  // The fixed turns are on the course's line as any other: each takes one entry out.
  std::vector<Placement> fixed;
  for (const int course : fixedCourses) {
    // Removes a single entry per fixed turn: courses {4, 4, 7} with 4 fixed once leave {4, 7}. A
    // fixed course missing from the list is still recorded below.
    if (const auto at = std::find(coursesGot.begin(), coursesGot.end(), course); at != coursesGot.end())
      coursesGot.erase(at);
    fixed.push_back({course, rankOf(course)});
  }
  std::vector<Placement> got;
  std::map<int, std::size_t> turnsOnCourse;
  for (const int course : coursesGot) {
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [course](const ChosenCourse& chosen) { return chosen.course == course; });
    assert(found != choices.end());  // the networks give a member only courses it chose
    // Where asserts are compiled out, such a turn is left out of `got` and so counts as
    // unassigned.
    if (found == choices.end()) continue;
    const auto columns = found->ranks();
    // The first turn on a course takes its first column, the next its second, and extra turns
    // repeat the last: columns 1 and 3 with three turns give 1, 3, 3. Fixed turns are already out,
    // so they use up no column.
    const auto nth = std::min(turnsOnCourse[course]++, columns.size() - 1);
    got.push_back({course, columns[nth]});
  }
  // Must be computed before `got` is moved away. 3 turns with 1 got and 1 fixed leave 1; the floor
  // at 0 covers a member holding more turns than its row states.
  const long long turns = table.turns(row);
  const long long unassigned =
      std::max(0LL, turns - static_cast<long long>(got.size()) - static_cast<long long>(fixed.size()));
  auto outcome = MemberOutcomeOf(std::move(got), unassigned, choices.firstChoiceRank());
  // MemberOutcomeOf sees only the turns that were not fixed, so a fixed turn on the first choice
  // is added here. The test against 0 matters: a member who chose nothing has first-choice rank 0,
  // the same as the rank of an unchosen fixed course.
  outcome.gotFirstChoice =
      outcome.gotFirstChoice || std::any_of(fixed.begin(), fixed.end(), [&](const Placement& p) {
        return p.rank != 0 && p.rank == outcome.firstChoiceRank;
      });
  outcome.fixed = std::move(fixed);
  return outcome;
}

std::string Name(const std::string& bytes) { return Windows1252ToUtf8(bytes); }

// What a member who missed their first choice got, for the member's line.
std::string MemberLine(const InputLists& lists, const std::string& name, const MemberOutcome& member) {
  std::string line = "  " + Name(name) + ": ";
  // Tested before the empty list, since a member who chose nothing has no assignments either and
  // would get the wrong wording.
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
  for (const auto& fixed : member.fixed)
    line += "; fijado en " + Name(lists.courses[static_cast<std::size_t>(fixed.course)]);
  if (member.unassignedTurns > 0) line += "; " + TurnCount(member.unassignedTurns) + " sin asignar";
  return line + "\n";
}

}  // namespace

MemberOutcome MemberOutcomeOf(std::vector<Placement> got, long long unassignedTurns, int firstChoiceRank) {
  std::sort(got.begin(), got.end(), [](const Placement& a, const Placement& b) {
    return std::tie(a.rank, a.course) < std::tie(b.rank, b.course);
  });
  MemberOutcome member;
  // Read from `got` before it is moved into the member. A first-choice rank of 0 means no choice,
  // so it never counts as obtained.
  member.gotFirstChoice =
      firstChoiceRank != 0 &&
      std::any_of(got.begin(), got.end(), [&](const Placement& p) { return p.rank == firstChoiceRank; });
  member.assignments = std::move(got);
  member.unassignedTurns = unassignedTurns;
  member.firstChoiceRank = firstChoiceRank;
  return member;
}

std::string TurnCount(long long count) { return std::to_string(count) + (count == 1 ? " turno" : " turnos"); }

// Expects a real rank; the 0 of an unchosen fixed course would print as an option, so callers word
// fixed turns separately.
std::string RankName(int rank) {
  return rank == kOptionalCourseRank ? std::string("optativa") : std::to_string(rank) + "ª opción";
}

Satisfaction MeasureSatisfaction(const CategoryProfile& profile, const InputLists& lists,
                                 const PreferenceTable& table, const SolveOutcome& outcome) {
  Satisfaction satisfaction;
  satisfaction.totalCost = outcome.totalCost;
  std::vector<std::vector<int>> coursesGot(static_cast<std::size_t>(lists.staffCount()));
  const auto& courses = outcome.distribution.courses;
  // Entry c holds course c + 1, because "NINGUNA" has no entry in the distribution. A member named
  // twice on a course gets it twice, one entry per turn.
  for (std::size_t c = 0; c < courses.size(); ++c) {
    for (const int staff : courses[c].staff)
      coursesGot[static_cast<std::size_t>(staff)].push_back(static_cast<int>(c) + 1);
    satisfaction.uncoveredCourseTurns += courses[c].uncoveredTurns;
  }
  std::vector<std::vector<int>> fixedCourses(static_cast<std::size_t>(lists.staffCount()));
  for (const auto& placement : outcome.fixed) {
    // Expands a placement into one entry per turn, so that MeasureMember can take out one course
    // entry for each.
    for (int turn = 0; turn < placement.turns; ++turn)
      fixedCourses[static_cast<std::size_t>(placement.member)].push_back(placement.course);
    satisfaction.fixedTurns += placement.turns;
  }
  for (int row = 0; row < lists.staffCount(); ++row) {
    auto member = MeasureMember(profile, lists, table, row, coursesGot[static_cast<std::size_t>(row)],
                                fixedCourses[static_cast<std::size_t>(row)]);
    for (const auto& got : member.assignments) {
      // Must be split off first: turnsByOption has four slots, for ranks 1 to 4 only.
      if (got.rank == kOptionalCourseRank) {
        ++satisfaction.optionalCourseTurns;
      } else {
        ++satisfaction.turnsByOption[static_cast<std::size_t>(got.rank - 1)];
      }
    }
    satisfaction.unassignedTurns += member.unassignedTurns;
    // Pushed in row order, which lets the formatters find a member by staff row. The move comes
    // after the totals have read it.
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
  // Shown only when something was fixed, so the number of figures varies: a professors' list has 8
  // without fixed turns and 9 with them.
  if (satisfaction.fixedTurns > 0) figures.push_back({"Turnos fijados", satisfaction.fixedTurns});
  figures.push_back({"Turnos sin asignar", satisfaction.unassignedTurns});
  figures.push_back({"Turnos de materias sin cubrir", satisfaction.uncoveredCourseTurns});
  figures.push_back({"Costo total", satisfaction.totalCost, true});
  return figures;
}

std::vector<int> MembersWithoutData(const PreferenceTable& table) {
  std::vector<int> without;
  for (int row = 0; row < table.rows(); ++row) {
    if (!RowHoldsData(table, row)) without.push_back(row);
  }
  return without;
}

std::string WithoutDataLine(const InputLists& lists, const std::vector<int>& withoutData) {
  if (withoutData.empty()) return {};
  const auto members = lists.staffCount();
  // The noun agrees with the size of the whole staff, not with the number lacking data: "1 de 3
  // docentes".
  std::string line = std::to_string(withoutData.size()) + " de " + std::to_string(members) +
                     (members == 1 ? " docente" : " docentes") + " sin datos: ";
  const std::size_t shown = std::min(withoutData.size(), kWithoutDataNamesShown);
  for (std::size_t i = 0; i < shown; ++i) {
    // " y " precedes the last name only when no name is cut off. With 7 names the 5 shown are
    // joined by commas, and the " y 2 más" below closes the list.
    if (i > 0) line += i + 1 == shown && shown == withoutData.size() ? " y " : ", ";
    line += Quoted(lists.staff[static_cast<std::size_t>(withoutData[i])]);
  }
  if (shown < withoutData.size()) line += " y " + std::to_string(withoutData.size() - shown) + " más";
  return line + ".";
}

std::string FormatSatisfaction(const CategoryProfile& profile, const InputLists& lists,
                               const PreferenceTable& table, const Satisfaction& satisfaction) {
  std::string out = std::string(profile.caption) + "\n";
  for (const auto& figure : SatisfactionFigures(profile, satisfaction)) {
    out += figure.label + ": " + std::to_string(figure.value) + "\n";
  }
  out += "\n";
  // Empty when every member has data, and then the paragraph and its blank line are both dropped.
  if (const auto without = WithoutDataLine(lists, MembersWithoutData(table)); !without.empty())
    out += without + "\n\n";

  std::string lines;
  for (int row = 0; row < lists.staffCount(); ++row) {
    const auto& member = satisfaction.members[static_cast<std::size_t>(row)];
    // A member whose turns are all fixed got what was decided for it.
    const auto fixedTurns = static_cast<int>(member.fixed.size());
    // Skips members with nothing left to assign: 2 turns, both fixed, leave 0. Members without
    // data have 0 turns and are skipped too, so only the line above mentions them.
    if (table.turns(row) - fixedTurns <= 0 || member.gotFirstChoice) continue;
    lines += MemberLine(lists, lists.staff[static_cast<std::size_t>(row)], member);
  }
  // Also the case when no member had turns left to assign.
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
    // Solved turns come first, by rank, then the fixed ones. A member with neither gets no row, so
    // the sheet does not list the whole staff.
    for (const auto& got : satisfaction.members[row].assignments) {
      sheet.add({name, Name(lists.courses[static_cast<std::size_t>(got.course)]),
                 got.rank == kOptionalCourseRank ? std::string("optativa") : std::to_string(got.rank)});
    }
    // Says "fijado" in place of a rank, which may be 0 for a fixed course.
    for (const auto& fixed : satisfaction.members[row].fixed)
      sheet.add({name, Name(lists.courses[static_cast<std::size_t>(fixed.course)]), "fijado"});
  }
  return sheet.bytes();
}

}  // namespace tarvelo
