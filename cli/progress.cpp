#include "progress.h"

#include <array>
#include <string>

namespace tarvelo::cli {
namespace {

// A terminal redraws a line comfortably ten times a second; more only costs solver time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// The clock is read only every few steps: passes can come a few hundred nanoseconds apart.
constexpr long long kStepsBetweenClockReads = 64;
// Work shorter than this was seen as a flicker at most: its end needs no line of its own.
constexpr auto kWorthAClosingLine = std::chrono::seconds(1);
constexpr std::array<char, 4> kSpinner = {'|', '/', '-', '\\'};

// The characters of `utf8` as a terminal shows them (continuation bytes do not count).
std::size_t ShownWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace

PassProgress::PassProgress(std::ostream& err, bool enabled, ProgressLabel label)
    : m_err(err), m_enabled(enabled), m_label(label) {}

PassProgress::~PassProgress() { clear(); }

void PassProgress::passed(PassEvent event) {
  if (event == PassEvent::PassStarted) step();
}

void PassProgress::step() {
  if (!m_enabled) return;
  ++m_count;
  advance();
}

void PassProgress::reached(std::size_t done, std::size_t total) {
  if (!m_enabled) return;
  m_count = static_cast<long long>(done);
  m_total = total;
  advance();
}

void PassProgress::advance() {
  if (m_drawn && m_count % kStepsBetweenClockReads != 0 && m_total == 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (m_drawn && now - m_lastDraw < kRedrawInterval) return;
  m_lastDraw = now;
  draw();
}

std::string PassProgress::elapsed() const {
  const auto tenths =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
          .count() /
      100;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " s";
}

void PassProgress::draw() {
  m_frame = (m_frame + 1) % static_cast<int>(kSpinner.size());
  std::string line(1, kSpinner[static_cast<std::size_t>(m_frame)]);
  line += ' ';
  line += m_label.task;
  line += ' ';
  if (m_total > 0) {
    line += std::to_string(m_count) + " de " + std::to_string(m_total);
  } else {
    if (!m_label.unitOne.empty()) line += std::string(m_label.unitOne) + " ";
    line += std::to_string(m_count) + ", " + elapsed();
  }
  m_width = std::max(m_width, ShownWidth(line));
  m_err << '\r' << line << std::flush;
  m_drawn = true;
  m_everDrawn = true;
}

void PassProgress::clear() {
  if (!m_enabled || !m_drawn) return;
  m_err << '\r' << std::string(m_width, ' ') << '\r' << std::flush;
  m_drawn = false;
}

void PassProgress::finish() {
  clear();
  if (!m_enabled || !m_everDrawn || std::chrono::steady_clock::now() - m_start < kWorthAClosingLine) return;
  m_err << m_label.task << " listo";
  if (m_total == 0 && !m_label.unitOne.empty()) {
    m_err << ": " << m_count << ' ' << (m_count == 1 ? m_label.unitOne : m_label.unitMany);
  }
  m_err << " en " << elapsed() << "\n" << std::flush;
  m_everDrawn = false;
}

}  // namespace tarvelo::cli
