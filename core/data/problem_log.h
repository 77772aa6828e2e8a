#pragma once

// Where a reader puts the problems it finds. Loading stops at the first problem that keeps
// the data from loading; the data check collects every problem, those that loading accepts
// too (a name given twice, an empty name), and reads on wherever it can.

#include <optional>
#include <utility>
#include <vector>

#include "data/result.h"

namespace tarvelo {

class ProblemLog {
 public:
  enum class Mode { StopAtFirst, CollectAll };

  explicit ProblemLog(Mode mode) : m_mode(mode) {}

  // A problem that keeps the data from loading. Returns whether reading goes on (only when
  // collecting).
  bool refuse(Error error) {
    if (!m_firstRefusal) m_firstRefusal = error;
    if (collecting()) m_problems.push_back(std::move(error));
    return collecting();
  }
  // A problem that loading accepts (a warning); kept only when collecting.
  void note(Error error) {
    if (collecting()) m_warnings.push_back(std::move(error));
  }

  // What `later`, a log of the same mode for a part read meanwhile, holds, as if this log had
  // found it after its own.
  void append(const ProblemLog& later) {
    if (!m_firstRefusal) m_firstRefusal = later.m_firstRefusal;
    m_problems.insert(m_problems.end(), later.m_problems.begin(), later.m_problems.end());
    m_warnings.insert(m_warnings.end(), later.m_warnings.begin(), later.m_warnings.end());
  }

  [[nodiscard]] Mode mode() const { return m_mode; }
  [[nodiscard]] bool collecting() const { return m_mode == Mode::CollectAll; }
  [[nodiscard]] bool refused() const { return m_firstRefusal.has_value(); }
  /// \pre refused()
  [[nodiscard]] const Error& firstRefusal() const { return *m_firstRefusal; }
  // Every problem that keeps the data from loading, in the order found (empty unless collecting).
  [[nodiscard]] const std::vector<Error>& problems() const { return m_problems; }
  // Every problem that loading accepts, in the order found (empty unless collecting).
  [[nodiscard]] const std::vector<Error>& warnings() const { return m_warnings; }

 private:
  Mode m_mode;
  std::optional<Error> m_firstRefusal;
  std::vector<Error> m_problems;
  std::vector<Error> m_warnings;
};

}  // namespace tarvelo
