#pragma once

// A one-line spinner with the solver's pass count, drawn on standard error while a
// distribution is being solved, and only when standard error is a terminal: redirected
// output and scripts see nothing of it.

#include <chrono>
#include <ostream>
#include <string_view>

#include "data/category_profile.h"

namespace tarvelo::cli {

class PassProgress {
 public:
  // `enabled` false makes every call a no-op. The solver of `solver` ticks once per pass
  // (professors) or twice (assistants).
  PassProgress(std::ostream& err, bool enabled, SolverKind solver);
  // The same line counting one tick per step after `label` (for work other than solving).
  PassProgress(std::ostream& err, bool enabled, std::string_view label);
  ~PassProgress();  // clears the line
  PassProgress(const PassProgress&) = delete;
  PassProgress& operator=(const PassProgress&) = delete;

  // One progress tick of the solver.
  void tick();
  // Clears the line; later ticks draw it again.
  void clear();

 private:
  void draw();

  std::ostream& m_err;
  const bool m_enabled;
  const long long m_ticksPerPass;
  const std::string_view m_label;
  long long m_ticks = 0;
  int m_frame = 0;
  bool m_drawn = false;
  std::chrono::steady_clock::time_point m_lastDraw{};
};

}  // namespace tarvelo::cli
