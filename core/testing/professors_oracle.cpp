/*
 * Solves the professors' assignment with a plain network simplex on dense matrices and turns the
 * flows into a report or a distribution. Rows are the professors plus a last row for vacancies;
 * columns are the courses plus column 0 for turns left over. A cell's state is 0 for no arc, 1 for
 * an arc outside the spanning tree and 2 for a tree arc. buildNetwork must come first, as it sizes
 * the matrices and sets the starting tree; each pass then recomputes parents and potentials before
 * it pivots.
 */
#include "testing/professors_oracle.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "flow/stack.h"

namespace tarvelo::testing {
namespace {

using Int = std::int64_t;

// The solver's state, named as the procedures name it; every scan in ascending order.
class LiteralProfessorsSolver {
 public:
  LiteralProfessorsSolver(const InputLists& lists, const PreferenceTable& table) : m_table(table) {
    m_run.professorCount = lists.staffCount();
    m_run.lastCourse = lists.lastCourseIndex();
    n = m_run.professorCount;
    m = m_run.lastCourse;
    r = lists.regularCourseCount;
    // Staff nodes are 0 to n and course nodes n + 1 to N - 1. With n = 2 and m = 3 there are 7
    // nodes, and course 1 is node 4.
    N = n + m + 2;
  }

  void buildNetwork() {
    const auto cells = static_cast<std::size_t>((n + 1) * (m + 1));
    m_run.arcState.assign(cells, 0);
    m_run.arcCost.assign(cells, 0);
    for (int i = 0; i <= n - 1; ++i) {
      const Int turns = m_table.turns(i);
      for (int k = 1; k <= 4; ++k) {
        const int c = m_table.option(i, k);
        if (c != 0) {
          State(i, c) = 1;
          Cost(i, c) = k;
          // The first options, as many as the member has turns, all cost 1: with 2 turns the four
          // costs are 1, 1, 3, 4. Repeating this for each k matters when a course is named twice,
          // since the line above has just overwritten its cost with the later rank.
          for (int j = 1; j <= std::min<Int>(turns, 4); ++j) Cost(i, m_table.option(i, j)) = 1;
        }
      }
      const int v = m_table.value(i, kOptionalCourseField);
      if (v != 0) {
        State(i, r + v) = 1;
        Cost(i, r + v) = 5;
      }
      // Has to follow the option loop, which may have written 1 into column 0 for an empty option.
      State(i, 0) = 1;
      Cost(i, 0) = 50;
    }
    State(n, 0) = 1;
    Cost(n, 0) = 0;
    for (int c = 1; c <= r; ++c) {
      State(n, c) = 1;
      Cost(n, c) = 50;
    }
    for (int c = r + 1; c <= m; ++c) {
      State(n, c) = 1;
      Cost(n, c) = 6;
    }
    m_run.zeroStepCount = 0;
    m_run.arcFlow.assign(cells, 0);
    // The starting flow leaves every course vacant and every turn unassigned. Its m + n arcs and
    // the arc from row n to column 0 make N - 1 tree arcs, which join all N nodes.
    for (int c = 1; c <= m; ++c) {
      Flow(n, c) = 1;
      State(n, c) = 2;
    }
    for (int i = 0; i <= n - 1; ++i) {
      Flow(i, 0) = m_table.turns(i);
      State(i, 0) = 2;
    }
    State(n, 0) = 2;
  }

  // Walks the tree from node 0 with a stack and sets potentials so that each tree arc has reduced
  // cost 0. Nothing is carried over from the previous tree.
  void CalcularCamino() {
    m_run.parent.assign(static_cast<std::size_t>(N), 0);
    m_run.potential.assign(static_cast<std::size_t>(N), 0);
    std::vector<char> reached(static_cast<std::size_t>(N), 0);
    Stack<int> treeStack;
    treeStack.Push(0);
    Parent(0) = -1;
    Potential(0) = 0;
    reached[0] = 1;
    while (treeStack.StackCount() > 0) {
      const int b = treeStack.Pop();
      if (b <= n) {
        const std::int8_t* stateRow = RowOf(m_run.arcState, b);  // raw rows keep sanitizer builds quick
        for (int v = n + 1; v <= N - 1; ++v) {
          if (!reached[static_cast<std::size_t>(v)] && stateRow[v - n - 1] == 2) {
            Parent(v) = b;
            Potential(v) = Cost(b, v - n - 1) + Potential(b);
            treeStack.Push(v);
            reached[static_cast<std::size_t>(v)] = 1;
          }
        }
      } else {
        const int c = b - n - 1;
        // The column is read in place with a stride of m + 1, the length of a row.
        const std::int8_t* stateColumn = m_run.arcState.data() + c;
        for (int u = 0; u <= n; ++u) {
          if (!reached[static_cast<std::size_t>(u)] &&
              stateColumn[static_cast<std::ptrdiff_t>(u) * (m + 1)] == 2) {
            Parent(u) = b;
            // Against the arc's direction the cost is subtracted: a course at potential 50 reached
            // over an arc of cost 3 puts the staff node at 47.
            Potential(u) = Potential(b) - Cost(u, c);
            treeStack.Push(u);
            reached[static_cast<std::size_t>(u)] = 1;
          }
        }
      }
    }
  }

