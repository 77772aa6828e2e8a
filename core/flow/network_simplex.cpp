#include "flow/network_simplex.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "flow/stack.h"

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

// The engine numbers nodes and arcs with int, and its arrays are indexed by those numbers.
template <class T>
class NumberedVector : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  explicit NumberedVector(std::vector<T> values) : std::vector<T>(std::move(values)) {}
  using std::vector<T>::operator[];
  typename std::vector<T>::reference operator[](int i) {
    return std::vector<T>::operator[](static_cast<std::size_t>(i));
  }
  typename std::vector<T>::const_reference operator[](int i) const {
    return std::vector<T>::operator[](static_cast<std::size_t>(i));
  }
};

[[noreturn]] void Reject(const std::string& why) { throw std::invalid_argument("NetworkSimplex: " + why); }

// What a subtree holds: its nodes, and the arcs leaving and entering them (an arc between
// two of its nodes counts in both). Sums over children, so it moves with the subtree.
struct SubtreeSize {
  int nodes = 0;
  int outArcs = 0;
  int inArcs = 0;

  SubtreeSize& operator+=(const SubtreeSize& other) {
    nodes += other.nodes;
    outArcs += other.outArcs;
    inArcs += other.inArcs;
    return *this;
  }
  SubtreeSize& operator-=(const SubtreeSize& other) {
    nodes -= other.nodes;
    outArcs -= other.outArcs;
    inArcs -= other.inArcs;
    return *this;
  }
  friend SubtreeSize operator-(SubtreeSize a, const SubtreeSize& b) { return a -= b; }
  friend bool operator==(const SubtreeSize&, const SubtreeSize&) = default;
};

// The arc that leaves at a pivot, found by the ratio test.
struct LeavingArc {
  int arc = -1;
  int child = -1;           // the endpoint of `arc` farther from the root
  FlowValue step = 0;       // its flow: what the pivot moves around the cycle
  bool onHeadSide = false;  // between the entering arc's head and the apex
};

}  // namespace

class NetworkSimplex::Impl {
 public:
  Impl(const FlowNetwork& network, long long zeroStepCap);

  SolveStatus solve(const PassCallback& onPass, CapRule capRule);

  [[nodiscard]] FlowValue flow(int arc) const { return m_flow[arc]; }
  [[nodiscard]] const std::vector<FlowValue>& flows() const { return m_flow; }
  [[nodiscard]] bool inTree(int arc) const { return m_inTree[arc] != 0; }
  [[nodiscard]] CostValue potential(int node) const { return m_potential[node] - m_potential[0]; }
  [[nodiscard]] CostValue totalCost() const;
  [[nodiscard]] long long passCount() const { return m_passes; }
  [[nodiscard]] long long zeroStepCount() const { return m_zeroSteps; }
  [[nodiscard]] long long pivotCount() const { return m_pivots; }
  [[nodiscard]] bool isFeasible() const;
  [[nodiscard]] bool isOptimal() const;

 private:
  void validate(const FlowNetwork& network) const;
  void buildAdjacency();
  // The initial tree's links and potentials, walked along the tree arcs alone (the nodes in
  // the walk's order, parents first); then their subtree sizes, once the adjacency is built.
  std::vector<int> linkInitialTree();
  void sizeInitialTree(const std::vector<int>& order);
  void markInitialEligibleArcs();

  [[nodiscard]] CostValue reducedCost(int arc) const {
    return m_cost[arc] + m_potential[m_tail[arc]] - m_potential[m_head[arc]];
  }
  [[nodiscard]] bool isEligible(int arc) const { return m_inTree[arc] == 0 && reducedCost(arc) < 0; }
  [[nodiscard]] int findEnteringArc();
  [[nodiscard]] LeavingArc findLeavingArc(int entering, int& apex) const;
  void pushFlow(int entering, int apex, FlowValue step);
  void pivot(int entering, int apex, const LeavingArc& leaving);
  void moveSizes(int from, int to, int apex, const SubtreeSize& moved);
  void rehang(int newRoot, int newParent, int viaArc, int oldRoot);
  void shiftPotentials(int root, int skipped, CostValue delta, bool refreshOutArcs);
  void detachChild(int node);
  void attachChild(int parent, int node);
  [[nodiscard]] SubtreeSize nodeSize(int node) const {
    return SubtreeSize{.nodes = 1,
                       .outArcs = m_outBegin[node + 1] - m_outBegin[node],
                       .inArcs = m_inBegin[node + 1] - m_inBegin[node]};
  }
  [[nodiscard]] bool treeIsConsistent() const;

