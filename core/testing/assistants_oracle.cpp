/*
 * Solves the assistants' assignment as a minimum cost flow with the network simplex method on
 * square matrices. The constructor lays out the nodes and a starting spanning tree that already
 * carries a balanced flow. MinCostFlow then repeats one pass: label the tree, find an arc outside
 * it that lowers the cost, close the cycle, move flow and swap one arc for another. The tree arcs
 * must go on spanning the nodes, since the labels and the cycle search depend on it. The
 * distribution and the report read the matrices as they stand, so they belong after MinCostFlow.
 */
#include "testing/assistants_oracle.h"

#include <limits>
#include <stdexcept>

#include "flow/stack.h"

namespace tarvelo::testing {
namespace {

constexpr int kNoArc = 0;
constexpr int kOutsideTree = 1;
constexpr int kInTree = 2;
// Cost of one turn left over with a member, and of one vacancy left in a course. An assignment
// removes one of each, so it saves 100 and costs at most 4.
constexpr std::int32_t kPenalty = 50;

}  // namespace

AssistantsOracle::AssistantsOracle(const InputLists& lists, const PreferenceTable& table) {
  const int s = lists.staffCount();
  const int c = lists.lastCourseIndex();
  m_staffCount = s;
  m_courseCount = c;

  // 1. Count the option nodes.
  int k = 0;
  for (int i = 0; i < s; ++i) {
    if (table.turns(i) > 1) {
      for (int option = 1; option <= 4; ++option) {
        if (table.option(i, option) != 0) ++k;
      }
    }
  }
  m_optionNodeCount = k;
  // Members are nodes 0 to s − 1, the vacancy node is s, the surplus node s + 1, courses run from
  // s + 2 to s + c + 1, and option nodes follow. With s = 2, c = 3 and k = 4 the last node is 10.
  // It has to be set before cell() is used, which takes its row width from it.
  m_lastNode = s + c + k + 1;

  // 2. The three matrices, all zero.
  const std::size_t cells = cell(m_lastNode, m_lastNode) + 1;
  m_state.assign(cells, kNoArc);
  m_cost.assign(cells, 0);
  m_flow.assign(cells, 0);

  // 3. Members.
  int r = 0;
  for (int i = 0; i < s; ++i) {
    const int turns = table.turns(i);
    if (turns == 1) {
      for (int option = 1; option <= 4; ++option) {
        const int course = table.option(i, option);
        if (course != 0) {
          // A member with one turn cannot send more than one unit, so a direct arc is enough. A
          // course repeated in the row keeps the cost of its last option, as both share one cell.
          m_state[cell(i, s + 1 + course)] = kOutsideTree;
          m_cost[cell(i, s + 1 + course)] = option;
        }
      }
    }
    if (turns > 1) {
      for (int option = 1; option <= 4; ++option) {
        const int course = table.option(i, option);
        if (course != 0) {
          ++r;
          // An option node takes in exactly one unit, at first from its course. When the member
          // supplies it instead, the course needs one vacancy less, so a member gives at most one
          // turn per option.
          const int m = s + c + 1 + r;
          m_state[cell(i, m)] = kOutsideTree;
          m_state[cell(s + 1 + course, m)] = kInTree;
          m_cost[cell(i, m)] = option;
          // Options 1 to 4 cost 1, 1, 2 and 3 here, so the first two rank equal.
          if (option > 1) m_cost[cell(i, m)] = option - 1;
          m_cost[cell(s + 1 + course, m)] = 0;
          m_flow[cell(s + 1 + course, m)] = 1;
        }
      }
    }
    m_state[cell(i, s + 1)] = kInTree;
    m_cost[cell(i, s + 1)] = kPenalty;
    m_flow[cell(i, s + 1)] = turns;
  }
  // 4. Courses.
  for (int course = 1; course <= c; ++course) {
    m_state[cell(s, s + 1 + course)] = kInTree;
    m_cost[cell(s, s + 1 + course)] = kPenalty;
    m_flow[cell(s, s + 1 + course)] = lists.courseTurns[static_cast<std::size_t>(course)][0];
  }
  // 5. Balance arc.
  m_state[cell(s, s + 1)] = kInTree;
  m_cost[cell(s, s + 1)] = 0;

  const auto nodes = static_cast<std::size_t>(m_lastNode + 1);
  m_parent.assign(nodes, 0);
  m_potential.assign(nodes, 0);
  m_orientation.assign(nodes, 0);
}

void AssistantsOracle::CalcularCamino() {
  const auto nodes = static_cast<std::size_t>(m_lastNode + 1);
  m_parent.assign(nodes, 0);
  m_potential.assign(nodes, 0);
  m_orientation.assign(nodes, 0);
  std::vector<char> reached(nodes, 0);  // flags
  Stack<int> treeStack;

  treeStack.Push(0);
  m_parent[0] = -1;
  m_potential[0] = 0;
  reached[0] = 1;
  // Raw rows and columns: the same cells in the same order, cheaper in unoptimised builds.
  const std::int8_t* state = m_state.data();
  const std::int32_t* cost = m_cost.data();
  const auto width = static_cast<std::size_t>(m_lastNode + 1);
  while (treeStack.StackCount() > 0) {
    const int u = treeStack.Pop();
    const std::size_t row = index(u) * width;
    for (int v = 1; v <= m_lastNode; ++v) {
      if (!reached[index(v)] && state[row + index(v)] == kInTree) {
        m_parent[index(v)] = u;
        // Set so that cost + potential(tail) − potential(head) is 0 on tree arcs. In the starting
        // tree, walked from member 0, nodes s + 1 and s get 50 and the courses 100.
        m_potential[index(v)] = cost[row + index(v)] + m_potential[index(u)];
        m_orientation[index(v)] = -1;
        treeStack.Push(v);
        reached[index(v)] = 1;
      }
    }
    for (int v = 1; v <= m_lastNode; ++v) {
      const std::size_t column = index(v) * width + index(u);
      if (!reached[index(v)] && state[column] == kInTree) {
        m_parent[index(v)] = u;
        m_potential[index(v)] = m_potential[index(u)] - cost[column];
        m_orientation[index(v)] = +1;
        treeStack.Push(v);
        reached[index(v)] = 1;
      }
    }
  }
}

void AssistantsOracle::advanceBar() {
  ++m_barMoves;
  // Runs 0, 10, … 4980, 4990 and back to 0, so 5000 itself is never reached.
  m_barValue = m_barValue > 4980 ? 0 : m_barValue + 10;
}

void AssistantsOracle::MinCostFlow() {
  m_zeroStepCount = 0;
  for (;;) {
    // The count covers the whole run, not a streak: 5001 pivots without flow, however spread out,
    // end it.
    if (m_zeroStepCount > kZeroStepCap) {
      m_stoppedAtCap = true;
      return;
    }
    // The previous pivot changed the tree, and closing its cycle may have negated some
    // orientations, so the labels have to be rebuilt before pricing.
    CalcularCamino();
    ++m_passCount;
    advanceBar();

    std::vector<int> cycle(static_cast<std::size_t>(m_lastNode + 2), 0);
    std::vector<bool> marked(static_cast<std::size_t>(m_lastNode + 1), false);
    Stack<int> branchStack;

    // Pricing: the first arc outside the tree, tail first then head, with a negative
    // reduced cost.
    int p = -1;
    int q = -1;
    const std::int8_t* state = m_state.data();
    const std::int32_t* cost = m_cost.data();
    const std::int64_t* potential = m_potential.data();
    for (int tail = 0; tail <= m_lastNode && p < 0; ++tail) {
      const std::size_t row = cell(tail, 0);
      for (int head = 0; head <= m_lastNode; ++head) {
        // The sum is the change in total cost per unit sent from tail to head and back through the
        // tree. On the first pass a one-turn member's option of cost 1 gives 1 + 0 − 100 = −99.
        if (state[row + index(head)] == kOutsideTree &&
            cost[row + index(head)] + potential[tail] - potential[head] < 0) {
          p = tail;
          q = head;
          break;
        }
      }
    }
    if (p < 0) return;

    // Head path up to the root.
    cycle[0] = q;
    marked[index(q)] = true;
    std::size_t t = 0;
    while (m_parent[index(cycle[t])] >= 0) {
      cycle[t + 1] = m_parent[index(cycle[t])];
      marked[index(cycle[t + 1])] = true;
      ++t;
    }
    // Tail branch up to the apex, its orientations reversed.
    int v = p;
    // The first marked node is the apex, where both paths meet. The cycle walks this branch
    // downwards, against its labels, so negating them makes +1 mean "along the cycle" on both
    // sides.
    while (!marked[index(v)]) {
      branchStack.Push(v);
      m_orientation[index(v)] = -m_orientation[index(v)];
      v = m_parent[index(v)];
    }
    std::size_t a = 0;
    while (cycle[a] != v) ++a;
    const std::size_t apex = a;
    while (branchStack.StackCount() > 0) {
      ++a;
      // Overwrites what lay above the apex. With head path q, x, top, root and tail branch p, y,
      // top, the cycle becomes q, x, top, y, p, q.
      cycle[a] = branchStack.Pop();
    }
    cycle[a + 1] = cycle[0];
    cycle.resize(a + 2);
    const std::size_t last = a;

    // Ratio test over the backward arcs by position; strict, so the first least flow leaves.
    const auto node = [&](std::size_t i) { return cycle[i]; };
    std::int64_t step = std::numeric_limits<std::int64_t>::max();
    long long leaving = -9;
    for (std::size_t i = 0; i <= last; ++i) {
      // Before the apex position, the arc of node i joins it to node i + 1; after it, to node i −
      // 1. Both cases read the flow in the arc's own direction.
      if (i < apex && m_orientation[index(node(i))] == -1) {
        if (m_flow[cell(node(i + 1), node(i))] < step) {
          step = m_flow[cell(node(i + 1), node(i))];
          leaving = static_cast<long long>(i);
        }
      }
      if (i > apex && m_orientation[index(node(i))] == -1) {
        if (m_flow[cell(node(i), node(i - 1))] < step) {
          step = m_flow[cell(node(i), node(i - 1))];
          leaving = static_cast<long long>(i);
        }
      }
    }
    if (leaving < 0) throw std::logic_error("assistants' oracle: a cycle without a backward arc");
    if (step == 0) ++m_zeroStepCount;
    advanceBar();

    // Forward arcs gain and backward arcs lose the same step, which keeps the nodes balanced and
    // brings the leaving arc to exactly 0, as an arc outside the tree requires.
    for (std::size_t i = 0; i <= last; ++i) {
      if (i < apex) {
        if (m_orientation[index(node(i))] == +1) {
          m_flow[cell(node(i), node(i + 1))] += step;
        } else {
          m_flow[cell(node(i + 1), node(i))] -= step;
        }
      }
      if (i > apex) {
        if (m_orientation[index(node(i))] == +1) {
          m_flow[cell(node(i - 1), node(i))] += step;
        } else {
          m_flow[cell(node(i), node(i - 1))] -= step;
        }
      }
    }
    m_state[cell(p, q)] = kInTree;
    m_flow[cell(p, q)] += step;

    const auto at = static_cast<std::size_t>(leaving);
    Pivot pivot{.enteringTail = p, .enteringHead = q, .step = step};
    if (at < apex) {
      pivot.leavingTail = node(at + 1);
      pivot.leavingHead = node(at);
    } else {
      pivot.leavingTail = node(at);
      pivot.leavingHead = node(at - 1);
    }
    m_state[cell(pivot.leavingTail, pivot.leavingHead)] = kOutsideTree;
    m_pivots.push_back(pivot);
  }
}

std::int64_t AssistantsOracle::totalCost() const {
  std::int64_t total = 0;
  for (std::size_t i = 0; i < m_flow.size(); ++i) total += m_cost[i] * m_flow[i];
  return total;
}

Distribution OracleDistribution(const AssistantsOracle& oracle) {
  const int s = oracle.staffCount();
  const int c = oracle.courseCount();
  const int k = oracle.optionNodeCount();
  Distribution distribution;
  for (int course = 1; course <= c; ++course) {
    const int x = s + 1 + course;
    CourseCoverage coverage;
    for (int r = 1; r <= k; ++r) {
      const int m = s + c + 1 + r;
      // The state, not the flow, tells which option nodes belong to the course: that arc's flow
      // drops to 0 when a member covers the option.
      if (oracle.state(x, m) > 0) {
        for (int i = 0; i < s; ++i) {
          if (oracle.state(i, m) > 0 && oracle.flow(i, m) > 0) coverage.staff.push_back(i);
        }
      }
    }
    for (int i = 0; i < s; ++i) {
      if (oracle.flow(i, x) > 0) coverage.staff.push_back(i);
    }
    coverage.uncoveredTurns = oracle.flow(s, x);
    distribution.courses.push_back(coverage);
  }
  for (int i = 0; i < s; ++i) {
    if (oracle.flow(i, s + 1) > 0) distribution.unassignedStaff.push_back(i);
  }
  return distribution;
}

std::string OracleReport(CategoryKey category, const InputLists& lists, const AssistantsOracle& oracle) {
  const std::string word = category == CategoryKey::AySeg ? " ayudantes" : " docentes";
  const int s = oracle.staffCount();
  const int c = oracle.courseCount();
  const int k = oracle.optionNodeCount();
  const auto name = [&](int i) { return lists.staff[static_cast<std::size_t>(i)]; };

  std::string report;
  for (int course = 1; course <= c; ++course) {
    const int x = s + 1 + course;
    std::string line = lists.courses[static_cast<std::size_t>(course)] + "......";
    for (int r = 1; r <= k; ++r) {
      const int m = s + c + 1 + r;
      if (oracle.state(x, m) > 0) {
        for (int i = 0; i < s; ++i) {
          if (oracle.state(i, m) > 0 && oracle.flow(i, m) > 0) line += name(i) + ", ";
        }
      }
    }
    for (int i = 0; i < s; ++i) {
      if (oracle.flow(i, x) > 0) line += name(i) + ", ";
    }
    if (oracle.flow(s, x) > 0) line += "faltan asignar " + std::to_string(oracle.flow(s, x)) + word;
    // Without vacancies a line such as "C1......M0, M1, " still ends in a separator, which is cut
    // here; with vacancies it ends in the word and stays whole.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, ", ") == 0) line.erase(line.size() - 2);
    report += line + "\r\n";
  }
  report += "\r\n\r\nFalta asignar alguna materia a:\r\n\r\n";
  std::string closing;
  int collected = 0;
  for (int i = 0; i < s; ++i) {
    if (oracle.flow(i, s + 1) > 0) {
      closing += (collected == 0 ? "" : ", ") + name(i);
      ++collected;
    }
  }
  report += (collected == 0 ? std::string("----") : closing) + "\r\n";
  return report;
}

}  // namespace tarvelo::testing
