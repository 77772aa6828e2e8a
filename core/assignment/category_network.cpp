#include "assignment/category_network.h"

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
                                               const PreferenceTable& table) {
  if (profile.solver == SolverKind::Professors) {
    Result<ProfessorsNetwork> built = BuildProfessorsNetwork(lists, table);
    if (!built) return built.error();
    return CategoryNetwork(std::move(built.value()));
  }
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, lists, table);
  if (!built) return built.error();
  return CategoryNetwork(std::move(built.value()));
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
  return std::visit(
      Overloaded{
          [flows](const ProfessorsNetwork& built) { return ReadProfessorsDistribution(built, flows); },
          [flows](const AssistantsNetwork& built) { return ReadAssistantsDistribution(built, flows); },
      },
      m_built);
}

}  // namespace tarvelo
