#include "flow/forced_cycle.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace tarvelo {
namespace {

constexpr CostValue kUnreached = std::numeric_limits<CostValue>::max();
constexpr std::greater<> kLater;  // the heaps keep the smallest candidate on top

}  // namespace

CostValue ReducedCost(const FlowNetwork& network, std::span<const CostValue> potentials, int arc) {
  const auto index = static_cast<std::size_t>(arc);
  return network.cost[index] + potentials[static_cast<std::size_t>(network.tail[index])] -
         potentials[static_cast<std::size_t>(network.head[index])];
}

ForcedCycleFinder::ForcedCycleFinder(const FlowNetwork& network, std::span<const FlowValue> flows,
                                     std::span<const CostValue> potentials)
    : m_tail(network.tail),
      m_head(network.head),
      m_forward(static_cast<std::size_t>(network.nodeCount)),
      m_backward(static_cast<std::size_t>(network.nodeCount)) {
  assert(flows.size() == static_cast<std::size_t>(network.arcCount()));
  assert(potentials.size() == static_cast<std::size_t>(network.nodeCount));
  const auto nodes = static_cast<std::size_t>(network.nodeCount);
  // Every arc is a step forward from its tail, and backward from its head when it carries flow.
  m_firstOut.assign(nodes + 1, 0);
  m_firstIn.assign(nodes + 1, 0);
  for (int a = 0; a < network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    const CostValue reduced = ReducedCost(network, potentials, a);
    m_reduced.push_back(reduced);
    if (reduced < 0 || (flows[index] > 0 && reduced != 0)) {
      throw std::invalid_argument("CheapestForcedCycle: the flows and potentials are not an optimum");
    }
    ++m_firstOut[static_cast<std::size_t>(m_tail[index]) + 1];
    ++m_firstIn[static_cast<std::size_t>(m_head[index]) + 1];
    if (flows[index] > 0) {
      ++m_firstOut[static_cast<std::size_t>(m_head[index]) + 1];
      ++m_firstIn[static_cast<std::size_t>(m_tail[index]) + 1];
    }
  }
  std::partial_sum(m_firstOut.begin(), m_firstOut.end(), m_firstOut.begin());
  std::partial_sum(m_firstIn.begin(), m_firstIn.end(), m_firstIn.begin());
  m_edges.resize(static_cast<std::size_t>(m_firstOut[nodes]));
  std::vector<int> nextOut(m_firstOut.begin(), m_firstOut.end() - 1);
  const auto add = [&](int from, int to, CostValue weight, ResidualStep step) {
    m_edges[static_cast<std::size_t>(nextOut[static_cast<std::size_t>(from)]++)] = {from, to, weight, step};
  };
  for (int a = 0; a < network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    add(m_tail[index], m_head[index], m_reduced[index], {a, true});
    if (flows[index] > 0) add(m_head[index], m_tail[index], 0, {a, false});
  }
  m_into.resize(m_edges.size());
  std::vector<int> nextIn(m_firstIn.begin(), m_firstIn.end() - 1);
  for (std::size_t e = 0; e < m_edges.size(); ++e) {
    m_into[static_cast<std::size_t>(nextIn[static_cast<std::size_t>(m_edges[e].to)]++)] = static_cast<int>(e);
  }
}

ForcedCycleFinder::Search::Search(std::size_t nodes) : distance(nodes, {kUnreached, 0}), settled(nodes, 0) {}

void ForcedCycleFinder::Search::reset() {
  for (const int node : touched) {
    distance[static_cast<std::size_t>(node)] = {kUnreached, 0};
    settled[static_cast<std::size_t>(node)] = 0;
  }
  touched.clear();
  queue.clear();
}

void ForcedCycleFinder::Search::offer(int node, Distance reached, Distance bound, bool other) {
  const auto at = static_cast<std::size_t>(node);
  if (settled[at] || !(reached < distance[at])) return;
  if (distance[at].first == kUnreached) touched.push_back(node);
  distance[at] = reached;
  queue.push_back({.estimate = {reached.first + bound.first, reached.second + bound.second},
                   .distance = reached,
                   .other = other,
                   .node = node});
  std::push_heap(queue.begin(), queue.end(), kLater);
}

int ForcedCycleFinder::Search::settleNext() {
  while (!queue.empty()) {
    std::pop_heap(queue.begin(), queue.end(), kLater);
    const Candidate next = queue.back();
    queue.pop_back();
    const auto at = static_cast<std::size_t>(next.node);
    if (settled[at] || next.distance != distance[at]) continue;
    settled[at] = 1;
    return next.node;
  }
  return -1;
}

void ForcedCycleFinder::searchGuided(int source, int target) {
  // What is left from a node to the target: exact where the backward search settled it,
  // otherwise at least the least distance it still had open.
  const bool openLeft = !m_backward.queue.empty();
  const auto rest = [&](int node) -> std::optional<Distance> {
    const auto at = static_cast<std::size_t>(node);
    if (m_backward.settled[at]) return m_backward.distance[at];
    if (!openLeft) return std::nullopt;  // the backward search reached all that can reach the target
    return m_openBound;
  };
  // By estimate, then distance: every node of a cheapest path to the target comes before it
  // (its estimate is at most the target's, and its distance shorter). Of the nodes that tie
  // with the target in both, none lies on such a path: the target comes first.
  m_forward.reset();
  m_forward.offer(source, {0, 0}, *rest(source), source != target);
  for (int node = m_forward.settleNext(); node != -1 && node != target; node = m_forward.settleNext()) {
    const auto at = static_cast<std::size_t>(node);
    const auto [cost, steps] = m_forward.distance[at];
    for (auto e = static_cast<std::size_t>(m_firstOut[at]); e < static_cast<std::size_t>(m_firstOut[at + 1]);
         ++e) {
      const Edge& edge = m_edges[e];
      if (const auto bound = rest(edge.to)) {
        m_forward.offer(edge.to, {cost + edge.weight, steps + 1}, *bound, edge.to != target);
      }
    }
  }
}

