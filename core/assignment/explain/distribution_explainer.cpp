#include "assignment/explain/distribution_explainer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <stdexcept>
#include <utility>

#include "assignment/category_network.h"
#include "assignment/distribution_solver.h"
#include "data/parallel_for.h"

namespace tarvelo {
namespace {

// One unit of one member's (or the vacancy's) turns arriving at (+1) or leaving (-1) a course.
struct TurnEvent {
  int member;
  int course;
  int delta;
  int rank;
  // Rank is left out, so two neighbouring steps that differ only in rank merge into one event,
  // which keeps the first one's rank.
  [[nodiscard]] bool sameAs(const TurnEvent& other) const {
    return member == other.member && course == other.course && delta == other.delta;
  }
};

// The cycle's steps as turn events. Around an option node the entry and the return say the
// same thing twice (the member takes, or leaves, one turn of the course); one is kept.
std::vector<TurnEvent> TurnEvents(const ExplainedNetwork& network, const std::vector<ResidualStep>& steps) {
  std::vector<TurnEvent> events;
  for (const ResidualStep& step : steps) {
    const ArcMeaning& meaning = network.arcs[static_cast<std::size_t>(step.arc)];
    // Both signs multiply: a backward step on an inverted arc gives -1 * -1 = +1, a turn gained,
    // while a forward step on the same arc gives -1, a turn lost.
    const int delta = (step.forward ? 1 : -1) * (meaning.inverted() ? -1 : 1);
    const TurnEvent event{meaning.member, meaning.course, delta, meaning.rank};
    if (events.empty() || !events.back().sameAs(event)) events.push_back(event);
  }
  return events;
}

ForcedOption Unforced(int member, const MemberOption& option) {
  ForcedOption forced;
  forced.member = member;
  forced.course = option.course;
  forced.rank = option.rank;
  return forced;
}

// Each thread that searches holds a finder of its own (tens of megabytes at the largest
// lists): beyond this many threads the memory grows faster than the time shrinks.
constexpr unsigned kMostSearchThreads = 8;

}  // namespace

Result<DistributionExplainer> DistributionExplainer::Solve(const CategoryProfile& profile,
                                                           const InputLists& lists,
                                                           const PreferenceTable& table,
                                                           const FixedPlacements& fixed) {
  Result<CategoryNetwork> built = CategoryNetwork::Build(profile, lists, table, fixed);
  if (!built) return built.error();
  if (fixed.empty()) {
    return DistributionExplainer(profile, lists, table, std::move(built->flowNetwork()),
                                 std::move(built->meanings()));
  }
  // The turns the network still has to place are those not fixed.
  PreferenceTable left = table;
  const auto fixedTurns = FixedTurnsOfMembers(fixed, table.rows());
  for (int member = 0; member < table.rows(); ++member) {
    if (fixedTurns[static_cast<std::size_t>(member)] == 0) continue;
    left.cell(member, kTurnsField) =
        static_cast<std::int16_t>(table.turns(member) - fixedTurns[static_cast<std::size_t>(member)]);
  }
  const CostValue fixedCost = built->fixedCost();
  DistributionExplainer explainer(profile, lists, left, std::move(built->flowNetwork()),
                                  std::move(built->meanings()));
  explainer.m_fixed = fixed;
  explainer.m_totalCost += fixedCost;
  return explainer;
}

std::vector<FixedPlacement> DistributionExplainer::fixedPlacements(int member) const {
  std::vector<FixedPlacement> own;
  for (const auto& placement : m_fixed) {
    if (placement.member == member) own.push_back(placement);
  }
  return own;
}

DistributionExplainer::DistributionExplainer(ExplainedNetwork network) : m_network(std::move(network)) {
  FinalSolution solution;
  m_totalCost = RunEngine(m_network.network, {}, solution).totalCost;
  takeSolution(std::move(solution));
}

DistributionExplainer::DistributionExplainer(const CategoryProfile& profile, const InputLists& lists,
                                             const PreferenceTable& table, FlowNetwork network,
                                             ArcMeanings meanings) {
  // The explanation's view of the network is read from it while the engine solves it.
  auto view = Alongside([&] { return ExplainedView(profile, lists, table, network, meanings); });
  FinalSolution solution;
  m_totalCost = RunEngine(network, {}, solution).totalCost;
  m_network = view.get();
  m_network.network = std::move(network);
  m_network.arcs = std::move(meanings);
  takeSolution(std::move(solution));
}

void DistributionExplainer::takeSolution(FinalSolution solution) {
  m_flows = std::move(solution.flows);
  // The finder's residual network and the members' outcomes, both read from the final flows,
  // are made side by side.
  auto finder = Alongside([this, &solution] {
    return std::make_unique<ForcedCycleFinder>(m_network.network, m_flows, solution.potentials);
  });
  readOutcomes();
  m_choosers.resize(static_cast<std::size_t>(m_network.courseCount() + 1));
  for (int i = 0; i < m_network.memberCount(); ++i) {
    const auto& chosen = options(i);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      m_choosers[static_cast<std::size_t>(chosen[k].course)].push_back({i, static_cast<int>(k)});
    }
  }
  m_finder = finder.get();
}

