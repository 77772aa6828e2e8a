#pragma once

// Why a staff member did not get a better option, and why a course stayed uncovered,
// answered exactly from the optimal solution itself.
//
// The explainer solves the category's network as the distribution does (same builder, same
// engine entry, so the same optimum) and keeps the engine's final flows and potentials.
// Forcing one turn of a member onto a course it chose is forcing one unit on the member's arc
// to it; the least increase of the total cost and the re-optimisation that reaches it come
// from one ForcedCycleFinder (flow/forced_cycle.h) over the final state, built once for all
// the questions of a run, and read back as the staff and course moves of the chain. Nothing
// is solved twice. The questions are independent: several threads may ask at once, each
// searching with a finder of its own, copied from the first.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "assignment/explain/explained_network.h"
#include "assignment/fixed_placements.h"
#include "assignment/satisfaction.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "flow/forced_cycle.h"

namespace tarvelo {

struct FinalSolution;

// One staff-side change of the chain: `member` (kVacancy: the uncovered turns) gives up one
// turn at `from` and takes one at `to`. Course 0 is "NINGUNA": for a member an unassigned
// turn, for the vacancy the balance (nothing the clerk sees).
struct ChainMove {
  int member = kVacancy;
  int from = 0;
  int to = 0;
  int fromRank = 0;  // the member's rank of `from`, 0 for "NINGUNA" and the vacancy
  int toRank = 0;
  friend bool operator==(const ChainMove&, const ChainMove&) = default;
};

enum class Impossibility {
  None,
  MemberHasNoTurns,    // the member supplies nothing
  CourseNeedsNoTurns,  // the course takes no turn of this category
  CourseFixed,         // every turn of the course is fixed (assignment/fixed_placements.h)
  NoWay,               // no feasible distribution gives it
};

// What forcing one turn of `member` onto `course` would do.
struct ForcedOption {
  int member = 0;
  int course = 0;
  int rank = 0;
  std::optional<CostValue> increase;  // the exact least increase of the total cost; nullopt: impossible
  Impossibility impossibility = Impossibility::None;
  std::vector<ChainMove> chain;  // everybody else's moves, in the order of the cycle
  int releasedCourse = 0;        // what the member gives up for it: a course, or 0 for an unassigned turn
  int releasedRank = 0;
};

class DistributionExplainer {
 public:
  // Builds and solves the category's network; the builder's error for a value it cannot mean.
  // With fixed placements (which hold), on what they leave (assignment/category_network.h):
  // a member's turns are then those not fixed, and its fixed courses are not asked about.
  [[nodiscard]] static Result<DistributionExplainer> Solve(const CategoryProfile& profile,
                                                           const InputLists& lists,
                                                           const PreferenceTable& table,
                                                           const FixedPlacements& fixed = {});
  // On a network already built (tests use it on hand-made and random instances).
  explicit DistributionExplainer(ExplainedNetwork network);

  [[nodiscard]] CostValue totalCost() const { return m_totalCost; }
  [[nodiscard]] const ExplainedNetwork& network() const { return m_network; }
  [[nodiscard]] const std::vector<FlowValue>& flows() const { return m_flows; }

  [[nodiscard]] int memberTurns(int member) const;
  // The member's fixed placements, in the order they were made.
  [[nodiscard]] std::vector<FixedPlacement> fixedPlacements(int member) const;
  // The turns the member teaches, by rank, then course.
  [[nodiscard]] const std::vector<Placement>& placements(int member) const;
  [[nodiscard]] long long unassignedTurns(int member) const;
  [[nodiscard]] const std::vector<MemberOption>& options(int member) const;
  // The best rank the member chose (0: no course chosen), and whether it got a course of it.
  [[nodiscard]] int firstChoiceRank(int member) const;
  [[nodiscard]] bool gotFirstChoice(int member) const;
  // Members with turns to cover who did not get their first choice, in StaffList order.
  [[nodiscard]] std::vector<int> membersWithoutFirstChoice() const;

  /// \pre 1 <= course <= the last CourseList index
  [[nodiscard]] long long courseTurns(int course) const;
  [[nodiscard]] long long uncoveredTurns(int course) const;
  // Courses with uncovered turns, by CourseList index.
  [[nodiscard]] std::vector<int> uncoveredCourses() const;

