// The professors' solver on random contended departments of 50 professors, 90 regular and
// 10 optional courses, times each scale: the product against the literal oracle (flows,
// passes and report bytes compared) and against LEMON (optimal cost compared).

#include <cstdint>
#include <string>
#include <vector>

#include "assignment/professors/professors_network.h"
#include "assignment/professors/professors_solver.h"
#include "bench_registry.h"
#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "flow/network_simplex.h"
#include "testing/network_arcs.h"
#include "testing/professors_instances.h"
#include "testing/professors_oracle.h"

namespace tarvelo::bench {
namespace {

// The literal loop takes seconds at 10x and would take hours at 100x.
constexpr int kLargestScaleForOracle = 10;

// True only when the flow of every professor and course pair, the pass count and the report text
// all agree with the oracle's.
bool SameAsOracle(const testing::ProfessorsInstance& instance, const ProfessorsNetwork& network,
                  const SolveOutcome& outcome, const testing::ProfessorsOracleRun& oracle) {
  // A run that stopped at the cap counts as different, whatever flows it holds.
  if (oracle.stoppedAtCap) return false;
  // Solves the network again to read the flow of each arc, since the comparison needs more than
  // the outcome's distribution. This happens outside any timing.
  NetworkSimplex simplex(network.network);
  (void)simplex.solve();
  const auto columns = static_cast<std::size_t>(network.lastCourse + 1);
  // One row per staff index and one column per course, both counted from 0 to their last value,
  // hence the + 1. With lastCourse 100 there are 101 columns, and staff 2 with course 7 lands at 2
  // * 101 + 7 = 209. Pairs without an arc stay 0, so an oracle flow there makes the comparison
  // fail.
  std::vector<std::int64_t> dense(static_cast<std::size_t>(network.professorCount + 1) * columns, 0);
  for (int a = 0; a < network.network.arcCount(); ++a) {
    const auto arc = testing::ProfessorsArcEnds(network, a);
    dense[static_cast<std::size_t>(arc.staffSide) * columns + static_cast<std::size_t>(arc.course)] =
        simplex.flow(a);
  }
  const CategoryProfile& profile = ProfileOf(CategoryKey::Prof);
  // The && order leaves both reports unformatted unless flows and passes already agree.
  return dense == oracle.arcFlow && outcome.passCount == oracle.passCount &&
         FormatDistributionReport(profile, instance.lists, outcome.distribution) ==
             testing::ProfessorsOracleReport(instance.lists, oracle);
}

BenchRow MeasureScale(int scale, const BenchOptions& options) {
  BenchRow row;
  row.category = "Prof";
  row.scale = scale;
  // Scale 10 still runs the oracle; scale 100 does so only with --slow-oracles.
  const bool runOracle = scale <= kLargestScaleForOracle || options.slowOracles;
  ScaleTally tally;
  for (int k = 0; k < options.instances; ++k) {
    // Repeatable and distinct within a scale: scale 10 with k = 2 gives 10002.
    const auto seed = static_cast<std::uint64_t>(1000 * scale + k);
    const testing::ProfessorsInstance instance =
        testing::RandomProfessorsInstance(testing::ProfessorsDepartmentShape(scale), seed);
    // Built apart from the timed solve, which starts from the lists and the table. This copy
    // serves for the row's size, LEMON, the cap note and the oracle comparison.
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
    tally.addProduct(
        BestTimeMs(options.repetitions, [&] { outcome = SolveProfessors(instance.lists, instance.table); }));
    tally.addLemon(TimeLemon(built->network, options.repetitions), outcome->totalCost);
    if (outcome->status == SolveStatus::OptimalAfterCapPassed) {
      tally.addCapPassed(built->network, outcome->totalCost);
    }
    if (runOracle) {
      testing::ProfessorsOracleRun oracle;
      // Only scales up to 1 repeat the oracle; larger ones time a single run, as each is slow. The
      // captured result of the last run is the one compared.
      const double ms = BestTimeMs(scale <= 1 ? options.repetitions : 1, [&] {
        oracle = testing::RunProfessorsOracle(instance.lists, instance.table);
      });
      tally.addOracle(ms, SameAsOracle(instance, built.value(), outcome.value(), oracle));
    }
  }
  // Reached only when every instance was built, so dividing by options.instances matches what was
  // added.
  tally.fill(row, options.instances);
  return row;
}

std::vector<BenchRow> MeasureProfessors(const BenchOptions& options) {
  std::vector<BenchRow> rows;
  for (const int scale : options.scales) rows.push_back(MeasureScale(scale, options));
  return rows;
}

}  // namespace

// The macro pastes the second argument into a variable name, so it must be a plain identifier.
TARVELO_REGISTER_BENCH("professors", MeasureProfessors);

}  // namespace tarvelo::bench