int DistributionExplainer::memberTurns(int member) const {
  return m_network.memberTurns[static_cast<std::size_t>(member)];
}

const std::vector<Placement>& DistributionExplainer::placements(int member) const {
  return m_outcomes[static_cast<std::size_t>(member)].assignments;
}

// Rebuilds what each member got from the arc flows: an arc with flow 2 adds the same course and
// rank twice, one entry for each turn.
void DistributionExplainer::readOutcomes() {
  std::vector<std::vector<Placement>> got(static_cast<std::size_t>(m_network.memberCount()));
  for (int a = 0; a < m_network.network.arcCount(); ++a) {
    const ArcMeaning& meaning = m_network.arcs[static_cast<std::size_t>(a)];
    if (!meaning.givesTurn()) continue;
    auto& placements = got[static_cast<std::size_t>(meaning.member)];
    for (FlowValue unit = 0; unit < flowOn(a); ++unit) placements.push_back({meaning.course, meaning.rank});
  }
  m_outcomes.reserve(got.size());
  for (int i = 0; i < m_network.memberCount(); ++i) {
    int first = 0;
    for (const MemberOption& option : options(i)) {
      if (first == 0 || option.rank < first) first = option.rank;
    }
    m_outcomes.push_back(
        MemberOutcomeOf(std::move(got[static_cast<std::size_t>(i)]), unassignedTurns(i), first));
  }
}

long long DistributionExplainer::unassignedTurns(int member) const {
  return flowOn(m_network.surplusArcs[static_cast<std::size_t>(member)]);
}

const std::vector<MemberOption>& DistributionExplainer::options(int member) const {
  return m_network.options[static_cast<std::size_t>(member)];
}

int DistributionExplainer::firstChoiceRank(int member) const {
  return m_outcomes[static_cast<std::size_t>(member)].firstChoiceRank;
}

bool DistributionExplainer::gotFirstChoice(int member) const {
  return m_outcomes[static_cast<std::size_t>(member)].gotFirstChoice;
}

std::vector<int> DistributionExplainer::membersWithoutFirstChoice() const {
  std::vector<int> members;
  for (int i = 0; i < m_network.memberCount(); ++i) {
    if (memberTurns(i) > 0 && !gotFirstChoice(i)) members.push_back(i);
  }
  return members;
}

long long DistributionExplainer::courseTurns(int course) const {
  assert(course >= 1 && course <= m_network.courseCount());
  // Course indices start at 1 and the vector at 0: course 3 is entry 2. Course 0 would wrap round
  // to a huge index, hence the assert.
  return m_network.courseTurns[static_cast<std::size_t>(course - 1)];
}

long long DistributionExplainer::uncoveredTurns(int course) const {
  assert(course >= 1 && course <= m_network.courseCount());
  return flowOn(m_network.vacancyArcs[static_cast<std::size_t>(course - 1)]);
}

std::vector<int> DistributionExplainer::uncoveredCourses() const {
  std::vector<int> courses;
  for (int c = 1; c <= m_network.courseCount(); ++c) {
    if (uncoveredTurns(c) > 0) courses.push_back(c);
  }
  return courses;
}

bool DistributionExplainer::teaches(int member, int course) const {
  // Fixed turns are not in the network's flows, so they are looked up apart; without this a member
  // would be offered a course it already has.
  if (std::any_of(m_fixed.begin(), m_fixed.end(),
                  [&](const FixedPlacement& p) { return p.member == member && p.course == course; })) {
    return true;
  }
  const auto& got = placements(member);
  return std::any_of(got.begin(), got.end(), [course](const Placement& p) { return p.course == course; });
}

