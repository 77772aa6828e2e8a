#pragma once

// Ctrl+C (or a termination request, or on Windows the console window closing) during a long
// command: the first asks the command to stop where it can and say so; a second ends the
// program at once, as without the guard. The one guard of every command that can be stopped.

#include "platform.h"

namespace tarvelo::cli {

// The shells' exit status for a program stopped by Ctrl+C.
inline constexpr int kExitInterrupted = 130;

class InterruptGuard {
 public:
  // Called once, at the first request, with `context`: from a signal handler (or the console's
  // own thread on Windows), so it may only set atomic flags, as EntrySession::requestStop does.
  using StopFunction = void (*)(void* context);

  // Listens from now on.
  InterruptGuard() : InterruptGuard(nullptr, nullptr) {}
  InterruptGuard(StopFunction onRequest, void* context);
  ~InterruptGuard();  // as before
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // True once the first request came. Safe to ask at any time, from the thread that works.
  [[nodiscard]] static bool requested();

 private:
  void (*m_previousInterrupt)(int);
  void (*m_previousTerminate)(int);
  ConsoleCloseStops m_consoleClosed;
};

}  // namespace tarvelo::cli
