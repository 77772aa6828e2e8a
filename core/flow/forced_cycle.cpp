#include "flow/forced_cycle.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace tarvelo {
namespace {

constexpr CostValue kUnreached = std::numeric_limits<CostValue>::max();
constexpr std::greater<> kLater;  // the heaps keep the smallest candidate on top
// A node with more steps than this offers them one at a time, cheapest first.
constexpr int kHubSteps = 16;

}  // namespace

CostValue ReducedCost(const FlowNetwork& network, std::span<const CostValue> potentials, int arc) {
  const auto index = static_cast<std::size_t>(arc);
  return network.cost[index] + potentials[static_cast<std::size_t>(network.tail[index])] -
         potentials[static_cast<std::size_t>(network.head[index])];
}

ForcedCycleFinder::ForcedCycleFinder(const FlowNetwork& network, std::span<const FlowValue> flows,
                                     std::span<const CostValue> potentials)
    : m_forward(true, static_cast<std::size_t>(network.nodeCount)),
      m_backward(false, static_cast<std::size_t>(network.nodeCount)) {
  assert(flows.size() == static_cast<std::size_t>(network.arcCount()));
  assert(potentials.size() == static_cast<std::size_t>(network.nodeCount));
  const auto nodes = static_cast<std::size_t>(network.nodeCount);
  auto built = std::make_shared<Residual>();
  Residual& net = *built;
  net.tail = network.tail;
  net.head = network.head;
  // Every arc is a step forward from its tail, and backward from its head when it carries flow.
  net.firstOut.assign(nodes + 1, 0);
  net.firstIn.assign(nodes + 1, 0);
  net.reduced.reserve(network.tail.size());
  for (int a = 0; a < network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    const CostValue reduced = ReducedCost(network, potentials, a);
    net.reduced.push_back(reduced);
    if (reduced < 0 || (flows[index] > 0 && reduced != 0)) {
      throw std::invalid_argument("CheapestForcedCycle: the flows and potentials are not an optimum");
    }
    ++net.firstOut[static_cast<std::size_t>(net.tail[index]) + 1];
    ++net.firstIn[static_cast<std::size_t>(net.head[index]) + 1];
    if (flows[index] > 0) {
      ++net.firstOut[static_cast<std::size_t>(net.head[index]) + 1];
      ++net.firstIn[static_cast<std::size_t>(net.tail[index]) + 1];
    }
  }
  std::partial_sum(net.firstOut.begin(), net.firstOut.end(), net.firstOut.begin());
  std::partial_sum(net.firstIn.begin(), net.firstIn.end(), net.firstIn.begin());
  net.edges.resize(static_cast<std::size_t>(net.firstOut[nodes]));
  std::vector<int> nextOut(net.firstOut.begin(), net.firstOut.end() - 1);
  const auto add = [&](int from, int to, CostValue weight, ResidualStep step) {
    net.edges[static_cast<std::size_t>(nextOut[static_cast<std::size_t>(from)]++)] = {from, to, weight, step};
  };
  for (int a = 0; a < network.arcCount(); ++a) {
    const auto index = static_cast<std::size_t>(a);
    add(net.tail[index], net.head[index], net.reduced[index], {a, true});
    if (flows[index] > 0) add(net.head[index], net.tail[index], 0, {a, false});
  }
  net.into.resize(net.edges.size());
  std::vector<int> nextIn(net.firstIn.begin(), net.firstIn.end() - 1);
  for (std::size_t e = 0; e < net.edges.size(); ++e) {
    net.into[static_cast<std::size_t>(nextIn[static_cast<std::size_t>(net.edges[e].to)]++)] =
        static_cast<int>(e);
  }

  // The steps of nodes [from, to) by weight.
  const auto byWeight = [&net](std::vector<int>& order, const std::vector<int>& first, bool forward,
                               std::size_t from, std::size_t to) {
    for (std::size_t v = from; v < to; ++v) {
      const auto begin = order.begin() + first[v];
      const auto end = order.begin() + first[v + 1];
      if (end - begin <= kHubSteps) continue;
      std::sort(begin, end, [&](int a, int b) {
        const Edge& x = net.edges[static_cast<std::size_t>(a)];
        const Edge& y = net.edges[static_cast<std::size_t>(b)];
        return std::pair(x.weight, forward ? x.to : x.from) < std::pair(y.weight, forward ? y.to : y.from);
      });
    }
  };
  // The node where half of the steps of `first` are behind.
  const auto middle = [nodes](const std::vector<int>& first) {
    const auto half = std::lower_bound(first.begin(), first.end(), first[nodes] / 2);
    return std::min(nodes, static_cast<std::size_t>(half - first.begin()));
  };
  // The orders, and each order's two halves, are independent: sorted on four threads (nothing
  // between their start and the join can throw).
  net.outByWeight.resize(net.edges.size());
  std::iota(net.outByWeight.begin(), net.outByWeight.end(), 0);
  net.inByWeight = net.into;
  const std::size_t outMiddle = middle(net.firstOut);
  const std::size_t inMiddle = middle(net.firstIn);
  std::thread sortingIn([&] { byWeight(net.inByWeight, net.firstIn, false, 0, inMiddle); });
  std::thread sortingInRest([&] { byWeight(net.inByWeight, net.firstIn, false, inMiddle, nodes); });
  std::thread sortingOutRest([&] { byWeight(net.outByWeight, net.firstOut, true, outMiddle, nodes); });
  byWeight(net.outByWeight, net.firstOut, true, 0, outMiddle);
  sortingIn.join();
  sortingInRest.join();
  sortingOutRest.join();
  m_net = std::move(built);
}

