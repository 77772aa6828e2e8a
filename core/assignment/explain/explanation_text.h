#pragma once

// The explanations in Spanish, for `tarvelo-cli explain` and the results window. Names and
// courses are the lists' Windows-1252 bytes shown as UTF-8, in «». A forced option reads,
// for example:
//   Darle a «Gómez Ana» su 1ª opción («Física I») costaría 2 más: «Díaz Eva» pasaría de su
//   1ª opción («Física I») a su 2ª opción («Química») y «Gómez Ana» dejaría su 2ª opción («Óptica»).
// The chain follows the cycle, every step of it, the uncovered turns' own included: whoever
// held the course moves on, and so on, back to what the member itself gives up. A forced
// option that costs nothing more is said as the tie it is.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "assignment/explain/distribution_explainer.h"
#include "data/category_profile.h"
#include "data/input_lists.h"

namespace tarvelo {

// Who reads the answer: where a sentence points to another view, it names the command that
// shows it on the command line, the window's button in the window.
enum class ExplanationReader { CommandLine, Window };

// The window's button that lists the fixed placements, which the window's answers point to.
inline constexpr std::string_view kShowFixedPlacements = "Ver asignaciones fijas…";

// "Darle a … costaría N más: …." (or "costaría lo mismo", or "es imposible: …").
[[nodiscard]] std::string ForcedOptionSentence(const DistributionExplainer& explainer,
                                               const InputLists& lists, const ForcedOption& forced,
                                               ExplanationReader reader = ExplanationReader::CommandLine);

// "Escala de costos: …": what a unit of cost means for the category, said once above the
// answers, so that «costaría 50 más» can be weighed.
[[nodiscard]] std::string CostScaleText(const CategoryProfile& profile);

// What the member got: "Acosta Ana (2 turnos): obtuvo su 2ª opción (Física II); 1 turno sin asignar."
[[nodiscard]] std::string MemberHeadline(const DistributionExplainer& explainer, const InputLists& lists,
                                         int member);

// The member's headline, then one indented sentence per better option it did not get.
[[nodiscard]] std::string MemberExplanation(const DistributionExplainer& explainer, const InputLists& lists,
                                            int member,
                                            ExplanationReader reader = ExplanationReader::CommandLine);

// The course's uncovered turns, then one indented sentence per member with turns who chose
// it; members of `explainedMembers` asked about it under their own name are only named.
[[nodiscard]] std::string CourseExplanation(const DistributionExplainer& explainer, const InputLists& lists,
                                            int course, const std::vector<int>& explainedMembers = {});

// Told as members and courses are explained, with how many of them are done and in all (on
// several threads, every few hundredths of a second rather than after each one); returning
// false stops the answer there.
using ExplanationProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The whole answer: the category's caption, total cost and what a unit of cost means, each
// member of `members`, then every course with uncovered turns. `namedMembers` false means
// `members` are those who did not get their first choice. The questions are answered on the
// hardware's threads, the answer in the same order whatever their number. Stopped by
// `progress` (told on the calling thread), the answer so far. `stopRequested`, asked on
// every thread that works between two searches or two explanations, stops the work as
// `progress` does, soon after a stop is asked for (Ctrl+C) even while nothing is told.
[[nodiscard]] std::string FormatExplanation(const CategoryProfile& profile,
                                            const DistributionExplainer& explainer, const InputLists& lists,
                                            const std::vector<int>& members, bool namedMembers,
                                            const ExplanationProgress& progress = {},
                                            const std::function<bool()>& stopRequested = {});
// The same answer in the pieces it is made of, in order (tens of thousands at the largest
// lists, written one after the other rather than joined first). `explainerDone`, when given, is
// told as soon as `explainer` is read no more: its owner may let it go then, alongside.
[[nodiscard]] std::vector<std::string> ExplanationParts(
    const CategoryProfile& profile, const DistributionExplainer& explainer, const InputLists& lists,
    const std::vector<int>& members, bool namedMembers, const ExplanationProgress& progress,
    const std::function<bool()>& stopRequested, const std::function<void()>& explainerDone);
// The pieces as one text.
[[nodiscard]] std::string JoinedParts(const std::vector<std::string>& parts);

}  // namespace tarvelo