const ForcedCycleFinder::Edge& ForcedCycleFinder::stepInto(int node) const {
  // Dijkstra keeps the first step that reaches a node at its final distance: from the node it
  // settles first (by distance, then number), then the first such step of it.
  const auto at = static_cast<std::size_t>(node);
  const auto& distance = m_forward.distance;
  const Edge* kept = nullptr;
  for (auto i = static_cast<std::size_t>(m_firstIn[at]); i < static_cast<std::size_t>(m_firstIn[at + 1]);
       ++i) {
    const Edge& edge = m_edges[static_cast<std::size_t>(m_into[i])];
    const auto from = static_cast<std::size_t>(edge.from);
    if (!m_forward.settled[from]) continue;
    if (Distance{distance[from].first + edge.weight, distance[from].second + 1} != distance[at]) continue;
    if (kept == nullptr || std::pair(distance[from].first, edge.from) <
                               std::pair(distance[static_cast<std::size_t>(kept->from)].first, kept->from)) {
      kept = &edge;  // edges of one node come in arc order: the first of them stays
    }
  }
  assert(kept != nullptr);
  return *kept;
}

std::optional<ForcedCycle> ForcedCycleFinder::cheapest(int arc) {
  assert(arc >= 0 && static_cast<std::size_t>(arc) < m_tail.size());
  const int source = m_head[static_cast<std::size_t>(arc)];
  const int target = m_tail[static_cast<std::size_t>(arc)];
  m_forward.reset();
  m_backward.reset();
  m_forward.offer(source, {0, 0}, {0, 0}, true);
  m_backward.offer(target, {0, 0}, {0, 0}, true);
  // Both sides in turn, the one that has scanned fewer steps first, until the forward search
  // settles the target or the two have met on the cheapest distance: once the least open
  // distances on both sides add up to the shortest path seen through a node both reached.
  std::optional<Distance> shortest;
  const auto meet = [&](Distance forward, int node) {
    const Distance backward = m_backward.distance[static_cast<std::size_t>(node)];
    if (forward.first == kUnreached || backward.first == kUnreached) return;
    const Distance through{forward.first + backward.first, forward.second + backward.second};
    if (!shortest || through < *shortest) shortest = through;
  };
  long long forwardWork = 0;
  long long backwardWork = 0;
  for (;;) {
    if (shortest) {
      if (m_forward.queue.empty() || m_backward.queue.empty()) break;
      const Distance forward = m_forward.queue.front().distance;
      const Distance backward = m_backward.queue.front().distance;
      if (!(Distance{forward.first + backward.first, forward.second + backward.second} < *shortest)) break;
    }
    if (forwardWork <= backwardWork) {
      const int node = m_forward.settleNext();
      if (node == -1) {
        if (!shortest) return std::nullopt;
        break;
      }
      if (node == target) return cycleFromForwardSearch(arc);
      const auto at = static_cast<std::size_t>(node);
      const auto [cost, steps] = m_forward.distance[at];
      forwardWork += m_firstOut[at + 1] - m_firstOut[at] + 1;
      for (auto e = static_cast<std::size_t>(m_firstOut[at]);
           e < static_cast<std::size_t>(m_firstOut[at + 1]); ++e) {
        const Edge& edge = m_edges[e];
        m_forward.offer(edge.to, {cost + edge.weight, steps + 1}, {0, 0}, true);
        meet(m_forward.distance[static_cast<std::size_t>(edge.to)], edge.to);
      }
    } else {
      const int node = m_backward.settleNext();
      if (node == -1) {
        if (!shortest) return std::nullopt;
        break;
      }
      const auto at = static_cast<std::size_t>(node);
      const auto [cost, steps] = m_backward.distance[at];
      backwardWork += m_firstIn[at + 1] - m_firstIn[at] + 1;
      for (auto i = static_cast<std::size_t>(m_firstIn[at]); i < static_cast<std::size_t>(m_firstIn[at + 1]);
           ++i) {
        const Edge& edge = m_edges[static_cast<std::size_t>(m_into[i])];
        m_backward.offer(edge.from, {cost + edge.weight, steps + 1}, {0, 0}, true);
        meet(m_forward.distance[static_cast<std::size_t>(edge.from)], edge.from);
      }
    }
  }
  m_openBound = m_backward.queue.empty() ? Distance{0, 0} : m_backward.queue.front().distance;
  searchGuided(source, target);
  return cycleFromForwardSearch(arc);
}

std::optional<ForcedCycle> ForcedCycleFinder::cycleFromForwardSearch(int arc) const {
  const int source = m_head[static_cast<std::size_t>(arc)];
  const int target = m_tail[static_cast<std::size_t>(arc)];
  if (!m_forward.settled[static_cast<std::size_t>(target)]) return std::nullopt;

  ForcedCycle cycle;
  cycle.increase =
      m_reduced[static_cast<std::size_t>(arc)] + m_forward.distance[static_cast<std::size_t>(target)].first;
  for (int node = target; node != source;) {
    const Edge& step = stepInto(node);
    cycle.steps.push_back(step.step);
    node = step.from;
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