ForcedCycleFinder::Search::Search(bool forwards, std::size_t nodes)
    : forward(forwards), distance(nodes, {kUnreached, 0}), reachedBy(nodes), settled(nodes, 0) {}

void ForcedCycleFinder::Search::reset() {
  for (const int node : touched) {
    distance[static_cast<std::size_t>(node)] = {kUnreached, 0};
    settled[static_cast<std::size_t>(node)] = 0;
  }
  touched.clear();
  queue.clear();
  cursors.clear();
}

void ForcedCycleFinder::Search::push(const Candidate& candidate) {
  queue.push_back(candidate);
  std::push_heap(queue.begin(), queue.end(), kLater);
}

void ForcedCycleFinder::Search::offer(int node, Distance reached, Distance bound, bool other, Step via) {
  const auto at = static_cast<std::size_t>(node);
  if (reached == distance[at]) {
    // Another step reaching the node as cheaply: Dijkstra would keep the one from the node it
    // settles first, then the first in arc order.
    reachedBy[at] = std::min(reachedBy[at], via);
    return;
  }
  if (settled[at] || !(reached < distance[at])) return;
  if (distance[at].first == kUnreached) touched.push_back(node);
  distance[at] = reached;
  reachedBy[at] = via;
  push({.estimate = {reached.first + bound.first, reached.second + bound.second},
        .distance = reached,
        .other = other,
        .node = node,
        .cursor = -1});
}

void ForcedCycleFinder::offerStep(Search& search, const Edge& edge, Distance from) {
  const int node = across(search, edge);
  const Distance reached{from.first + edge.weight, from.second + 1};
  // Nothing farther from the source than a path already found can lie on a cheapest one.
  // (The backward search keeps everything: its least open distance bounds the rest.)
  if (search.forward && m_shortest && *m_shortest < reached) return;
  search.offer(node, reached, {0, 0}, true, stepOf(search, edge, from));
  // Where the two searches touch, a path from the source to the target.
  const auto at = static_cast<std::size_t>(node);
  const Distance forward = m_forward.distance[at];
  const Distance backward = m_backward.distance[at];
  if (forward.first == kUnreached || backward.first == kUnreached) return;
  const Distance through{forward.first + backward.first, forward.second + backward.second};
  if (!m_shortest || through < *m_shortest) m_shortest = through;
}

