#pragma once

// A one-line spinner with a count, drawn on standard error while long work runs (the
// solver's passes, or the explanations written so far), and only when standard error is a
// terminal: redirected output and scripts see nothing of it.

#include <chrono>
#include <ostream>
#include <string_view>

#include "flow/network_simplex.h"

namespace tarvelo::cli {

// What the line says while a distribution is being solved.
inline constexpr std::string_view kSolvingLabel = "Calculando la distribución... pasada ";

class PassProgress {
 public:
  // `enabled` false makes every call a no-op. The line shows `label` and the count.
  PassProgress(std::ostream& err, bool enabled, std::string_view label = kSolvingLabel);
  ~PassProgress();  // clears the line
  PassProgress(const PassProgress&) = delete;
  PassProgress& operator=(const PassProgress&) = delete;

  // One pass event of the solver: the count goes up when a pass starts.
  void passed(PassEvent event);
  // One step of other work: the count goes up.
  void step();
  // Clears the line; later steps draw it again.
  void clear();

 private:
  void draw();

  std::ostream& m_err;
  const bool m_enabled;
  const std::string_view m_label;
  long long m_count = 0;
  int m_frame = 0;
  bool m_drawn = false;
  std::chrono::steady_clock::time_point m_lastDraw{};
};

}  // namespace tarvelo::cli
