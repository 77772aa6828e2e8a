#pragma once

// The assistants' solver written the simple, slow way, as a reference for the product:
// three square matrices over all nodes (state, cost, flow, indexed [tail][head]), the tree
// walk that relabels every node with parent, potential and orientation at every pass, the
// pricing scan cell by cell, the cycle assembled in a list with the tail branch reversed
// through a stack, the ratio test by position, and the stop after more than 5000 pivots
// that moved no flow. Nothing is kept from one pass to the next but the matrices.
//
// It differs from the loop it mirrors only where that loop is unsound: every value is at
// least 32 bits wide (16 bits overflow on large networks), and the ratio test starts
// above every possible flow (a starting step of 10000 picks no leaving arc once every
// backward flow on a cycle reaches 10000). Each pass is O(nodes²): use it on small and
// department-size networks only.
//
// The report helpers read the matrices as the assistants' report does and write its bytes
// independently of the product's report writer.

#include <cstdint>
#include <string>
#include <vector>

#include "data/category_profile.h"
#include "data/distribution.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo::testing {

class AssistantsOracle {
 public:
  static constexpr long long kZeroStepCap = 5000;

  struct Pivot {
    int enteringTail = 0;
    int enteringHead = 0;
    int leavingTail = 0;
    int leavingHead = 0;
    std::int64_t step = 0;
  };

  // Builds the network and its initial tree. \pre the values are ones the network can
  // mean: table.rows() == lists.staffCount(), turns ≥ 0, options within 0 … C.
  AssistantsOracle(const InputLists& lists, const PreferenceTable& table);

  // Labels the current tree from node 0: parent, potential, orientation of every node.
  void CalcularCamino();
  // The flow improvement loop, until no arc prices negative or the zero-step cap is passed.
  void MinCostFlow();

  /// \name Network, in the numbering of the product's network builder.
  [[nodiscard]] int staffCount() const { return m_staffCount; }
  [[nodiscard]] int courseCount() const { return m_courseCount; }
  [[nodiscard]] int optionNodeCount() const { return m_optionNodeCount; }
  [[nodiscard]] int lastNode() const { return m_lastNode; }
  [[nodiscard]] int state(int tail, int head) const { return m_state[cell(tail, head)]; }
  [[nodiscard]] std::int64_t cost(int tail, int head) const { return m_cost[cell(tail, head)]; }
  [[nodiscard]] std::int64_t flow(int tail, int head) const { return m_flow[cell(tail, head)]; }
  [[nodiscard]] std::int64_t totalCost() const;

  /// \name Labels of the last CalcularCamino (orientations as the last pass left them).
  [[nodiscard]] int parent(int node) const { return m_parent[index(node)]; }
  [[nodiscard]] std::int64_t potential(int node) const { return m_potential[index(node)]; }
  [[nodiscard]] int orientation(int node) const { return m_orientation[index(node)]; }

  /// \name The run of MinCostFlow.
  [[nodiscard]] long long passCount() const { return m_passCount; }  // calls of CalcularCamino
  [[nodiscard]] long long zeroStepCount() const { return m_zeroStepCount; }
  [[nodiscard]] bool stoppedAtCap() const { return m_stoppedAtCap; }
  [[nodiscard]] const std::vector<Pivot>& pivots() const { return m_pivots; }
  [[nodiscard]] long long barMoves() const { return m_barMoves; }  // two per pivot, one per final pass
  [[nodiscard]] int barValue() const { return m_barValue; }        // a bar of maximum 5000 starting at 0

 private:
  [[nodiscard]] std::size_t cell(int tail, int head) const {
    return static_cast<std::size_t>(tail) * static_cast<std::size_t>(m_lastNode + 1) +
           static_cast<std::size_t>(head);
  }
  static std::size_t index(int node) { return static_cast<std::size_t>(node); }
  void setArc(int tail, int head, int state, std::int64_t cost, std::int64_t flow);
  void advanceBar();

  int m_staffCount = 0;
  int m_courseCount = 0;
  int m_optionNodeCount = 0;
  int m_lastNode = 0;
  std::vector<std::int8_t> m_state;  // 0 no arc, 1 arc outside the tree (flow 0), 2 tree arc
  std::vector<std::int32_t> m_cost;
  std::vector<std::int64_t> m_flow;

  std::vector<int> m_parent;
  std::vector<std::int64_t> m_potential;
  std::vector<int> m_orientation;  // −1: tree arc parent → node; +1: node → parent

  long long m_passCount = 0;
  long long m_zeroStepCount = 0;
  bool m_stoppedAtCap = false;
  std::vector<Pivot> m_pivots;
  long long m_barMoves = 0;
  int m_barValue = 0;
};

// The report's reading of the matrices: per course its members through option nodes (in
// option-node order), then its members of one turn, its vacancy flow; members with surplus.
[[nodiscard]] Distribution OracleDistribution(const AssistantsOracle& oracle);

// The report's bytes for JtpAy1 or AySeg, written straight from the matrices.
[[nodiscard]] std::string OracleReport(CategoryKey category, const InputLists& lists,
                                       const AssistantsOracle& oracle);

}  // namespace tarvelo::testing
