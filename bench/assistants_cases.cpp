// The assistants' solver, for both categories, on random contended instances of the
// department's size (100 members, 40 courses, about 150 option nodes) times each scale: the
// product against the literal oracle (flows, passes and report bytes compared) and against
// LEMON (optimal cost compared).
//
// The literal oracle's passes are O(nodes²) over dense matrices: at 10x one run takes over a
// minute, so there it runs on the first instance of each category only (all of them with
// --slow-oracles); at 100x its three matrices would need about 11 GB and it never runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assignment/assistants/assistants_network.h"
#include "assignment/assistants/assistants_solver.h"
#include "bench_registry.h"
#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "flow/network_simplex.h"
#include "testing/assistants_instances.h"
#include "testing/assistants_oracle.h"

namespace tarvelo::bench {
namespace {

constexpr int kLargestScaleForOracle = 10;

bool SameAsOracle(const CategoryProfile& profile, const testing::AssistantsInstance& instance,
                  const AssistantsNetwork& network, const SolveOutcome& outcome,
                  const testing::AssistantsOracle& oracle) {
  if (oracle.stoppedAtCap()) return false;
  NetworkSimplex simplex(network.network);
  (void)simplex.solve();
  for (int a = 0; a < network.network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    if (simplex.flow(a) != oracle.flow(network.network.tail[index], network.network.head[index]))
      return false;
  }
  return outcome.passCount == oracle.passCount() && outcome.zeroStepCount == oracle.zeroStepCount() &&
         FormatDistributionReport(profile, instance.lists, outcome.distribution) ==
             testing::OracleReport(profile.key, instance.lists, oracle);
}

bool OracleRunsOn(int scale, int instance, const BenchOptions& options) {
  if (scale > kLargestScaleForOracle) return false;
  return scale <= 1 || instance == 0 || options.slowOracles;
}

BenchRow MeasureScale(const CategoryProfile& profile, int scale, const BenchOptions& options) {
  BenchRow row;
  row.category = std::string(profile.keyName);
  row.scale = scale;
  ScaleTally tally;
  const std::uint64_t categorySeed = profile.key == CategoryKey::AySeg ? 500000 : 0;
  for (int k = 0; k < options.instances; ++k) {
    const std::uint64_t seed = categorySeed + static_cast<std::uint64_t>(2000 * scale + k);
    const testing::AssistantsInstance instance =
        testing::RandomAssistantsInstance(testing::DepartmentShape(scale), seed);
    Result<AssistantsNetwork> built = BuildAssistantsNetwork(profile, instance.lists, instance.table);
    if (!built) {
      row.check = "build failed: " + built.error().reason;
      return row;
    }
    if (k == 0) {
      row.nodes = built->network.nodeCount;
      row.arcs = built->network.arcCount();
    }
    Result<SolveOutcome> outcome = SolveAssistants(profile, instance.lists, instance.table);
    tally.addProduct(BestTimeMs(options.repetitions,
                                [&] { outcome = SolveAssistants(profile, instance.lists, instance.table); }));
    tally.addLemon(TimeLemon(built->network, options.repetitions), outcome->totalCost);
    if (outcome->status == SolveStatus::OptimalAfterCapPassed) {
      tally.addCapPassed(built->network, outcome->totalCost);
    }
    if (OracleRunsOn(scale, k, options)) {
      std::optional<testing::AssistantsOracle> oracle;
      const double ms = BestTimeMs(scale <= 1 ? options.repetitions : 1, [&] {
        oracle.emplace(instance.lists, instance.table);
        oracle->MinCostFlow();
      });
      tally.addOracle(ms, SameAsOracle(profile, instance, built.value(), outcome.value(), *oracle));
    }
  }
  tally.fill(row, options.instances);
  return row;
}

std::vector<BenchRow> MeasureAssistants(const BenchOptions& options) {
  std::vector<BenchRow> rows;
  for (const int scale : options.scales) {
    for (const CategoryKey key : {CategoryKey::JtpAy1, CategoryKey::AySeg}) {
      rows.push_back(MeasureScale(ProfileOf(key), scale, options));
    }
  }
  return rows;
}

}  // namespace

TARVELO_REGISTER_BENCH("assistants", MeasureAssistants);

}  // namespace tarvelo::bench
