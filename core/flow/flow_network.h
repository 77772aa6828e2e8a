#pragma once

// A plain uncapacitated flow network with an initial feasible flow and spanning tree.
// Nodes and arcs are integers: nodes in [0, nodeCount), arcs in [0, arcCount()).
// Arcs are stored as parallel vectors and must be listed in pricing order: ascending
// tail, and within one tail ascending head (no two arcs share a tail and a head).
// Node balances are not stored: the initial flow defines them. Integer data only.

#include <cstdint>
#include <vector>

namespace tarvelo {

using FlowValue = std::int64_t;
using CostValue = std::int64_t;

struct FlowNetwork {
  int nodeCount = 0;
  std::vector<int> tail;
  std::vector<int> head;
  std::vector<CostValue> cost;
  std::vector<FlowValue> initialFlow;  // non-negative; non-tree arcs carry 0
  std::vector<bool> initiallyInTree;   // exactly nodeCount - 1 arcs, forming a spanning tree

  [[nodiscard]] int arcCount() const { return static_cast<int>(tail.size()); }

  // Appends an arc; returns its index. Callers append in pricing order.
  int addArc(int from, int to, CostValue unitCost, FlowValue flow, bool inTree) {
    tail.push_back(from);
    head.push_back(to);
    cost.push_back(unitCost);
    initialFlow.push_back(flow);
    initiallyInTree.push_back(inTree);
    return arcCount() - 1;
  }
};

}  // namespace tarvelo
