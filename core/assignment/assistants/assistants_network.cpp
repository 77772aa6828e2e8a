/*
 * Turns the assistants' preference table into a min-cost flow network and turns a flow on it back
 * into a distribution. The table and lists are checked first, and the builder stops at the first
 * error, so its later indexing can rely on valid sizes and course numbers. It then adds the arcs
 * together with a starting flow in which every turn is unassigned and every course uncovered, and
 * a spanning tree to start from. Each arc gets a meaning at the same index, and the reader relies
 * on that pairing alone, so flows must be passed in arc order.
 */
#include "assignment/assistants/assistants_network.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "data/preference_table.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

std::string Number(long long value) { return std::to_string(value); }

// `row` is the zero-based table row, which ties the error to one member; ListError leaves that
// field at its default.
Error RowError(int row, std::string reason) { return Error{.reason = std::move(reason), .row = row}; }

Error ListError(std::string reason) { return Error{.reason = std::move(reason)}; }

}  // namespace

// Gathers every bad value instead of stopping at the first, but a size mismatch returns at once,
// because the loops below index the lists by row and by course. Course errors come before row
// errors, and the builder reports whichever is first.
std::vector<Error> AssistantsTableErrors(const CategoryProfile& profile, const InputLists& lists,
                                         const PreferenceTable& table) {
  std::vector<Error> errors;
  const int fields = profile.fieldsPerRow;
  if (table.rows() != lists.staffCount() || table.fields() != fields) {
    errors.push_back(ListError("la tabla de preferencias tiene " + Number(table.rows()) + " filas de " +
                               Number(table.fields()) + " campos, y la lista de docentes " +
                               Number(lists.staffCount()) + " nombres con " + Number(fields) +
                               " campos cada uno"));
    return errors;
  }
  if (lists.courses.empty() || lists.courseTurns.size() != lists.courses.size()) {
    errors.push_back(ListError("la lista de materias tiene " +
                               Number(static_cast<long long>(lists.courses.size())) +
                               " entradas contando «NINGUNA», y la de turnos por materia " +
                               Number(static_cast<long long>(lists.courseTurns.size()))));
    return errors;
  }
  const int courseCount = lists.lastCourseIndex();
  for (int c = 1; c <= courseCount; ++c) {
    if (const int turns = lists.courseTurns[static_cast<std::size_t>(c)][0]; turns < 0) {
      errors.push_back(ListError("la materia " + Quoted(lists.courses[static_cast<std::size_t>(c)]) +
                                 " necesita una cantidad de turnos negativa (" + Number(turns) + ")"));
    }
  }
  for (int row = 0; row < table.rows(); ++row) {
    const std::string name = Quoted(lists.staff[static_cast<std::size_t>(row)]);
    if (const int turns = table.turns(row); turns < 0) {
      errors.push_back(RowError(
          row, "el docente " + name + " tiene una cantidad de turnos negativa (" + Number(turns) + ")"));
    }
    for (int k = 1; k <= kOptionCount; ++k) {
      // 0 is allowed and means the option was left blank.
      if (const int course = table.option(row, k); course < 0 || course > courseCount) {
        errors.push_back(RowError(row, "la opción " + Number(k) + " del docente " + name +
                                           " no es una materia de la lista (" + Number(course) +
                                           "; debe estar entre 0 y " + Number(courseCount) + ")"));
      }
    }
  }
  return errors;
}

