#pragma once

// A toolkit with no window, for a session driven from the command line or a test: what the
// session would show is kept in order for the caller to print or check (notices about the
// saved data apart from the other messages); there is no progress bar and no entry to clear.

#include <string>
#include <string_view>
#include <vector>

#include "entry/entry_session.h"

namespace tarvelo {

class CollectingToolkit : public EntryToolkit {
 public:
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  void showNotice(std::string_view text) override { notices.emplace_back(text); }
  void setProgress(int) override {}
  void clearEntries() override {}
  void endProgram() override { ended = true; }
  // Nobody to ask: the answer is no, and the question is kept for the caller to show.
  bool confirm(Question question, std::string_view text) override {
    questions.push_back({question, std::string(text)});
    return false;
  }

  struct Asked {
    Question question;
    std::string text;
  };
  std::vector<std::string> messages;
  std::vector<Asked> questions;
  std::vector<std::string> notices;
  bool ended = false;
};

}  // namespace tarvelo
