/*
 * Checks a professors' table, lays it out as a flow network with a starting solution, and reads
 * final flows back as a distribution. BuildProfessorsNetwork runs ProfessorsTableErrors first,
 * because the arc code then uses table values as course indices without checking them. Each arc is
 * added together with its ArcMeaning, so the arc index ties the two stages:
 * ReadProfessorsDistribution works from the meanings alone and needs the flows in that same order.
 */
#include "assignment/professors/professors_network.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <utility>

#include "data/category_profile.h"
#include "data/preference_table.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

constexpr CostValue kUnassignedCost = 50;      // surplus arc, and a regular course left to "Nadie"
constexpr CostValue kOptionalVacancyCost = 6;  // an optional course left to "Nadie"
// Above any option column (1 to 4) and below the vacancy cost of 6. Placing a surplus turn on this
// course changes the total by 5 - 50 - 6 = -51, against 1 - 50 - 50 = -99 for a first option, so
// regular courses win a scarce turn.
constexpr CostValue kOptionalCourseCost = 5;
constexpr CostValue kBalanceCost = 0;

Error RowError(int row, std::string reason) { return Error{.reason = std::move(reason), .row = row}; }

// A professor's arcs to real courses: CourseList index, unit cost and the professor's rank
// of the course (the first column naming it).
struct CourseArc {
  int course = 0;
  CostValue cost = 0;
  int rank = 0;
};

// At most one arc per option column and one for the optional course.
struct CourseArcs {
  std::array<CourseArc, kOptionCount + 1> arcs;
  int count = 0;

  [[nodiscard]] CourseArc* begin() { return arcs.data(); }
  [[nodiscard]] CourseArc* end() { return arcs.data() + count; }
  // Does not check capacity: it relies on each course being added once.
  CourseArc& add(int course, CostValue cost, int rank) {
    return arcs[static_cast<std::size_t>(count++)] = {course, cost, rank};
  }
};

// Options named in the first min(turns, 4) columns cost 1 (the professor is indifferent
// among as many courses as it has turns); any other option costs the number of the last
// column naming it, so a course named twice has one arc. Sorted by course.
CourseArcs ProfessorCourseArcs(const PreferenceTable& table, int row, int regularCourseCount) {
  CourseArcs arcs;
  // With 0 turns no column qualifies, since ranks start at 1, and each option keeps its column
  // cost.
  const int indifferentUpTo = std::min(table.turns(row), kOptionCount);
  for (const ChosenCourse& chosen : ChosenCourses(table, row, regularCourseCount)) {
    if (chosen.bestRank() == kOptionalCourseRank) {
      arcs.add(chosen.course, kOptionalCourseCost, kOptionalCourseRank);
      continue;
    }
    const auto ranks = chosen.ranks();
    const bool indifferent =
        std::any_of(ranks.begin(), ranks.end(), [indifferentUpTo](int k) { return k <= indifferentUpTo; });
    // Cost and rank can come from different columns. With 1 turn, a course in columns 2 and 3
    // costs 3 but has rank 2; with 2 turns it costs 1.
    arcs.add(chosen.course, indifferent ? 1 : chosen.lastRank(), chosen.bestRank());
  }
  // Insertion sort: at most five arcs.
  for (CourseArc* arc = arcs.begin(); arc != arcs.end(); ++arc) {
    // Keeps the arcs in the course order the network lists them in; an optional course ends up
    // last because its index is above the regular ones.
    for (CourseArc* slot = arc; slot != arcs.begin() && (slot - 1)->course > slot->course; --slot) {
      std::swap(*slot, *(slot - 1));
    }
  }
  return arcs;
}

}  // namespace

std::vector<Error> ProfessorsTableErrors(const InputLists& lists, const PreferenceTable& table) {
  std::vector<Error> errors;
  const int fields = ProfileOf(CategoryKey::Prof).fieldsPerRow;
  // Stops here on a shape mismatch, because the checks below index the staff list by table row and
  // read fixed columns.
  if (table.rows() != lists.staffCount() || table.fields() != fields) {
    errors.push_back(Error{.reason = "la tabla de preferencias de profesores tiene " +
                                     std::to_string(table.rows()) + " filas de " +
                                     std::to_string(table.fields()) + " campos, y la lista de profesores " +
                                     std::to_string(lists.staffCount()) + " nombres con " +
                                     std::to_string(fields) + " campos cada uno"});
    return errors;
  }
  const int regular = lists.regularCourseCount;
  const int optionalCount = lists.optionalCourseCount();
  for (int row = 0; row < table.rows(); ++row) {
    auto name = [&] { return Quoted(lists.staff[static_cast<std::size_t>(row)]); };
    // Turns become the surplus arc's initial flow, which cannot be negative.
    if (const int turns = table.turns(row); turns < 0) {
      errors.push_back(RowError(row, "el profesor " + name() + " tiene una cantidad de turnos negativa (" +
                                         std::to_string(turns) + ")"));
    }
    for (int k = 1; k <= kOptionCount; ++k) {
      // 0 means an empty option. A value above the regular count would land on an optional
      // course's node: with 3 regular courses, 4 is the first optional one.
      if (const int course = table.option(row, k); course < 0 || course > regular) {
        errors.push_back(RowError(row, "la opción " + std::to_string(k) + " del profesor " + name() +
                                           " no es una materia regular de la lista (" +
                                           std::to_string(course) + "; debe estar entre 0 y " +
                                           std::to_string(regular) + ")"));
      }
    }
    // This field counts within the optional list, not the whole CourseList, hence its own range.
    if (const int optional = table.value(row, kOptionalCourseField);
        optional < 0 || optional > optionalCount) {
      errors.push_back(RowError(row, "la optativa no regular del profesor " + name() +
                                         " no es una materia de la lista de optativas (" +
                                         std::to_string(optional) + "; debe estar entre 0 y " +
                                         std::to_string(optionalCount) + ")"));
    }
  }
  return errors;
}

