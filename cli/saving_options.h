#pragma once

// --confirmar and --renombrar, the answers a command that saves takes beforehand where the
// window would ask: whether saved data may leave the store (it stays in the history), and
// which member who left is which member who arrived under another name.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"

namespace CLI {
class App;
}

namespace tarvelo::cli {

class SavingOptions {
 public:
  void add(CLI::App& command);
  // The answers; nullopt (with the reason on `err`) for a --renombrar that is not "VIEJO=NUEVO".
  [[nodiscard]] std::optional<SavingChoices> choices(std::ostream& err) const;

 private:
  bool m_confirm = false;
  std::vector<std::string> m_renames;
};

// What a command says on standard error when its save stopped at a question: the question,
// that nothing was saved, and the option that answers it.
void SayWhatWasNotAnswered(std::ostream& err, const std::vector<CollectingToolkit::Asked>& questions,
                           const std::vector<Rename>& renamesNotTaken);

}  // namespace tarvelo::cli
