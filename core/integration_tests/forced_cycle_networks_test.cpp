// The cheapest cycle through a forced arc on seeded random networks of both kinds that the
// categories build: the exact equality of its increase with a brute-force re-solve that
// forces the arc, the check that pushing one unit round the cycle is a feasible flow costing
// exactly that much more, and one search per start giving each arc's own cycle.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "assignment/professors/professors_network.h"
#include "data/category_profile.h"
#include "flow/forced_cycle.h"
#include "testing/assistants_instances.h"
#include "testing/flow_certificate.h"
#include "testing/forced_optimum.h"
#include "testing/network_arcs.h"
#include "testing/professors_instances.h"

namespace tarvelo {
namespace {

// The arcs carrying no flow grouped by where their search starts, each group answered by one
// search: the same cycle, step for step, as each arc's own question.
void ExpectOneSearchPerStartGivesTheSameCycles(const FlowNetwork& network,
                                               const testing::EngineOptimum& optimum,
                                               const std::vector<int>& arcs, const std::string& label) {
  ForcedCycleFinder single(network, optimum.flows, optimum.potentials);
  ForcedCycleFinder shared(network, optimum.flows, optimum.potentials);
  std::map<int, std::vector<int>> byStart;
  for (const int arc : arcs) {
    if (optimum.flows[static_cast<std::size_t>(arc)] == 0) byStart[shared.searchStart(arc)].push_back(arc);
  }
  for (const auto& [start, group] : byStart) {
    const auto cycles = shared.cheapestFromOneStart(group);
    ASSERT_EQ(cycles.size(), group.size());
    EXPECT_EQ(shared.cheapestMany(group), cycles) << label;
    for (std::size_t i = 0; i < group.size(); ++i) {
      const auto alone = single.cheapest(group[i]);
      ASSERT_EQ(cycles[i].has_value(), alone.has_value()) << label << ", arc " << group[i];
      if (!alone) continue;
      EXPECT_EQ(cycles[i]->increase, alone->increase) << label << ", arc " << group[i];
      EXPECT_EQ(cycles[i]->steps, alone->steps) << label << ", arc " << group[i] << ", start " << start;
    }
  }
}

// Every arc of `arcs` that carries no flow: the cycle's increase equals the re-solve's, and
// one unit round the cycle is feasible and costs exactly the increase more.
void ExpectEqualToBruteForce(const FlowNetwork& network, const std::vector<int>& arcs,
                             const std::string& label) {
  const testing::EngineOptimum optimum = testing::SolveByEngine(network);
  for (const int arc : arcs) {
    if (optimum.flows[static_cast<std::size_t>(arc)] != 0) continue;
    const auto cycle = CheapestForcedCycle(network, optimum.flows, optimum.potentials, arc);
    const auto forced = testing::ForcedOptimum(network, arc);
    ASSERT_EQ(cycle.has_value(), forced.has_value()) << label << ", arc " << arc;
    if (!cycle) continue;
    EXPECT_EQ(optimum.cost + cycle->increase, *forced) << label << ", arc " << arc;

    std::vector<FlowValue> moved = optimum.flows;
    for (const ResidualStep& step : cycle->steps)
      moved[static_cast<std::size_t>(step.arc)] += step.forward ? 1 : -1;
    const testing::FlowCertificate feasible = testing::CertifyFeasibleFlow(network, moved);
    EXPECT_TRUE(feasible.ok()) << label << ", arc " << arc << ": "
                               << (feasible.ok() ? "" : feasible.problems.front());
    EXPECT_EQ(testing::CostOf(network, moved), *forced) << label << ", arc " << arc;
  }
  ExpectOneSearchPerStartGivesTheSameCycles(network, optimum, arcs, label);
}

TEST(CheapestForcedCycle, EqualsABruteForceReSolveOnRandomProfessorsNetworks) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const testing::ProfessorsShape shape{.professors = 3 + static_cast<int>(seed % 6),
                                         .regularCourses = 2 + static_cast<int>(seed % 7),
                                         .optionalCourses = static_cast<int>(seed % 3)};
    const auto instance = testing::RandomProfessorsInstance(shape, seed);
    const auto built = BuildProfessorsNetwork(instance.lists, instance.table);
    ASSERT_TRUE(built.ok()) << "seed " << seed;
    // A professor's arcs to real courses carry at most one unit.
    const std::vector<int> courseArcs = testing::AllTurnArcs(built->meanings);
    ExpectEqualToBruteForce(built->network, courseArcs, "professors seed " + std::to_string(seed));
  }
}

TEST(CheapestForcedCycle, EqualsABruteForceReSolveOnRandomAssistantsNetworks) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const auto instance = testing::RandomAssistantsInstance(testing::RandomSmallShape(seed, 9, 6), seed);
    const auto built = BuildAssistantsNetwork(ProfileOf(CategoryKey::JtpAy1), instance.lists, instance.table);
    ASSERT_TRUE(built.ok()) << instance.label;
    // Direct options and option entries carry at most one unit.
    const std::vector<int> turnArcs = testing::AllTurnArcs(built->meanings);
    ExpectEqualToBruteForce(built->network, turnArcs, instance.label);
  }
}

}  // namespace
}  // namespace tarvelo