void ForcedCycleFinder::expand(Search& search, int node) {
  const auto at = static_cast<std::size_t>(node);
  const Distance from = search.distance[at];
  const auto& first = search.forward ? m_net->firstOut : m_net->firstIn;
  const auto begin = static_cast<std::size_t>(first[at]);
  const auto end = static_cast<std::size_t>(first[at + 1]);
  if (end - begin <= static_cast<std::size_t>(kHubSteps)) {
    for (auto i = begin; i < end; ++i) {
      offerStep(search, m_net->edges[search.forward ? i : static_cast<std::size_t>(m_net->into[i])], from);
    }
    return;
  }
  // A hub (the vacancy, the unassigned turns): its steps come out of the queue one at a time,
  // cheapest first, each when the search gets as far as it reaches, so most are never offered.
  const auto& order = search.forward ? m_net->outByWeight : m_net->inByWeight;
  const Edge& cheapest = m_net->edges[static_cast<std::size_t>(order[begin])];
  search.cursors.push_back({.next = begin, .end = end, .from = from});
  const Distance reached{from.first + cheapest.weight, from.second + 1};
  search.push({.estimate = reached,
               .distance = reached,
               .other = true,
               .node = across(search, cheapest),
               .cursor = static_cast<int>(search.cursors.size()) - 1});
}

int ForcedCycleFinder::settleNext(Search& search) {
  while (!search.queue.empty()) {
    std::pop_heap(search.queue.begin(), search.queue.end(), kLater);
    const Candidate next = search.queue.back();
    search.queue.pop_back();
    if (next.cursor >= 0) {
      Cursor& cursor = search.cursors[static_cast<std::size_t>(next.cursor)];
      const auto& order = search.forward ? m_net->outByWeight : m_net->inByWeight;
      offerStep(search, m_net->edges[static_cast<std::size_t>(order[cursor.next])], cursor.from);
      if (++cursor.next < cursor.end) {
        const Edge& edge = m_net->edges[static_cast<std::size_t>(order[cursor.next])];
        const Distance reached{cursor.from.first + edge.weight, cursor.from.second + 1};
        if (!search.forward || !m_shortest || !(*m_shortest < reached)) {
          search.push({.estimate = reached,
                       .distance = reached,
                       .other = true,
                       .node = across(search, edge),
                       .cursor = next.cursor});
        }
      }
      continue;
    }
    const auto at = static_cast<std::size_t>(next.node);
    if (search.settled[at] || next.distance != search.distance[at]) continue;
    search.settled[at] = 1;
    return next.node;
  }
  return -1;
}

void ForcedCycleFinder::searchGuided(int source, int target, Distance shortest) {
  // What is left from a node to the target: exact where the backward search settled it,
  // otherwise at least the least distance it still had open.
  const bool openLeft = !m_backward.queue.empty();
  const Distance open = openLeft ? m_backward.queue.front().distance : Distance{0, 0};
  const auto rest = [&](int node) -> std::optional<Distance> {
    const auto at = static_cast<std::size_t>(node);
    if (m_backward.settled[at]) return m_backward.distance[at];
    if (!openLeft) return std::nullopt;  // the backward search reached all that can reach the target
    return open;
  };
  // By estimate, then distance: every node of a cheapest path to the target comes before it
  // (its estimate is at most the target's, and its distance shorter). Of the nodes that tie
  // with the target in both, none lies on such a path: the target comes first. The target's
  // estimate is its distance, at most `shortest`: nothing estimated beyond is needed.
  m_forward.reset();
  m_forward.offer(source, {0, 0}, *rest(source), true, {});
  // The nodes the backward search settled, and how many steps enter them.
  m_settledBehind.clear();
  std::size_t stepsIntoSettled = 0;
  for (const int node : m_backward.touched) {
    const auto at = static_cast<std::size_t>(node);
    if (!m_backward.settled[at]) continue;
    m_settledBehind.push_back(node);
    stepsIntoSettled += static_cast<std::size_t>(m_net->firstIn[at + 1] - m_net->firstIn[at]);
  }
  const auto offerStep = [&](const Edge& edge, Distance from) {
    const Distance reached{from.first + edge.weight, from.second + 1};
    const auto bound = rest(edge.to);
    if (!bound || shortest < Distance{reached.first + bound->first, reached.second + bound->second}) return;
    m_forward.offer(edge.to, reached, *bound, edge.to != target, stepOf(m_forward, edge, from));
  };
  for (int node = settleNext(m_forward); node != -1 && node != target; node = settleNext(m_forward)) {
    const auto at = static_cast<std::size_t>(node);
    const Distance from = m_forward.distance[at];
    const auto begin = static_cast<std::size_t>(m_net->firstOut[at]);
    const auto end = static_cast<std::size_t>(m_net->firstOut[at + 1]);
    if (end - begin <= static_cast<std::size_t>(kHubSteps)) {
      for (auto i = begin; i < end; ++i) offerStep(m_net->edges[i], from);
      continue;
    }
    // A hub's steps by weight. Past the first too long for a cheapest path, all are; past the
    // first too long with the open bound, only steps into nodes the backward search settled
    // can fit, and there may be fewer of those to look through than steps left.
    const auto stepAt = [&](std::size_t i) -> const Edge& {
      return m_net->edges[static_cast<std::size_t>(m_net->outByWeight[i])];
    };
    const auto reach = [&](std::size_t i) {
      return Distance{from.first + stepAt(i).weight, from.second + 1};
    };
    auto i = begin;
    for (; i < end && !(shortest < reach(i)); ++i) {
      const Distance reached = reach(i);
      if (!openLeft || shortest < Distance{reached.first + open.first, reached.second + open.second}) break;
      offerStep(stepAt(i), from);
    }
    if (i == end || shortest < reach(i)) continue;
    if (stepsIntoSettled < end - i) {
      for (const int behind : m_settledBehind) {
        const auto b = static_cast<std::size_t>(behind);
        for (auto j = static_cast<std::size_t>(m_net->firstIn[b]);
             j < static_cast<std::size_t>(m_net->firstIn[b + 1]); ++j) {
          const Edge& edge = m_net->edges[static_cast<std::size_t>(m_net->into[j])];
          if (edge.from == node) offerStep(edge, from);  // again for one offered already: no change
        }
      }
    } else {
      for (; i < end && !(shortest < reach(i)); ++i) offerStep(stepAt(i), from);
    }
  }
}

