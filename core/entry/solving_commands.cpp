#include "entry/solving_commands.h"

#include <utility>

#include "assignment/distribution_changes.h"
#include "assignment/distribution_solver.h"
#include "assignment/explain/distribution_explainer.h"
#include "assignment/explain/explanation_text.h"
#include "assignment/satisfaction.h"

namespace tarvelo {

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

SolvedOr<std::string> ExplainCategory(
    const CategoryProfile& profile, const std::filesystem::path& appFolder,
    const CategoryForSolving& category, const std::optional<std::vector<int>>& members,
    const std::function<bool(std::size_t done, std::size_t total)>& progress,
    const std::function<bool()>& stopRequested) {
  const auto fixed = SavedFixedPlacements(profile, appFolder, category);
  if (!fixed) return SolveRefusal{fixed.error()};
  const auto explainer = DistributionExplainer::Solve(profile, category.lists, category.saved.table, *fixed);
  if (!explainer)
    return SolveRefusal{LocatedInSavedStore(explainer.error(), profile, appFolder, category), true};
  const bool named = members.has_value();
  return FormatExplanation(profile, *explainer, category.lists,
                           named ? *members : explainer->membersWithoutFirstChoice(), named, progress,
                           stopRequested);
}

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

}  // namespace tarvelo