  // Every course the member chose and does not teach whose rank beats what it has: any such
  // course when a turn of it is unassigned, otherwise those ranked before its worst course.
  [[nodiscard]] std::vector<ForcedOption> betterOptions(int member) const;
  // Whether `option` of the member is one betterOptions asks about.
  [[nodiscard]] bool isBetterOption(int member, const MemberOption& option) const;
  // Every member who chose the course and does not teach it, in StaffList order; with
  // `include`, only the members it accepts.
  [[nodiscard]] std::vector<ForcedOption> candidatesFor(
      int course, const std::function<bool(int member)>& include = {}) const;
  // Prepares the answers about `members`' better options and the candidates for `courses`
  // (those with turns), for asking them all, on the processors the process may use: the questions that
  // start their search at one node (many members wanting one course) are answered by one
  // search from it when that is cheaper. The answers are the same as asking one by one.
  // `stopRequested` (asked on every thread that searches, between two searches) true leaves
  // the searches not yet begun to the questions themselves.
  void answerInAdvance(const std::vector<int>& members, const std::vector<int>& courses,
                       const std::function<bool()>& stopRequested = {}) const;
  // Forcing one turn of `member` onto one of its options (the cheapest of the option's arcs).
  [[nodiscard]] ForcedOption force(int member, const MemberOption& option) const;

 private:
  [[nodiscard]] FlowValue flowOn(int arc) const { return m_flows[static_cast<std::size_t>(arc)]; }
  [[nodiscard]] bool teaches(int member, int course) const;
  [[nodiscard]] ForcedOption forceArc(int member, const MemberOption& option, int arc) const;
  // On the network `CategoryNetwork::Build` made for `table`, solved as its view is made.
  DistributionExplainer(const CategoryProfile& profile, const InputLists& lists, const PreferenceTable& table,
                        FlowNetwork network, ArcMeanings meanings);
  // The final flows and potentials: the finder, the members' outcomes and who chose what.
  void takeSolution(FinalSolution solution);
  void readOutcomes();

  // Who chose a course: a member and the index of the option among its options.
  struct Chooser {
    int member = 0;
    int option = 0;
  };

  ExplainedNetwork m_network;
  FixedPlacements m_fixed;
  std::vector<FlowValue> m_flows;
  CostValue m_totalCost = 0;
  std::vector<MemberOutcome> m_outcomes;         // [member], what the final flows give it
  std::vector<std::vector<Chooser>> m_choosers;  // [course], StaffList order
  // Every question searches the one final state; a finder keeps its search's labels between
  // questions, so each thread that searches holds one (copied from the first) while it does,
  // and gives it back after: the threads of one pass and of the next share them, at most one
  // a thread.
  class FinderPool {
   public:
    // Hands back the finder when it goes out of scope.
    class Lease {
     public:
      Lease(FinderPool& pool, std::unique_ptr<ForcedCycleFinder> finder)
          : m_pool(pool), m_finder(std::move(finder)) {}
      Lease(const Lease&) = delete;
      Lease& operator=(const Lease&) = delete;
      ~Lease() { m_pool.giveBack(std::move(m_finder)); }
      ForcedCycleFinder& operator*() const { return *m_finder; }
      ForcedCycleFinder* operator->() const { return m_finder.get(); }

     private:
      FinderPool& m_pool;
      std::unique_ptr<ForcedCycleFinder> m_finder;
    };
    [[nodiscard]] Lease take(const ForcedCycleFinder& model);

   private:
    void giveBack(std::unique_ptr<ForcedCycleFinder> finder);
    std::mutex m_mutex;
    std::vector<std::unique_ptr<ForcedCycleFinder>> m_free;
  };
  [[nodiscard]] FinderPool::Lease takeFinder() const { return m_finders->take(*m_finder); }
  std::unique_ptr<ForcedCycleFinder> m_finder;  // the first, never searched
  // Cycles found in advance, by arc (empty until answerInAdvance): m_answers[arc] counts only
  // where m_answered[arc]. Written only by answerInAdvance, before the questions, each arc's
  // slot by the one thread that searched it.
  mutable std::vector<std::optional<ForcedCycle>> m_answers;
  mutable std::vector<char> m_answered;
  [[nodiscard]] bool isAnswered(int arc) const {
    return !m_answered.empty() && m_answered[static_cast<std::size_t>(arc)] != 0;
  }
  std::unique_ptr<FinderPool> m_finders = std::make_unique<FinderPool>();
};

}  // namespace tarvelo
