#include "interrupt.h"

#include <atomic>
#include <csignal>

namespace tarvelo::cli {
namespace {

std::atomic<bool> g_requested{false};

extern "C" void OnStopRequest(int signal) {
  g_requested.store(true);
  std::signal(signal, SIG_DFL);
}

}  // namespace

InterruptGuard::InterruptGuard() : m_previousInterrupt(SIG_DFL), m_previousTerminate(SIG_DFL) {
  g_requested.store(false);
  m_previousInterrupt = std::signal(SIGINT, OnStopRequest);
  m_previousTerminate = std::signal(SIGTERM, OnStopRequest);
}

InterruptGuard::~InterruptGuard() {
  std::signal(SIGINT, m_previousInterrupt);
  std::signal(SIGTERM, m_previousTerminate);
}

bool InterruptGuard::requested() { return g_requested.load(); }

}  // namespace tarvelo::cli
