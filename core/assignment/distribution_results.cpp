/*
 * Turns a solver outcome into rows for courses and members, and those rows into display text and a
 * spreadsheet. CollectResults creates all the rows first and then marks missing data and adds
 * fixed placements by index, so the rows must stay in list order. Course indexes start at 1 while
 * course rows start at 0, hence the "- 1" on row access; member indexes match their rows. The text
 * functions look names up again by index, so they need the same lists the results were collected
 * with.
 */
#include "assignment/distribution_results.h"

#include <algorithm>

#include "data/csv.h"
#include "data/windows1252.h"

namespace tarvelo {
namespace {

constexpr std::string_view kNobody = "Nadie";

// List names and placement reasons are Windows-1252 and must pass through here before being joined
// to UTF-8 text.
std::string Utf8(const std::string& windows1252) { return Windows1252ToUtf8(windows1252); }

// The member's courses in order, each with its rank and the turns it has there.
struct Held {
  // Used directly as an index into the course list, without subtracting 1.
  int course;
  int rank;
  long long turns;
};
// Merges only neighbouring equal placements: course 3, 3, 5 gives 3 with two turns and 5 with one,
// while 3, 5, 3 would give three entries. It relies on a member's turns on one course standing
// together.
std::vector<Held> HeldCourses(const MemberOutcome& outcome) {
  std::vector<Held> held;
  for (const Placement& p : outcome.assignments) {
    // The rank is compared too, so one course held under two ranks stays as two entries.
    if (!held.empty() && held.back().course == p.course && held.back().rank == p.rank) {
      ++held.back().turns;
    } else {
      held.push_back({p.course, p.rank, 1});
    }
  }
  return held;
}

}  // namespace

DistributionResults CollectResults(const CategoryProfile& profile, const InputLists& lists,
                                   const PreferenceTable& table, const SolveOutcome& outcome) {
  DistributionResults results;
  results.satisfaction = MeasureSatisfaction(profile, lists, table, outcome);
  // Starts at 1 because index 0 of the course list is not a course.
  for (int c = 1; c <= lists.lastCourseIndex(); ++c) {
    const auto& coverage = outcome.distribution.courses[static_cast<std::size_t>(c - 1)];
    // For professors each course counts as one turn and the lists' turn counts are not read.
    const long long turns =
        profile.solver == SolverKind::Professors ? 1 : lists.courseTurns[static_cast<std::size_t>(c)][0];
    results.courses.push_back({c,
                               Utf8(lists.courses[static_cast<std::size_t>(c)]),
                               turns,
                               coverage.staff,
                               coverage.uncoveredTurns,
                               {}});
  }
  for (int i = 0; i < lists.staffCount(); ++i) {
    // A negative turn count is raised to 0. The row is taken to have data until the step below
    // says otherwise.
    results.members.push_back({i,
                               Utf8(lists.staff[static_cast<std::size_t>(i)]),
                               std::max(0, table.turns(i)),
                               true,
                               results.satisfaction.members[static_cast<std::size_t>(i)],
                               {}});
  }
  // Runs after the member rows exist, since it clears the flag in them by index.
  results.withoutData = MembersWithoutData(table);
  for (const int member : results.withoutData)
    results.members[static_cast<std::size_t>(member)].hasData = false;
  // Each placement is recorded on both sides: a placement of 2 turns adds the member twice to the
  // course's fixed staff, but once, with its turns, to the member's row.
  for (const FixedPlacement& placement : outcome.fixed) {
    auto& fixedStaff = results.courses[static_cast<std::size_t>(placement.course - 1)].fixedStaff;
    fixedStaff.insert(fixedStaff.end(), static_cast<std::size_t>(placement.turns), placement.member);
    results.members[static_cast<std::size_t>(placement.member)].fixed.push_back(placement);
  }
  return results;
}

std::string CoveringText(const InputLists& lists, const CourseResult& course) {
  std::string text;
  std::vector<int> shown;
  for (const int member : course.staff) {
    // A member is written at their first entry, with all their turns counted there; later entries
    // are skipped, neighbouring or not.
    if (std::find(shown.begin(), shown.end(), member) != shown.end()) continue;
    shown.push_back(member);
    const auto turns = std::count(course.staff.begin(), course.staff.end(), member);
    if (!text.empty()) text += ", ";
    text += Utf8(lists.staff[static_cast<std::size_t>(member)]);
    // One fixed turn is enough for the mark: staff {4, 7, 4} with fixed staff {4} shows member 4
    // as "(2 turnos, fijado)".
    const bool fixed =
        std::find(course.fixedStaff.begin(), course.fixedStaff.end(), member) != course.fixedStaff.end();
    if (turns > 1 && fixed) {
      text += " (" + TurnCount(turns) + ", fijado)";
    } else if (turns > 1) {
      text += " (" + TurnCount(turns) + ")";
    } else if (fixed) {
      text += " (fijado)";
    }
  }
  return text;
}

std::string OutcomeText(const InputLists& lists, const MemberResult& member) {
  // Tested before the turns because a row without data may also count 0 turns, and the two answers
  // must stay distinct.
  if (!member.hasData && member.fixed.empty()) return "sin datos";
  if (member.turns <= 0) return "sin turnos a cubrir";
  std::string text;
  for (const Held& held : HeldCourses(member.outcome)) {
    if (!text.empty()) text += "; ";
    text += RankName(held.rank) + ": " + Utf8(lists.courses[static_cast<std::size_t>(held.course)]);
    if (held.turns > 1) text += " (" + TurnCount(held.turns) + ")";
  }
  std::string fixed;
  for (const FixedPlacement& placement : member.fixed) {
    if (!fixed.empty()) fixed += "; ";
    fixed += "fijado en " + Utf8(lists.courses[static_cast<std::size_t>(placement.course)]);
    if (placement.turns > 1) fixed += ", " + TurnCount(placement.turns);
    fixed += " (" + Utf8(placement.reason) + ")";
  }
  // Fixed placements come first and rule out both "nothing" texts below, since the member did get
  // a course.
  if (!member.fixed.empty()) {
    text = fixed + (text.empty() ? "" : "; " + text);
  } else if (member.outcome.firstChoiceRank == 0) {
    // Rank 0 means the member has no options. It is tested before the empty text, which is also
    // what a member who chose but got nothing has.
    text = "no eligió ninguna materia";
  } else if (text.empty()) {
    text = "ninguna de sus opciones";
  }
  // Added to whichever text was chosen: a member with two turns and none of their options reads
  // "ninguna de sus opciones; 2 turnos sin asignar".
  if (member.outcome.unassignedTurns > 0) {
    text += (text.empty() ? "" : "; ") + TurnCount(member.outcome.unassignedTurns) + " sin asignar";
  }
  return text;
}

std::string FormatResultsSpreadsheet(const InputLists& lists, const DistributionResults& results) {
  // Every record below must fill these four columns in this order, with an empty string where
  // there is no value.
  std::vector<std::vector<std::string>> records{{"Docente", "Materia", "Opción", "Turnos"}};
  for (const MemberResult& member : results.members) {
    const auto held = HeldCourses(member.outcome);
    for (const Held& h : held) {
      records.push_back({member.name, Utf8(lists.courses[static_cast<std::size_t>(h.course)]),
                         RankName(h.rank), std::to_string(h.turns)});
    }
    for (const FixedPlacement& placement : member.fixed) {
      records.push_back({member.name, Utf8(lists.courses[static_cast<std::size_t>(placement.course)]),
                         "fijado", std::to_string(placement.turns)});
    }
    if (member.outcome.unassignedTurns > 0) {
      records.push_back({member.name, "", "sin asignar", std::to_string(member.outcome.unassignedTurns)});
    }
    // True exactly when none of the rows above was written, so each member appears at least once.
    if (held.empty() && member.fixed.empty() && member.outcome.unassignedTurns == 0)
      records.push_back({member.name, "", "", "0"});
  }
  // Uncovered turns follow all the members, with "Nadie" in the member column; fully covered
  // courses add no row.
  for (const CourseResult& course : results.courses) {
    if (course.uncoveredTurns > 0) {
      records.push_back(
          {std::string(kNobody), course.name, "sin cubrir", std::to_string(course.uncoveredTurns)});
    }
  }
  return FormatSpreadsheet(records);
}

}  // namespace tarvelo
