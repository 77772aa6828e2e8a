/*
 * Turns a category's lists and saved preferences into text by way of the distribution solver. The
 * summary and the explanations first get the saved fixed placements, then solve, and return a
 * refusal from whichever step fails. The window's variant is handed its placements, solves once
 * and keeps the result to answer about one member at a time. Comparing two distributions solves
 * nothing and passes straight to the code that describes the changes.
 */
#include "entry/solving_commands.h"

#include <memory>
#include <utility>
#include <vector>

#include "assignment/distribution_changes.h"
#include "assignment/distribution_solver.h"
#include "assignment/explain/distribution_explainer.h"
#include "assignment/explain/explanation_text.h"
#include "assignment/satisfaction.h"
#include "data/lasting.h"

namespace tarvelo {

// The two refusals differ in `storedValue`: it stays false when the fixed placements fail, and is
// true when the solver fails, whose error is first located in the saved store. Nothing here
// catches what `onPass` throws, so a throw leaves no partial answer.
SolvedOr<SummaryAnswer> SummarizeCategory(const CategoryProfile& profile,
                                          const std::filesystem::path& appFolder,
                                          const CategoryForSolving& category, bool withCsv,
                                          const std::function<void(PassEvent)>& onPass) {
  const auto fixed = SavedFixedPlacements(profile, appFolder, category);
  if (!fixed) return SolveRefusal{fixed.error()};
  const auto solved = SolveDistribution(profile, category.lists, category.saved.table, onPass, *fixed);
  if (!solved) return SolveRefusal{LocatedInSavedStore(solved.error(), profile, appFolder, category), true};
  const auto satisfaction = MeasureSatisfaction(profile, category.lists, category.saved.table, *solved);
  SummaryAnswer answer;
  answer.text = FormatSatisfaction(profile, category.lists, category.saved.table, satisfaction);
  if (withCsv) answer.csv = FormatAssignmentsCsv(category.lists, satisfaction);
  return answer;
}

// Without `members`, the solved explainer supplies those who missed their first choice. An empty
// list still counts as named and is used as it is.
SolvedOr<std::vector<std::string>> ExplainCategory(
    const CategoryProfile& profile, const std::filesystem::path& appFolder,
    const CategoryForSolving& category, const std::optional<std::vector<int>>& members,
    const std::function<bool(std::size_t done, std::size_t total)>& progress,
    const std::function<bool()>& stopRequested) {
  const auto fixed = SavedFixedPlacements(profile, appFolder, category);
  if (!fixed) return SolveRefusal{fixed.error()};
  auto explainer = DistributionExplainer::Solve(profile, category.lists, category.saved.table, *fixed);
  if (!explainer)
    return SolveRefusal{LocatedInSavedStore(explainer.error(), profile, appFolder, category), true};
  const bool named = members.has_value();
  // Its searches and cycles are let go as soon as the answers are made (data/lasting.h).
  const auto done = [&] { Release(std::make_unique<DistributionExplainer>(std::move(*explainer))); };
  // `done` moves the explainer away, so it may be called only after its last use, and nothing here
  // may touch the explainer after this call.
  return ExplanationParts(profile, *explainer, category.lists,
                          named ? *members : explainer->membersWithoutFirstChoice(), named, progress,
                          stopRequested, done);
}

// Reads the lists, then hands over to the overload that takes them. A failed read is returned as
// is.
Result<std::string> ChangesSinceLastDistribution(const CategoryProfile& profile,
                                                 const std::filesystem::path& appFolder) {
  const auto lists = LoadInputLists(profile, appFolder);
  if (!lists) return lists.error();
  return ChangesSinceLastDistribution(profile, appFolder, *lists);
}

Result<std::string> ChangesSinceLastDistribution(const CategoryProfile& profile,
                                                 const std::filesystem::path& appFolder,
                                                 const InputLists& lists) {
  return DescribeDistributionChanges(profile, appFolder, lists);
}

// Defined here so that the header need not know the explainer's type.
struct WhyAnswers::Solved {
  DistributionExplainer explainer;
};

std::optional<WhyAnswers> WhyAnswers::Solve(const CategoryProfile& profile, const InputLists& lists,
                                            const PreferenceTable& table, const FixedPlacements& fixed) {
  // The solver's error is dropped: the caller learns only that there is no answer.
  auto solved = DistributionExplainer::Solve(profile, lists, table, fixed);
  if (!solved) return std::nullopt;
  return WhyAnswers(std::make_unique<Solved>(Solved{std::move(solved).value()}));
}

WhyAnswers::WhyAnswers(std::unique_ptr<Solved> solved) : m_solved(std::move(solved)) {}
// The moves and the destructor are defaulted here, not in the header, because unique_ptr needs the
// complete `Solved` to delete it.
WhyAnswers::WhyAnswers(WhyAnswers&&) noexcept = default;
WhyAnswers& WhyAnswers::operator=(WhyAnswers&&) noexcept = default;
WhyAnswers::~WhyAnswers() = default;

// Must not be called on a moved-from object, whose pointer is null. `member` has to mean the same
// person in `lists` as in those given to Solve.
std::string WhyAnswers::ofMember(const InputLists& lists, int member) const {
  return MemberExplanation(m_solved->explainer, lists, member, ExplanationReader::Window);
}

std::string_view ShowFixedPlacementsCaption() { return kShowFixedPlacements; }

std::string CostScaleCaption(const CategoryProfile& profile) { return CostScaleText(profile); }

}  // namespace tarvelo