bool DistributionExplainer::isBetterOption(int member, const MemberOption& option) const {
  if (teaches(member, option.course)) return false;
  if (unassignedTurns(member) > 0) return true;
  // The comparison with the worst rank held is strict: with ranks 1 and 3, an option of rank 2
  // qualifies and another of rank 3 does not. A member with no turns holds nothing, so worst stays
  // 0 and no rank from 1 up beats it.
  int worst = 0;
  for (const Placement& p : placements(member)) worst = std::max(worst, p.rank);
  return option.rank < worst;
}

std::vector<ForcedOption> DistributionExplainer::betterOptions(int member) const {
  std::vector<ForcedOption> better;
  for (const MemberOption& option : options(member)) {
    if (isBetterOption(member, option)) better.push_back(force(member, option));
  }
  return better;
}

std::vector<ForcedOption> DistributionExplainer::candidatesFor(
    int course, const std::function<bool(int member)>& include) const {
  std::vector<ForcedOption> candidates;
  for (const auto& [member, index] : m_choosers[static_cast<std::size_t>(course)]) {
    if (teaches(member, course) || (include && !include(member))) continue;
    candidates.push_back(force(member, options(member)[static_cast<std::size_t>(index)]));
  }
  return candidates;
}

void DistributionExplainer::answerInAdvance(const std::vector<int>& members, const std::vector<int>& courses,
                                            const std::function<bool()>& stopRequested) const {
  // The questions by where their search starts, then by arc: sorted pairs, each run of one
  // start a group.
  std::vector<std::pair<int, int>> byStart;
  const auto ask = [&](const MemberOption& option) {
    for (const int arc : option.arcs) {
      if (flowOn(arc) == 0 && !isAnswered(arc)) byStart.emplace_back(m_finder->searchStart(arc), arc);
    }
  };
  for (const int member : members) {
    for (const MemberOption& option : options(member)) {
      if (isBetterOption(member, option)) ask(option);
    }
  }
  for (const int course : courses) {
    for (const auto& [member, index] : m_choosers[static_cast<std::size_t>(course)]) {
      if (memberTurns(member) > 0 && !teaches(member, course))
        ask(options(member)[static_cast<std::size_t>(index)]);
    }
  }
  std::sort(byStart.begin(), byStart.end());
  byStart.erase(std::unique(byStart.begin(), byStart.end()), byStart.end());
  std::vector<std::vector<int>> groups;
  for (std::size_t i = 0; i < byStart.size(); ++i) {
    if (i == 0 || byStart[i].first != byStart[i - 1].first) groups.emplace_back();
    groups.back().push_back(byStart[i].second);
  }
  if (m_answered.empty()) {
    m_answers.resize(m_flows.size());
    m_answered.assign(m_flows.size(), 0);
  }
  const auto keep = [this](int arc, std::optional<ForcedCycle> cycle) {
    m_answers[static_cast<std::size_t>(arc)] = std::move(cycle);
    m_answered[static_cast<std::size_t>(arc)] = 1;
  };
  // First each group (its first questions alone, and then one search when it pays), then the
  // questions left, one by one: both shared out among the threads. The groups hold different
  // arcs, so each thread writes its own answers' slots.
  // Each thread holds one finder for all the questions it takes.
  const auto shareOut = [&](std::size_t count, const auto& question) {
    std::atomic<std::size_t> next{0};
    ParallelFor(
        std::min<std::size_t>(count, kMostSearchThreads),
        [&](std::size_t) {
          const auto finder = takeFinder();
          // A few neighbouring questions at a time: the slots they fill share cache lines.
          constexpr std::size_t kRun = 8;
          for (std::size_t first = next.fetch_add(kRun); first < count; first = next.fetch_add(kRun)) {
            for (std::size_t i = first; i < std::min(count, first + kRun); ++i) {
              if (stopRequested && stopRequested()) return;
              question(*finder, i);
            }
          }
        },
        kMostSearchThreads);
  };
  std::vector<std::size_t> left(groups.size(), 0);
  std::vector<char> asked(groups.size(), 0);  // a group not asked when a stop came first
  // The answers are kept once each pass is over: written as they come, the slots of arcs that
  // neighbour each other but belong to questions on other threads would share cache lines.
  std::vector<std::vector<std::optional<ForcedCycle>>> found(groups.size());
  shareOut(groups.size(), [&](ForcedCycleFinder& finder, std::size_t g) {
    found[g] = finder.cheapestMany(groups[g], &left[g]);
    asked[g] = 1;
  });
  std::vector<int> alone;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!asked[g]) continue;
    for (std::size_t i = 0; i < found[g].size(); ++i) keep(groups[g][i], std::move(found[g][i]));
    for (std::size_t i = groups[g].size() - left[g]; i < groups[g].size(); ++i) alone.push_back(groups[g][i]);
  }
  found = {};
  std::vector<std::optional<ForcedCycle>> foundAlone(alone.size());
  std::vector<char> askedAlone(alone.size(), 0);
  shareOut(alone.size(), [&](ForcedCycleFinder& finder, std::size_t i) {
    foundAlone[i] = finder.cheapest(alone[i]);
    askedAlone[i] = 1;
  });
  for (std::size_t i = 0; i < alone.size(); ++i) {
    if (askedAlone[i]) keep(alone[i], std::move(foundAlone[i]));
  }
}

