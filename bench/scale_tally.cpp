/*
 * Gathers sums and counts while a suite measures its instances, and turns them into averages and
 * text at the end. The add calls come first, in any order; fill only reads the totals. Oracle and
 * LEMON fields stay empty in the row when nothing was added for them.
 */
#include <string>

#include "bench_registry.h"
#include "flow/network_simplex.h"

namespace tarvelo::bench {

void ScaleTally::addLemon(const LemonTiming& lemon, CostValue productCost) {
  if (!lemon.ms) return;
  m_lemonMs += *lemon.ms;
  ++m_lemonRuns;
  m_lemonRules.insert(lemon.rule);
  if (lemon.cost == productCost) ++m_optimal;
}

void ScaleTally::addOracle(double ms, bool sameAsOracle) {
  m_oracleMs += ms;
  ++m_oracleRuns;
  if (sameAsOracle) ++m_sameAsOracle;
}

void ScaleTally::addCapPassed(const FlowNetwork& network, CostValue optimum) {
  ++m_capPassed;
  // Later instances raise the count but skip the extra capped solve, so the note describes the
  // first one.
  if (!m_capNote.empty()) return;
  NetworkSimplex capped(network);
  (void)capped.solve({}, CapRule::StopLikeLiteralLoop);
  m_capNote = "; literal loop stops at cost " + std::to_string(capped.totalCost()) + ", optimum " +
              std::to_string(optimum);
}

void ScaleTally::fill(BenchRow& row, int instances) const {
  row.productMs = m_productMs / instances;
  // Divided by the oracle's own runs: one run of 300 ms among three instances shows 300, not 100.
  if (m_oracleRuns > 0) row.oracleMs = m_oracleMs / m_oracleRuns;
  if (m_lemonRuns > 0) row.lemonMs = m_lemonMs / m_lemonRuns;
  for (const std::string& rule : m_lemonRules) {
    if (!row.lemonRule.empty()) row.lemonRule += '/';
    row.lemonRule += rule;
  }
  const std::string of = "/" + std::to_string(instances);
  if (m_oracleRuns > 0) {
    row.check = std::to_string(m_sameAsOracle) + "/" + std::to_string(m_oracleRuns) + " = oracle";
    if (m_oracleRuns < instances) row.check += " (oracle on the first instance)";
    row.check += "; ";
  }
  row.check += std::to_string(m_optimal) + of + " = LEMON optimum";
  if (m_capPassed > 0) row.check += "; cap passed " + std::to_string(m_capPassed) + of + m_capNote;
}

}  // namespace tarvelo::bench
