#include "progress.h"

#include <array>
#include <string>

namespace tarvelo::cli {
namespace {

// A terminal redraws a line comfortably ten times a second; more only costs solver time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// The clock is read only every few passes: they can come a few hundred nanoseconds apart.
constexpr long long kPassesBetweenClockReads = 64;
constexpr std::array<char, 4> kSpinner = {'|', '/', '-', '\\'};
constexpr std::string_view kLabel = "Calculando la distribución... pasada ";

}  // namespace

PassProgress::PassProgress(std::ostream& err, bool enabled) : m_err(err), m_enabled(enabled) {}

PassProgress::~PassProgress() { clear(); }

void PassProgress::passed(PassEvent event) {
  if (!m_enabled || event != PassEvent::PassStarted) return;
  ++m_passes;
  if (m_drawn && m_passes % kPassesBetweenClockReads != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (m_drawn && now - m_lastDraw < kRedrawInterval) return;
  m_lastDraw = now;
  draw();
}

void PassProgress::draw() {
  m_frame = (m_frame + 1) % static_cast<int>(kSpinner.size());
  m_err << '\r' << kSpinner[static_cast<std::size_t>(m_frame)] << ' ' << kLabel << m_passes << std::flush;
  m_drawn = true;
}

void PassProgress::clear() {
  if (!m_enabled || !m_drawn) return;
  // Blanks over the widest line drawn (the label's characters, not its UTF-8 bytes, count).
  m_err << '\r' << std::string(kLabel.size() + 24, ' ') << '\r' << std::flush;
  m_drawn = false;
}

}  // namespace tarvelo::cli
