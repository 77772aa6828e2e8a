#pragma once

// A one-line spinner with the solver's pass count, drawn on standard error while a
// distribution is being solved, and only when standard error is a terminal: redirected
// output and scripts see nothing of it.

#include <chrono>
#include <ostream>

#include "flow/network_simplex.h"

namespace tarvelo::cli {

class PassProgress {
 public:
  // `enabled` false makes every call a no-op.
  PassProgress(std::ostream& err, bool enabled);
  ~PassProgress();  // clears the line
  PassProgress(const PassProgress&) = delete;
  PassProgress& operator=(const PassProgress&) = delete;

  // One pass event of the solver: the count goes up when a pass starts.
  void passed(PassEvent event);
  // Clears the line; later ticks draw it again.
  void clear();

 private:
  void draw();

  std::ostream& m_err;
  const bool m_enabled;
  long long m_passes = 0;
  int m_frame = 0;
  bool m_drawn = false;
  std::chrono::steady_clock::time_point m_lastDraw{};
};

}  // namespace tarvelo::cli