  void MinCostFlowLoop() {
    for (;;) {
      // Counts the pivots that moved no flow over the whole run, not in a row, and ends a run that
      // might otherwise cycle forever.
      if (m_run.zeroStepCount > 5000) {
        m_run.stoppedAtCap = true;
        return;
      }
      CalcularCamino();
      // Includes the last pass, which finds no entering arc: three pivots to the optimum make four
      // passes.
      ++m_run.passCount;

      std::vector<int> pivotCycle(static_cast<std::size_t>(N + 1), 0);
      std::vector<bool> cycleMark(static_cast<std::size_t>(N), false);
      Stack<int> branchStack;

      int enteringI = -1;
      int enteringC = -1;
      // Takes the first arc with negative reduced cost in row order, not the best one. Among
      // equally good assignments this order decides the result, so it must not change.
      for (int i = 0; i <= n && enteringI < 0; ++i) {
        const std::int8_t* stateRow = RowOf(m_run.arcState, i);
        const Int* costRow = RowOf(m_run.arcCost, i);
        const Int* coursePotential = m_run.potential.data() + n + 1;
        for (int c = 0; c <= m; ++c) {
          if (stateRow[c] == 1 && costRow[c] + Potential(i) - coursePotential[c] < 0) {
            enteringI = i;
            enteringC = c;
            break;
          }
        }
      }
      if (enteringI < 0) return;

      const int headNode = n + 1 + enteringC;
      // The cycle starts at the entering arc's course and climbs to the root. Tree arcs join staff
      // to courses, so even positions hold courses and odd ones staff.
      Cycle(pivotCycle, 0) = headNode;
      cycleMark[static_cast<std::size_t>(headNode)] = true;
      int position = 0;
      while (Parent(Cycle(pivotCycle, position)) >= 0) {
        const int parent = static_cast<int>(Parent(Cycle(pivotCycle, position)));
        ++position;
        Cycle(pivotCycle, position) = parent;
        cycleMark[static_cast<std::size_t>(parent)] = true;
      }
      int x = enteringI;
      // Climbs from the entering staff node to the first node already on that path, where the two
      // branches meet.
      while (!cycleMark[static_cast<std::size_t>(x)]) {
        branchStack.Push(x);
        x = static_cast<int>(Parent(x));
      }
      int apexPosition = 0;
      while (Cycle(pivotCycle, apexPosition) != x) ++apexPosition;
      int a = apexPosition;
      // Popping reverses the climb, so the cycle runs down from the meeting node to the entering
      // staff node, overwriting the rest of the path to the root. The first pivot into course c
      // from professor 0 gives course c, row n, column 0, professor 0, course c, with L = 4.
      while (branchStack.StackCount() > 0) {
        ++a;
        Cycle(pivotCycle, a) = branchStack.Pop();
      }
      const int L = a + 1;
      Cycle(pivotCycle, L) = headNode;
      pivotCycle.resize(static_cast<std::size_t>(L + 1));

      Int step = 10000;
      int leavingPosition = -9;
      // Arcs from position t + 1 to t lose flow. Every cycle passes a course other than 0, whose
      // arcs carry at most 1 unit, so with non-negative turns the step is 0 or 1. The strict
      // comparison keeps the first of equal arcs, which decides the next tree.
      for (int t = 0; t < L; t += 2) {
        const Int f = Flow(Cycle(pivotCycle, t + 1), Cycle(pivotCycle, t) - n - 1);
        if (f < step) {
          step = f;
          leavingPosition = t;
        }
      }
      if (step == 0) ++m_run.zeroStepCount;
      for (int t = 0; t < L; t += 2) {
        // Each staff node on the cycle gives up on one side what it gains on the other, so its
        // total is unchanged.
        Flow(Cycle(pivotCycle, t + 1), Cycle(pivotCycle, t) - n - 1) -= step;
        Flow(Cycle(pivotCycle, t + 1), Cycle(pivotCycle, t + 2) - n - 1) += step;
      }
      // One arc enters the tree and one of the losing arcs leaves, so it stays a spanning tree.
      // Parents and potentials are out of date until the next CalcularCamino.
      State(enteringI, enteringC) = 2;
      State(Cycle(pivotCycle, leavingPosition + 1), Cycle(pivotCycle, leavingPosition) - n - 1) = 1;
    }
  }

