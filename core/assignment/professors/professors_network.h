#pragma once

// The professors' assignment as a transportation problem on a FlowNetwork.
//
// Nodes, with n professors and CourseList indices 0 … m (1 … r regular, r+1 … m optional):
//   0 … n-1   professor i (its StaffList index)
//   n         the vacancy source, reported as "Nadie": it covers every course at the start
//   n+1+c     course c; course 0 ("NINGUNA") is the surplus sink for unassigned turns
// Every arc runs from a staff-side node (0 … n) to a course node; arcs are listed by
// staff-side node, then course, which is the pricing order. A professor supplies its
// turns, every real course takes exactly one unit (one professor or nobody), "NINGUNA"
// takes the rest.
//
//   option          professor -> course named in option columns 1-4   cost 1 when named in
//                   one of the first min(turns, 4) columns, otherwise the last column naming it
//   optional course professor -> course r + v (column 5 holds v)       cost 5
//   surplus         professor -> "NINGUNA"  cost 50, the professor's turns, in the tree
//   vacancy         source -> course c      cost 50 (regular) or 6 (optional), flow 1, in the tree
//   balance         source -> "NINGUNA"     cost 0, flow 0, in the tree

#include <span>
#include <vector>

#include "assignment/arc_meaning.h"
#include "data/distribution.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "flow/flow_network.h"

namespace tarvelo {

struct ProfessorsNetwork {
  FlowNetwork network;
  ArcMeanings meanings;        // meanings[a]: what a unit on network arc a means
  int professorCount = 0;      // n
  int lastCourse = 0;          // m
  int regularCourseCount = 0;  // r

  [[nodiscard]] int vacancySource() const { return professorCount; }
  [[nodiscard]] int courseNode(int course) const { return professorCount + 1 + course; }
};

// Every value of the table that the network cannot mean, one error per value, in row
// order: negative turns, an option outside 0 … r, an optional course outside 0 … m − r;
// or a table whose shape does not match the staff list. An error about a value names the
// professor and the value, and carries the table row (Error::row) for the caller to place.
[[nodiscard]] std::vector<Error> ProfessorsTableErrors(const InputLists& lists, const PreferenceTable& table);

// The network with its initial tree solution; the first of ProfessorsTableErrors otherwise.
[[nodiscard]] Result<ProfessorsNetwork> BuildProfessorsNetwork(const InputLists& lists,
                                                               const PreferenceTable& table);

// The distribution that final flows mean (read through the arcs' meanings): per course the
// professors whose arc to it carries flow (StaffList order) and whether the vacancy source
// still covers it, and the professors with turns left on "NINGUNA".
// \pre flows.size() == network arc count
[[nodiscard]] Distribution ReadProfessorsDistribution(const ProfessorsNetwork& network,
                                                      std::span<const FlowValue> flows);

}  // namespace tarvelo
