#pragma once

// The solver benchmark: one program built from every bench/*.cpp (see CMakeLists.txt).
// Each file contributes a suite: a function that measures its cases and returns one table
// row per case. It registers the suite at namespace scope, where the function is visible,
// and main() runs the suites in name order and prints a single table:
//
//   namespace tarvelo::bench {
//   namespace {
//   std::vector<BenchRow> MeasureMyCases(const BenchOptions& options) { ... }
//   }  // namespace
//   TARVELO_REGISTER_BENCH("assistants", MeasureMyCases);
//   }  // namespace tarvelo::bench
//
// Nothing else needs editing: a new bench/*.cpp is picked up when CMake runs again.
// Times are wall-clock milliseconds, the best of options.repetitions runs of one instance,
// averaged over the instances of a size.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "flow/flow_network.h"

namespace tarvelo::bench {

struct BenchOptions {
  int repetitions = 5;                     // runs per timing; the best is kept
  int instances = 3;                       // seeded instances per size
  std::vector<int> scales = {1, 10, 100};  // multiples of the department size
  bool slowOracles = false;                // also run literal oracles where they would take hours
};

struct BenchRow {
  std::string category;  // "Prof", "JtpAy1", ...
  int scale = 1;         // × the department size
  long long nodes = 0;   // of one instance (the first)
  long long arcs = 0;
  double productMs = 0;            // the product's solver, from table to distribution
  std::optional<double> oracleMs;  // the literal oracle; empty when not run
  std::optional<double> lemonMs;   // LEMON's NetworkSimplex, its fastest pivot rule
  std::string lemonRule;
  std::string check;  // what was verified, and anything worth knowing
};

using BenchSuite = std::vector<BenchRow> (*)(const BenchOptions&);

// Adds a suite; returns true so it can initialise a static. Names sort the output.
bool RegisterBench(const char* name, BenchSuite suite);

// The best wall-clock time of `repetitions` calls of `run`, in milliseconds.
[[nodiscard]] double BestTimeMs(int repetitions, const std::function<void()>& run);

struct LemonTiming {
  std::optional<double> ms;       // empty when LEMON is not available
  std::string rule;               // the fastest pivot rule
  std::optional<CostValue> cost;  // its optimum
};

// Times LEMON's NetworkSimplex with each of its pivot rules on `network` (with the supplies
// that the network's initial flow defines) and keeps the fastest.
[[nodiscard]] LemonTiming TimeLemon(const FlowNetwork& network, int repetitions);

// Adds up one size's measurements over its seeded instances, then writes them into its
// row: average times, LEMON's rules, and the check column.
class ScaleTally {
 public:
  void addProduct(double ms) { m_productMs += ms; }
  // Counts the instance optimal when LEMON found the same cost as the product.
  void addLemon(const LemonTiming& lemon, CostValue productCost);
  void addOracle(double ms, bool sameAsOracle);
  // The product passed the zero-step cap: notes, once, where the literal loop would stop.
  void addCapPassed(const FlowNetwork& network, CostValue optimum);

  void fill(BenchRow& row, int instances) const;

 private:
  double m_productMs = 0;
  double m_oracleMs = 0;
  int m_oracleRuns = 0;
  int m_sameAsOracle = 0;
  double m_lemonMs = 0;
  int m_lemonRuns = 0;
  int m_optimal = 0;
  std::set<std::string> m_lemonRules;
  int m_capPassed = 0;
  std::string m_capNote;
};

}  // namespace tarvelo::bench

#define TARVELO_REGISTER_BENCH(name, suite)                             \
  [[maybe_unused]] static const bool tarvelo_bench_registered_##suite = \
      ::tarvelo::bench::RegisterBench(name, suite)
