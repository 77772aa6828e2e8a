/*
 * Turns SIGINT, SIGTERM and the console's closing into a flag that working code polls, plus an
 * optional immediate callback. The state is global because a signal handler receives only the
 * signal's number, so guards must not overlap.
 */
#include "interrupt.h"

#include <atomic>
#include <csignal>

namespace tarvelo::cli {
namespace {

std::atomic<bool> g_requested{false};
std::atomic<InterruptGuard::StopFunction> g_onRequest{nullptr};
std::atomic<void*> g_context{nullptr};

extern "C" void OnStopRequest(int signal) {
  g_requested.store(true);
  if (const auto onRequest = g_onRequest.load()) onRequest(g_context.load());
  std::signal(signal, SIG_DFL);
}

void OnConsoleClosed() { OnStopRequest(SIGTERM); }

}  // namespace

InterruptGuard::InterruptGuard(StopFunction onRequest, void* context)
    : m_previousInterrupt(SIG_DFL), m_previousTerminate(SIG_DFL), m_consoleClosed(OnConsoleClosed) {
  g_requested.store(false);
  g_context.store(context);
  // Stored after its context, so a request arriving between the two stores finds no function to
  // call.
  g_onRequest.store(onRequest);
  m_previousInterrupt = std::signal(SIGINT, OnStopRequest);
  m_previousTerminate = std::signal(SIGTERM, OnStopRequest);
}

// Leaves g_requested set, so requested() still answers until another guard clears it.
InterruptGuard::~InterruptGuard() {
  std::signal(SIGINT, m_previousInterrupt);
  std::signal(SIGTERM, m_previousTerminate);
  g_onRequest.store(nullptr);
  g_context.store(nullptr);
}

bool InterruptGuard::requested() { return g_requested.load(); }

}  // namespace tarvelo::cli
