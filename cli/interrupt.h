#pragma once

// Ctrl+C (or a termination request) during a long command: the first asks the command to
// stop where it can and say so; a second ends the program at once, as without the guard.

namespace tarvelo::cli {

class InterruptGuard {
 public:
  InterruptGuard();   // listens from now on
  ~InterruptGuard();  // as before
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // True once the first request came. Safe to ask at any time, from the thread that works.
  [[nodiscard]] static bool requested();

 private:
  void (*m_previousInterrupt)(int);
  void (*m_previousTerminate)(int);
};

}  // namespace tarvelo::cli