namespace {

// Option entries cost 1 for options 1 and 2, then 2 and 3: a member of several turns has no
// preference between its first two options.
CostValue OptionEntryCost(int k) { return k == 1 ? 1 : k - 1; }

struct DirectArc {
  int course;
  CostValue cost;
  int rank;  // the first option that names the course
};

// A member of one turn: its direct arcs in course order, each with the cost of the last
// option that names the course.
std::vector<DirectArc> DirectArcs(const PreferenceTable& table, int member) {
  std::vector<DirectArc> arcs;
  // A course named twice yields a single arc. With options 7, 3, 7 and a blank, course 7 gets cost
  // 3 and rank 1, course 3 gets cost 2 and rank 2, and after sorting course 3 comes first.
  for (const ChosenCourse& chosen : ChosenCourses(table, member, kNoOptionalCourse)) {
    arcs.push_back({.course = chosen.course, .cost = chosen.lastRank(), .rank = chosen.bestRank()});
  }
  std::sort(arcs.begin(), arcs.end(),
            [](const DirectArc& a, const DirectArc& b) { return a.course < b.course; });
  return arcs;
}

// Arcs of the network, to reserve room: surplus and options per member, the balance arc, a
// vacancy arc per course, a return arc per option node.
std::size_t ArcCountBound(const PreferenceTable& table, int courseCount) {
  // An upper bound, not the exact count: a filled option counts as two arcs, yet a member of one
  // turn uses at most one for it and a member of no turns uses none.
  std::size_t arcs = 1 + static_cast<std::size_t>(courseCount);
  for (int member = 0; member < table.rows(); ++member) {
    arcs += 1;
    for (int k = 1; k <= kOptionCount; ++k) arcs += table.option(member, k) != 0 ? 2u : 0u;
  }
  return arcs;
}

}  // namespace

Result<AssistantsNetwork> BuildAssistantsNetwork(const CategoryProfile& profile, const InputLists& lists,
                                                 const PreferenceTable& table) {
  if (auto errors = AssistantsTableErrors(profile, lists, table); !errors.empty())
    return std::move(errors.front());

  AssistantsNetwork net;
  net.staffCount = lists.staffCount();
  net.courseCount = lists.lastCourseIndex();
  const auto courses = static_cast<std::size_t>(net.courseCount);
  net.courseOptionNodes.resize(courses);

  // Option nodes first: their numbers follow every course node, and their count fixes them.
  for (int member = 0; member < net.staffCount; ++member) {
    // Only members of several turns get option nodes. The arc loop below must skip the same
    // members and blank options, since it walks these nodes with a plain counter.
    if (table.turns(member) <= 1) continue;
    for (int k = 1; k <= kOptionCount; ++k) {
      const int course = table.option(member, k);
      if (course == 0) continue;
      // The count is read before the push on the next line, so it is the zero-based index of the
      // node about to be added.
      net.courseOptionNodes[static_cast<std::size_t>(course - 1)].push_back(net.optionNodeCount());
      net.optionNodes.push_back({.member = member, .course = course});
    }
  }

  FlowNetwork& flow = net.network;
  // The two extra nodes are the vacancy source and the surplus sink. The starting tree has one
  // surplus arc per member, one vacancy arc per course, one return arc per option node and the
  // balance arc: one fewer than the nodes, as a spanning tree needs.
  flow.nodeCount = net.staffCount + net.courseCount + net.optionNodeCount() + 2;
  const std::size_t arcs = ArcCountBound(table, net.courseCount);
  flow.tail.reserve(arcs);
  flow.head.reserve(arcs);
  flow.cost.reserve(arcs);
  flow.initialFlow.reserve(arcs);
  flow.initiallyInTree.reserve(arcs);
  net.meanings.reserve(arcs);
  const auto add = [&](int from, int to, CostValue cost, FlowValue initial, bool inTree, ArcMeaning meaning) {
    // Pushed with every arc, so that meanings[a] describes arc a.
    net.meanings.push_back(meaning);
    return flow.addArc(from, to, cost, initial, inTree);
  };

  // Members' arcs: surplus (head S+1), then direct options (course heads) or option entries
  // (option node heads), each in ascending head order.
  std::size_t nextOptionNode = 0;
  for (int member = 0; member < net.staffCount; ++member) {
    const FlowValue turns = table.turns(member);
    // Added even for a member of no turns, whose node would otherwise be cut off from the tree.
    add(member, net.surplusSink(), kUnmatchedTurnCost, turns, true,
        {.kind = ArcKind::Surplus, .member = member});
    // A single turn cannot put more than one unit on a direct arc, so no option node is needed to
    // limit it.
    if (turns == 1) {
      for (const DirectArc& direct : DirectArcs(table, member)) {
        add(member, net.courseNode(direct.course), direct.cost, 0, false,
            {.kind = ArcKind::Option, .member = member, .course = direct.course, .rank = direct.rank});
      }
    } else if (turns > 1) {
      for (int k = 1; k <= kOptionCount; ++k) {  // the order in which the option nodes were created
        if (table.option(member, k) == 0) continue;
        AssistantsNetwork::OptionNode& node = net.optionNodes[nextOptionNode];
        // The return arcs added further down read this rank, so it has to be set before that loop
        // runs.
        node.rank = k;
        ++nextOptionNode;
        // The counter has already moved on because optionNodeNumber counts from 1; the return arcs
        // pass index + 1 for the same reason.
        add(member, net.optionNodeNumber(static_cast<int>(nextOptionNode)), OptionEntryCost(k), 0, false,
            {.kind = ArcKind::OptionEntry, .member = member, .course = node.course, .rank = k});
      }
    }
  }

  // Each assigned turn moves one unit from a surplus arc and one from a vacancy arc onto this free
  // arc, so the assignment saves both unmatched costs and pays just the option's cost.
  add(net.vacancySource(), net.surplusSink(), 0, 0, true, {.kind = ArcKind::Balance});
  for (int course = 1; course <= net.courseCount; ++course) {
    const FlowValue turns = lists.courseTurns[static_cast<std::size_t>(course)][0];
    add(net.vacancySource(), net.courseNode(course), kUnmatchedTurnCost, turns, true,
        {.kind = ArcKind::Vacancy, .course = course});
  }

  for (int course = 1; course <= net.courseCount; ++course) {
    for (const int index : net.courseOptionNodes[static_cast<std::size_t>(course - 1)]) {
      AssistantsNetwork::OptionNode& node = net.optionNodes[static_cast<std::size_t>(index)];
      // An option node always takes in one unit, from its member or from the course, so a member
      // gets at most one turn per option node. Take a course of 2 turns with three option nodes:
      // it starts with vacancy 2 and three returns at 1; when one entry rises to 1, its return
      // drops to 0 and the vacancy to 1.
      add(net.courseNode(course), net.optionNodeNumber(index + 1), 0, 1, true,
          {.kind = ArcKind::OptionReturn, .member = node.member, .course = course, .rank = node.rank});
    }
  }
  return net;
}

