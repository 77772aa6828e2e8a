#pragma once

// The commands that solve a category's saved preferences without writing any of its files
// (the summary, the explanations) and the one that compares its last two distributions: each
// a single call that loads what it needs, solves, and returns the text the front-end prints
// or shows.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "entry/category_commands.h"
#include "flow/pass_event.h"

namespace tarvelo {

// Why the distribution of a category read for solving cannot be worked out.
struct SolveRefusal {
  Error error;
  // The solver refused a value of the saved data (`error` names the store's file and line):
  // the front-end says where the saved data is and how to see every problem. False when a
  // saved fixed placement cannot hold.
  bool storedValue = false;
};

// The answer of a command that solves, or why the distribution cannot be worked out.
template <class Answer>
using SolvedOr = std::variant<Answer, SolveRefusal>;

// What the summary prints: how many turns went to each option rank, what stayed unassigned
// or uncovered, the total cost and who missed their first choice; with `withCsv`, also one
// row per assigned turn for spreadsheets.
struct SummaryAnswer {
  std::string text;
  std::string csv;  // empty unless asked for
};

// Solves `category` as a generate does and measures it. `onPass` is told of every pass of
// the engine (it may throw to stop the solve; nothing is then returned).
[[nodiscard]] SolvedOr<SummaryAnswer> SummarizeCategory(const CategoryProfile& profile,
                                                        const std::filesystem::path& appFolder,
                                                        const CategoryForSolving& category, bool withCsv,
                                                        const std::function<void(PassEvent)>& onPass);

// Solves `category` and says, for each of `members` (every member who missed their first
// choice when nullopt), what they got and what each better option would cost, and then why
// each course with uncovered turns stayed so. `progress` is told how many explanations are
// written of how many (false stops them); `stopRequested` is asked between two searches.
// What an interrupted answer holds is not to be shown. The answer comes in the pieces it is
// written in (tens of thousands at the largest lists).
[[nodiscard]] SolvedOr<std::vector<std::string>> ExplainCategory(
    const CategoryProfile& profile, const std::filesystem::path& appFolder,
    const CategoryForSolving& category, const std::optional<std::vector<int>>& members,
    const std::function<bool(std::size_t done, std::size_t total)>& progress,
    const std::function<bool()>& stopRequested);

// What changed in the category's distribution since the previous one (whose report the
// history kept when the last generate replaced it), or why there is nothing to compare; the
// first problem found when the lists or a report cannot be read.
[[nodiscard]] Result<std::string> ChangesSinceLastDistribution(const CategoryProfile& profile,
                                                               const std::filesystem::path& appFolder);
// The same for lists already read.
[[nodiscard]] Result<std::string> ChangesSinceLastDistribution(const CategoryProfile& profile,
                                                               const std::filesystem::path& appFolder,
                                                               const InputLists& lists);

// The window's «¿Por qué?»: the distribution solved once for the explanations (on a thread of
// the window's own, as it takes a tenth of a second at the lists' limit), then one member's
// answer at a time.
class WhyAnswers {
 public:
  // Nullopt when the distribution cannot be solved for explaining.
  [[nodiscard]] static std::optional<WhyAnswers> Solve(const CategoryProfile& profile,
                                                       const InputLists& lists, const PreferenceTable& table,
                                                       const FixedPlacements& fixed);
  WhyAnswers(WhyAnswers&&) noexcept;
  WhyAnswers& operator=(WhyAnswers&&) noexcept;
  ~WhyAnswers();

  // Why `member` got what they got and what each better option would cost, as the window
  // says it (its answers point to the button of kShowFixedPlacementsCaption()).
  [[nodiscard]] std::string ofMember(const InputLists& lists, int member) const;

 private:
  struct Solved;
  explicit WhyAnswers(std::unique_ptr<Solved> solved);
  std::unique_ptr<Solved> m_solved;
};

// The window's button that lists the fixed placements, which its answers point to.
[[nodiscard]] std::string_view ShowFixedPlacementsCaption();
// "Escala de costos: …": what a unit of cost means for the category, said above the answers.
[[nodiscard]] std::string CostScaleCaption(const CategoryProfile& profile);

}  // namespace tarvelo
