// `tarvelo-cli historial CATEGORY`: the copies of the category's saved data that every save
// keeps before it writes, newest first, each with its date, the members who had data in it
// and what the save that replaced it changed. Writes nothing.

#include <CLI/CLI.hpp>

#include "command.h"
#include "commands.h"
#include "entry/history_view.h"

namespace tarvelo::cli {
namespace {

class HistorialCommand final : public Command {
 public:
  void addArguments(CLI::App&) override {}

  int run(const Invocation& invocation) override {
    const auto& profile = invocation.profile;
    const auto history = ReadCategoryHistory(profile, invocation.folder);
    if (!history.ok()) return Fail(invocation, history.error());
    invocation.out << HistoryHeading(profile, *history) << "\n";
    if (history->copies.empty()) return kExitOk;
    for (std::size_t i = 0; i < history->copies.size(); ++i) {
      invocation.out << HistoryCopyLine(i + 1, history->copies[i]) << "\n";
    }
    if (const auto now = HistoryNowLine(*history); !now.empty()) invocation.out << now << "\n";
    invocation.out << "Para volver a una copia: tarvelo-cli restaurar " << profile.keyName
                   << " N (lo que hay ahora se guarda antes en el historial).\n";
    return kExitOk;
  }
};

}  // namespace

std::unique_ptr<Command> MakeHistorialCommand() { return std::make_unique<HistorialCommand>(); }

}  // namespace tarvelo::cli
