/*
 * Checks a claimed min-cost flow against the network's own data and, where LEMON is built in,
 * solves the same problem a second time. Both routes derive node supplies from the initial flow
 * through Supplies, so they judge the same problem. The optimality check runs the feasibility
 * check first and goes on only if that found nothing. The LEMON functions exist in two variants
 * chosen by TARVELO_HAVE_LEMON, so callers link either way and get nullopt without the library.
 */
#include "testing/flow_certificate.h"

#include <cstddef>
#include <limits>

#ifdef TARVELO_HAVE_LEMON
#include <lemon/network_simplex.h>
#include <lemon/smart_graph.h>
#endif

// LEMON's graph types copy trivially default-constructed nodes and arcs, which GCC (with
// sanitizers) takes for uninitialised reads once inlined here; the values are never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tarvelo::testing {
namespace {

// Problems beyond this number are dropped, which cannot turn a failed certificate into a good one,
// since ok() asks only whether the list is empty.
constexpr std::size_t kMaxProblemsReported = 5;

void Note(FlowCertificate& certificate, std::string problem) {
  if (certificate.problems.size() < kMaxProblemsReported) certificate.problems.push_back(std::move(problem));
}

// A node's supply is its initial outflow minus its initial inflow. A single arc from 0 to 1 with
// initial flow 3 gives supplies 3 and -3. Each arc adds and subtracts the same amount, so the
// supplies sum to zero.
std::vector<FlowValue> Supplies(const FlowNetwork& network) {
  std::vector<FlowValue> supply(static_cast<std::size_t>(network.nodeCount), 0);
  for (std::size_t a = 0; a < network.tail.size(); ++a) {
    supply[static_cast<std::size_t>(network.tail[a])] += network.initialFlow[a];
    supply[static_cast<std::size_t>(network.head[a])] -= network.initialFlow[a];
  }
  return supply;
}

}  // namespace

FlowCertificate CertifyFeasibleFlow(const FlowNetwork& network, std::span<const FlowValue> flows) {
  FlowCertificate certificate;
  const auto arcs = static_cast<std::size_t>(network.arcCount());
  // The loop below indexes flows by arc, so a wrong length has to end the check here.
  if (flows.size() != arcs) {
    Note(certificate,
         "flows for " + std::to_string(flows.size()) + " arcs, network has " + std::to_string(arcs));
    return certificate;
  }
  // Starts at the supply, loses what leaves and gains what enters, so a node that keeps its
  // balance ends at exactly 0.
  std::vector<FlowValue> balance = Supplies(network);
  for (std::size_t a = 0; a < arcs; ++a) {
    if (flows[a] < 0)
      Note(certificate, "arc " + std::to_string(a) + " has negative flow " + std::to_string(flows[a]));
    balance[static_cast<std::size_t>(network.tail[a])] -= flows[a];
    balance[static_cast<std::size_t>(network.head[a])] += flows[a];
    certificate.primalCost += network.cost[a] * flows[a];
  }
  for (std::size_t v = 0; v < balance.size(); ++v) {
    if (balance[v] != 0) {
      Note(certificate, "node " + std::to_string(v) + " is off its balance by " + std::to_string(balance[v]));
    }
  }
  return certificate;
}

