// The professors' solver on random contended departments of 50 professors, 90 regular and
// 10 optional courses, times each scale: the product against the literal oracle (flows,
// passes and report bytes compared) and against LEMON (optimal cost compared).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "solver/network_simplex.h"
#include "solver/professors/professors_network.h"
#include "solver/professors/professors_solver.h"
#include "testing/professors_instances.h"
#include "testing/professors_oracle.h"

namespace tarvelo::bench {
namespace {

// The literal loop takes seconds at 10x and would take hours at 100x.
constexpr int kLargestScaleForOracle = 10;

bool SameAsOracle(const testing::ProfessorsInstance& instance, const ProfessorsNetwork& network,
                  const SolveOutcome& outcome, const testing::ProfessorsOracleRun& oracle) {
  if (oracle.stoppedAtCap) return false;
  NetworkSimplex simplex(network.network);
  (void)simplex.solve();
  const auto columns = static_cast<std::size_t>(network.lastCourse + 1);
  std::vector<std::int64_t> dense(static_cast<std::size_t>(network.professorCount + 1) * columns, 0);
  for (int a = 0; a < network.network.arcCount(); ++a) {
    const ProfessorsArc& arc = network.arcs[static_cast<std::size_t>(a)];
    dense[static_cast<std::size_t>(arc.staffSide) * columns + static_cast<std::size_t>(arc.course)] =
        simplex.flow(a);
  }
  const CategoryProfile& profile = ProfileOf(CategoryKey::Prof);
  return dense == oracle.arcFlow && outcome.passCount == oracle.passCount &&
         FormatDistributionReport(profile, instance.lists, outcome.distribution) ==
             testing::ProfessorsOracleReport(instance.lists, oracle);
}

BenchRow MeasureScale(int scale, const BenchOptions& options) {
  BenchRow row;
  row.category = "Prof";
  row.scale = scale;
  const bool runOracle = scale <= kLargestScaleForOracle || options.slowOracles;
  double productMs = 0;
  double oracleMs = 0;
  double lemonMs = 0;
  int lemonRuns = 0;
  int sameAsOracle = 0;
  int optimal = 0;
  int capPassed = 0;
  std::string capNote;
  std::set<std::string> lemonRules;
  for (int k = 0; k < options.instances; ++k) {
    const auto seed = static_cast<std::uint64_t>(1000 * scale + k);
    const testing::ProfessorsInstance instance =
        testing::RandomProfessorsInstance(testing::ProfessorsDepartmentShape(scale), seed);
    Result<ProfessorsNetwork> built = BuildProfessorsNetwork(instance.lists, instance.table);
    if (!built) {
      row.check = "build failed: " + built.error().reason;
      return row;
    }
    if (k == 0) {
      row.nodes = built->network.nodeCount;
      row.arcs = built->network.arcCount();
    }
    Result<SolveOutcome> outcome = SolveProfessors(instance.lists, instance.table);
    productMs +=
        BestTimeMs(options.repetitions, [&] { outcome = SolveProfessors(instance.lists, instance.table); });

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
    if (runOracle) {
      testing::ProfessorsOracleRun oracle;
      oracleMs += BestTimeMs(scale <= 1 ? options.repetitions : 1,
                             [&] { oracle = testing::RunProfessorsOracle(instance.lists, instance.table); });
      if (SameAsOracle(instance, built.value(), outcome.value(), oracle)) ++sameAsOracle;
    }
  }
  const double instances = options.instances;
  row.productMs = productMs / instances;
  if (runOracle) row.oracleMs = oracleMs / instances;
  if (lemonRuns > 0) row.lemonMs = lemonMs / lemonRuns;
  for (const std::string& rule : lemonRules) row.lemonRule += (row.lemonRule.empty() ? "" : "/") + rule;
  const std::string of = "/" + std::to_string(options.instances);
  if (runOracle) row.check = std::to_string(sameAsOracle) + of + " = oracle; ";
  row.check += std::to_string(optimal) + of + " = LEMON optimum";
  if (capPassed > 0) row.check += "; cap passed " + std::to_string(capPassed) + of + capNote;
  return row;
}

std::vector<BenchRow> MeasureProfessors(const BenchOptions& options) {
  std::vector<BenchRow> rows;
  for (const int scale : options.scales) rows.push_back(MeasureScale(scale, options));
  return rows;
}

}  // namespace

TARVELO_REGISTER_BENCH("professors", MeasureProfessors);

}  // namespace tarvelo::bench
