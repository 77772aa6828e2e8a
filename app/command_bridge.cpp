/*
 * Carries messages and questions from a worker thread to the window's thread and brings the answer
 * back. The worker queues the box on the window's event loop, then sleeps until the answer is
 * stored or stop() is called; m_mutex guards both the answer and m_stopping.
 */
#include "command_bridge.h"

#include <memory>

#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {

CommandBridge::CommandBridge(QWidget& window, std::function<void()> clearEntries,
                             std::function<void()> endProgram)
    : m_window(window), m_clearEntries(std::move(clearEntries)), m_endProgram(std::move(endProgram)) {}

void CommandBridge::showMessage(std::string_view text) {
  (void)askOnWindowThread([this, message = Text(text)] {
    ShowMessage(&m_window, message);
    return true;
  });
}

bool CommandBridge::confirm(Question, std::string_view text) {
  return askOnWindowThread([this, question = Text(text)] { return AskYesNo(&m_window, question); });
}

// Must not be called on the window's thread: the wait would block the event loop that has to run
// the box.
bool CommandBridge::askOnWindowThread(const std::function<bool()>& ask) {
  // Shared with the queued lambda, because stop() can release the worker first and the answer is
  // then written after this call has returned.
  auto answered = std::make_shared<bool>(false);
  auto yes = std::make_shared<bool>(false);
  std::unique_lock lock(m_mutex);
  if (m_stopping) return false;
  QMetaObject::invokeMethod(
      &m_window,
      [this, answered, yes, ask] {
        // The box runs without the mutex held, so stop() can take it meanwhile.
        const bool agreed = !stopping() && ask();
        {
          std::lock_guard done(m_mutex);
          *yes = agreed;
          *answered = true;
        }
        m_answeredOrStopping.notify_all();
      },
      Qt::QueuedConnection);
  m_answeredOrStopping.wait(lock, [&] { return *answered || m_stopping; });
  return *yes && !m_stopping;
}

void CommandBridge::post(const std::function<void()>& hook) {
  QMetaObject::invokeMethod(&m_window, hook, Qt::QueuedConnection);
}

void CommandBridge::stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_answeredOrStopping.notify_all();
}

bool CommandBridge::stopping() {
  std::lock_guard lock(m_mutex);
  return m_stopping;
}

}  // namespace tarvelo
