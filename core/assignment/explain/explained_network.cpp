#include "assignment/explain/explained_network.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <utility>

namespace tarvelo {
namespace {

constexpr int kOptionColumns = 4;

// The best (first) option column of `member` that names `course`; 0 when none does.
int FirstColumnNaming(const PreferenceTable& table, int member, int course) {
  for (int k = 1; k <= kOptionColumns; ++k) {
    if (table.option(member, k) == course) return k;
  }
  return 0;
}

MemberOption* FindOption(std::vector<MemberOption>& options, int course) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [course](const MemberOption& o) { return o.course == course; });
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

ExplainedNetwork ExplainProfessorsNetwork(ProfessorsNetwork built, const PreferenceTable& table) {
  ExplainedNetwork explained;
  const int n = built.professorCount;
  const int r = built.regularCourseCount;
  explained.memberTurns.resize(static_cast<std::size_t>(n));
  explained.surplusArcs.resize(static_cast<std::size_t>(n));
  explained.options.resize(static_cast<std::size_t>(n));
  explained.vacancyArcs.resize(static_cast<std::size_t>(built.lastCourse));
  explained.courseTurns.assign(static_cast<std::size_t>(built.lastCourse), 1);  // one professor or nobody

  std::map<std::pair<int, int>, int> arcOf;  // (professor, course) -> arc
  for (int a = 0; a < built.network.arcCount(); ++a) {
    const ProfessorsArc& arc = built.arcs[static_cast<std::size_t>(a)];
    ArcMeaning meaning{.member = arc.staffSide < n ? arc.staffSide : kVacancy, .course = arc.course};
    if (meaning.member == kVacancy) {
      if (arc.course > 0) explained.vacancyArcs[static_cast<std::size_t>(arc.course - 1)] = a;
    } else if (arc.course == 0) {
      explained.surplusArcs[static_cast<std::size_t>(arc.staffSide)] = a;
    } else {
      meaning.rank =
          arc.course > r ? kOptionalCourseRank : FirstColumnNaming(table, arc.staffSide, arc.course);
      arcOf[{arc.staffSide, arc.course}] = a;
    }
    explained.arcs.push_back(meaning);
  }

  for (int i = 0; i < n; ++i) {
    explained.memberTurns[static_cast<std::size_t>(i)] = table.turns(i);
    auto& options = explained.options[static_cast<std::size_t>(i)];
    for (int k = 1; k <= kOptionColumns; ++k) {
      const int course = table.option(i, k);
      if (course == 0 || FindOption(options, course) != nullptr) continue;
      options.push_back({.rank = k, .course = course, .arcs = {arcOf.at({i, course})}});
    }
    if (const int optional = table.value(i, kOptionalCourseField); optional != 0) {
      const int course = r + optional;
      options.push_back({.rank = kOptionalCourseRank, .course = course, .arcs = {arcOf.at({i, course})}});
    }
  }
  explained.network = std::move(built.network);
  return explained;
}

ExplainedNetwork ExplainAssistantsNetwork(AssistantsNetwork built, const InputLists& lists,
                                          const PreferenceTable& table) {
  ExplainedNetwork explained;
  const int members = built.staffCount;
  explained.memberTurns.resize(static_cast<std::size_t>(members));
  explained.options.resize(static_cast<std::size_t>(members));
  explained.surplusArcs = built.surplusArcs;
  explained.vacancyArcs = built.vacancyArcs;
  for (int c = 1; c <= built.courseCount; ++c) {
    explained.courseTurns.push_back(lists.courseTurns[static_cast<std::size_t>(c)][0]);
  }

  explained.arcs.resize(static_cast<std::size_t>(built.network.arcCount()));
  auto mean = [&explained](int arc, ArcMeaning meaning) {
    explained.arcs[static_cast<std::size_t>(arc)] = meaning;
  };
  for (int i = 0; i < members; ++i) mean(built.surplusArcs[static_cast<std::size_t>(i)], {.member = i});
  for (int c = 1; c <= built.courseCount; ++c) {
    mean(built.vacancyArcs[static_cast<std::size_t>(c - 1)], {.member = kVacancy, .course = c});
    for (const AssistantsNetwork::DirectOption& direct :
         built.directOptions[static_cast<std::size_t>(c - 1)]) {
      mean(direct.arc,
           {.member = direct.member, .course = c, .rank = FirstColumnNaming(table, direct.member, c)});
    }
  }
  mean(built.balanceArc, {.member = kVacancy, .course = 0});

  // Option nodes were made member by member, options 1 to 4, skipping "NINGUNA".
  std::size_t node = 0;
  for (int i = 0; i < members; ++i) {
    const int turns = table.turns(i);
    explained.memberTurns[static_cast<std::size_t>(i)] = turns;
    auto& options = explained.options[static_cast<std::size_t>(i)];
    for (int k = 1; k <= kOptionColumns; ++k) {
      const int course = table.option(i, k);
      if (course == 0) continue;
      int arc = -1;
      if (turns > 1) {
        const AssistantsNetwork::OptionNode& option = built.optionNodes[node++];
        assert(option.member == i && option.course == course);
        mean(option.entryArc, {.member = i, .course = course, .rank = k});
        mean(option.returnArc, {.member = i, .course = course, .rank = k, .inverted = true});
        arc = option.entryArc;
      } else if (turns == 1 && FindOption(options, course) == nullptr) {
        for (const auto& direct : built.directOptions[static_cast<std::size_t>(course - 1)]) {
          if (direct.member == i) arc = direct.arc;
        }
      }
      MemberOption* existing = FindOption(options, course);
      if (existing == nullptr) {
        options.push_back({.rank = k, .course = course, .arcs = {}});
        existing = &options.back();
      }
      if (arc >= 0) existing->arcs.push_back(arc);
    }
  }
  assert(node == built.optionNodes.size());
  explained.network = std::move(built.network);
  return explained;
}

Result<ExplainedNetwork> BuildExplainedNetwork(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table) {
  if (profile.solver == SolverKind::Professors) {
    Result<ProfessorsNetwork> built = BuildProfessorsNetwork(lists, table);
    if (!built) return built.error();
    return ExplainProfessorsNetwork(std::move(built).value(), table);
  }
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, lists, table);
  if (!built) return built.error();
  return ExplainAssistantsNetwork(std::move(built).value(), lists, table);
}

}  // namespace tarvelo
