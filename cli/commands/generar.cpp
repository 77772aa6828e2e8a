// `tarvelo-cli generar CATEGORY`: what opening the category's window and pressing
// "GENERAR DISTRIBUCION" at once does, through the same entry session, so that every file
// it writes is the window's byte for byte: the lists loaded (Prof: the flag read), the
// table saved (reloaded from the store, since nothing was recorded), solved, the report
// written, and the completion message printed (on a terminal, the report's full path after
// it on standard error).

#include <string>
#include <vector>

#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "entry/category_commands.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "interrupt.h"
#include "platform.h"
#include "progress.h"
#include "saving_options.h"

namespace tarvelo::cli {
namespace {

// The window's toolkit, seen from a terminal: messages are kept for the command to print
// where they belong; the solver's passes drive the spinner in place of the progress bar.
class TerminalToolkit final : public CollectingToolkit {
 public:
  TerminalToolkit(PassProgress& progress, std::ostream& err) : m_progress(progress), m_err(err) {}

  // What the clerk must know about the saved data goes to standard error at once.
  void showNotice(std::string_view text) override { m_err << text << "\n"; }
  void solverPassed(PassEvent event) override { m_progress.passed(event); }

 private:
  PassProgress& m_progress;
  std::ostream& m_err;
};

class GenerarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override { m_saving.add(command); }

  int run(const Invocation& invocation) override {
    auto choices = m_saving.choices(invocation.err);
    if (!choices) return kExitUsage;
    PassProgress progress(invocation.err, invocation.showProgress);
    TerminalToolkit toolkit(progress, invocation.err);
    EntrySession session(invocation.profile, invocation.folder, toolkit, "tarvelo-cli generar");
    session.setSavingChoices(std::move(*choices));
    // Ctrl+C asks the session to stop after the file it is writing, as closing the window does.
    const InterruptGuard interrupt(
        [](void* stoppable) { static_cast<EntrySession*>(stoppable)->requestStop(); }, &session);

    auto outcome = session.open();
    if (outcome == CommandOutcome::Done) outcome = session.generate();
    if (outcome == CommandOutcome::Done) progress.finish();
    progress.clear();

    switch (outcome) {
      case CommandOutcome::Done:
        for (const auto& text : toolkit.messages) invocation.out << text << "\n";
        // The message names the file only; on a terminal the clerk is also told where it is.
        if (invocation.showProgress) {
          invocation.err << "Informe: "
                         << PathText(ResolveDataPath(invocation.folder, invocation.profile.reportFile))
                         << "\n";
        }
        return kExitOk;
      case CommandOutcome::Failed:
        return Fail(invocation, *session.lastError());
      case CommandOutcome::Refused:
        if (session.declinedQuestion()) {
          SayWhatWasNotAnswered(invocation.err, toolkit.questions, session.renamesNotTaken());
          return kExitDataError;
        }
        // The solver refused a stored row; the session saved the table first, as the window does.
        for (const auto& text : toolkit.messages) invocation.err << text << "\n";
        if (session.lastError() &&
            session.lastError()->file == FixedPlacementsFileText(invocation.profile, invocation.folder)) {
          return kExitDataError;  // a fixed placement: the message says how to remove it
        }
        invocation.err << "Corrija esa fila en "
                       << PathText(ResolveDataPath(invocation.folder, invocation.profile.storeFile))
                       << " o vuelva a cargar al docente en la ventana; «tarvelo-cli revisar "
                       << invocation.profile.keyName << "» muestra cada problema.\n";
        return kExitDataError;
      case CommandOutcome::NotRun:
        break;
    }
    invocation.err << "Interrumpido: la distribución no se generó; los archivos escritos hasta ese momento "
                      "están completos.\n";
    return kExitInterrupted;
  }

 private:
  SavingOptions m_saving;
};

}  // namespace

std::unique_ptr<Command> MakeGenerarCommand() { return std::make_unique<GenerarCommand>(); }

}  // namespace tarvelo::cli
