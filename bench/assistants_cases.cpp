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
#include <set>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "solver/assistants/assistants_network.h"
#include "solver/assistants/assistants_solver.h"
#include "solver/network_simplex.h"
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
  double productMs = 0;
  double oracleMs = 0;
  int oracleRuns = 0;
  double lemonMs = 0;
  int lemonRuns = 0;
  int sameAsOracle = 0;
  int optimal = 0;
  int capPassed = 0;
  std::string capNote;
  std::set<std::string> lemonRules;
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
    productMs += BestTimeMs(options.repetitions,
                            [&] { outcome = SolveAssistants(profile, instance.lists, instance.table); });

    const LemonTiming lemon = TimeLemon(built->network, options.repetitions);
    if (lemon.ms) {
      lemonMs += *lemon.ms;
      ++lemonRuns;
      lemonRules.insert(lemon.rule);
      if (lemon.cost == outcome->totalCost) ++optimal;
    }
    if (outcome->status == SolveStatus::OptimalAfterCapPassed) {
      ++capPassed;
      NetworkSimplex capped(built->network);
      (void)capped.solve({}, CapRule::StopLikeLiteralLoop);
      if (capNote.empty()) {
        capNote = "; literal loop stops at cost " + std::to_string(capped.totalCost()) + ", optimum " +
                  std::to_string(outcome->totalCost);
      }
    }
    if (OracleRunsOn(scale, k, options)) {
      std::optional<testing::AssistantsOracle> oracle;
      oracleMs += BestTimeMs(scale <= 1 ? options.repetitions : 1, [&] {
        oracle.emplace(instance.lists, instance.table);
        oracle->MinCostFlow();
      });
      ++oracleRuns;
      if (SameAsOracle(profile, instance, built.value(), outcome.value(), *oracle)) ++sameAsOracle;
    }
  }
  const double instances = options.instances;
  row.productMs = productMs / instances;
  if (oracleRuns > 0) row.oracleMs = oracleMs / oracleRuns;
  if (lemonRuns > 0) row.lemonMs = lemonMs / lemonRuns;
  for (const std::string& rule : lemonRules) row.lemonRule += (row.lemonRule.empty() ? "" : "/") + rule;
  const std::string of = "/" + std::to_string(options.instances);
  if (oracleRuns > 0) {
    row.check = std::to_string(sameAsOracle) + "/" + std::to_string(oracleRuns) + " = oracle";
    if (oracleRuns < options.instances) row.check += " (oracle on the first instance)";
    row.check += "; ";
  }
  row.check += std::to_string(optimal) + of + " = LEMON optimum";
  if (capPassed > 0) row.check += "; cap passed " + std::to_string(capPassed) + of + capNote;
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