DistributionExplainer::FinderPool::Lease DistributionExplainer::FinderPool::take(
    const ForcedCycleFinder& model) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_free.empty()) {
      auto finder = std::move(m_free.back());
      m_free.pop_back();
      return Lease(*this, std::move(finder));
    }
  }
  return Lease(*this, std::make_unique<ForcedCycleFinder>(model));
}

void DistributionExplainer::FinderPool::giveBack(std::unique_ptr<ForcedCycleFinder> finder) {
  std::lock_guard lock(m_mutex);
  m_free.push_back(std::move(finder));
}

ForcedOption DistributionExplainer::force(int member, const MemberOption& option) const {
  std::optional<ForcedOption> cheapest;
  for (const int arc : option.arcs) {
    if (flowOn(arc) > 0) continue;
    ForcedOption candidate = forceArc(member, option, arc);
    const auto better = [](const ForcedOption& a, const ForcedOption& b) {
      // A candidate with no increase never wins over an earlier one, and a tie keeps the earlier
      // arc: increases of none, 5 and 5 pick the second arc.
      return a.increase && (!b.increase || *a.increase < *b.increase);
    };
    if (!cheapest || better(candidate, *cheapest)) cheapest = std::move(candidate);
  }
  if (cheapest) return *cheapest;
  // No arc to force: a member without turns has none (the assistants' network gives it no option arcs).
  ForcedOption impossible = Unforced(member, option);
  impossible.impossibility =
      memberTurns(member) <= 0 ? Impossibility::MemberHasNoTurns : Impossibility::NoWay;
  return impossible;
}

ForcedOption DistributionExplainer::forceArc(int member, const MemberOption& option, int arc) const {
  ForcedOption forced = Unforced(member, option);
  std::optional<ForcedCycle> searched;  // a question not answered in advance
  const std::optional<ForcedCycle>& cycle =
      isAnswered(arc) ? m_answers[static_cast<std::size_t>(arc)] : (searched = takeFinder()->cheapest(arc));
  if (!cycle) {
    const bool fixedThere = std::any_of(m_fixed.begin(), m_fixed.end(),
                                        [&](const FixedPlacement& p) { return p.course == option.course; });
    forced.impossibility = memberTurns(member) <= 0 ? Impossibility::MemberHasNoTurns
                           : courseTurns(option.course) == 0
                               ? (fixedThere ? Impossibility::CourseFixed : Impossibility::CourseNeedsNoTurns)
                               : Impossibility::NoWay;
    return forced;
  }
  forced.increase = cycle->increase;

  // In the folded, bipartite network the cycle reads: the member takes the course; each other
  // staff-side node reached leaves one place and takes another; the member leaves one place.
  const auto events = TurnEvents(m_network, cycle->steps);
  const bool wellFormed = events.size() >= 2 && events.size() % 2 == 0 && events.front().member == member &&
                          events.front().delta == 1 && events.back().member == member &&
                          events.back().delta == -1;
  if (!wellFormed) throw std::logic_error("DistributionExplainer: a forced cycle that does not alternate");
  for (std::size_t e = 1; e + 1 < events.size(); e += 2) {
    const TurnEvent& leaves = events[e];
    const TurnEvent& takes = events[e + 1];
    if (leaves.member != takes.member || leaves.delta != -1 || takes.delta != 1) {
      throw std::logic_error("DistributionExplainer: a forced cycle that does not alternate");
    }
    forced.chain.push_back({.member = leaves.member,
                            .from = leaves.course,
                            .to = takes.course,
                            .fromRank = leaves.rank,
                            .toRank = takes.rank});
  }
  forced.releasedCourse = events.back().course;
  forced.releasedRank = events.back().rank;
  return forced;
}

}  // namespace tarvelo
