#include "progress.h"

#include <array>
#include <string>

namespace tarvelo::cli {
namespace {

// A terminal redraws a line comfortably ten times a second; more only costs solver time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// The clock is read only every few steps: passes can come a few hundred nanoseconds apart.
constexpr long long kStepsBetweenClockReads = 64;
constexpr std::array<char, 4> kSpinner = {'|', '/', '-', '\\'};

}  // namespace

PassProgress::PassProgress(std::ostream& err, bool enabled, std::string_view label)
    : m_err(err), m_enabled(enabled), m_label(label) {}

PassProgress::~PassProgress() { clear(); }

void PassProgress::passed(PassEvent event) {
  if (event == PassEvent::PassStarted) step();
}

void PassProgress::step() {
  if (!m_enabled) return;
  ++m_count;
  if (m_drawn && m_count % kStepsBetweenClockReads != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (m_drawn && now - m_lastDraw < kRedrawInterval) return;
  m_lastDraw = now;
  draw();
}

void PassProgress::draw() {
  m_frame = (m_frame + 1) % static_cast<int>(kSpinner.size());
  m_err << '\r' << kSpinner[static_cast<std::size_t>(m_frame)] << ' ' << m_label << m_count << std::flush;
  m_drawn = true;
}

void PassProgress::clear() {
  if (!m_enabled || !m_drawn) return;
  // Blanks over the widest line drawn (the label's characters, not its UTF-8 bytes, count).
  m_err << '\r' << std::string(m_label.size() + 24, ' ') << '\r' << std::flush;
  m_drawn = false;
}

}  // namespace tarvelo::cli
