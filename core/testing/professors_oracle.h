#pragma once

// The professors' distribution computed the slow, literal way, to check the product
// against: dense (n+1) × (m+1) matrices ArcState, ArcCost and ArcFlow, the network built
// cell by cell, the tree walk with a Stack relabelling every node at every pass, pricing
// row by row from the first cell, the cycle assembled in a position list, the strict ratio
// test, and the stop once more than 5000 pivots have moved no flow. It shares no code with
// the product's builder or engine; only the arithmetic is wider than 16 bits.

#include <cstdint>
#include <string>
#include <vector>

#include "data/distribution.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo::testing {

struct ProfessorsOracleRun {
  int professorCount = 0;  // n; row n is the vacancy source ("Nadie")
  int lastCourse = 0;      // m; column 0 is "NINGUNA"
  // Row-major, (n + 1) × (m + 1): entry (i, c) is the arc from staff-side node i to course c.
  // States are 0, 1 or 2; one byte each keeps the walk's column scans in cache.
  std::vector<std::int8_t> arcState;
  std::vector<std::int64_t> arcCost;
  std::vector<std::int64_t> arcFlow;
  // NodeLabels of the last labelling, per node 0 … n+m+1 (node n+1+c is course c).
  std::vector<std::int64_t> parent;
  std::vector<std::int64_t> potential;
  long long passCount = 0;  // tree labellings, the last one included (progress ticks)
  long long zeroStepCount = 0;
  bool stoppedAtCap = false;

  [[nodiscard]] std::int64_t flow(int staffSide, int course) const {
    return arcFlow[cell(staffSide, course)];
  }
  [[nodiscard]] std::int64_t cost(int staffSide, int course) const {
    return arcCost[cell(staffSide, course)];
  }
  [[nodiscard]] int state(int staffSide, int course) const { return arcState[cell(staffSide, course)]; }
  [[nodiscard]] std::int64_t totalCost() const;

 private:
  [[nodiscard]] std::size_t cell(int staffSide, int course) const {
    return static_cast<std::size_t>(staffSide) * static_cast<std::size_t>(lastCourse + 1) +
           static_cast<std::size_t>(course);
  }
};

// Builds and solves. \pre the table holds only values the network can mean (turns >= 0,
// options 0 … r, optional course 0 … m − r), rows == staffCount, 6 fields.
[[nodiscard]] ProfessorsOracleRun RunProfessorsOracle(const InputLists& lists, const PreferenceTable& table);

// The network as built and its first labelling, before any pivot.
[[nodiscard]] ProfessorsOracleRun BuildProfessorsOracleNetwork(const InputLists& lists,
                                                               const PreferenceTable& table);

// The report's bytes read straight off ArcFlow, line by line as the report is described:
// per course the name, " ..... " and each staff-side node with flow (the last is "Nadie"),
// two empty lines, "Falta asignar alguna materia a:", an empty line, and the professors
// with flow on "NINGUNA" joined by "," or "----"; CR LF after every line.
[[nodiscard]] std::string ProfessorsOracleReport(const InputLists& lists, const ProfessorsOracleRun& run);

// The same reading as a Distribution.
[[nodiscard]] Distribution ProfessorsOracleDistribution(const ProfessorsOracleRun& run);

}  // namespace tarvelo::testing
