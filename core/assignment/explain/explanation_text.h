#pragma once

// The explanations in Spanish, for `tarvelo-cli explain`. Names and courses are the lists'
// Windows-1252 bytes shown as UTF-8. A forced option reads, for example:
//   Darle a Gómez Ana su 1ª opción (Física I) costaría 2 más: Díaz Eva pasaría de Física I a
//   su 2ª opción (Química) y Óptica quedaría sin cubrir.
// The chain follows the cycle: whoever held the course moves on, and so on, back to what the
// member itself gives up.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "assignment/explain/distribution_explainer.h"
#include "data/category_profile.h"
#include "data/input_lists.h"

namespace tarvelo {

// "Darle a … costaría N más: …." (or "costaría lo mismo", or "es imposible: …").
[[nodiscard]] std::string ForcedOptionSentence(const DistributionExplainer& explainer,
                                               const InputLists& lists, const ForcedOption& forced);

// What the member got: "Acosta Ana (2 turnos): obtuvo su 2ª opción (Física II); 1 turno sin asignar."
[[nodiscard]] std::string MemberHeadline(const DistributionExplainer& explainer, const InputLists& lists,
                                         int member);

// The member's headline, then one indented sentence per better option it did not get.
[[nodiscard]] std::string MemberExplanation(const DistributionExplainer& explainer, const InputLists& lists,
                                            int member);

// The course's uncovered turns, then one indented sentence per member who chose it.
[[nodiscard]] std::string CourseExplanation(const DistributionExplainer& explainer, const InputLists& lists,
                                            int course);

// Told after each member and each course explained, with how many of them are done and in
// all; returning false stops the answer there.
using ExplanationProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The whole answer: the category's caption and total cost, each member of `members`, then
// every course with uncovered turns. `namedMembers` false means `members` are those who did
// not get their first choice. Stopped by `progress`, the answer so far.
[[nodiscard]] std::string FormatExplanation(const CategoryProfile& profile,
                                            const DistributionExplainer& explainer, const InputLists& lists,
                                            const std::vector<int>& members, bool namedMembers,
                                            const ExplanationProgress& progress = {});

}  // namespace tarvelo
