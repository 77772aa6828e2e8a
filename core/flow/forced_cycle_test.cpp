// The cheapest cycle through a forced arc: small networks worked out by hand and the refusal
// of a state that is not an optimum. On the categories' own networks:
// integration_tests/forced_cycle_networks_test.cpp.

#include "flow/forced_cycle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "flow/flow_network.h"
#include "testing/forced_optimum.h"

namespace tarvelo {
namespace {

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
  const testing::EngineOptimum optimum = testing::SolveByEngine(network);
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
  const testing::EngineOptimum optimum = testing::SolveByEngine(network);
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
  const testing::EngineOptimum optimum = testing::SolveByEngine(network);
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

}  // namespace
}  // namespace tarvelo
