// The product against the literal oracle on seeded random departments: identical flows,
// pass counts, zero-step counts and report bytes wherever the zero-step count stays within the cap, and
// on every instance an optimality certificate and LEMON's optimum as a second opinion.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assignment/professors/professors_network.h"
#include "assignment/professors/professors_solver.h"
#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "flow/network_simplex.h"
#include "testing/expect_optimal.h"
#include "testing/flow_certificate.h"
#include "testing/network_arcs.h"
#include "testing/professors_instances.h"
#include "testing/professors_oracle.h"

namespace tarvelo {
namespace {

using testing::ProfessorsShape;

// One solve's results, copied out of the NetworkSimplex before it goes out of scope in RunProduct.
// The network stays beside them because flows are indexed by its arcs and potentials by its nodes.
struct ProductRun {
  ProfessorsNetwork network;
  std::vector<FlowValue> flows;
  std::vector<CostValue> potentials;
  SolveStatus status = SolveStatus::Optimal;
  long long passes = 0;
  long long zeroSteps = 0;
  CostValue cost = 0;
};

// Reads every result after solve(), whatever status it returned, and leaves judging the status to
// the caller. A fatal assertion is not possible here, since the function returns a value.
ProductRun RunProduct(const testing::ProfessorsInstance& instance) {
  ProductRun run;
  Result<ProfessorsNetwork> built = BuildProfessorsNetwork(instance.lists, instance.table);
  EXPECT_TRUE(built.ok());
  run.network = std::move(built).value();
  NetworkSimplex simplex(run.network.network);
  run.status = simplex.solve();
  for (int a = 0; a < run.network.network.arcCount(); ++a) run.flows.push_back(simplex.flow(a));
  for (int v = 0; v < run.network.network.nodeCount; ++v) run.potentials.push_back(simplex.potential(v));
  run.passes = simplex.passCount();
  run.zeroSteps = simplex.zeroStepCount();
  run.cost = simplex.totalCost();
  return run;
}

// The product's flows laid out as the oracle's dense ArcFlow matrix.
std::vector<std::int64_t> DenseFlows(const ProductRun& run) {
  const auto columns = static_cast<std::size_t>(run.network.lastCourse + 1);
  // One row per staff-side node, the vacancy source last, and one column per course, "NINGUNA"
  // first. With 2 professors and 3 courses that is 3 x 4 = 12 cells, and source -> course 2 lands
  // in 2 * 4 + 2 = 10. Pairs without an arc stay 0, so the comparison also fails if the oracle
  // moves flow where the product has no arc.
  std::vector<std::int64_t> dense(static_cast<std::size_t>(run.network.professorCount + 1) * columns, 0);
  for (std::size_t a = 0; a < run.flows.size(); ++a) {
    const auto arc = testing::ProfessorsArcEnds(run.network, static_cast<int>(a));
    dense[static_cast<std::size_t>(arc.staffSide) * columns + static_cast<std::size_t>(arc.course)] =
        run.flows[a];
  }
  return dense;
}

void ExpectCertifiedOptimal(const ProductRun& run, const std::string& label) {
  testing::ExpectCertifiedOptimal(run.network.network, run.flows, run.potentials, run.cost, label);
}

// Runs both solvers on `count` instances of `shape` from consecutive seeds.
void CompareWithOracle(const ProfessorsShape& shape, std::uint64_t firstSeed, int count) {
  for (int k = 0; k < count; ++k) {
    const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(k);
    // Shape and seed together identify the instance, so a failing one can be rerun alone with a
    // count of 1.
    const std::string label = "shape " + std::to_string(shape.professors) + "/" +
                              std::to_string(shape.regularCourses) + "/" +
                              std::to_string(shape.optionalCourses) + " seed " + std::to_string(seed);
    const testing::ProfessorsInstance instance = testing::RandomProfessorsInstance(shape, seed);
    const testing::ProfessorsOracleRun oracle = testing::RunProfessorsOracle(instance.lists, instance.table);
    const ProductRun product = RunProduct(instance);

    // Comes before the cap check so that instances the oracle abandons are still certified.
    ExpectCertifiedOptimal(product, label);
    if (oracle.stoppedAtCap) continue;  // the product goes on past the cap; only optimality is asked there
    ASSERT_EQ(product.status, SolveStatus::Optimal) << label;
    // Optimal solutions can tie, so equal cost would let a different distribution through; the
    // whole flow matrix has to match. A failure here leaves this function with its remaining
    // seeds, while a calling loop goes on to its next shape.
    ASSERT_EQ(DenseFlows(product), oracle.arcFlow) << label;
    EXPECT_EQ(product.passes, oracle.passCount) << label;
    EXPECT_EQ(product.zeroSteps, oracle.zeroStepCount) << label;
    EXPECT_EQ(product.cost, oracle.totalCost()) << label;
    const Distribution distribution = ReadProfessorsDistribution(product.network, product.flows);
    EXPECT_EQ(FormatDistributionReport(ProfileOf(CategoryKey::Prof), instance.lists, distribution),
              testing::ProfessorsOracleReport(instance.lists, oracle))
        << label;
  }
}

TEST(ProfessorsDifferential, TinyDepartments) {
  for (int professors = 0; professors <= 6; ++professors) {
    for (int regular = 0; regular <= 6; ++regular) {
      for (int optional = 0; optional <= 2; ++optional) {
        // Shape 3/2/1 starts at seed 321000. Both inner sizes are below 10, so the decimal digits
        // keep the shapes apart, and the gap of 1000 leaves room for the 12 seeds of each.
        CompareWithOracle({.professors = professors, .regularCourses = regular, .optionalCourses = optional},
                          1000u * static_cast<std::uint64_t>(professors * 100 + regular * 10 + optional), 12);
      }
    }
  }
}

TEST(ProfessorsDifferential, SmallDepartments) {
  for (int k = 0; k < 500; ++k) {
    testing::SeededRandom random(77 + static_cast<std::uint64_t>(k));
    // Braced initializers are evaluated left to right, so the three draws come off the generator
    // in a fixed order.
    const ProfessorsShape shape{.professors = 1 + random.below(30),
                                .regularCourses = random.below(50),
                                .optionalCourses = random.below(8)};
    CompareWithOracle(shape, 50000u + static_cast<std::uint64_t>(k), 1);
  }
}

TEST(ProfessorsDifferential, DepartmentSize) {
  CompareWithOracle(testing::ProfessorsDepartmentShape(1), 900000u, 100);
}

TEST(ProfessorsDifferential, MoreProfessorsThanCourses) {
  // Each real course takes one unit, so at most 45 of the 120 professors can be given one.
  CompareWithOracle({.professors = 120, .regularCourses = 40, .optionalCourses = 5}, 910000u, 20);
}

// Beyond 655 nodes a 16-bit reduced cost is no longer safe: 180 + 1 + 481 + 1 = 663 nodes.
TEST(ProfessorsDifferential, BeyondSixHundredFiftyFiveNodes) {
  CompareWithOracle({.professors = 180, .regularCourses = 440, .optionalCourses = 40}, 920000u, 3);
}

}  // namespace
}  // namespace tarvelo
