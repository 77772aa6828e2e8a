// The product against the literal oracle on seeded random instances of both assistant
// categories: identical flows, tree, pass and zero-step counts, progress moves,
// distribution and report bytes wherever the zero-step count stays within the cap; and on
// every instance an optimality certificate and LEMON's optimum as a second opinion.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "assignment/assistants/assistants_solver.h"
#include "data/distribution_report.h"
#include "entry/entry_session.h"
#include "flow/network_simplex.h"
#include "testing/assistants_instances.h"
#include "testing/assistants_oracle.h"
#include "testing/expect_optimal.h"
#include "testing/flow_certificate.h"

namespace tarvelo {
namespace {

using testing::AssistantsInstance;
using testing::AssistantsOracle;

const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);
const CategoryProfile& kAySeg = ProfileOf(CategoryKey::AySeg);

struct ProductRun {
  AssistantsNetwork network;
  std::vector<FlowValue> flows;
  std::vector<bool> inTree;
  std::vector<CostValue> potentials;
  SolveStatus status = SolveStatus::Optimal;
  long long passes = 0;
  long long pivots = 0;
  long long zeroSteps = 0;
  long long progressMoves = 0;
  CostValue cost = 0;
};

ProductRun RunProduct(const AssistantsInstance& instance) {
  ProductRun run;
  Result<AssistantsNetwork> built = BuildAssistantsNetwork(kJtpAy1, instance.lists, instance.table);
  EXPECT_TRUE(built.ok()) << instance.label;
  run.network = std::move(built).value();
  NetworkSimplex simplex(run.network.network);
  run.status = simplex.solve([&run](PassEvent) { ++run.progressMoves; });
  for (int a = 0; a < run.network.network.arcCount(); ++a) {
    run.flows.push_back(simplex.flow(a));
    run.inTree.push_back(simplex.inTree(a));
  }
  for (int v = 0; v < run.network.network.nodeCount; ++v) run.potentials.push_back(simplex.potential(v));
  run.passes = simplex.passCount();
  run.pivots = simplex.pivotCount();
  run.zeroSteps = simplex.zeroStepCount();
  run.cost = simplex.totalCost();
  return run;
}

void ExpectCertifiedOptimal(const ProductRun& run, const std::string& label) {
  testing::ExpectCertifiedOptimal(run.network.network, run.flows, run.potentials, run.cost, label);
}

// Every arc of the product carries the oracle's flow and has its tree state; the oracle has
// no arc the product lacks (both count the same arcs).
void ExpectSameFlowsAndTree(const ProductRun& run, const AssistantsOracle& oracle, const std::string& label) {
  const FlowNetwork& network = run.network.network;
  ASSERT_EQ(network.nodeCount, oracle.lastNode() + 1) << label;
  int oracleArcs = 0;
  for (int tail = 0; tail <= oracle.lastNode(); ++tail) {
    for (int head = 0; head <= oracle.lastNode(); ++head) oracleArcs += oracle.state(tail, head) != 0 ? 1 : 0;
  }
  ASSERT_EQ(network.arcCount(), oracleArcs) << label;
  for (int a = 0; a < network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    const int tail = network.tail[index];
    const int head = network.head[index];
    ASSERT_EQ(run.flows[index], oracle.flow(tail, head)) << label << ", arc " << tail << "→" << head;
    ASSERT_EQ(run.inTree[index], oracle.state(tail, head) == 2) << label << ", arc " << tail << "→" << head;
  }
}

void ExpectSameReports(const ProductRun& run, const AssistantsInstance& instance,
                       const AssistantsOracle& oracle) {
  const Distribution distribution = ReadAssistantsDistribution(run.network, run.flows);
  const Distribution expected = testing::OracleDistribution(oracle);
  ASSERT_EQ(distribution.courses.size(), expected.courses.size()) << instance.label;
  for (std::size_t c = 0; c < expected.courses.size(); ++c) {
    EXPECT_EQ(distribution.courses[c].staff, expected.courses[c].staff)
        << instance.label << ", course " << c + 1;
    EXPECT_EQ(distribution.courses[c].uncoveredTurns, expected.courses[c].uncoveredTurns)
        << instance.label << ", course " << c + 1;
  }
  EXPECT_EQ(distribution.unassignedStaff, expected.unassignedStaff) << instance.label;
  EXPECT_EQ(FormatDistributionReport(kJtpAy1, instance.lists, distribution),
            testing::OracleReport(CategoryKey::JtpAy1, instance.lists, oracle))
      << instance.label;
  EXPECT_EQ(FormatDistributionReport(kAySeg, instance.lists, distribution),
            testing::OracleReport(CategoryKey::AySeg, instance.lists, oracle))
      << instance.label;
}

// Runs both solvers on one instance and compares everything the run shows.
void CompareWithOracle(const AssistantsInstance& instance) {
  AssistantsOracle oracle(instance.lists, instance.table);
  oracle.MinCostFlow();
  const ProductRun product = RunProduct(instance);

  ExpectCertifiedOptimal(product, instance.label);
  if (oracle.stoppedAtCap()) {  // the product goes on past the cap; only optimality is asked there
    EXPECT_EQ(product.status, SolveStatus::OptimalAfterCapPassed) << instance.label;
    return;
  }
  ASSERT_EQ(product.status, SolveStatus::Optimal) << instance.label;
  ExpectSameFlowsAndTree(product, oracle, instance.label);
  EXPECT_EQ(product.passes, oracle.passCount()) << instance.label;
  EXPECT_EQ(product.pivots, static_cast<long long>(oracle.pivots().size())) << instance.label;
  EXPECT_EQ(product.zeroSteps, oracle.zeroStepCount()) << instance.label;
  EXPECT_EQ(product.progressMoves, oracle.barMoves()) << instance.label;
  EXPECT_EQ(product.cost, oracle.totalCost()) << instance.label;
  ExpectSameReports(product, instance, oracle);
}

void CompareRandomShapes(std::uint64_t firstSeed, int count, int maxStaff, int maxCourses) {
  for (int k = 0; k < count; ++k) {
    const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(k);
    CompareWithOracle(
        testing::RandomAssistantsInstance(testing::RandomSmallShape(seed, maxStaff, maxCourses), seed));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The smallest networks: every degenerate corner of one to four members and up to three
// courses, with members of no, one and several turns.
TEST(AssistantsDifferential, TinyInstances) { CompareRandomShapes(1, 1500, 4, 3); }

TEST(AssistantsDifferential, SmallInstances) { CompareRandomShapes(100000, 1500, 30, 12); }

TEST(AssistantsDifferential, HeavyContentionOnOneCourse) {
  for (std::uint64_t seed = 200000; seed < 200300; ++seed) {
    testing::AssistantsShape shape = testing::RandomSmallShape(seed, 25, 6);
    shape.popularCourses = 1;
    shape.popularPercent = 95;
    shape.noOptionPercent = 5;
    CompareWithOracle(testing::RandomAssistantsInstance(shape, seed));
    if (HasFatalFailure()) return;
  }
}

TEST(AssistantsDifferential, MembersOfSeveralTurnsOnly) {
  for (std::uint64_t seed = 300000; seed < 300300; ++seed) {
    testing::AssistantsShape shape = testing::RandomSmallShape(seed, 20, 8);
    shape.oneTurnPercent = 0;
    shape.repeatPercent = 25;
    CompareWithOracle(testing::RandomAssistantsInstance(shape, seed));
    if (HasFatalFailure()) return;
  }
}

TEST(AssistantsDifferential, DepartmentSize) {
  for (std::uint64_t seed = 400000; seed < 400012; ++seed) {
    CompareWithOracle(testing::RandomAssistantsInstance(testing::DepartmentShape(1), seed));
    if (HasFatalFailure()) return;
  }
}

// More members and courses than the department has: a network of about 600 nodes.
TEST(AssistantsDifferential, TwiceTheDepartment) {
  for (std::uint64_t seed = 500000; seed < 500002; ++seed) {
    CompareWithOracle(testing::RandomAssistantsInstance(testing::DepartmentShape(2), seed));
    if (HasFatalFailure()) return;
  }
}

// At 100 times the department the zero-step count passes the cap: the literal loop would
// stop there, feasible but far from the optimum; the product goes on to the optimum.
TEST(AssistantsDifferential, PastTheZeroStepCapTheProductReachesTheOptimum) {
  const AssistantsInstance instance =
      testing::RandomAssistantsInstance(testing::DepartmentShape(100), 700000);
  const ProductRun product = RunProduct(instance);
  EXPECT_EQ(product.status, SolveStatus::OptimalAfterCapPassed);
  EXPECT_GT(product.zeroSteps, NetworkSimplex::kZeroStepCap);
  ExpectCertifiedOptimal(product, instance.label);

  NetworkSimplex stopped(product.network.network);
  EXPECT_EQ(stopped.solve({}, CapRule::StopLikeLiteralLoop), SolveStatus::StoppedAtCap);
  std::vector<FlowValue> flows;
  for (int a = 0; a < product.network.network.arcCount(); ++a) flows.push_back(stopped.flow(a));
  EXPECT_TRUE(testing::CertifyFeasibleFlow(product.network.network, flows).ok());
  EXPECT_GT(stopped.totalCost(), product.cost);
}

// SolveAssistants, the entry point both windows use, reports what the engine found and
// moves the bar twice per pivot and once for the last pass.
TEST(AssistantsDifferential, SolveAssistantsMatchesTheOracleForBothCategories) {
  for (std::uint64_t seed = 600000; seed < 600040; ++seed) {
    const AssistantsInstance instance =
        testing::RandomAssistantsInstance(testing::RandomSmallShape(seed, 30, 12), seed);
    AssistantsOracle oracle(instance.lists, instance.table);
    oracle.MinCostFlow();
    ASSERT_FALSE(oracle.stoppedAtCap());
    for (const CategoryProfile* profile : {&kJtpAy1, &kAySeg}) {
      long long ticks = 0;
      const Result<SolveOutcome> outcome = SolveAssistants(
          *profile, instance.lists, instance.table,
          [&ticks, profile](PassEvent event) { ticks += ProgressMovesOn(profile->solver, event) ? 1 : 0; });
      ASSERT_TRUE(outcome.ok()) << instance.label;
      EXPECT_EQ(outcome->status, SolveStatus::Optimal);
      EXPECT_EQ(outcome->passCount, oracle.passCount()) << instance.label;
      EXPECT_EQ(outcome->zeroStepCount, oracle.zeroStepCount()) << instance.label;
      EXPECT_EQ(outcome->totalCost, oracle.totalCost()) << instance.label;
      EXPECT_EQ(ticks, oracle.barMoves()) << instance.label;
      EXPECT_EQ(FormatDistributionReport(*profile, instance.lists, outcome->distribution),
                testing::OracleReport(profile->key, instance.lists, oracle))
          << instance.label;
    }
  }
}

}  // namespace
}  // namespace tarvelo
