#include "flow/forced_cycle.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tarvelo {
namespace {

constexpr CostValue kUnreachedCost = std::numeric_limits<CostValue>::max();

}  // namespace

CostValue ReducedCost(const FlowNetwork& network, std::span<const CostValue> potentials, int arc) {
  const auto index = static_cast<std::size_t>(arc);
  return network.cost[index] + potentials[static_cast<std::size_t>(network.tail[index])] -
         potentials[static_cast<std::size_t>(network.head[index])];
}

ForcedCycleFinder::ForcedCycleFinder(const FlowNetwork& network, std::span<const FlowValue> flows,
                                     std::span<const CostValue> potentials)
    : m_tail(network.tail), m_head(network.head) {
  assert(flows.size() == static_cast<std::size_t>(network.arcCount()));
  assert(potentials.size() == static_cast<std::size_t>(network.nodeCount));
  const auto nodes = static_cast<std::size_t>(network.nodeCount);
  // Outgoing residual steps per node, in arc order: every arc forward from its tail, and
  // backward from its head when it carries flow.
  m_firstEdge.assign(nodes + 1, 0);
  for (int a = 0; a < network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    const CostValue reduced = ReducedCost(network, potentials, a);
    m_reduced.push_back(reduced);
    if (reduced < 0 || (flows[index] > 0 && reduced != 0)) {
      throw std::invalid_argument("CheapestForcedCycle: the flows and potentials are not an optimum");
    }
    ++m_firstEdge[static_cast<std::size_t>(network.tail[index]) + 1];
    if (flows[index] > 0) ++m_firstEdge[static_cast<std::size_t>(network.head[index]) + 1];
  }
  for (std::size_t v = 0; v < nodes; ++v) m_firstEdge[v + 1] += m_firstEdge[v];
  m_edges.resize(static_cast<std::size_t>(m_firstEdge[nodes]));
  std::vector<int> next(m_firstEdge.begin(), m_firstEdge.end() - 1);
  for (int a = 0; a < network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    const int tail = network.tail[index];
    const int head = network.head[index];
    m_edges[static_cast<std::size_t>(next[static_cast<std::size_t>(tail)]++)] = {
        head, m_reduced[index], {a, true}};
    if (flows[index] > 0)
      m_edges[static_cast<std::size_t>(next[static_cast<std::size_t>(head)]++)] = {tail, 0, {a, false}};
  }
  m_distance.assign(nodes, {kUnreachedCost, 0});
  m_reachedBy.resize(nodes);
  m_settled.assign(nodes, 0);
}

void ForcedCycleFinder::restartFrom(int source) {
  for (const int node : m_touched) {
    m_distance[static_cast<std::size_t>(node)] = {kUnreachedCost, 0};
    m_settled[static_cast<std::size_t>(node)] = 0;
  }
  m_touched.clear();
  m_queue.clear();
  m_unrelaxed = -1;
  m_source = source;
  m_distance[static_cast<std::size_t>(source)] = {0, 0};
  m_touched.push_back(source);
  m_queue.emplace_back(0, 0, source);
}

void ForcedCycleFinder::relaxStepsOf(int node) {
  const auto at = static_cast<std::size_t>(node);
  const auto [cost, steps] = m_distance[at];
  const std::greater<> later;
  const auto end = static_cast<std::size_t>(m_firstEdge[at + 1]);
  for (auto e = static_cast<std::size_t>(m_firstEdge[at]); e < end; ++e) {
    const Edge& edge = m_edges[e];
    const auto to = static_cast<std::size_t>(edge.to);
    const Distance candidate{cost + edge.weight, steps + 1};
    if (m_settled[to] || !(candidate < m_distance[to])) continue;
    if (m_distance[to].first == kUnreachedCost) m_touched.push_back(edge.to);
    m_distance[to] = candidate;
    m_reachedBy[to] = edge.step;
    m_queue.emplace_back(candidate.first, candidate.second, edge.to);
    std::push_heap(m_queue.begin(), m_queue.end(), later);
  }
}

void ForcedCycleFinder::searchUntilSettled(int target) {
  if (m_settled[static_cast<std::size_t>(target)]) return;
  // The search stopped at the last question's tail before passing through it.
  if (m_unrelaxed >= 0) relaxStepsOf(std::exchange(m_unrelaxed, -1));
  const std::greater<> later;
  while (!m_queue.empty()) {
    std::pop_heap(m_queue.begin(), m_queue.end(), later);
    const int node = std::get<2>(m_queue.back());
    m_queue.pop_back();
    const auto at = static_cast<std::size_t>(node);
    if (m_settled[at]) continue;
    m_settled[at] = 1;
    if (node == target) {
      m_unrelaxed = node;
      return;
    }
    relaxStepsOf(node);
  }
}

std::optional<ForcedCycle> ForcedCycleFinder::cheapest(int arc) {
  assert(arc >= 0 && static_cast<std::size_t>(arc) < m_tail.size());
  const int source = m_head[static_cast<std::size_t>(arc)];
  const int target = m_tail[static_cast<std::size_t>(arc)];
  if (source != m_source) restartFrom(source);
  searchUntilSettled(target);
  if (!m_settled[static_cast<std::size_t>(target)]) return std::nullopt;

  ForcedCycle cycle;
  cycle.increase =
      m_reduced[static_cast<std::size_t>(arc)] + m_distance[static_cast<std::size_t>(target)].first;
  for (int node = target; node != source;) {
    const ResidualStep step = m_reachedBy[static_cast<std::size_t>(node)];
    cycle.steps.push_back(step);
    const auto index = static_cast<std::size_t>(step.arc);
    node = step.forward ? m_tail[index] : m_head[index];
  }
  cycle.steps.push_back({arc, true});
  std::reverse(cycle.steps.begin(), cycle.steps.end());
  return cycle;
}

std::optional<ForcedCycle> CheapestForcedCycle(const FlowNetwork& network, std::span<const FlowValue> flows,
                                               std::span<const CostValue> potentials, int arc) {
  assert(arc >= 0 && arc < network.arcCount() && flows[static_cast<std::size_t>(arc)] == 0);
  return ForcedCycleFinder(network, flows, potentials).cheapest(arc);
}

}  // namespace tarvelo
