#pragma once

// Either category's network seen in the terms an explanation speaks: every arc says which
// staff member (or the vacancy, "Nadie") a unit of its flow gives a turn of which course, so
// that a change of flows reads as staff and courses changing places.
//
// Both networks are bipartite once the assistants' option nodes are folded into the pair of
// arcs around them: on the staff side the members and the vacancy source, on the course side
// the courses and "NINGUNA" (the surplus sink). A unit on a member's arc to a course is one
// turn the member teaches there (through an option node: its option entry; a unit on the
// option return means the member does not teach it); a unit on a member's arc to "NINGUNA" is
// one of its turns left unassigned; a unit on the vacancy's arc to a course is one uncovered
// turn of the course, and to "NINGUNA" (the balance) stands for nothing the clerk sees.

#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "assignment/professors/professors_network.h"
#include "assignment/satisfaction.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "flow/flow_network.h"

namespace tarvelo {

inline constexpr int kVacancy = -1;  // the vacancy source in place of a staff index

struct ArcMeaning {
  int member = kVacancy;  // staff index, or kVacancy
  int course = 0;         // CourseList index; 0 is "NINGUNA"
  int rank = 0;           // the member's option rank of the course (1 to 4, kOptionalCourseRank); 0 otherwise
  bool inverted = false;  // an option return: a unit means the member does not teach the course
};

// One course a member chose. `arcs` are the arcs a unit on which gives the member a turn of
// it: one for professors and members of one turn, one per option node for members of several
// turns (two when a hand-edited row names the course twice), none for a member without turns.
struct MemberOption {
  int rank = 0;  // the best rank naming the course
  int course = 0;
  std::vector<int> arcs;
};

struct ExplainedNetwork {
  FlowNetwork network;
  std::vector<ArcMeaning> arcs;                    // [arc]
  std::vector<std::vector<MemberOption>> options;  // [member]: each chosen course once, best rank first
  std::vector<int> memberTurns;                    // [member], an empty cell counting 0
  std::vector<int> surplusArcs;                    // [member]
  std::vector<int> vacancyArcs;                    // [course - 1]
  std::vector<long long> courseTurns;              // [course - 1]: turns the course needs

  [[nodiscard]] int memberCount() const { return static_cast<int>(memberTurns.size()); }
  [[nodiscard]] int courseCount() const { return static_cast<int>(courseTurns.size()); }
};

[[nodiscard]] ExplainedNetwork ExplainProfessorsNetwork(ProfessorsNetwork built,
                                                        const PreferenceTable& table);
[[nodiscard]] ExplainedNetwork ExplainAssistantsNetwork(AssistantsNetwork built, const InputLists& lists,
                                                        const PreferenceTable& table);

// The category's network built from its lists and table; the builder's error when the table
// holds a value the network cannot mean.
[[nodiscard]] Result<ExplainedNetwork> BuildExplainedNetwork(const CategoryProfile& profile,
                                                             const InputLists& lists,
                                                             const PreferenceTable& table);

}  // namespace tarvelo
