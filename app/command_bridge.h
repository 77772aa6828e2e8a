#pragma once

// The entry session's toolkit for a window whose commands run on a worker thread. Called on
// the worker: a message or a question is shown on the window's thread while the worker
// waits for the answer; progress goes through an atomic that the window reads on a timer;
// clearing the entries and ending the program are posted to the window's thread.
//
// stop() (the program is ending) releases a worker waiting for an answer: the box is not
// shown, or is answered no, and no later message is shown.

#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "entry/entry_session.h"

namespace tarvelo {

class CommandBridge : public EntryToolkit {
 public:
  // `window` is the boxes' parent and the thread the hooks run on.
  CommandBridge(QWidget& window, std::function<void()> clearEntries, std::function<void()> endProgram);

  void showMessage(std::string_view text) override;
  bool confirm(Question question, std::string_view text) override;
  void setProgress(int value) override { m_progress.store(value); }
  void clearEntries() override { post(m_clearEntries); }
  void endProgram() override { post(m_endProgram); }

  [[nodiscard]] int progress() const { return m_progress.load(); }
  void stop();

 private:
  // Runs `ask` (which shows a box and gives the answer) on the window's thread, waiting.
  bool askOnWindowThread(const std::function<bool()>& ask);
  void post(const std::function<void()>& hook);
  [[nodiscard]] bool stopping();

  QWidget& m_window;
  std::function<void()> m_clearEntries;
  std::function<void()> m_endProgram;
  std::atomic<int> m_progress{0};
  std::mutex m_mutex;
  std::condition_variable m_answeredOrStopping;
  bool m_stopping = false;  // guarded by m_mutex
};

}  // namespace tarvelo
