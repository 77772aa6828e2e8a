// `tarvelo-cli cambios CATEGORY`: what changed in the category's distribution since the
// previous one, whose report the history kept when the last generate replaced it: who
// gained, lost or changed courses, and which courses have more or fewer uncovered turns.
// Writes nothing.

#include <CLI/CLI.hpp>

#include "command.h"
#include "commands.h"
#include "entry/solving_commands.h"

namespace tarvelo::cli {
namespace {

class CambiosCommand final : public Command {
 public:
  void addArguments(CLI::App&) override {}

  int run(const Invocation& invocation) override {
    const auto answer = ChangesSinceLastDistribution(invocation.profile, invocation.folder);
    if (!answer.ok()) return Fail(invocation, answer.error());
    invocation.out << *answer;
    return kExitOk;
  }
};

}  // namespace

std::unique_ptr<Command> MakeCambiosCommand() { return std::make_unique<CambiosCommand>(); }

}  // namespace tarvelo::cli