ForcedCycleFinder::Step ForcedCycleFinder::stepOf(const Search& search, const Edge& edge,
                                                  Distance from) const {
  return {.fromCost = from.first,
          .from = search.forward ? edge.from : edge.to,
          .edge = static_cast<int>(&edge - m_net->edges.data())};
}

std::optional<ForcedCycle> ForcedCycleFinder::cheapest(int arc) {
  assert(arc >= 0 && static_cast<std::size_t>(arc) < m_net->tail.size());
  const int source = m_net->head[static_cast<std::size_t>(arc)];
  const int target = m_net->tail[static_cast<std::size_t>(arc)];
  m_forward.reset();
  m_backward.reset();
  m_shortest.reset();
  m_forward.offer(source, {0, 0}, {0, 0}, true, {});
  m_backward.offer(target, {0, 0}, {0, 0}, true, {});
  // Both sides in turn, the one that has scanned fewer steps first, until the forward search
  // settles the target or the two have met on the cheapest distance: once the least open
  // distances on both sides add up to at least the shortest path seen through a node both reached.
  long long forwardWork = 0;
  long long backwardWork = 0;
  for (;;) {
    if (m_shortest) {
      if (m_forward.queue.empty() || m_backward.queue.empty()) break;
      const Distance forward = m_forward.queue.front().distance;
      const Distance backward = m_backward.queue.front().distance;
      if (!(Distance{forward.first + backward.first, forward.second + backward.second} < *m_shortest)) break;
    }
    const bool ahead = forwardWork <= backwardWork;
    Search& search = ahead ? m_forward : m_backward;
    const int node = settleNext(search);
    if (node == -1) {
      if (!m_shortest) return std::nullopt;
      break;
    }
    if (ahead && node == target) return cycleFromForwardSearch(arc);
    const auto at = static_cast<std::size_t>(node);
    const auto& first = ahead ? m_net->firstOut : m_net->firstIn;
    (ahead ? forwardWork : backwardWork) += std::min(first[at + 1] - first[at], kHubSteps) + 1;
    expand(search, node);
  }
  searchGuided(source, target, *m_shortest);
  return cycleFromForwardSearch(arc);
}

int ForcedCycleFinder::searchStart(int arc) const {
  const int head = m_net->head[static_cast<std::size_t>(arc)];
  const auto at = static_cast<std::size_t>(head);
  if (m_net->firstOut[at + 1] - m_net->firstOut[at] != 1) return head;
  const int next = m_net->edges[static_cast<std::size_t>(m_net->firstOut[at])].to;
  return next == m_net->tail[static_cast<std::size_t>(arc)] ? head : next;
}

