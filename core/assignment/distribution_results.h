#pragma once

// A generated distribution as the results window shows it: every course with the turns it
// needs, who covers it and what stays uncovered; every member with the turns to cover, what
// they got and which of their options it was; and the same as a sheet for spreadsheets. The
// text is UTF-8 for the screen; the rows follow the report's order.

#include <string>
#include <vector>

#include "assignment/distribution_solver.h"
#include "assignment/satisfaction.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo {

struct CourseResult {
  int course = 0;          // CourseList index
  std::string name;        // UTF-8
  long long turns = 0;     // the turns the course needs of this category
  std::vector<int> staff;  // as the report's line names them, one entry per turn
  long long uncoveredTurns = 0;
  std::vector<int> fixedStaff;  // of them, the fixed ones: one entry per fixed turn
};

struct MemberResult {
  int member = 0;
  std::string name;     // UTF-8
  int turns = 0;        // to cover; an empty cell counts 0
  bool hasData = true;  // false: the row holds nothing (never entered, or cleared)
  MemberOutcome outcome;
  FixedPlacements fixed;  // the member's fixed placements, with their reasons
};

// What the window shows of one generate; built from the session's own solution.
struct DistributionResults {
  std::vector<CourseResult> courses;  // CourseList order
  std::vector<MemberResult> members;  // StaffList order
  Satisfaction satisfaction;
  std::vector<int> withoutData;  // members whose row holds nothing, StaffList order
};

// \pre `outcome` is SolveDistribution's for these lists and this table.
[[nodiscard]] DistributionResults CollectResults(const CategoryProfile& profile, const InputLists& lists,
                                                 const PreferenceTable& table, const SolveOutcome& outcome);

// "Ana, Beto (2 turnos)": the members of a course, each once, with their turns there; a fixed
// member marked so: "Ana (fijado)". A table's cell holds one name or course, so no «».
[[nodiscard]] std::string CoveringText(const InputLists& lists, const CourseResult& course);
// "1ª opción: Física I; optativa: Robótica; 1 turno sin asignar", "sin turnos a cubrir",
// "no eligió ninguna materia", "sin datos" (nothing entered: not the same as 0 turns); a
// fixed placement first: "fijado en Física I (coordina la materia)".
[[nodiscard]] std::string OutcomeText(const InputLists& lists, const MemberResult& member);

// The sheet: "Docente;Materia;Opción;Turnos", then per member in list order a row for each
// course it got (turns there) and one for its unassigned turns (Opción "sin asignar"), a
// member without turns with its name alone; then per course with uncovered turns a row
// "Nadie" (Opción "sin cubrir"). UTF-8 with BOM, ';', CR LF, as `exportar` writes.
[[nodiscard]] std::string FormatResultsSpreadsheet(const InputLists& lists,
                                                   const DistributionResults& results);

}  // namespace tarvelo
