#include "solver/network_simplex.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/stack.h"

namespace tarvelo {
namespace {

// A set of arc indices with a find-first in O(size / 4096) word reads: one bit per arc,
// plus one summary bit per 64-bit word that is non-zero.
class ArcBitset {
 public:
  explicit ArcBitset(int size) : m_words(WordsFor(size)), m_summary(WordsFor(m_words.size())) {}

  void set(int i) {
    const std::size_t word = WordOf(i);
    m_words[word] |= BitOf(i);
    m_summary[word >> 6] |= BitOf(word);
  }

  void reset(int i) {
    const std::size_t word = WordOf(i);
    m_words[word] &= ~BitOf(i);
    if (m_words[word] == 0) m_summary[word >> 6] &= ~BitOf(word);
  }

  // The smallest index in the set, or -1 when it is empty.
  [[nodiscard]] int findFirst() const {
    for (std::size_t s = 0; s < m_summary.size(); ++s) {
      if (m_summary[s] == 0) continue;
      const std::size_t word = (s << 6) + static_cast<std::size_t>(std::countr_zero(m_summary[s]));
      return static_cast<int>((word << 6) + static_cast<std::size_t>(std::countr_zero(m_words[word])));
    }
    return -1;
  }

 private:
  static std::size_t WordsFor(std::size_t bits) { return (bits + 63) / 64; }
  static std::size_t WordsFor(int bits) { return WordsFor(static_cast<std::size_t>(bits)); }
  static std::size_t WordOf(int i) { return static_cast<std::size_t>(i) >> 6; }
  static std::uint64_t BitOf(std::size_t i) { return std::uint64_t{1} << (i & 63); }
  static std::uint64_t BitOf(int i) { return BitOf(static_cast<std::size_t>(i)); }

  std::vector<std::uint64_t> m_words;
  std::vector<std::uint64_t> m_summary;
};

[[noreturn]] void Reject(const std::string& why) {
  throw std::invalid_argument("NetworkSimplex: " + why);
}

// The arc that leaves at a pivot, found by the ratio test.
struct LeavingArc {
  int arc = -1;
  int child = -1;            // the endpoint of `arc` farther from the root
  FlowValue step = 0;        // its flow: what the pivot moves around the cycle
  bool onHeadSide = false;   // between the entering arc's head and the apex
};

}  // namespace

class NetworkSimplex::Impl {
 public:
  explicit Impl(const FlowNetwork& network);

  SolveStatus solve(const PassCallback& onPass, CapRule capRule);

  [[nodiscard]] FlowValue flow(int arc) const { return m_flow[arc]; }
  [[nodiscard]] bool inTree(int arc) const { return m_inTree[arc] != 0; }
  [[nodiscard]] CostValue potential(int node) const { return m_potential[node]; }
  [[nodiscard]] CostValue totalCost() const;
  [[nodiscard]] long long passCount() const { return m_passes; }
  [[nodiscard]] long long zeroStepCount() const { return m_zeroSteps; }
  [[nodiscard]] long long pivotCount() const { return m_pivots; }
  [[nodiscard]] bool isFeasible() const;
  [[nodiscard]] bool isOptimal() const;

 private:
  void validate(const FlowNetwork& network) const;
  void buildAdjacency();
  void buildInitialTree(const FlowNetwork& network);
  void markInitialEligibleArcs();

  [[nodiscard]] CostValue reducedCost(int arc) const {
    return m_cost[arc] + m_potential[m_tail[arc]] - m_potential[m_head[arc]];
  }
  [[nodiscard]] bool isEligible(int arc) const { return m_inTree[arc] == 0 && reducedCost(arc) < 0; }
  void refresh(int arc) {
    if (isEligible(arc)) {
      m_eligible.set(arc);
    } else {
      m_eligible.reset(arc);
    }
  }

  [[nodiscard]] int findEnteringArc();
  [[nodiscard]] LeavingArc findLeavingArc(int entering, int& apex) const;
  void pushFlow(int entering, int apex, FlowValue step);
  void pivot(int entering, const LeavingArc& leaving);
  void rehang(int newRoot, int newParent, int viaArc, int oldRoot);
  void shiftSubtree(int root, CostValue delta);
  void detachChild(int node);
  void attachChild(int parent, int node);