std::vector<std::optional<ForcedCycle>> ForcedCycleFinder::cheapestFromOneStart(std::span<const int> arcs) {
  std::vector<std::optional<ForcedCycle>> cycles;
  if (arcs.empty()) return cycles;
  const int start = searchStart(arcs.front());
  // The plain search, unguided and unbounded, to the end: every node's distance and kept
  // step are those it has when a search stopping at it settles it.
  m_forward.reset();
  m_backward.reset();
  m_shortest.reset();
  m_forward.offer(start, {0, 0}, {0, 0}, true, {});
  for (int node = settleNext(m_forward); node != -1; node = settleNext(m_forward)) expand(m_forward, node);

  for (const int arc : arcs) {
    assert(searchStart(arc) == start);
    const int head = m_net->head[static_cast<std::size_t>(arc)];
    const int target = m_net->tail[static_cast<std::size_t>(arc)];
    if (!m_forward.settled[static_cast<std::size_t>(target)]) {
      cycles.emplace_back();
      continue;
    }
    ForcedCycle cycle;
    cycle.increase = m_net->reduced[static_cast<std::size_t>(arc)] +
                     m_forward.distance[static_cast<std::size_t>(target)].first;
    for (int node = target; node != start;) {
      const Edge& step =
          m_net->edges[static_cast<std::size_t>(m_forward.reachedBy[static_cast<std::size_t>(node)].edge)];
      cycle.steps.push_back(step.step);
      node = step.from;
    }
    if (head != start) {
      // The head's one step on to the start.
      const Edge& step =
          m_net->edges[static_cast<std::size_t>(m_net->firstOut[static_cast<std::size_t>(head)])];
      cycle.increase += step.weight;
      cycle.steps.push_back(step.step);
    }
    cycle.steps.push_back({arc, true});
    std::reverse(cycle.steps.begin(), cycle.steps.end());
    cycles.emplace_back(std::move(cycle));
  }
  return cycles;
}

std::vector<std::optional<ForcedCycle>> ForcedCycleFinder::cheapestMany(std::span<const int> arcs,
                                                                        std::size_t* rest) {
  constexpr std::size_t kTriedAlone = 4;
  const std::size_t wholeNetwork = m_net->firstOut.size() + m_net->edges.size();
  std::vector<std::optional<ForcedCycle>> cycles;
  std::size_t touched = 0;  // nodes and their steps the questions so far reached
  if (rest != nullptr) *rest = 0;
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    if (i >= kTriedAlone && touched / i * (arcs.size() - i) > wholeNetwork) {
      for (auto& cycle : cheapestFromOneStart(arcs.subspan(i))) cycles.push_back(std::move(cycle));
      break;
    }
    if (i >= kTriedAlone && rest != nullptr) {
      *rest = arcs.size() - i;
      break;
    }
    cycles.push_back(cheapest(arcs[i]));
    for (const Search* search : {&m_forward, &m_backward}) {
      for (const int node : search->touched) {
        const auto at = static_cast<std::size_t>(node);
        // A hub hands out only the steps a search gets to, as cheapest() counts its work.
        touched +=
            1 + static_cast<std::size_t>(std::min(m_net->firstOut[at + 1] - m_net->firstOut[at], kHubSteps));
      }
    }
  }
  return cycles;
}

std::optional<ForcedCycle> ForcedCycleFinder::cycleFromForwardSearch(int arc) const {
  const int source = m_net->head[static_cast<std::size_t>(arc)];
  const int target = m_net->tail[static_cast<std::size_t>(arc)];
  if (!m_forward.settled[static_cast<std::size_t>(target)]) return std::nullopt;

  ForcedCycle cycle;
  cycle.increase = m_net->reduced[static_cast<std::size_t>(arc)] +
                   m_forward.distance[static_cast<std::size_t>(target)].first;
  for (int node = target; node != source;) {
    const Edge& step =
        m_net->edges[static_cast<std::size_t>(m_forward.reachedBy[static_cast<std::size_t>(node)].edge)];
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
