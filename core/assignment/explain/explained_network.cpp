#include "assignment/explain/explained_network.h"

#include <algorithm>
#include <utility>

namespace tarvelo {
namespace {

MemberOption* FindOption(std::vector<MemberOption>& options, int course) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [course](const MemberOption& o) { return o.course == course; });
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

ExplainedNetwork ExplainedView(const CategoryProfile& profile, const InputLists& lists,
                               const PreferenceTable& table, const FlowNetwork& network,
                               const ArcMeanings& meanings) {
  ExplainedNetwork explained;
  const int members = table.rows();
  const int courses = lists.lastCourseIndex();
  explained.memberTurns.resize(static_cast<std::size_t>(members));
  explained.options.resize(static_cast<std::size_t>(members));
  explained.surplusArcs.resize(static_cast<std::size_t>(members));
  explained.vacancyArcs.resize(static_cast<std::size_t>(courses));
  explained.courseTurns.resize(static_cast<std::size_t>(courses));

  // Every course each member chose, once, in the order of its best column.
  for (int i = 0; i < members; ++i) {
    explained.memberTurns[static_cast<std::size_t>(i)] = table.turns(i);
    auto& options = explained.options[static_cast<std::size_t>(i)];
    for (const ChosenCourse& chosen : ChosenCourses(profile, lists, table, i)) {
      options.push_back({.rank = chosen.bestRank(), .course = chosen.course, .arcs = {}});
    }
  }
  // The arcs that give each of them a turn, and the members' and courses' own arcs.
  for (std::size_t a = 0; a < meanings.size(); ++a) {
    const ArcMeaning& meaning = meanings[a];
    const int arc = static_cast<int>(a);
    if (meaning.kind == ArcKind::Surplus)
      explained.surplusArcs[static_cast<std::size_t>(meaning.member)] = arc;
    if (meaning.kind == ArcKind::Vacancy) {
      // The vacancy source covers each course at the start: its arc's flow is what the course
      // needs (one professor; the assistants' courses, their own turns).
      explained.vacancyArcs[static_cast<std::size_t>(meaning.course - 1)] = arc;
      explained.courseTurns[static_cast<std::size_t>(meaning.course - 1)] = network.initialFlow[a];
    }
    if (!meaning.givesTurn()) continue;
    MemberOption* option =
        FindOption(explained.options[static_cast<std::size_t>(meaning.member)], meaning.course);
    if (option != nullptr) option->arcs.push_back(arc);
  }
  return explained;
}

ExplainedNetwork ExplainNetwork(const CategoryProfile& profile, const InputLists& lists,
                                const PreferenceTable& table, FlowNetwork network, ArcMeanings meanings) {
  ExplainedNetwork explained = ExplainedView(profile, lists, table, network, meanings);
  explained.network = std::move(network);
  explained.arcs = std::move(meanings);
  return explained;
}

}  // namespace tarvelo
