// `tarvelo-cli revisar CATEGORY`: every problem in the category's files, each at its file and
// line, then a short summary. Writes nothing.

#include "check/data_check.h"
#include "command.h"
#include "commands.h"

namespace tarvelo::cli {
namespace {

class CheckCommand final : public Command {
 public:
  void addArguments(CLI::App&) override {}

  int run(const Invocation& invocation) override {
    const auto report = CheckCategory(invocation.profile, invocation.folder);
    invocation.out << FormatCheckReport(invocation.profile, report);
    return report.problems.empty() ? kExitOk : kExitDataError;
  }
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() { return std::make_unique<CheckCommand>(); }

}  // namespace tarvelo::cli