  // The network, fixed. Arcs are sorted by (tail, head), so the arcs leaving node v are
  // [m_outBegin[v], m_outBegin[v + 1]); the arcs entering v are listed in m_inArcs from
  // m_inBegin[v] to m_inBegin[v + 1]. m_balance[v] is v's supply (outflow - inflow).
  int m_nodeCount = 0;
  int m_arcCount = 0;
  std::vector<int> m_tail;
  std::vector<int> m_head;
  std::vector<CostValue> m_cost;
  std::vector<int> m_outBegin;
  std::vector<int> m_inBegin;
  std::vector<int> m_inArcs;
  std::vector<FlowValue> m_balance;

  // The tree solution. Non-tree arcs carry flow 0.
  std::vector<FlowValue> m_flow;
  std::vector<char> m_inTree;

  // The spanning tree, rooted at node 0. For v != 0, m_parent[v] is v's neighbour towards
  // the root, m_pred[v] the tree arc between them and m_depth[v] = m_depth[m_parent[v]] + 1;
  // the root has parent and pred -1 and depth 0. The children of a node form a doubly linked
  // list: m_firstChild[v], then m_nextSibling / m_prevSibling (-1 ends it).
  // m_potential[0] = 0, and every tree arc has reduced cost 0.
  std::vector<int> m_parent;
  std::vector<int> m_pred;
  std::vector<int> m_depth;
  std::vector<int> m_firstChild;
  std::vector<int> m_nextSibling;
  std::vector<int> m_prevSibling;
  std::vector<CostValue> m_potential;

  // Holds every eligible arc (non-tree, negative reduced cost) and possibly some that no
  // longer are; findEnteringArc drops those when it meets them.
  ArcBitset m_eligible;

  Stack<int> m_pending;              // subtree walks
  std::vector<int> m_subtreeNodes;  // the nodes of the subtree re-hung at the current pivot

