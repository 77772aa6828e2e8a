// `tarvelo-cli revisar CATEGORY [--estricto]`: every problem in the category's files, each at
// its file and line, errors apart from warnings, then a short summary. Writes nothing.

#include "check/data_check.h"
#include "command.h"
#include "commands.h"

namespace tarvelo::cli {
namespace {

class RevisarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command.add_flag("--estricto", m_strict,
                     "Termina con 1 también cuando solo hay avisos (sin esta opción, 0: solo los errores "
                     "terminan con 1)");
  }

  // 0 with nothing found or only warnings, 1 with any error (or, with --estricto, any warning).
  int run(const Invocation& invocation) override {
    const auto report = CheckCategory(invocation.profile, invocation.folder);
    invocation.out << FormatCheckReport(invocation.profile, report);
    return report.fails(m_strict) ? kExitDataError : kExitOk;
  }

 private:
  bool m_strict = false;
};

}  // namespace

std::unique_ptr<Command> MakeRevisarCommand() { return std::make_unique<RevisarCommand>(); }

}  // namespace tarvelo::cli
