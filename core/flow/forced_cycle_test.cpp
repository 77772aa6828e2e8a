// The cheapest cycle through a forced arc: small networks worked out by hand, the refusal of
// a state that is not an optimum, and on seeded random networks of both kinds the exact
// equality of its increase with a brute-force re-solve that forces the arc, plus the check
// that pushing one unit round the cycle is a feasible flow costing exactly that much more.

#include "flow/forced_cycle.h"

#include <gtest/gtest.h>

#include <map>

#include <stdexcept>
#include <string>
#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "assignment/professors/professors_network.h"
#include "data/category_profile.h"
#include "flow/network_simplex.h"
#include "testing/assistants_instances.h"
#include "testing/flow_certificate.h"
#include "testing/forced_optimum.h"
#include "testing/network_arcs.h"
#include "testing/professors_instances.h"

namespace tarvelo {
namespace {

struct Optimum {
  std::vector<FlowValue> flows;
  std::vector<CostValue> potentials;
  CostValue cost = 0;
};

Optimum Solve(const FlowNetwork& network) {
  NetworkSimplex simplex(network);
  EXPECT_NE(simplex.solve(), SolveStatus::StoppedAtCap);
  Optimum optimum;
  for (int a = 0; a < network.arcCount(); ++a) optimum.flows.push_back(simplex.flow(a));
  for (int v = 0; v < network.nodeCount; ++v) optimum.potentials.push_back(simplex.potential(v));
  optimum.cost = simplex.totalCost();
  return optimum;
}

// Two suppliers a = 0, b = 1 of one unit each, two sinks x = 2, y = 3 of one unit each.
// a→x 1, a→y 2, b→x 1, b→y 3: the optimum is a→y, b→x (3); the other matching costs 4.
FlowNetwork TwoByTwo() {
  FlowNetwork network;
  network.nodeCount = 4;
  network.addArc(0, 2, 1, 0, true);   // 0: a→x
  network.addArc(0, 3, 2, 1, true);   // 1: a→y
  network.addArc(1, 2, 1, 1, true);   // 2: b→x
  network.addArc(1, 3, 3, 0, false);  // 3: b→y
  return network;
}

TEST(CheapestForcedCycle, ForcingTheOtherMatchingSwapsBothPairs) {
  const FlowNetwork network = TwoByTwo();
  const Optimum optimum = Solve(network);
  ASSERT_EQ(optimum.cost, 3);
  ASSERT_EQ(optimum.flows, (std::vector<FlowValue>{0, 1, 1, 0}));

  const auto byY = CheapestForcedCycle(network, optimum.flows, optimum.potentials, 3);
  ASSERT_TRUE(byY.has_value());
  EXPECT_EQ(byY->increase, 1);
  // b→y gains, a→y loses, a→x gains, b→x loses.
  EXPECT_EQ(byY->steps, (std::vector<ResidualStep>{{3, true}, {1, false}, {0, true}, {2, false}}));

  const auto byX = CheapestForcedCycle(network, optimum.flows, optimum.potentials, 0);
  ASSERT_TRUE(byX.has_value());
  EXPECT_EQ(byX->increase, 1);
  EXPECT_EQ(byX->steps, (std::vector<ResidualStep>{{0, true}, {2, false}, {3, true}, {1, false}}));
}

TEST(CheapestForcedCycle, ANodeThatSuppliesNothingCannotSendAUnit) {
  // Node 0 supplies the unit node 1 takes; node 2 supplies nothing, so its arc stays empty.
  FlowNetwork network;
  network.nodeCount = 3;
  network.addArc(0, 1, 5, 1, true);
  network.addArc(2, 1, 1, 0, true);
  const Optimum optimum = Solve(network);
  EXPECT_FALSE(CheapestForcedCycle(network, optimum.flows, optimum.potentials, 1).has_value());
  EXPECT_EQ(testing::ForcedOptimum(network, 1), std::nullopt);
}

TEST(CheapestForcedCycle, ADetourAsCheapAsTheRouteInUseCostsNothingMore) {
  // A unit from s = 0 to t = 3, directly (cost 2, arc 1) or through m = 2 (arcs 0 and 3,
  // 1 + 1). The engine keeps the direct arc; forcing 0→2 moves the unit onto the detour.
  FlowNetwork network;
  network.nodeCount = 4;
  network.addArc(0, 2, 1, 0, false);  // 0
  network.addArc(0, 3, 2, 1, true);   // 1
  network.addArc(1, 3, 0, 0, true);   // 2: a node with nothing to send, to span the tree
  network.addArc(2, 3, 1, 0, true);   // 3
  const Optimum optimum = Solve(network);
  ASSERT_EQ(optimum.flows, (std::vector<FlowValue>{0, 1, 0, 0}));
  const auto cycle = CheapestForcedCycle(network, optimum.flows, optimum.potentials, 0);
  ASSERT_TRUE(cycle.has_value());
  EXPECT_EQ(cycle->increase, 0);
  EXPECT_EQ(cycle->steps, (std::vector<ResidualStep>{{0, true}, {3, true}, {1, false}}));
}

TEST(CheapestForcedCycle, RefusesAStateThatIsNotAnOptimum) {
  const FlowNetwork network = TwoByTwo();
  const std::vector<FlowValue> flows = {0, 1, 1, 0};
  const std::vector<CostValue> zeroPotentials(4, 0);  // tree arcs with flow would have reduced cost 2 and 1
  EXPECT_THROW(static_cast<void>(CheapestForcedCycle(network, flows, zeroPotentials, 3)),
               std::invalid_argument);
}

// The arcs carrying no flow grouped by where their search starts, each group answered by one
// search: the same cycle, step for step, as each arc's own question.
void ExpectOneSearchPerStartGivesTheSameCycles(const FlowNetwork& network, const Optimum& optimum,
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
  const Optimum optimum = Solve(network);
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