  long long m_passes = 0;
  long long m_pivots = 0;
  long long m_zeroSteps = 0;
  bool m_blandTieBreak = false;  // set once m_zeroSteps has passed the cap
};

NetworkSimplex::Impl::Impl(const FlowNetwork& network)
    : m_nodeCount(network.nodeCount),
      m_arcCount(network.arcCount()),
      m_tail(network.tail),
      m_head(network.head),
      m_cost(network.cost),
      m_flow(network.initialFlow),
      m_eligible(network.arcCount()) {
  validate(network);
  m_inTree.assign(network.initiallyInTree.begin(), network.initiallyInTree.end());
  buildAdjacency();
  buildInitialTree(network);
  markInitialEligibleArcs();
}

void NetworkSimplex::Impl::validate(const FlowNetwork& network) const {
  if (m_nodeCount < 0) Reject("negative node count");
  const auto arcs = static_cast<std::size_t>(m_arcCount);
  if (network.head.size() != arcs || network.cost.size() != arcs || network.initialFlow.size() != arcs ||
      network.initiallyInTree.size() != arcs) {
    Reject("arc vectors of different lengths");
  }
  int treeArcs = 0;
  for (int a = 0; a < m_arcCount; ++a) {
    const std::string where = "arc " + std::to_string(a);
    if (m_tail[a] < 0 || m_tail[a] >= m_nodeCount || m_head[a] < 0 || m_head[a] >= m_nodeCount) {
      Reject(where + " has an endpoint outside the nodes");
    }
    if (m_tail[a] == m_head[a]) Reject(where + " is a loop");
    if (a > 0 && (m_tail[a - 1] > m_tail[a] || (m_tail[a - 1] == m_tail[a] && m_head[a - 1] >= m_head[a]))) {
      Reject(where + " is out of (tail, head) order or repeats the arc before it");
    }
    if (m_flow[a] < 0) Reject(where + " has a negative flow");
    if (network.initiallyInTree[a]) {
      ++treeArcs;
    } else if (m_flow[a] != 0) {
      Reject(where + " carries flow outside the tree");
    }
  }
  if (m_nodeCount > 0 && treeArcs != m_nodeCount - 1) Reject("the tree does not have nodeCount - 1 arcs");
}

void NetworkSimplex::Impl::buildAdjacency() {
  m_outBegin.assign(static_cast<std::size_t>(m_nodeCount) + 1, 0);
  m_inBegin.assign(static_cast<std::size_t>(m_nodeCount) + 1, 0);
  m_balance.assign(static_cast<std::size_t>(m_nodeCount), 0);
  for (int a = 0; a < m_arcCount; ++a) {
    ++m_outBegin[m_tail[a] + 1];
    ++m_inBegin[m_head[a] + 1];
    m_balance[m_tail[a]] += m_flow[a];
    m_balance[m_head[a]] -= m_flow[a];
  }
  for (int v = 0; v < m_nodeCount; ++v) {
    m_outBegin[v + 1] += m_outBegin[v];
    m_inBegin[v + 1] += m_inBegin[v];
  }
  m_inArcs.assign(static_cast<std::size_t>(m_arcCount), 0);
  std::vector<int> next(m_inBegin.begin(), m_inBegin.end() - 1);
  for (int a = 0; a < m_arcCount; ++a) m_inArcs[next[m_head[a]]++] = a;
}

void NetworkSimplex::Impl::buildInitialTree(const FlowNetwork& network) {
  const auto nodes = static_cast<std::size_t>(m_nodeCount);
  m_parent.assign(nodes, -1);
  m_pred.assign(nodes, -1);
  m_depth.assign(nodes, 0);
  m_firstChild.assign(nodes, -1);
  m_nextSibling.assign(nodes, -1);
  m_prevSibling.assign(nodes, -1);
  m_potential.assign(nodes, 0);
  if (m_nodeCount == 0) return;

  std::vector<char> reached(nodes, 0);
  reached[0] = 1;
  int reachedCount = 1;
  m_pending.Push(0);
  while (m_pending.StackCount() > 0) {
    const int u = m_pending.Pop();
    auto reach = [&](int arc, int v, CostValue potentialOfV) {
      if (!network.initiallyInTree[static_cast<std::size_t>(arc)] || reached[v]) return;
      reached[v] = 1;
      ++reachedCount;
      m_pred[v] = arc;
      m_depth[v] = m_depth[u] + 1;
      m_potential[v] = potentialOfV;
      attachChild(u, v);
      m_pending.Push(v);
    };
    for (int a = m_outBegin[u]; a < m_outBegin[u + 1]; ++a) reach(a, m_head[a], m_potential[u] + m_cost[a]);
    for (int i = m_inBegin[u]; i < m_inBegin[u + 1]; ++i) {
      const int a = m_inArcs[i];
      reach(a, m_tail[a], m_potential[u] - m_cost[a]);
    }
  }
  // nodeCount - 1 arcs that reach every node form a spanning tree.
  if (reachedCount != m_nodeCount) Reject("the tree arcs do not connect every node");
}

void NetworkSimplex::Impl::markInitialEligibleArcs() {
  for (int a = 0; a < m_arcCount; ++a) {
    if (isEligible(a)) m_eligible.set(a);
  }
}

SolveStatus NetworkSimplex::Impl::solve(const PassCallback& onPass, CapRule capRule) {
  auto notify = [&onPass](PassEvent event) {
    if (onPass) onPass(event);
  };
  for (;;) {
    if (m_zeroSteps > kZeroStepCap) {
      if (capRule == CapRule::StopLikeLiteralLoop) return SolveStatus::StoppedAtCap;
      m_blandTieBreak = true;
    }
    ++m_passes;
    notify(PassEvent::PassStarted);
    const int entering = findEnteringArc();
    if (entering < 0) break;
    int apex = -1;
    const LeavingArc leaving = findLeavingArc(entering, apex);
    notify(PassEvent::StepChosen);
    if (leaving.step > 0) pushFlow(entering, apex, leaving.step);
    pivot(entering, leaving);
  }
  assert(isFeasible() && isOptimal());
  return m_blandTieBreak ? SolveStatus::OptimalAfterCapPassed : SolveStatus::Optimal;
}

int NetworkSimplex::Impl::findEnteringArc() {
  for (;;) {
    const int arc = m_eligible.findFirst();
    if (arc < 0 || isEligible(arc)) return arc;
    m_eligible.reset(arc);
  }
}

// Climbs from both ends of the entering arc to the apex. In cycle order (head, up to the
// apex, down to the tail) the head side comes first and is met in that order, while the
// tail side is met in reverse, so there a later arc of equal flow replaces an earlier one.
LeavingArc NetworkSimplex::Impl::findLeavingArc(int entering, int& apex) const {
  LeavingArc headSide;
  LeavingArc tailSide;
  auto better = [this](const LeavingArc& best, int arc, bool laterWinsTies) {
    if (best.arc < 0 || m_flow[arc] < best.step) return true;
    if (m_flow[arc] > best.step) return false;
    return m_blandTieBreak ? arc < best.arc : laterWinsTies;
  };
  auto take = [this](LeavingArc& best, int arc, int child, bool onHeadSide) {
    best = LeavingArc{.arc = arc, .child = child, .step = m_flow[arc], .onHeadSide = onHeadSide};
  };
  int u = m_head[entering];
  int w = m_tail[entering];
  while (u != w) {
    if (m_depth[u] >= m_depth[w]) {
      const int arc = m_pred[u];
      // The cycle walks u -> parent: against the arc when it points down to u.
      if (m_head[arc] == u && better(headSide, arc, false)) take(headSide, arc, u, true);
      u = m_parent[u];
    } else {
      const int arc = m_pred[w];
      // The cycle walks parent -> w: against the arc when it points up from w.
      if (m_tail[arc] == w && better(tailSide, arc, true)) take(tailSide, arc, w, false);
      w = m_parent[w];
    }
  }
  apex = u;
  if (headSide.arc < 0 && tailSide.arc < 0) {
    throw std::domain_error("NetworkSimplex: a directed cycle of negative cost makes the problem unbounded");
  }
  if (tailSide.arc < 0) return headSide;
  if (headSide.arc < 0) return tailSide;
  if (headSide.step != tailSide.step) return headSide.step < tailSide.step ? headSide : tailSide;
  if (m_blandTieBreak) return headSide.arc < tailSide.arc ? headSide : tailSide;
  return headSide;
}

void NetworkSimplex::Impl::pushFlow(int entering, int apex, FlowValue step) {
  for (int u = m_head[entering]; u != apex; u = m_parent[u]) {
    const int arc = m_pred[u];
    m_flow[arc] += m_head[arc] == u ? -step : step;
  }
  for (int w = m_tail[entering]; w != apex; w = m_parent[w]) {
    const int arc = m_pred[w];
    m_flow[arc] += m_tail[arc] == w ? -step : step;
  }
  m_flow[entering] += step;
}

// The leaving arc cuts off the subtree below leaving.child; the entering arc hangs it back
// from its endpoint inside that subtree. Only that subtree's potentials move, all by the
// same amount, so only arcs with one end in it change their reduced cost.
void NetworkSimplex::Impl::pivot(int entering, const LeavingArc& leaving) {
  ++m_pivots;
  if (leaving.step == 0) ++m_zeroSteps;
  const int newRoot = leaving.onHeadSide ? m_head[entering] : m_tail[entering];
  const int newParent = leaving.onHeadSide ? m_tail[entering] : m_head[entering];
  const CostValue delta = leaving.onHeadSide ? reducedCost(entering) : -reducedCost(entering);

  m_inTree[entering] = 1;
  m_eligible.reset(entering);
  m_inTree[leaving.arc] = 0;
  rehang(newRoot, newParent, entering, leaving.child);
  shiftSubtree(newRoot, delta);
  // Subtree potentials fell (delta < 0): arcs leaving it got cheaper and may now qualify;
  // arcs entering it got dearer, and findEnteringArc drops them lazily. Rose: the reverse.
  for (const int node : m_subtreeNodes) {
    if (delta < 0) {
      for (int a = m_outBegin[node]; a < m_outBegin[node + 1]; ++a) refresh(a);
    } else {
      for (int i = m_inBegin[node]; i < m_inBegin[node + 1]; ++i) refresh(m_inArcs[i]);
    }
  }
  // The leaving arc needs no refresh: its reduced cost is now minus the cycle's cost, which
  // is positive, and as a tree arc it was never in the set.
}

// Reverses the tree path from newRoot up to oldRoot and hangs newRoot from newParent.
void NetworkSimplex::Impl::rehang(int newRoot, int newParent, int viaArc, int oldRoot) {
  int node = newRoot;
  int parent = newParent;
  int arc = viaArc;
  for (;;) {
    const int oldParent = m_parent[node];
    const int oldArc = m_pred[node];
    detachChild(node);
    m_pred[node] = arc;
    attachChild(parent, node);
    if (node == oldRoot) return;
    parent = node;
    arc = oldArc;
    node = oldParent;
  }
}

void NetworkSimplex::Impl::shiftSubtree(int root, CostValue delta) {
  m_subtreeNodes.clear();
  m_pending.Push(root);
  while (m_pending.StackCount() > 0) {
    const int node = m_pending.Pop();
    m_subtreeNodes.push_back(node);
    m_depth[node] = m_depth[m_parent[node]] + 1;
    m_potential[node] += delta;
    for (int child = m_firstChild[node]; child >= 0; child = m_nextSibling[child]) m_pending.Push(child);
  }
}

void NetworkSimplex::Impl::detachChild(int node) {
  const int parent = m_parent[node];
  const int prev = m_prevSibling[node];
  const int next = m_nextSibling[node];
  if (prev >= 0) {
    m_nextSibling[prev] = next;
  } else {
    m_firstChild[parent] = next;
  }
  if (next >= 0) m_prevSibling[next] = prev;
  m_parent[node] = -1;
  m_prevSibling[node] = -1;
  m_nextSibling[node] = -1;
}

void NetworkSimplex::Impl::attachChild(int parent, int node) {
  m_parent[node] = parent;
  m_prevSibling[node] = -1;
  m_nextSibling[node] = m_firstChild[parent];
  if (m_firstChild[parent] >= 0) m_prevSibling[m_firstChild[parent]] = node;
  m_firstChild[parent] = node;
}

CostValue NetworkSimplex::Impl::totalCost() const {
  CostValue total = 0;
  for (int a = 0; a < m_arcCount; ++a) total += m_cost[a] * m_flow[a];
  return total;
}

bool NetworkSimplex::Impl::isFeasible() const {
  std::vector<FlowValue> balance(static_cast<std::size_t>(m_nodeCount), 0);
  int treeArcs = 0;
  for (int a = 0; a < m_arcCount; ++a) {
    if (m_flow[a] < 0 || (m_inTree[a] == 0 && m_flow[a] != 0)) return false;
    treeArcs += m_inTree[a] != 0 ? 1 : 0;
    balance[m_tail[a]] += m_flow[a];
    balance[m_head[a]] -= m_flow[a];
  }
  if (balance != m_balance) return false;
  if (m_nodeCount == 0) return treeArcs == 0;
  if (treeArcs != m_nodeCount - 1 || m_parent[0] != -1 || m_depth[0] != 0) return false;
  // Each non-root node's pred is a distinct tree arc joining it to its parent, one level up:
  // nodeCount - 1 distinct arcs and depths that fall to 0, so a spanning tree.
  std::vector<char> usedAsPred(static_cast<std::size_t>(m_arcCount), 0);
  for (int v = 1; v < m_nodeCount; ++v) {
    const int arc = m_pred[v];
    const int parent = m_parent[v];
    if (arc < 0 || parent < 0 || m_inTree[arc] == 0 || usedAsPred[arc] != 0) return false;
    usedAsPred[arc] = 1;
    const bool joins = (m_tail[arc] == v && m_head[arc] == parent) || (m_head[arc] == v && m_tail[arc] == parent);
    if (!joins || m_depth[v] != m_depth[parent] + 1) return false;
  }
  return true;
}

bool NetworkSimplex::Impl::isOptimal() const {
  if (m_nodeCount > 0 && m_potential[0] != 0) return false;
  for (int a = 0; a < m_arcCount; ++a) {
    const CostValue reduced = reducedCost(a);
    if (m_inTree[a] != 0 ? reduced != 0 : reduced < 0) return false;
  }
  return true;
}

NetworkSimplex::NetworkSimplex(const FlowNetwork& network) : m_impl(std::make_unique<Impl>(network)) {}
NetworkSimplex::~NetworkSimplex() = default;

SolveStatus NetworkSimplex::solve(const PassCallback& onPass, CapRule capRule) {
  return m_impl->solve(onPass, capRule);
}

FlowValue NetworkSimplex::flow(int arc) const { return m_impl->flow(arc); }
bool NetworkSimplex::inTree(int arc) const { return m_impl->inTree(arc); }
CostValue NetworkSimplex::potential(int node) const { return m_impl->potential(node); }
CostValue NetworkSimplex::totalCost() const { return m_impl->totalCost(); }
long long NetworkSimplex::passCount() const { return m_impl->passCount(); }
long long NetworkSimplex::zeroStepCount() const { return m_impl->zeroStepCount(); }
long long NetworkSimplex::pivotCount() const { return m_impl->pivotCount(); }
bool NetworkSimplex::isFeasible() const { return m_impl->isFeasible(); }
bool NetworkSimplex::isOptimal() const { return m_impl->isOptimal(); }

}  // namespace tarvelo