  // Moves the run out, so it has to be the last call on the solver.
  ProfessorsOracleRun take() { return std::move(m_run); }

 private:
  [[nodiscard]] std::size_t cell(int i, int c) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(m + 1) + static_cast<std::size_t>(c);
  }
  template <class Cell>
  const Cell* RowOf(const std::vector<Cell>& matrix, int i) const {
    return matrix.data() + cell(i, 0);
  }
  std::int8_t& State(int i, int c) { return m_run.arcState[cell(i, c)]; }
  Int& Cost(int i, int c) { return m_run.arcCost[cell(i, c)]; }
  Int& Flow(int i, int c) { return m_run.arcFlow[cell(i, c)]; }
  Int& Parent(int v) { return m_run.parent[static_cast<std::size_t>(v)]; }
  Int& Potential(int v) { return m_run.potential[static_cast<std::size_t>(v)]; }
  static int& Cycle(std::vector<int>& cycle, int position) {
    return cycle[static_cast<std::size_t>(position)];
  }

  const PreferenceTable& m_table;
  ProfessorsOracleRun m_run;
  int n = 0;
  int m = 0;
  int r = 0;
  int N = 0;
};

}  // namespace

std::int64_t ProfessorsOracleRun::totalCost() const {
  std::int64_t total = 0;
  for (std::size_t k = 0; k < arcFlow.size(); ++k) total += arcCost[k] * arcFlow[k];
  return total;
}

ProfessorsOracleRun RunProfessorsOracle(const InputLists& lists, const PreferenceTable& table) {
  LiteralProfessorsSolver solver(lists, table);
  solver.buildNetwork();
  solver.MinCostFlowLoop();
  return solver.take();
}

ProfessorsOracleRun BuildProfessorsOracleNetwork(const InputLists& lists, const PreferenceTable& table) {
  LiteralProfessorsSolver solver(lists, table);
  solver.buildNetwork();
  // Fills in the parents and potentials of the starting tree without any pivot.
  solver.CalcularCamino();
  return solver.take();
}

std::string ProfessorsOracleReport(const InputLists& lists, const ProfessorsOracleRun& run) {
  const int n = run.professorCount;
  auto nameOf = [&](int i) {
    return i == n ? std::string("Nadie") : lists.staff[static_cast<std::size_t>(i)];
  };
  std::string report;
  for (int c = 1; c <= run.lastCourse; ++c) {
    std::string line = lists.courses[static_cast<std::size_t>(c)];
    // Row n comes last, so "Nadie" follows any professors on the line.
    for (int i = 0; i <= n; ++i) {
      if (run.flow(i, c) > 0) line += " ..... " + nameOf(i);
    }
    report += line + "\r\n";
  }
  report += "\r\n\r\n";
  report += "Falta asignar alguna materia a:\r\n";
  report += "\r\n";
  std::string closing;
  for (int i = 0; i <= n - 1; ++i) {
    if (run.flow(i, 0) > 0) closing += lists.staff[static_cast<std::size_t>(i)] + ",";
  }
  if (!closing.empty()) {
    // Drops the comma after the last name.
    closing.pop_back();
  } else {
    closing = "----";
  }
  report += closing + "\r\n";
  return report;
}

Distribution ProfessorsOracleDistribution(const ProfessorsOracleRun& run) {
  Distribution distribution;
  const int n = run.professorCount;
  for (int c = 1; c <= run.lastCourse; ++c) {
    CourseCoverage coverage;
    for (int i = 0; i < n; ++i) {
      if (run.flow(i, c) > 0) coverage.staff.push_back(i);
    }
    coverage.uncoveredTurns = run.flow(n, c);
    // Courses start at 1 here but at 0 in the distribution, so course c lands at index c - 1.
    distribution.courses.push_back(std::move(coverage));
  }
  for (int i = 0; i < n; ++i) {
    // A professor is listed once however many turns are left over.
    if (run.flow(i, 0) > 0) distribution.unassignedStaff.push_back(i);
  }
  return distribution;
}

}  // namespace tarvelo::testing