Distribution ReadAssistantsDistribution(const AssistantsNetwork& net, std::span<const FlowValue> arcFlows) {
  Distribution distribution;
  distribution.courses.resize(static_cast<std::size_t>(net.courseCount));
  // Arcs come by member, so each kind of turn comes in StaffList order (option nodes were made
  // member by member); a course lists its members of several turns first.
  std::vector<std::vector<int>> ofOneTurn(static_cast<std::size_t>(net.courseCount));
  for (std::size_t a = 0; a < arcFlows.size(); ++a) {
    const ArcMeaning& meaning = net.meanings[a];
    // For surplus and balance arcs the course is 0 and this wraps to a huge value; those cases
    // must not index with it.
    const auto course = static_cast<std::size_t>(meaning.course - 1);
    switch (meaning.kind) {
      case ArcKind::Surplus:
        // A member with several turns left over is still listed once.
        if (arcFlows[a] > 0) distribution.unassignedStaff.push_back(meaning.member);
        break;
      case ArcKind::OptionEntry:
        // A member of several turns who named the course in two options has two entry arcs, and is
        // listed twice if both carry flow.
        if (arcFlows[a] > 0) distribution.courses[course].staff.push_back(meaning.member);
        break;
      case ArcKind::Option:
        if (arcFlows[a] > 0) ofOneTurn[course].push_back(meaning.member);
        break;
      case ArcKind::Vacancy:
        distribution.courses[course].uncoveredTurns = arcFlows[a];
        break;
      case ArcKind::Balance:
      case ArcKind::OptionReturn:
        break;
    }
  }
  for (std::size_t c = 0; c < ofOneTurn.size(); ++c) {
    auto& staff = distribution.courses[c].staff;
    staff.insert(staff.end(), ofOneTurn[c].begin(), ofOneTurn[c].end());
  }
  return distribution;
}

}  // namespace tarvelo