Result<ProfessorsNetwork> BuildProfessorsNetwork(const InputLists& lists, const PreferenceTable& table) {
  if (auto errors = ProfessorsTableErrors(lists, table); !errors.empty()) return std::move(errors.front());

  ProfessorsNetwork result;
  const int n = lists.staffCount();
  const int m = lists.lastCourseIndex();
  const int r = lists.regularCourseCount;
  result.professorCount = n;
  result.lastCourse = m;
  result.regularCourseCount = r;
  FlowNetwork& network = result.network;
  // n professors, the vacancy source and m + 1 course nodes, "NINGUNA" included: 2 professors and
  // 3 courses give 7 nodes.
  network.nodeCount = n + m + 2;
  // Upper bound: per professor the surplus arc, the options and the optional course; from the
  // source, one arc per course and the balance arc.
  const auto arcBound = static_cast<std::size_t>(n) * (kOptionCount + 2) + static_cast<std::size_t>(m) + 1;
  for (auto* column : {&network.tail, &network.head}) column->reserve(arcBound);
  network.cost.reserve(arcBound);
  network.initialFlow.reserve(arcBound);
  network.initiallyInTree.reserve(arcBound);
  result.meanings.reserve(arcBound);
  const int source = result.vacancySource();
  // The only place that adds arcs, so that meanings[a] keeps describing network arc a. The
  // source's node number is replaced by kVacancy in the meaning.
  auto add = [&](int staffSide, int course, CostValue cost, FlowValue flow, bool inTree, ArcMeaning meaning) {
    network.addArc(staffSide, result.courseNode(course), cost, flow, inTree);
    meaning.member = staffSide == source ? kVacancy : staffSide;
    meaning.course = course;
    result.meanings.push_back(meaning);
  };

  for (int i = 0; i < n; ++i) {
    // Added even for 0 turns: the professor's node needs this arc to be joined to the tree.
    add(i, 0, kUnassignedCost, table.turns(i), true, {.kind = ArcKind::Surplus});
    for (const CourseArc& arc : ProfessorCourseArcs(table, i, r)) {
      add(i, arc.course, arc.cost, 0, false, {.kind = ArcKind::Option, .rank = arc.rank});
    }
  }
  // Links the star of professors around "NINGUNA" to the star of courses around the source. That
  // makes n + m + 1 tree arcs for n + m + 2 nodes, a spanning tree; without this one it would be
  // two separate pieces.
  add(source, 0, kBalanceCost, 0, true, {.kind = ArcKind::Balance});
  for (int c = 1; c <= m; ++c) {
    add(source, c, c <= r ? kUnassignedCost : kOptionalVacancyCost, 1, true, {.kind = ArcKind::Vacancy});
  }
  return result;
}

Distribution ReadProfessorsDistribution(const ProfessorsNetwork& network, std::span<const FlowValue> flows) {
  assert(flows.size() == network.meanings.size());
  Distribution distribution;
  distribution.courses.resize(static_cast<std::size_t>(network.lastCourse));
  // Arcs come by staff-side node, so each course's professors come in StaffList order.
  for (std::size_t a = 0; a < flows.size(); ++a) {
    // An arc without flow assigns nothing, whether or not it is in the tree.
    if (flows[a] <= 0) continue;
    const ArcMeaning& meaning = network.meanings[a];
    switch (meaning.kind) {
      case ArcKind::Surplus:
        // Lists the professor once, however many turns are left over.
        distribution.unassignedStaff.push_back(meaning.member);
        break;
      case ArcKind::Option:
        distribution.courses[static_cast<std::size_t>(meaning.course - 1)].staff.push_back(meaning.member);
        break;
      case ArcKind::Vacancy:
        distribution.courses[static_cast<std::size_t>(meaning.course - 1)].uncoveredTurns += flows[a];
        break;
      // Balance flow only offsets courses that professors took over from the source. The two
      // option kinds are not produced by BuildProfessorsNetwork.
      case ArcKind::Balance:
      case ArcKind::OptionEntry:
      case ArcKind::OptionReturn:
        break;
    }
  }
  return distribution;
}

}  // namespace tarvelo
