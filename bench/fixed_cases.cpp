// Both solvers with fixed placements on random contended departments of each scale: one
// member in ten fixed on a course (mostly one it chose) before the solve. The row times the
// solve with them, says the time of the same department without them, and checks the total
// cost against LEMON's optimum of the network without them in which the same placements are
// lower bounds.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assignment/category_network.h"
#include "assignment/distribution_solver.h"
#include "bench_registry.h"
#include "data/category_profile.h"
#include "testing/assistants_instances.h"
#include "testing/fixed_placement_instances.h"
#include "testing/flow_certificate.h"
#include "testing/professors_instances.h"

namespace tarvelo::bench {
namespace {

// A common form for the two generators' instance types, so that MeasureScale handles both
// categories with the same code.
struct Department {
  InputLists lists;
  PreferenceTable table;
};

Department MakeDepartment(CategoryKey key, int scale, std::uint64_t seed) {
  if (key == CategoryKey::Prof) {
    auto instance = testing::RandomProfessorsInstance(testing::ProfessorsDepartmentShape(scale), seed);
    return {std::move(instance.lists), std::move(instance.table)};
  }
  auto instance = testing::RandomAssistantsInstance(testing::DepartmentShape(scale), seed);
  return {std::move(instance.lists), std::move(instance.table)};
}

// Measures one category at one scale. Each instance is solved without and then with its
// placements, and the second result is checked against LEMON.
BenchRow MeasureScale(CategoryKey key, int scale, const BenchOptions& options) {
  const CategoryProfile& profile = ProfileOf(key);
  BenchRow row;
  row.category = std::string(profile.keyName) + " fijados";
  row.scale = scale;
  double withoutMs = 0;
  double withMs = 0;
  long long placements = 0;
  int sameAsLemon = 0;
  for (int k = 0; k < options.instances; ++k) {
    // The seed depends only on scale and k, so every run measures the same departments: scale 10
    // with k = 2 gives 70002.
    const auto seed = static_cast<std::uint64_t>(7000 * scale + k);
    const Department department = MakeDepartment(key, scale, seed);
    // The division rounds down: 47 members would ask for 4 placements.
    const FixedPlacements fixed = testing::RandomPlacements(profile, department.lists, department.table, seed,
                                                            department.lists.staffCount() / 10);
    placements += static_cast<long long>(fixed.size());
    // This network knows nothing of the placements. It gives the row its size and is what LEMON
    // solves below, with the placements added as bounds.
    auto plain = CategoryNetwork::Build(profile, department.lists, department.table);
    if (!plain) {
      // A failed build ends the row early: the reason goes in the check column and the product
      // time stays 0, even if earlier instances were measured.
      row.check = "build failed: " + plain.error().reason;
      return row;
    }
    if (k == 0) {
      row.nodes = plain->flowNetwork().nodeCount;
      row.arcs = plain->flowNetwork().arcCount();
    }
    // An untimed solve gives the variable its first value; the timed calls below then overwrite
    // it.
    Result<SolveOutcome> solved = SolveDistribution(profile, department.lists, department.table);
    withoutMs += BestTimeMs(options.repetitions,
                            [&] { solved = SolveDistribution(profile, department.lists, department.table); });
    // This timing must come after the one without placements, because solved keeps the last result
    // and the LEMON comparison needs the one with them.
    withMs += BestTimeMs(options.repetitions, [&] {
      solved = SolveDistribution(profile, department.lists, department.table, {}, fixed);
    });
    const auto bounds = testing::BoundsOf(*plain, fixed);
    const auto lemon =
        testing::LemonOptimalCostWithLowerBounds(plain->flowNetwork(), bounds.perArc, bounds.exact);
    // A failed solve has no cost to read, so solved is tested first; such an instance simply does
    // not count as equal.
    if (solved && lemon == solved->totalCost) ++sameAsLemon;
  }
  // The main time column shows the solve with placements; the one without appears only in the
  // check text.
  row.productMs = withMs / options.instances;
  char without[64];
  std::snprintf(without, sizeof without, "%.3f", withoutMs / options.instances);
  // The placements average is a whole-number division: 16 placements over 3 instances show as 5.
  row.check = std::to_string(placements / options.instances) + " fijados por instancia; sin ellos " +
              without + " ms; costo igual al de LEMON con cotas inferiores en " +
              std::to_string(sameAsLemon) + "/" + std::to_string(options.instances);
  return row;
}

std::vector<BenchRow> MeasureFixed(const BenchOptions& options) {
  std::vector<BenchRow> rows;
  for (const CategoryKey key : {CategoryKey::Prof, CategoryKey::JtpAy1}) {
    for (const int scale : options.scales) rows.push_back(MeasureScale(key, scale, options));
  }
  return rows;
}

}  // namespace

// Suites run in name order, so these rows come before those of "professors".
TARVELO_REGISTER_BENCH("fixed", MeasureFixed);

}  // namespace tarvelo::bench