FlowCertificate CertifyOptimalFlow(const FlowNetwork& network, std::span<const FlowValue> flows,
                                   std::span<const CostValue> potentials) {
  FlowCertificate certificate = CertifyFeasibleFlow(network, flows);
  // Optimality means nothing for an infeasible flow; dualCost then stays 0.
  if (!certificate.ok()) return certificate;
  if (potentials.size() != static_cast<std::size_t>(network.nodeCount)) {
    Note(certificate, "potentials for " + std::to_string(potentials.size()) + " nodes");
    return certificate;
  }
  for (std::size_t a = 0; a < flows.size(); ++a) {
    // With cost 4 and tail potential 1, a head potential of 5 gives 0, where flow is allowed. A
    // head potential of 6 gives -1, so the arc could still lower the total, and 3 gives 2, where
    // the arc must be empty.
    const CostValue reduced = network.cost[a] + potentials[static_cast<std::size_t>(network.tail[a])] -
                              potentials[static_cast<std::size_t>(network.head[a])];
    if (reduced < 0)
      Note(certificate, "arc " + std::to_string(a) + " has negative reduced cost " + std::to_string(reduced));
    if (reduced > 0 && flows[a] > 0) {
      Note(certificate,
           "arc " + std::to_string(a) + " carries flow at reduced cost " + std::to_string(reduced));
    }
  }
  const std::vector<FlowValue> supply = Supplies(network);
  // The minus sign follows from potentials that grow along an arc by its cost. One arc of cost 4
  // carrying 3 units, with potentials 0 and 4 and supplies 3 and -3, gives -(3*0 - 3*4) = 12,
  // equal to the primal 4*3.
  for (std::size_t v = 0; v < supply.size(); ++v) certificate.dualCost -= supply[v] * potentials[v];
  if (certificate.dualCost != certificate.primalCost) {
    Note(certificate, "primal cost " + std::to_string(certificate.primalCost) + " differs from dual cost " +
                          std::to_string(certificate.dualCost));
  }
  return certificate;
}

