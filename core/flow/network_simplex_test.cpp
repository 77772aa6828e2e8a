/*
 * Tests the network simplex engine in three ways: small networks with flows, costs and pivot
 * counts worked out by hand, malformed networks that the constructor must refuse, and seeded
 * random networks solved a second time by SolveLiterally. Tables of arcs become networks through
 * MakeNetwork, and ExpectCertified judges a finished solve from its flows and potentials. The
 * random comparisons demand equal flows and pass counts, not just equal cost, because the pivot
 * rule decides which of several optima is returned.
 */
#include "flow/network_simplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "flow/stack.h"
#include "testing/flow_certificate.h"
#include "testing/professors_instances.h"

namespace tarvelo {
namespace {

// Rows are brace-initialised by position, so the field order matters to the tables below: {0, 3,
// 10, 4, true} is a tree arc from 0 to 3, cost 10 per unit, carrying 4.
struct TestArc {
  int tail;
  int head;
  CostValue cost;
  FlowValue flow;
  bool inTree;
};

// Adds the arcs in the order listed, with no sorting here, so a row's position is the arc index
// that the tests pass to flow() and inTree().
FlowNetwork MakeNetwork(int nodes, const std::vector<TestArc>& arcs) {
  FlowNetwork network;
  network.nodeCount = nodes;
  for (const TestArc& arc : arcs) network.addArc(arc.tail, arc.head, arc.cost, arc.flow, arc.inTree);
  return network;
}

std::vector<FlowValue> FlowsOf(const NetworkSimplex& simplex, const FlowNetwork& network) {
  std::vector<FlowValue> flows;
  for (int a = 0; a < network.arcCount(); ++a) flows.push_back(simplex.flow(a));
  return flows;
}

std::vector<CostValue> PotentialsOf(const NetworkSimplex& simplex, const FlowNetwork& network) {
  std::vector<CostValue> potentials;
  for (int v = 0; v < network.nodeCount; ++v) potentials.push_back(simplex.potential(v));
  return potentials;
}

// Call it only after a solve that reached the optimum. The engine's own two checks come first,
// then a certificate computed from the network, flows and potentials, whose cost must equal
// totalCost().
void ExpectCertified(const NetworkSimplex& simplex, const FlowNetwork& network) {
  EXPECT_TRUE(simplex.isFeasible());
  EXPECT_TRUE(simplex.isOptimal());
  const testing::FlowCertificate certificate =
      testing::CertifyOptimalFlow(network, FlowsOf(simplex, network), PotentialsOf(simplex, network));
  EXPECT_TRUE(certificate.ok()) << (certificate.ok() ? "" : certificate.problems.front());
  EXPECT_EQ(certificate.primalCost, simplex.totalCost());
}

TEST(NetworkSimplex, EmptyNetworkTakesOnePassThatFindsNothing) {
  const FlowNetwork network;
  NetworkSimplex simplex(network);
  int passes = 0;
  // Any event other than PassStarted adds 100, so a sum of exactly 1 shows one pass and no chosen
  // step.
  EXPECT_EQ(simplex.solve([&](PassEvent event) { passes += event == PassEvent::PassStarted ? 1 : 100; }),
            SolveStatus::Optimal);
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(simplex.passCount(), 1);
  EXPECT_EQ(simplex.pivotCount(), 0);
  EXPECT_EQ(simplex.totalCost(), 0);
  EXPECT_TRUE(simplex.isFeasible());
  EXPECT_TRUE(simplex.isOptimal());
}

TEST(NetworkSimplex, SingleNodeAndSingleArcNeedNoPivot) {
  const FlowNetwork lone = MakeNetwork(1, {});
  NetworkSimplex loneSimplex(lone);
  EXPECT_EQ(loneSimplex.solve(), SolveStatus::Optimal);
  EXPECT_EQ(loneSimplex.potential(0), 0);

  const FlowNetwork pair = MakeNetwork(2, {{0, 1, 7, 3, true}});
  NetworkSimplex pairSimplex(pair);
  EXPECT_EQ(pairSimplex.solve(), SolveStatus::Optimal);
  EXPECT_EQ(pairSimplex.passCount(), 1);
  EXPECT_EQ(pairSimplex.flow(0), 3);
  EXPECT_EQ(pairSimplex.totalCost(), 21);
  // A tree arc has reduced cost 0, so 7 + pi(0) - pi(1) = 0 with pi(0) = 0 gives 7.
  EXPECT_EQ(pairSimplex.potential(1), 7);
}

// Supply 4 at node 0, demand 4 at node 3: the initial tree sends it over the dear arc
// 0 -> 3; the cheap path 0 -> 1 -> 2 -> 3 costs 3 per unit.
TEST(NetworkSimplex, MovesFlowToTheCheapPathAndCertifiesIt) {
  // The tree gives nodes 0 to 3 the potentials 0, 1, 9, 10, so 1 -> 2 prices at 1 + 1 - 9 = -7 and
  // enters. Its cycle runs 2 -> 3 -> 0 -> 1 -> 2 and crosses only 0 -> 3 against its direction, so
  // those 4 units are the step and that arc leaves.
  const FlowNetwork network = MakeNetwork(4, {
                                                 {0, 1, 1, 0, true},
                                                 {0, 3, 10, 4, true},
                                                 {1, 2, 1, 0, false},
                                                 {2, 3, 1, 0, true},
                                             });
  NetworkSimplex simplex(network);
  EXPECT_EQ(simplex.solve(), SolveStatus::Optimal);
  EXPECT_EQ(FlowsOf(simplex, network), (std::vector<FlowValue>{4, 0, 4, 4}));
  EXPECT_EQ(simplex.totalCost(), 12);
  EXPECT_EQ(simplex.pivotCount(), 1);
  EXPECT_EQ(simplex.zeroStepCount(), 0);
  EXPECT_FALSE(simplex.inTree(1));
  EXPECT_TRUE(simplex.inTree(2));
  ExpectCertified(simplex, network);
}

// Two eligible arcs: 0 -> 2 (reduced cost -1) comes before 1 -> 2 (reduced cost -5), and
// the first one in arc order enters, not the most negative.
TEST(NetworkSimplex, TheFirstEligibleArcEntersNotTheMostNegative) {
  // Nodes 0 to 3 start at potentials 0, 0, 10, 10. The first cycle crosses 3 -> 2 and then 0 -> 3
  // backwards, both with flow 1; the strict comparison lets the first one met, 3 -> 2, leave.
  const FlowNetwork network = MakeNetwork(4, {
                                                 {0, 2, 9, 0, false},
                                                 {0, 3, 10, 1, true},
                                                 {1, 2, 5, 0, false},
                                                 {1, 3, 10, 1, true},
                                                 {3, 2, 0, 1, true},
                                             });
  // Supplies: node 0 and node 1 one each; node 2 demands 1, node 3 demands 1.
  std::vector<PassEvent> events;
  NetworkSimplex simplex(network);
  EXPECT_EQ(simplex.solve([&](PassEvent event) { events.push_back(event); }), SolveStatus::Optimal);
  // First pivot: 0 -> 2 replaces 3 -> 2 (flow 1). Then 1 -> 2 prices at 5 + 0 - 9 = -4 and
  // takes course 2 from node 0, whose unit goes back to 0 -> 3.
  EXPECT_EQ(FlowsOf(simplex, network), (std::vector<FlowValue>{0, 1, 1, 0, 0}));
  EXPECT_EQ(simplex.totalCost(), 15);
  // The count is what tells the two rules apart: entering 1 -> 2 first would reach the same flows
  // and the same cost of 15 in a single pivot.
  EXPECT_EQ(simplex.pivotCount(), 2);
  EXPECT_EQ(events,
            (std::vector<PassEvent>{PassEvent::PassStarted, PassEvent::StepChosen, PassEvent::PassStarted,
                                    PassEvent::StepChosen, PassEvent::PassStarted}));
  ExpectCertified(simplex, network);
}

TEST(NetworkSimplex, RejectsNetworksThatBreakTheContract) {
  struct Case {
    std::string name;
    FlowNetwork network;
  };
  // The last row has the right number of tree arcs, three for four nodes, but two of them join 0
  // and 1, so 2 and 3 stay cut off. Counting tree arcs alone would let it through.
  std::vector<Case> cases = {
      {"endpoint outside the nodes", MakeNetwork(2, {{0, 2, 1, 0, true}})},
      {"loop", MakeNetwork(2, {{0, 1, 1, 0, true}, {1, 1, 1, 0, false}})},
      {"arcs out of order", MakeNetwork(3, {{0, 2, 1, 0, true}, {0, 1, 1, 0, true}})},
      {"repeated arc", MakeNetwork(2, {{0, 1, 1, 0, true}, {0, 1, 2, 0, false}})},
      {"negative flow", MakeNetwork(2, {{0, 1, 1, -1, true}})},
      {"flow off the tree", MakeNetwork(3, {{0, 1, 1, 0, true}, {0, 2, 1, 0, true}, {1, 2, 1, 1, false}})},
      {"too few tree arcs", MakeNetwork(3, {{0, 1, 1, 0, true}, {1, 2, 1, 0, false}})},
      {"tree arcs not spanning",
       MakeNetwork(4, {{0, 1, 1, 0, true}, {1, 0, 1, 0, true}, {2, 3, 1, 0, true}})},
  };
  FlowNetwork ragged = MakeNetwork(2, {{0, 1, 1, 0, true}});
  ragged.cost.clear();
  cases.push_back({"vectors of different lengths", ragged});
  for (const Case& testCase : cases) {
    EXPECT_THROW(NetworkSimplex{testCase.network}, std::invalid_argument) << testCase.name;
  }
}

TEST(NetworkSimplex, ANegativeCycleWithoutBoundIsReportedNotLooped) {
  // The starting tree is valid, so construction succeeds. With potentials 0, 1, 2 the arc 2 -> 0
  // prices at -10 + 2 - 0 = -8, and its cycle crosses no arc backwards, so nothing limits the step
  // and no arc can leave.
  const FlowNetwork network = MakeNetwork(3, {{0, 1, 1, 0, true}, {1, 2, 1, 0, true}, {2, 0, -10, 0, false}});
  NetworkSimplex simplex(network);
  EXPECT_THROW((void)simplex.solve(), std::domain_error);
}

// ---------------------------------------------------------------------------------------
// The engine against a literal, deliberately simple version of the same pivot rule on
// general networks (not only bipartite ones): labels rebuilt by a stack walk at every pass,
// pricing from the first arc, the cycle assembled as a list of positions from the entering
// arc's head up to the apex and down to its tail, the strict ratio test by position; past
// the cap either the stop or ties broken by the smallest arc index.

struct LiteralResult {
  std::vector<FlowValue> flows;
  long long passes = 0;
  long long zeroSteps = 0;
  // Set once the zero steps exceed the cap, also under ContinueWithBland, where the run then goes
  // on; there it means that the cap was passed, not that the loop stopped.
  bool stoppedAtCap = false;
};

// Parents and potentials are rebuilt from the tree flags at each pass, which is slow but leaves no
// incremental update to get wrong. The network must have no directed cycle of negative cost, since
// that is what guarantees a leaving arc in each pivot.
LiteralResult SolveLiterally(const FlowNetwork& network, long long cap = NetworkSimplex::kZeroStepCap,
                             CapRule capRule = CapRule::StopLikeLiteralLoop) {
  const int nodes = network.nodeCount;
  const int arcs = network.arcCount();
  LiteralResult result;
  result.flows = network.initialFlow;
  std::vector<bool> inTree(network.initiallyInTree.begin(), network.initiallyInTree.end());
  std::vector<std::vector<int>> incident(static_cast<std::size_t>(nodes));
  for (int a = 0; a < arcs; ++a) {
    incident[static_cast<std::size_t>(network.tail[static_cast<std::size_t>(a)])].push_back(a);
    incident[static_cast<std::size_t>(network.head[static_cast<std::size_t>(a)])].push_back(a);
  }
  bool bland = false;
  for (;;) {
    // Tested before the pass is counted, and strictly: a cap of 0 trips after the first zero step,
    // a cap of 3 after the fourth. It trips even if the next pass would have found no arc, so the
    // engine must test at the same point for the pass counts to agree.
    if (result.zeroSteps > cap) {
      result.stoppedAtCap = true;
      if (capRule == CapRule::StopLikeLiteralLoop) return result;
      bland = true;
    }
    // Labels: parent, the tree arc to it, potential.
    std::vector<int> parent(static_cast<std::size_t>(nodes), -1);
    std::vector<int> parentArc(static_cast<std::size_t>(nodes), -1);
    std::vector<CostValue> potential(static_cast<std::size_t>(nodes), 0);
    std::vector<bool> reached(static_cast<std::size_t>(nodes), false);
    Stack<int> treeStack;
    if (nodes > 0) {
      treeStack.Push(0);
      reached[0] = true;
    }
    while (treeStack.StackCount() > 0) {
      const int u = treeStack.Pop();
      for (const int a : incident[static_cast<std::size_t>(u)]) {
        if (!inTree[static_cast<std::size_t>(a)]) continue;
        const int t = network.tail[static_cast<std::size_t>(a)];
        const int h = network.head[static_cast<std::size_t>(a)];
        const CostValue c = network.cost[static_cast<std::size_t>(a)];
        const int other = t == u ? h : h == u ? t : -1;
        if (other < 0 || reached[static_cast<std::size_t>(other)]) continue;
        parent[static_cast<std::size_t>(other)] = u;
        parentArc[static_cast<std::size_t>(other)] = a;
        // Keeps the tree arc's reduced cost at 0. Crossed from tail to head the potential rises by
        // c, crossed backwards it falls: from a node at 10, over an arc of cost 1 that points to
        // it, the new node gets 9.
        potential[static_cast<std::size_t>(other)] =
            t == u ? potential[static_cast<std::size_t>(u)] + c : potential[static_cast<std::size_t>(u)] - c;
        reached[static_cast<std::size_t>(other)] = true;
        treeStack.Push(other);
      }
    }
    ++result.passes;
    int entering = -1;
    for (int a = 0; a < arcs && entering < 0; ++a) {
      const auto k = static_cast<std::size_t>(a);
      if (!inTree[k] && network.cost[k] + potential[static_cast<std::size_t>(network.tail[k])] -
                                potential[static_cast<std::size_t>(network.head[k])] <
                            0) {
        entering = a;
      }
    }
    if (entering < 0) return result;
    const int p = network.tail[static_cast<std::size_t>(entering)];
    const int q = network.head[static_cast<std::size_t>(entering)];
    // The cycle as (arc, walked against it) in cycle order.
    std::vector<int> headPath{q};
    std::vector<bool> mark(static_cast<std::size_t>(nodes), false);
    mark[static_cast<std::size_t>(q)] = true;
    // Marks the nodes from q up to the root, so the climb from p below is bound to meet a marked
    // one; the first it meets is the apex.
    while (parent[static_cast<std::size_t>(headPath.back())] >= 0) {
      headPath.push_back(parent[static_cast<std::size_t>(headPath.back())]);
      mark[static_cast<std::size_t>(headPath.back())] = true;
    }
    Stack<int> branch;
    int x = p;
    while (!mark[static_cast<std::size_t>(x)]) {
      branch.Push(x);
      x = parent[static_cast<std::size_t>(x)];
    }
    std::vector<std::tuple<int, bool>> cycle;
    for (std::size_t i = 0; headPath[i] != x; ++i) {
      const int arc = parentArc[static_cast<std::size_t>(headPath[i])];
      // Walking up from a node to its parent goes against an arc whose head is that node. In the
      // next loop the walk goes down, so the test turns round and looks at the tail.
      cycle.emplace_back(arc, network.head[static_cast<std::size_t>(arc)] == headPath[i]);
    }
    // The stack was filled from p upwards, so popping gives the nodes nearest the apex first and
    // keeps the arcs in cycle order, on which the tie-break depends.
    while (branch.StackCount() > 0) {
      const int node = branch.Pop();
      const int arc = parentArc[static_cast<std::size_t>(node)];
      cycle.emplace_back(arc, network.tail[static_cast<std::size_t>(arc)] == node);
    }
    FlowValue step = INT64_MAX;
    int leaving = -1;
    for (const auto& [arc, against] : cycle) {
      const FlowValue flow = result.flows[static_cast<std::size_t>(arc)];
      // Before the cap the earliest of equal flows stays chosen; past it the smallest index wins.
      // If the cycle crosses arcs 7 and 4 backwards in that order, both with flow 2, arc 7 leaves
      // in the first case and arc 4 in the second.
      if (against && (flow < step || (bland && flow == step && arc < leaving))) {
        step = flow;
        leaving = arc;
      }
    }
    if (step == 0) ++result.zeroSteps;
    // Moving one amount round the whole cycle keeps the node balances, and the leaving arc ends at
    // 0, as a non-tree arc must. The entering arc is not in the list, so it is updated separately.
    for (const auto& [arc, against] : cycle)
      result.flows[static_cast<std::size_t>(arc)] += against ? -step : step;
    result.flows[static_cast<std::size_t>(entering)] += step;
    inTree[static_cast<std::size_t>(entering)] = true;
    inTree[static_cast<std::size_t>(leaving)] = false;
  }
}

// A random transshipment network: random supplies, an initial tree of dear artificial
// arcs through node 0, and random arcs from lower to higher nodes (so no directed cycle
// of negative cost), costs -3 … 12, many zero supplies for degenerate pivots.
FlowNetwork RandomGeneralNetwork(std::uint64_t seed, int nodes) {
  testing::SeededRandom random(seed);
  std::vector<FlowValue> supply(static_cast<std::size_t>(nodes), 0);
  for (int v = 1; v < nodes; ++v) {
    if (random.percent(40)) continue;
    supply[static_cast<std::size_t>(v)] = random.below(9) - 4;
    // Node 0 takes the opposite of each supply, so the supplies add up to zero and the tree arcs
    // can carry them all.
    supply[0] -= supply[static_cast<std::size_t>(v)];
  }
  std::vector<TestArc> arcs;
  for (int v = 1; v < nodes; ++v) {
    const FlowValue s = supply[static_cast<std::size_t>(v)];
    // A supply of 0 gives an empty tree arc, a source of pivots that move nothing. A directed
    // cycle would have to pass through node 0, and so over two arcs of cost 1000, which outweigh
    // the small negative costs.
    if (s > 0) {
      arcs.push_back({v, 0, 1000, s, true});
    } else {
      arcs.push_back({0, v, 1000, -s, true});
    }
  }
  // The number of attempts, one to four times the node count. Equal ends and repeated pairs are
  // dropped, so with 2 nodes, where both ends are 1, no extra arc appears.
  const int extra = nodes * (1 + random.below(4));
  for (int k = 0; k < extra; ++k) {
    const int a = 1 + random.below(nodes - 1);
    const int b = 1 + random.below(nodes - 1);
    if (a == b) continue;
    const int from = std::min(a, b);
    const int to = std::max(a, b);
    const bool taken = std::any_of(arcs.begin(), arcs.end(),
                                   [&](const TestArc& arc) { return arc.tail == from && arc.head == to; });
    if (!taken) arcs.push_back({from, to, random.below(16) - 3, 0, false});
  }
  std::sort(arcs.begin(), arcs.end(), [](const TestArc& x, const TestArc& y) {
    return std::tie(x.tail, x.head) < std::tie(y.tail, y.head);
  });
  return MakeNetwork(nodes, arcs);
}

TEST(NetworkSimplex, MatchesTheLiteralLoopOnRandomGeneralNetworks) {
  for (std::uint64_t seed = 1; seed <= 600; ++seed) {
    testing::SeededRandom sizes(seed * 7919);
    const FlowNetwork network = RandomGeneralNetwork(seed, 2 + sizes.below(40));
    const LiteralResult literal = SolveLiterally(network);
    NetworkSimplex simplex(network);
    long long started = 0;
    long long chosen = 0;
    const SolveStatus status =
        simplex.solve([&](PassEvent event) { ++(event == PassEvent::PassStarted ? started : chosen); });
    ASSERT_FALSE(literal.stoppedAtCap);
    ASSERT_EQ(status, SolveStatus::Optimal) << "seed " << seed;
    ASSERT_EQ(FlowsOf(simplex, network), literal.flows) << "seed " << seed;
    EXPECT_EQ(simplex.passCount(), literal.passes) << "seed " << seed;
    EXPECT_EQ(simplex.zeroStepCount(), literal.zeroSteps) << "seed " << seed;
    EXPECT_EQ(started, simplex.passCount());
    EXPECT_EQ(chosen, simplex.pivotCount());
    ExpectCertified(simplex, network);
    if (testing::LemonAvailable()) {
      EXPECT_EQ(testing::LemonOptimalCost(network), simplex.totalCost());
    }
  }
}

// A cap of a few zero-step pivots makes the continuation run on small networks: stopping
// there is the literal loop's flow, and going on breaks ties by the smallest arc index.
TEST(NetworkSimplex, PastTheCapStopsLiterallyOrGoesOnWithBlandsTieBreak) {
  int passedCap = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    testing::SeededRandom sizes(seed * 104729);
    const FlowNetwork network = RandomGeneralNetwork(seed + 5000, 10 + sizes.below(40));
    for (const long long cap : {0LL, 1LL, 3LL}) {
      const std::string label = "seed " + std::to_string(seed) + " cap " + std::to_string(cap);
      const LiteralResult stopped = SolveLiterally(network, cap, CapRule::StopLikeLiteralLoop);
      NetworkSimplex stopping(network, cap);
      const SolveStatus stoppingStatus = stopping.solve({}, CapRule::StopLikeLiteralLoop);
      EXPECT_EQ(stoppingStatus == SolveStatus::StoppedAtCap, stopped.stoppedAtCap) << label;
      EXPECT_EQ(FlowsOf(stopping, network), stopped.flows) << label;
      EXPECT_EQ(stopping.passCount(), stopped.passes) << label;
      EXPECT_TRUE(stopping.isFeasible()) << label;

      const LiteralResult continued = SolveLiterally(network, cap, CapRule::ContinueWithBland);
      NetworkSimplex simplex(network, cap);
      const SolveStatus status = simplex.solve();
      EXPECT_EQ(status, continued.stoppedAtCap ? SolveStatus::OptimalAfterCapPassed : SolveStatus::Optimal)
          << label;
      ASSERT_EQ(FlowsOf(simplex, network), continued.flows) << label;
      EXPECT_EQ(simplex.passCount(), continued.passes) << label;
      EXPECT_EQ(simplex.zeroStepCount(), continued.zeroSteps) << label;
      ExpectCertified(simplex, network);
      passedCap += continued.stoppedAtCap ? 1 : 0;
    }
  }
  EXPECT_GT(passedCap, 300);  // the continuation really ran, on most of the 900 runs
}

}  // namespace
}  // namespace tarvelo
