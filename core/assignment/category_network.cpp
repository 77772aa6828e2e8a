/*
 * Wraps the professors' or the assistants' network in one variant, so callers handle either kind
 * alike. Build picks the builder by the profile's solver, then takes the fixed placements out of
 * the starting flows, so that a solver run only handles the turns still open. readDistribution
 * needs that same object afterwards: it adds the fixed flows back to the solver's flows before
 * reading them, then inserts the placements that no arc could carry.
 */
#include "assignment/category_network.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace tarvelo {
namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Spelled out for the compilers that do not yet deduce an aggregate's arguments.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::vector<Error> CategoryTableErrors(const CategoryProfile& profile, const InputLists& lists,
                                       const PreferenceTable& table) {
  if (profile.solver == SolverKind::Professors) return ProfessorsTableErrors(lists, table);
  return AssistantsTableErrors(profile, lists, table);
}

Result<CategoryNetwork> CategoryNetwork::Build(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table, const FixedPlacements& fixed) {
  std::optional<CategoryNetwork> network;
  if (profile.solver == SolverKind::Professors) {
    Result<ProfessorsNetwork> built = BuildProfessorsNetwork(lists, table);
    if (!built) return built.error();
    network.emplace(CategoryNetwork(std::move(built.value())));
  } else {
    Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, lists, table);
    if (!built) return built.error();
    network.emplace(CategoryNetwork(std::move(built.value())));
    // Filled for assistants only: with professors the vector stays empty, and readDistribution's
    // size check then puts every member in the same kind.
    network->m_severalTurns.resize(static_cast<std::size_t>(table.rows()));
    for (int member = 0; member < table.rows(); ++member)
      network->m_severalTurns[static_cast<std::size_t>(member)] = table.turns(member) > 1;
  }
  network->takeFixed(table, fixed);
  return std::move(*network);
}

void CategoryNetwork::takeFixed(const PreferenceTable& table, const FixedPlacements& fixed) {
  FlowNetwork& network = flowNetwork();
  const ArcMeanings& arcs = meanings();
  // Sized before the early return, so readDistribution adds zeros when nothing is fixed.
  m_fixedFlows.assign(arcs.size(), 0);
  if (fixed.empty()) return;
  // The -1 marks a member with no surplus arc; a fixed member must have one, because its entry is
  // used as an index below.
  std::vector<int> surplus(static_cast<std::size_t>(table.rows()), -1);
  std::map<int, int> vacancy;  // course -> arc
  std::map<int, int> into;     // option node -> its return arc
  std::vector<std::vector<std::size_t>> turnArcs(
      static_cast<std::size_t>(table.rows()));  // [member], arc order
  for (std::size_t a = 0; a < arcs.size(); ++a) {
    const int arc = static_cast<int>(a);
    if (arcs[a].kind == ArcKind::Surplus) surplus[static_cast<std::size_t>(arcs[a].member)] = arc;
    if (arcs[a].kind == ArcKind::Vacancy) vacancy[arcs[a].course] = arc;
    if (arcs[a].kind == ArcKind::OptionReturn) into[network.head[a]] = arc;
    if (arcs[a].givesTurn()) turnArcs[static_cast<std::size_t>(arcs[a].member)].push_back(a);
  }
  for (const FixedPlacement& placement : fixed) {
    FlowValue left = placement.turns;
    // The member's own arcs to the course first: each takes one unit (its course, its turn or
    // its option node takes no more), whose node then needs nothing else.
    for (const std::size_t a : turnArcs[static_cast<std::size_t>(placement.member)]) {
      if (left == 0) break;
      const ArcMeaning& meaning = arcs[a];
      // An arc taken by an earlier placement is skipped, so a course named twice offers two arcs:
      // three turns fixed there put one unit on each and leave one for m_onNoArc.
      if (meaning.course != placement.course || m_fixedFlows[a] > 0) continue;
      m_fixedFlows[a] = 1;
      m_fixedCost += network.cost[a];
      --left;
      // The return arc starts with the unit that fills this option node. The fixed unit now fills
      // it, so the return arc gives one up and the node stays balanced.
      if (meaning.kind == ArcKind::OptionEntry) {
        network.initialFlow[static_cast<std::size_t>(into.at(network.head[a]))] -= 1;
      }
    }
    if (left > 0) m_onNoArc.push_back({placement.member, placement.course, static_cast<int>(left)});
    // Both arcs drop by the full placement, including turns on no arc: a vacancy flow of 3 with 2
    // turns fixed becomes 1. The placements must not exceed these starting flows, or they turn
    // negative.
    network.initialFlow[static_cast<std::size_t>(surplus[static_cast<std::size_t>(placement.member)])] -=
        placement.turns;
    network.initialFlow[static_cast<std::size_t>(vacancy.at(placement.course))] -= placement.turns;
  }
}

const FlowNetwork& CategoryNetwork::flowNetwork() const {
  return std::visit([](const auto& built) -> const FlowNetwork& { return built.network; }, m_built);
}

FlowNetwork& CategoryNetwork::flowNetwork() {
  return std::visit([](auto& built) -> FlowNetwork& { return built.network; }, m_built);
}

const ArcMeanings& CategoryNetwork::meanings() const {
  return std::visit([](const auto& built) -> const ArcMeanings& { return built.meanings; }, m_built);
}

ArcMeanings& CategoryNetwork::meanings() {
  return std::visit([](auto& built) -> ArcMeanings& { return built.meanings; }, m_built);
}

Distribution CategoryNetwork::readDistribution(std::span<const FlowValue> flows) const {
  std::vector<FlowValue> whole(flows.begin(), flows.end());
  for (std::size_t a = 0; a < whole.size() && a < m_fixedFlows.size(); ++a) whole[a] += m_fixedFlows[a];
  Distribution distribution = std::visit(
      Overloaded{
          [&whole](const ProfessorsNetwork& built) { return ReadProfessorsDistribution(built, whole); },
          [&whole](const AssistantsNetwork& built) { return ReadAssistantsDistribution(built, whole); },
      },
      m_built);
  // A line names the members of several turns first (the assistants' option nodes), then the
  // others, each kind in StaffList order: a fixed member on no arc takes its place there.
  const auto kind = [this](int member) {
    return static_cast<std::size_t>(member) < m_severalTurns.size() &&
                   m_severalTurns[static_cast<std::size_t>(member)]
               ? 0
               : 1;
  };
  for (const FixedOnNoArc& placed : m_onNoArc) {
    // Courses are numbered from 1, the distribution's vector from 0.
    auto& staff = distribution.courses[static_cast<std::size_t>(placed.course - 1)].staff;
    // Pairs compare by kind, then by staff index. With one-turn members 0 and 4 listed, member 2
    // of one turn goes before 4, since (1, 4) is the first pair above (1, 2). The list must
    // already be in this order.
    const auto at = std::find_if(staff.begin(), staff.end(), [&](int other) {
      return std::pair{kind(other), other} > std::pair{kind(placed.member), placed.member};
    });
    // The member is inserted once per turn, so two turns name it twice.
    staff.insert(at, static_cast<std::size_t>(placed.turns), placed.member);
  }
  return distribution;
}

}  // namespace tarvelo
