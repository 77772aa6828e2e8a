#pragma once

// A one-line spinner with a count, drawn on standard error while long work runs (the
// solver's passes, or the explanations written so far), and only when standard error is a
// terminal: redirected output and scripts see nothing of it. The line says how far the work
// is where that is known ("12 de 40"), and otherwise what it has done and for how long (the
// engine's passes have no total known in advance); the end of work that took a second or
// more is said on a line of its own ("listo").

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "flow/pass_event.h"

namespace tarvelo::cli {

// What the line says: the task, then what it counts where no total is known.
struct ProgressLabel {
  std::string_view task;      // "Calculando la distribución..."
  std::string_view unitOne;   // "pasada", or empty where a total is known
  std::string_view unitMany;  // "pasadas"
};

// While a distribution is being solved: "| Calculando la distribución... pasada 1234, 2,5 s".
inline constexpr ProgressLabel kSolvingLabel = {"Calculando la distribución...", "pasada", "pasadas"};

class PassProgress {
 public:
  // `enabled` false makes every call a no-op. The line shows `label` and the count.
  PassProgress(std::ostream& err, bool enabled, ProgressLabel label = kSolvingLabel);
  ~PassProgress();  // clears the line
  PassProgress(const PassProgress&) = delete;
  PassProgress& operator=(const PassProgress&) = delete;

  // One pass event of the solver: the count goes up when a pass starts.
  void passed(PassEvent event);
  // One step of other work: the count goes up.
  void step();
  // `done` of `total` steps of other work are done.
  void reached(std::size_t done, std::size_t total);
  // Clears the line; later steps draw it again.
  void clear();
  // Clears the line and, when it was shown for a second or more, says on a line of its own
  // that the work ended:
  // "Calculando la distribución... listo: 1234 pasadas en 2,5 s", "Explicando docentes y
  // materias... listo en 2,2 s".
  void finish();

 private:
  void advance();
  void draw();
  [[nodiscard]] std::string elapsed() const;

  std::ostream& m_err;
  const bool m_enabled;
  const ProgressLabel m_label;
  long long m_count = 0;
  std::size_t m_total = 0;  // 0 while the total is not known
  std::size_t m_width = 0;  // the widest line drawn, in characters
  int m_frame = 0;
  bool m_drawn = false;
  bool m_everDrawn = false;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point m_lastDraw{};
};

}  // namespace tarvelo::cli
