// The benchmark's main program: runs every registered suite and prints the table.
//
//   tarvelo_bench [--quick] [--repetitions N] [--instances N] [--scales 1,10,100] [--slow-oracles]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_registry.h"
#include "testing/flow_certificate.h"

namespace tarvelo::bench {
namespace {

// The map is a local static because suites register from initialisers at namespace scope in other
// source files, whose order across files is not fixed. The first call builds it, so it exists
// whichever file registers first.
std::map<std::string, BenchSuite>& Suites() {
  static std::map<std::string, BenchSuite> suites;
  return suites;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Cell(const std::optional<double>& ms) { return ms ? Fixed(*ms, 3) : "-"; }

// Gives "-" when either time is absent or the denominator is not positive, so nothing is divided
// by zero. Ratios from 100 up drop their decimals: 45 over 10 prints "4.50x", 1234.5 over 10
// prints "123x".
std::string Ratio(const std::optional<double>& numerator, const std::optional<double>& denominator) {
  if (!numerator || !denominator || *denominator <= 0) return "-";
  return Fixed(*numerator / *denominator, *numerator / *denominator >= 100 ? 0 : 2) + "x";
}

void PrintTable(const std::vector<BenchRow>& rows) {
  const std::vector<std::string> header = {"category",       "size",          "nodes",    "arcs",
                                           "product ms",     "oracle ms",     "LEMON ms", "LEMON rule",
                                           "oracle/product", "product/LEMON", "check"};
  // The header is row 0 of the table, so the column titles count towards the widths too.
  std::vector<std::vector<std::string>> table = {header};
  for (const BenchRow& row : rows) {
    table.push_back({row.category, std::to_string(row.scale) + "x", std::to_string(row.nodes),
                     std::to_string(row.arcs), Fixed(row.productMs, 3), Cell(row.oracleMs), Cell(row.lemonMs),
                     row.lemonRule.empty() ? "-" : row.lemonRule, Ratio(row.oracleMs, row.productMs),
                     Ratio(row.productMs, row.lemonMs), row.check});
  }
  std::vector<std::size_t> width(header.size(), 0);
  for (const auto& line : table) {
    // Indexing width by k relies on each row having as many cells as the header; a new column
    // needs both a title and a cell.
    for (std::size_t k = 0; k < line.size(); ++k) width[k] = std::max(width[k], line[k].size());
  }
  for (std::size_t r = 0; r < table.size(); ++r) {
    std::string text;
    for (std::size_t k = 0; k < table[r].size(); ++k) {
      std::string cell = table[r][k];
      // The width is the column's maximum, so resize only pads and never cuts. The last column
      // stays unpadded, which keeps a long check text from adding trailing spaces to the other
      // rows.
      if (k + 1 < table[r].size()) cell.resize(width[k], ' ');
      text += (k == 0 ? "| " : " | ") + cell;
    }
    std::printf("%s\n", text.c_str());
    if (r == 0) {
      std::string rule;
      for (std::size_t k = 0; k < width.size(); ++k)
        rule += (k == 0 ? "|-" : "-|-") + std::string(width[k], '-');
      std::printf("%s\n", rule.c_str());
    }
  }
}

// "1,10,100" gives {1, 10, 100}. An empty text gives an empty list, and suites that loop over the
// scales then add no rows.
std::vector<int> ParseScales(const std::string& text) {
  std::vector<int> scales;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) scales.push_back(std::atoi(item.c_str()));
  return scales;
}

}  // namespace

bool RegisterBench(const char* name, BenchSuite suite) {
  // Assigning through the key means a second suite under the same name replaces the first.
  Suites()[name] = suite;
  return true;
}

double BestTimeMs(int repetitions, const std::function<void()>& run) {
  double best = 0;
  // Runs at least once even when repetitions is 0 or negative, so results that run stores through
  // its captures are filled in.
  for (int k = 0; k < std::max(1, repetitions); ++k) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The k == 0 test is needed because best starts at 0, which no measured time could beat.
    if (k == 0 || ms < best) best = ms;
  }
  return best;
}

LemonTiming TimeLemon(const FlowNetwork& network, int repetitions) {
  LemonTiming timing;
  if (!testing::LemonAvailable()) return timing;
  // Built once, outside the timed calls, so the times cover optimalCost alone.
  const testing::LemonNetwork lemon(network);
  for (const testing::LemonPivotRule rule : testing::kLemonPivotRules) {
    std::optional<CostValue> cost;
    const double ms = BestTimeMs(repetitions, [&] { cost = lemon.optimalCost(rule); });
    // Time, rule and cost are replaced together, so they describe the same rule; on a tie the
    // earlier rule stays.
    if (!timing.ms || ms < *timing.ms) {
      timing.ms = ms;
      timing.rule = testing::LemonPivotRuleName(rule);
      timing.cost = cost;
    }
  }
  return timing;
}

}  // namespace tarvelo::bench

int main(int argc, char** argv) {
  using namespace tarvelo::bench;
  BenchOptions options;
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    // An option that lacks its value at the end of the line falls through to the usage message and
    // status 2.
    const bool hasValue = k + 1 < argc;
    // Options apply from left to right: "--quick --scales 1" keeps the quick counts but measures
    // scale 1 only, while "--scales 1 --quick" ends with scales 1 and 10.
    if (argument == "--quick") {
      options.repetitions = 2;
      options.instances = 1;
      options.scales = {1, 10};
    } else if (argument == "--repetitions" && hasValue) {
      options.repetitions = std::atoi(argv[++k]);
    } else if (argument == "--instances" && hasValue) {
      options.instances = std::atoi(argv[++k]);
    } else if (argument == "--scales" && hasValue) {
      options.scales = ParseScales(argv[++k]);
    } else if (argument == "--slow-oracles") {
      options.slowOracles = true;
    } else {
      std::fprintf(
          stderr,
          "usage: %s [--quick] [--repetitions N] [--instances N] [--scales 1,10,100] [--slow-oracles]\n",
          argv[0]);
      return 2;
    }
  }
  std::vector<BenchRow> rows;
  for (const auto& [name, suite] : Suites()) {
    // Progress goes to standard error, so redirected standard output holds just the table.
    std::fprintf(stderr, "measuring %s ...\n", name.c_str());
    for (BenchRow& row : suite(options)) rows.push_back(std::move(row));
  }
  PrintTable(rows);
  return 0;
}