  // The network, fixed. Arcs are sorted by (tail, head), so the arcs leaving node v are
  // [m_outBegin[v], m_outBegin[v + 1]); the arcs entering v are listed in m_inArcs from
  // m_inBegin[v] to m_inBegin[v + 1]. m_balance[v] is v's supply (outflow - inflow).
  int m_nodeCount = 0;
  int m_arcCount = 0;
  NumberedVector<int> m_tail;
  NumberedVector<int> m_head;
  NumberedVector<CostValue> m_cost;
  NumberedVector<int> m_outBegin;
  NumberedVector<int> m_inBegin;
  NumberedVector<int> m_inArcs;
  // The tail and cost of each m_inArcs[i] beside it, read in order when potentials move.
  NumberedVector<int> m_inTail;
  NumberedVector<CostValue> m_inCost;
  NumberedVector<FlowValue> m_balance;

  // The tree solution. Non-tree arcs carry flow 0.
  NumberedVector<FlowValue> m_flow;
  NumberedVector<char> m_inTree;

  // The spanning tree, rooted at node 0. For v != 0, m_parent[v] is v's neighbour towards
  // the root and m_pred[v] the tree arc between them; the root has parent and pred -1.
  // The children of a node form a doubly linked list: m_firstChild[v], then m_nextSibling /
  // m_prevSibling (-1 ends it). m_size[v] is what v's subtree holds; an ancestor's subtree
  // always has more nodes, which is how the climb to the apex knows which side to take.
  // m_potential is defined up to a constant (potential() reports it relative to node 0),
  // so a pivot may shift either side of the tree; every tree arc has reduced cost 0.
  NumberedVector<int> m_parent;
  NumberedVector<int> m_pred;
  NumberedVector<int> m_firstChild;
  NumberedVector<int> m_nextSibling;
  NumberedVector<int> m_prevSibling;
  NumberedVector<SubtreeSize> m_size;
  NumberedVector<CostValue> m_potential;

  // Holds every eligible arc (non-tree, negative reduced cost) and possibly some that no
  // longer are; findEnteringArc drops those when it meets them.
  ArcBitset m_eligible;

  Stack<int> m_pending;             // subtree walks
  std::vector<int> m_shiftedNodes;  // the nodes whose potentials moved at the current pivot

  long long m_zeroStepCap = kZeroStepCap;
  long long m_passes = 0;
  long long m_pivots = 0;
  long long m_zeroSteps = 0;
  bool m_blandTieBreak = false;  // set once m_zeroSteps has passed the cap
};

NetworkSimplex::Impl::Impl(const FlowNetwork& network, long long zeroStepCap)
    : m_nodeCount(network.nodeCount),
      m_arcCount(network.arcCount()),
      m_tail(network.tail),
      m_head(network.head),
      m_cost(network.cost),
      m_flow(network.initialFlow),
      m_eligible(network.arcCount()),
      m_zeroStepCap(zeroStepCap) {
  validate(network);
  m_inTree.assign(network.initiallyInTree.begin(), network.initiallyInTree.end());
  // The adjacency and the tree's links are apart until the sizes: built side by side.
  auto adjacency = std::async(std::launch::async, [this] { buildAdjacency(); });
  const auto order = linkInitialTree();
  adjacency.get();
  sizeInitialTree(order);
  markInitialEligibleArcs();
}

