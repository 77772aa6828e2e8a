#include "flow/forced_cycle.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <tuple>

namespace tarvelo {
namespace {

struct ResidualEdge {
  int to;
  CostValue weight;  // reduced cost of the step, never negative at an optimum
  ResidualStep step;
};

// Outgoing residual edges per node, in arc order, leaving `forced` out: the cycle uses it once,
// at its start.
std::vector<std::vector<ResidualEdge>> ResidualEdges(const FlowNetwork& network,
                                                     std::span<const FlowValue> flows,
                                                     std::span<const CostValue> potentials, int forced) {
  std::vector<std::vector<ResidualEdge>> edges(static_cast<std::size_t>(network.nodeCount));
  for (int a = 0; a < network.arcCount(); ++a) {
    if (a == forced) continue;
    const auto index = static_cast<std::size_t>(a);
    const CostValue reduced = ReducedCost(network, potentials, a);
    const int tail = network.tail[index];
    const int head = network.head[index];
    if (reduced < 0 || (flows[index] > 0 && reduced != 0)) {
      throw std::invalid_argument("CheapestForcedCycle: the flows and potentials are not an optimum");
    }
    edges[static_cast<std::size_t>(tail)].push_back({head, reduced, {a, true}});
    if (flows[index] > 0) edges[static_cast<std::size_t>(head)].push_back({tail, 0, {a, false}});
  }
  return edges;
}

// Path length: reduced cost first, then the number of steps.
using Distance = std::pair<CostValue, int>;
constexpr Distance kUnreached{std::numeric_limits<CostValue>::max(), 0};

}  // namespace

CostValue ReducedCost(const FlowNetwork& network, std::span<const CostValue> potentials, int arc) {
  const auto index = static_cast<std::size_t>(arc);
  return network.cost[index] + potentials[static_cast<std::size_t>(network.tail[index])] -
         potentials[static_cast<std::size_t>(network.head[index])];
}

std::optional<ForcedCycle> CheapestForcedCycle(const FlowNetwork& network, std::span<const FlowValue> flows,
                                               std::span<const CostValue> potentials, int arc) {
  assert(flows.size() == static_cast<std::size_t>(network.arcCount()));
  assert(potentials.size() == static_cast<std::size_t>(network.nodeCount));
  assert(arc >= 0 && arc < network.arcCount() && flows[static_cast<std::size_t>(arc)] == 0);
  const auto edges = ResidualEdges(network, flows, potentials, arc);
  const int source = network.head[static_cast<std::size_t>(arc)];
  const int target = network.tail[static_cast<std::size_t>(arc)];

  std::vector<Distance> distance(edges.size(), kUnreached);
  std::vector<ResidualStep> reachedBy(edges.size());
  std::vector<bool> settled(edges.size(), false);
  using Entry = std::tuple<CostValue, int, int>;  // distance, steps, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  distance[static_cast<std::size_t>(source)] = {0, 0};
  queue.emplace(0, 0, source);
  while (!queue.empty()) {
    const auto [cost, steps, node] = queue.top();
    queue.pop();
    const auto at = static_cast<std::size_t>(node);
    if (settled[at]) continue;
    settled[at] = true;
    if (node == target) break;
    for (const ResidualEdge& edge : edges[at]) {
      const auto to = static_cast<std::size_t>(edge.to);
      const Distance candidate{cost + edge.weight, steps + 1};
      if (settled[to] || !(candidate < distance[to])) continue;
      distance[to] = candidate;
      reachedBy[to] = edge.step;
      queue.emplace(candidate.first, candidate.second, edge.to);
    }
  }
  if (!settled[static_cast<std::size_t>(target)]) return std::nullopt;

  ForcedCycle cycle;
  cycle.increase = ReducedCost(network, potentials, arc) + distance[static_cast<std::size_t>(target)].first;
  for (int node = target; node != source;) {
    const ResidualStep step = reachedBy[static_cast<std::size_t>(node)];
    cycle.steps.push_back(step);
    const auto index = static_cast<std::size_t>(step.arc);
    node = step.forward ? network.tail[index] : network.head[index];
  }
  cycle.steps.push_back({arc, true});
  std::reverse(cycle.steps.begin(), cycle.steps.end());
  return cycle;
}

}  // namespace tarvelo
