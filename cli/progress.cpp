#include "progress.h"

#include <array>
#include <string>

namespace tarvelo::cli {
namespace {

// A terminal redraws a line comfortably ten times a second; more only costs solver time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// The clock is read only every few ticks: passes can come a few hundred nanoseconds apart.
constexpr long long kTicksBetweenClockReads = 64;
constexpr std::array<char, 4> kSpinner = {'|', '/', '-', '\\'};
constexpr std::string_view kLabel = "Calculando la distribución... pasada ";

}  // namespace

PassProgress::PassProgress(std::ostream& err, bool enabled, SolverKind solver)
    : m_err(err),
      m_enabled(enabled),
      m_ticksPerPass(solver == SolverKind::Assistants ? 2 : 1),
      m_label(kLabel) {}

PassProgress::PassProgress(std::ostream& err, bool enabled, std::string_view label)
    : m_err(err), m_enabled(enabled), m_ticksPerPass(1), m_label(label) {}

PassProgress::~PassProgress() { clear(); }

void PassProgress::tick() {
  if (!m_enabled) return;
  ++m_ticks;
  if (m_drawn && m_ticks % kTicksBetweenClockReads != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (m_drawn && now - m_lastDraw < kRedrawInterval) return;
  m_lastDraw = now;
  draw();
}

void PassProgress::draw() {
  const auto passes = (m_ticks + m_ticksPerPass - 1) / m_ticksPerPass;
  m_frame = (m_frame + 1) % static_cast<int>(kSpinner.size());
  m_err << '\r' << kSpinner[static_cast<std::size_t>(m_frame)] << ' ' << m_label << passes << std::flush;
  m_drawn = true;
}

void PassProgress::clear() {
  if (!m_enabled || !m_drawn) return;
  // Blanks over the widest line drawn (the label's characters, not its UTF-8 bytes, count).
  m_err << '\r' << std::string(m_label.size() + 24, ' ') << '\r' << std::flush;
  m_drawn = false;
}

}  // namespace tarvelo::cli