void NetworkSimplex::Impl::validate(const FlowNetwork& network) const {
  if (m_nodeCount < 0) Reject("negative node count");
  const auto arcs = static_cast<std::size_t>(m_arcCount);
  if (network.head.size() != arcs || network.cost.size() != arcs || network.initialFlow.size() != arcs ||
      network.initiallyInTree.size() != arcs) {
    Reject("arc vectors of different lengths");
  }
  auto where = [](int arc) { return "arc " + std::to_string(arc); };
  int treeArcs = 0;
  for (int a = 0; a < m_arcCount; ++a) {
    if (m_tail[a] < 0 || m_tail[a] >= m_nodeCount || m_head[a] < 0 || m_head[a] >= m_nodeCount) {
      Reject(where(a) + " has an endpoint outside the nodes");
    }
    if (m_tail[a] == m_head[a]) Reject(where(a) + " is a loop");
    if (a > 0 && (m_tail[a - 1] > m_tail[a] || (m_tail[a - 1] == m_tail[a] && m_head[a - 1] >= m_head[a]))) {
      Reject(where(a) + " is out of (tail, head) order or repeats the arc before it");
    }
    if (m_flow[a] < 0) Reject(where(a) + " has a negative flow");
    if (network.initiallyInTree[static_cast<std::size_t>(a)]) {
      ++treeArcs;
    } else if (m_flow[a] != 0) {
      Reject(where(a) + " carries flow outside the tree");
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
  NumberedVector<int> next(m_inBegin.begin(), m_inBegin.end() - 1);
  for (int a = 0; a < m_arcCount; ++a) m_inArcs[next[m_head[a]]++] = a;
  m_inTail.resize(m_inArcs.size());
  m_inCost.resize(m_inArcs.size());
  for (int i = 0; i < m_arcCount; ++i) {
    m_inTail[i] = m_tail[m_inArcs[i]];
    m_inCost[i] = m_cost[m_inArcs[i]];
  }
}

std::vector<int> NetworkSimplex::Impl::linkInitialTree() {
  const auto nodes = static_cast<std::size_t>(m_nodeCount);
  m_parent.assign(nodes, -1);
  m_pred.assign(nodes, -1);
  m_firstChild.assign(nodes, -1);
  m_nextSibling.assign(nodes, -1);
  m_prevSibling.assign(nodes, -1);
  m_potential.assign(nodes, 0);
  std::vector<int> order;  // parents before children
  if (m_nodeCount == 0) return order;

  // Each tree arc under both its ends.
  NumberedVector<int> firstTreeArc(nodes + 1, 0);
  for (int a = 0; a < m_arcCount; ++a) {
    if (m_inTree[a] == 0) continue;
    ++firstTreeArc[m_tail[a] + 1];
    ++firstTreeArc[m_head[a] + 1];
  }
  for (int v = 0; v < m_nodeCount; ++v) firstTreeArc[v + 1] += firstTreeArc[v];
  NumberedVector<int> treeArcs(static_cast<std::size_t>(firstTreeArc[m_nodeCount]));
  NumberedVector<int> next(firstTreeArc.begin(), firstTreeArc.end() - 1);
  for (int a = 0; a < m_arcCount; ++a) {
    if (m_inTree[a] == 0) continue;
    treeArcs[next[m_tail[a]]++] = a;
    treeArcs[next[m_head[a]]++] = a;
  }

  NumberedVector<char> reached(nodes, 0);
  reached[0] = 1;
  order.reserve(nodes);
  m_pending.Push(0);
  while (m_pending.StackCount() > 0) {
    const int u = m_pending.Pop();
    order.push_back(u);
    for (int i = firstTreeArc[u]; i < firstTreeArc[u + 1]; ++i) {
      const int a = treeArcs[i];
      const bool out = m_tail[a] == u;
      const int v = out ? m_head[a] : m_tail[a];
      if (reached[v]) continue;
      reached[v] = 1;
      m_pred[v] = a;
      m_potential[v] = out ? m_potential[u] + m_cost[a] : m_potential[u] - m_cost[a];
      attachChild(u, v);
      m_pending.Push(v);
    }
  }
  // nodeCount - 1 arcs that reach every node form a spanning tree.
  if (static_cast<int>(order.size()) != m_nodeCount) Reject("the tree arcs do not connect every node");
  return order;
}

void NetworkSimplex::Impl::sizeInitialTree(const std::vector<int>& order) {
  m_size.assign(static_cast<std::size_t>(m_nodeCount), SubtreeSize{});
  for (auto node = order.rbegin(); node != order.rend(); ++node) {
    m_size[*node] += nodeSize(*node);
    if (*node != 0) m_size[m_parent[*node]] += m_size[*node];
  }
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
    if (m_zeroSteps > m_zeroStepCap) {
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
    pivot(entering, apex, leaving);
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
    // The node with the smaller subtree cannot be an ancestor of the other: climb it.
    if (m_size[u].nodes <= m_size[w].nodes) {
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
// from its endpoint inside that subtree. The tree changes only along the cycle. Potentials
// must move by the same amount on one side of the cut (either side will do, since they are
// defined up to a constant), so the cheaper side moves, and only arcs across the cut change
// their reduced cost: those are refreshed among the moved side's arcs.
void NetworkSimplex::Impl::pivot(int entering, int apex, const LeavingArc& leaving) {
  ++m_pivots;
  if (leaving.step == 0) ++m_zeroSteps;
  const int newRoot = leaving.onHeadSide ? m_head[entering] : m_tail[entering];
  const int newParent = leaving.onHeadSide ? m_tail[entering] : m_head[entering];
  // The cut-off side must shift by this for the entering arc's reduced cost to become 0.
  const CostValue delta = leaving.onHeadSide ? reducedCost(entering) : -reducedCost(entering);

  m_inTree[entering] = 1;
  m_eligible.reset(entering);
  m_inTree[leaving.arc] = 0;
  const SubtreeSize moved = m_size[leaving.child];
  moveSizes(m_parent[leaving.child], newParent, apex, moved);
  rehang(newRoot, newParent, entering, leaving.child);

  // When a side's potentials fall, its arcs to the other side get cheaper and may now
  // qualify; its arcs from the other side get dearer, and findEnteringArc drops them lazily.
  // Shifting the cut-off side by delta is the same as shifting the rest by -delta.
  const bool cutOffFalls = delta < 0;
  const long long cutOffWork = moved.nodes + (cutOffFalls ? moved.outArcs : moved.inArcs);
  const long long restWork =
      (m_nodeCount - moved.nodes) + (cutOffFalls ? m_arcCount - moved.inArcs : m_arcCount - moved.outArcs);
  if (cutOffWork <= restWork) {
    shiftPotentials(newRoot, -1, delta, cutOffFalls);
  } else {
    shiftPotentials(0, newRoot, -delta, !cutOffFalls);
  }
  // The leaving arc needs no refresh: its reduced cost is now minus the cycle's cost, which
  // is positive, and as a tree arc it was never in the set.
}

// The subtree `moved` leaves the tree below `from` and joins it below `to`: the ancestors
// of each up to the apex (exclusive) lose or gain it; above the apex nothing changes.
void NetworkSimplex::Impl::moveSizes(int from, int to, int apex, const SubtreeSize& moved) {
  for (int node = from; node != apex; node = m_parent[node]) m_size[node] -= moved;
  for (int node = to; node != apex; node = m_parent[node]) m_size[node] += moved;
}

// Reverses the tree path from newRoot up to oldRoot and hangs newRoot from newParent.
// On that path each node's new subtree is the whole cut-off part minus the old subtree of
// the node below it.
void NetworkSimplex::Impl::rehang(int newRoot, int newParent, int viaArc, int oldRoot) {
  const SubtreeSize whole = m_size[oldRoot];
  int node = newRoot;
  int parent = newParent;
  int arc = viaArc;
  SubtreeSize size = whole;
  for (;;) {
    const int oldParent = m_parent[node];
    const int oldArc = m_pred[node];
    const SubtreeSize oldSize = m_size[node];
    detachChild(node);
    m_pred[node] = arc;
    attachChild(parent, node);
    m_size[node] = size;
    if (node == oldRoot) return;
    size = whole - oldSize;
    parent = node;
    arc = oldArc;
    node = oldParent;
  }
}

// Adds delta to the potentials of `root`'s subtree, leaving out `skipped`'s subtree, then
// offers those nodes' outgoing (or incoming) arcs to the eligible set once every potential
// has moved. The shifted side falls against the refreshed arcs' other ends, so those arcs
// only get cheaper: an arc that does not qualify now did not before, and nothing needs
// removing (arcs that got dearer are dropped lazily by findEnteringArc). Tree arcs need no
// test of their own: their reduced cost is 0 once the potentials have moved. The nodes
// list itself is the walk's queue.
void NetworkSimplex::Impl::shiftPotentials(int root, int skipped, CostValue delta, bool refreshOutArcs) {
  m_shiftedNodes.clear();
  m_shiftedNodes.push_back(root);
  for (std::size_t k = 0; k < m_shiftedNodes.size(); ++k) {
    const int node = m_shiftedNodes[k];
    m_potential[node] += delta;
    for (int child = m_firstChild[node]; child >= 0; child = m_nextSibling[child]) {
      if (child != skipped) m_shiftedNodes.push_back(child);
    }
  }
  for (const int node : m_shiftedNodes) {
    const CostValue own = m_potential[node];
    if (refreshOutArcs) {
      for (int a = m_outBegin[node]; a < m_outBegin[node + 1]; ++a) {
        if (m_cost[a] + own - m_potential[m_head[a]] < 0) m_eligible.set(a);
      }
    } else {
      for (int i = m_inBegin[node]; i < m_inBegin[node + 1]; ++i) {
        if (m_inCost[i] + m_potential[m_inTail[i]] - own < 0) m_eligible.set(m_inArcs[i]);
      }
    }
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
  NumberedVector<FlowValue> balance(static_cast<std::size_t>(m_nodeCount), 0);
  int treeArcs = 0;
  for (int a = 0; a < m_arcCount; ++a) {
    if (m_flow[a] < 0 || (m_inTree[a] == 0 && m_flow[a] != 0)) return false;
    treeArcs += m_inTree[a] != 0 ? 1 : 0;
    balance[m_tail[a]] += m_flow[a];
    balance[m_head[a]] -= m_flow[a];
  }
  if (balance != m_balance) return false;
  if (m_nodeCount == 0) return treeArcs == 0;
  return treeArcs == m_nodeCount - 1 && treeIsConsistent();
}

// Walks the child lists from the root: every node reached once, each through a tree arc
// joining it to its parent, and every subtree's size what its nodes add up to.
bool NetworkSimplex::Impl::treeIsConsistent() const {
  if (m_parent[0] != -1 || m_pred[0] != -1) return false;
  NumberedVector<char> reached(static_cast<std::size_t>(m_nodeCount), 0);
  std::vector<int> order;
  order.push_back(0);
  reached[0] = 1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int node = order[k];
    for (int child = m_firstChild[node]; child >= 0; child = m_nextSibling[child]) {
      const int arc = m_pred[child];
      if (reached[child] != 0 || m_parent[child] != node || arc < 0 || m_inTree[arc] == 0) return false;
      const bool joins =
          (m_tail[arc] == child && m_head[arc] == node) || (m_head[arc] == child && m_tail[arc] == node);
      if (!joins) return false;
      reached[child] = 1;
      order.push_back(child);
    }
  }
  if (static_cast<int>(order.size()) != m_nodeCount) return false;
  NumberedVector<SubtreeSize> size(static_cast<std::size_t>(m_nodeCount));
  for (auto node = order.rbegin(); node != order.rend(); ++node) {
    size[*node] += nodeSize(*node);
    if (*node != 0) size[m_parent[*node]] += size[*node];
  }
  return size == m_size;
}

bool NetworkSimplex::Impl::isOptimal() const {
  for (int a = 0; a < m_arcCount; ++a) {
    const CostValue reduced = reducedCost(a);
    if (m_inTree[a] != 0 ? reduced != 0 : reduced < 0) return false;
  }
  return true;
}

NetworkSimplex::NetworkSimplex(const FlowNetwork& network, long long zeroStepCap)
    : m_impl(std::make_unique<Impl>(network, zeroStepCap)) {}
NetworkSimplex::~NetworkSimplex() = default;

SolveStatus NetworkSimplex::solve(const PassCallback& onPass, CapRule capRule) {
  return m_impl->solve(onPass, capRule);
}

FlowValue NetworkSimplex::flow(int arc) const { return m_impl->flow(arc); }
const std::vector<FlowValue>& NetworkSimplex::flows() const { return m_impl->flows(); }
bool NetworkSimplex::inTree(int arc) const { return m_impl->inTree(arc); }
CostValue NetworkSimplex::potential(int node) const { return m_impl->potential(node); }
CostValue NetworkSimplex::totalCost() const { return m_impl->totalCost(); }
long long NetworkSimplex::passCount() const { return m_impl->passCount(); }
long long NetworkSimplex::zeroStepCount() const { return m_impl->zeroStepCount(); }
long long NetworkSimplex::pivotCount() const { return m_impl->pivotCount(); }
bool NetworkSimplex::isFeasible() const { return m_impl->isFeasible(); }
bool NetworkSimplex::isOptimal() const { return m_impl->isOptimal(); }

}  // namespace tarvelo