const char* LemonPivotRuleName(LemonPivotRule rule) {
  switch (rule) {
    case LemonPivotRule::FirstEligible:
      return "first eligible";
    case LemonPivotRule::BestEligible:
      return "best eligible";
    case LemonPivotRule::BlockSearch:
      return "block search";
    case LemonPivotRule::CandidateList:
      return "candidate list";
    case LemonPivotRule::AlteringList:
      return "altering list";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new rule lacks a name.
  return "?";
}

#ifdef TARVELO_HAVE_LEMON

struct LemonNetwork::Impl {
  using Graph = lemon::SmartDigraph;
  using Simplex = lemon::NetworkSimplex<Graph, long long, long long>;
  // Declared before the maps because they register with the graph: it has to be built first and
  // destroyed last.
  Graph graph;
  Graph::ArcMap<long long> cost{graph};
  Graph::NodeMap<long long> supply{graph};
};

LemonNetwork::LemonNetwork(const FlowNetwork& network) : m_impl(std::make_unique<Impl>()) {
  Impl& lemonNetwork = *m_impl;
  lemonNetwork.graph.reserveNode(network.nodeCount);
  lemonNetwork.graph.reserveArc(network.arcCount());
  // Translates node numbers into LEMON nodes; the position in this vector is the number used by
  // tail and head.
  std::vector<Impl::Graph::Node> nodes;
  for (int v = 0; v < network.nodeCount; ++v) nodes.push_back(lemonNetwork.graph.addNode());
  const std::vector<FlowValue> supply = Supplies(network);
  for (std::size_t a = 0; a < network.tail.size(); ++a) {
    const auto arc = lemonNetwork.graph.addArc(nodes[static_cast<std::size_t>(network.tail[a])],
                                               nodes[static_cast<std::size_t>(network.head[a])]);
    lemonNetwork.cost[arc] = network.cost[a];
  }
  for (std::size_t v = 0; v < nodes.size(); ++v) lemonNetwork.supply[nodes[v]] = supply[v];
}

// Each call sets up a fresh solver on the stored graph, so no run starts from the basis of an
// earlier one and the rules can be compared on equal terms. No bounds are set, which in LEMON
// means a lower bound of 0 and no upper bound.
std::optional<CostValue> LemonNetwork::optimalCost(LemonPivotRule rule) const {
  Impl::Simplex simplex(m_impl->graph);
  simplex.costMap(m_impl->cost).supplyMap(m_impl->supply);
  auto lemonRule = Impl::Simplex::BLOCK_SEARCH;
  switch (rule) {
    case LemonPivotRule::FirstEligible:
      lemonRule = Impl::Simplex::FIRST_ELIGIBLE;
      break;
    case LemonPivotRule::BestEligible:
      lemonRule = Impl::Simplex::BEST_ELIGIBLE;
      break;
    case LemonPivotRule::BlockSearch:
      lemonRule = Impl::Simplex::BLOCK_SEARCH;
      break;
    case LemonPivotRule::CandidateList:
      lemonRule = Impl::Simplex::CANDIDATE_LIST;
      break;
    case LemonPivotRule::AlteringList:
      lemonRule = Impl::Simplex::ALTERING_LIST;
      break;
  }
  // Infeasible and unbounded problems both end here.
  if (simplex.run(lemonRule) != Impl::Simplex::OPTIMAL) return std::nullopt;
  return simplex.totalCost();
}

bool LemonAvailable() { return true; }

std::optional<CostValue> LemonOptimalCostWithLowerBounds(const FlowNetwork& network,
                                                         std::span<const FlowValue> lowerBounds,
                                                         const std::vector<ExactArc>& exact) {
  using Graph = lemon::SmartDigraph;
  using Simplex = lemon::NetworkSimplex<Graph, long long, long long>;
  Graph graph;
  Graph::ArcMap<long long> cost(graph), lower(graph), upper(graph);
  Graph::NodeMap<long long> supply(graph);
  std::vector<Graph::Node> nodes;
  for (int v = 0; v < network.nodeCount; ++v) nodes.push_back(graph.addNode());
  const long long unbounded = std::numeric_limits<long long>::max();  // LEMON: no upper bound
  for (std::size_t a = 0; a < network.tail.size(); ++a) {
    const auto arc = graph.addArc(nodes[static_cast<std::size_t>(network.tail[a])],
                                  nodes[static_cast<std::size_t>(network.head[a])]);
    cost[arc] = network.cost[a];
    // Arcs past the end of the span get 0, so an empty span means no lower bounds at all.
    lower[arc] = a < lowerBounds.size() ? lowerBounds[a] : 0;
    upper[arc] = unbounded;
  }
  // Both ends must be node numbers of the network, as they index nodes directly.
  for (const ExactArc& extra : exact) {
    const auto arc = graph.addArc(nodes[static_cast<std::size_t>(extra.tail)],
                                  nodes[static_cast<std::size_t>(extra.head)]);
    cost[arc] = 0;
    // Equal bounds leave the solver no choice of flow here, and the zero cost keeps the arc out of
    // the total.
    lower[arc] = extra.flow;
    upper[arc] = extra.flow;
  }
  // The supplies stay those of the unbounded problem; flow on the exact arcs counts against them
  // like any other flow.
  const std::vector<FlowValue> supplies = Supplies(network);
  for (std::size_t v = 0; v < nodes.size(); ++v) supply[nodes[v]] = supplies[v];
  Simplex simplex(graph);
  simplex.costMap(cost).lowerMap(lower).upperMap(upper).supplyMap(supply);
  if (simplex.run(Simplex::BLOCK_SEARCH) != Simplex::OPTIMAL) return std::nullopt;
  return simplex.totalCost();
}

#else

// An empty type is enough to let the constructor and the unique_ptr work unchanged.
struct LemonNetwork::Impl {};
LemonNetwork::LemonNetwork(const FlowNetwork&) : m_impl(std::make_unique<Impl>()) {}
std::optional<CostValue> LemonNetwork::optimalCost(LemonPivotRule) const { return std::nullopt; }
bool LemonAvailable() { return false; }
std::optional<CostValue> LemonOptimalCostWithLowerBounds(const FlowNetwork&, std::span<const FlowValue>,
                                                         const std::vector<ExactArc>&) {
  return std::nullopt;
}

#endif

// Defined after both variants because unique_ptr needs the complete Impl to delete it; defaulting
// it in the header would not compile.
LemonNetwork::~LemonNetwork() = default;

// Copies the network on each call; keep a LemonNetwork instead to solve the same one repeatedly.
std::optional<CostValue> LemonOptimalCost(const FlowNetwork& network) {
  return LemonNetwork(network).optimalCost(LemonPivotRule::BlockSearch);
}

}  // namespace tarvelo::testing
