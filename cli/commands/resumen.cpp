// `tarvelo-cli resumen CATEGORY [--csv FILE]`: solves the category's saved preferences as
// `generar` does, but writes none of the category's files; prints how many turns went to
// each option rank, what stayed unassigned or uncovered, the total cost, and who did not
// get their first choice. With --csv, also one row per assigned turn for spreadsheets.

#include <CLI/CLI.hpp>
#include <optional>
#include <system_error>
#include <variant>

#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data_files.h"
#include "interrupt.h"
#include "platform.h"
#include "progress.h"
#include "saved_category.h"

namespace tarvelo::cli {
namespace {

namespace fs = std::filesystem;

class ResumenCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    m_csvOption = command.add_option("--csv", m_csvFile,
                                     "Escribe además una fila por turno asignado (docente, materia, opción) "
                                     "en ARCHIVO, en CSV como «exportar» (UTF-8 con BOM, separado por «;») "
                                     "para planillas de cálculo");
    m_csvOption->type_name("ARCHIVO");
  }

  int run(const Invocation& invocation) override {
    const auto& profile = invocation.profile;
    const bool writeCsv = m_csvOption->count() > 0;
    if (writeCsv && m_csvFile.empty()) {
      invocation.err << "La opción --csv necesita un archivo.\n";
      return kExitUsage;
    }
    if (writeCsv && IsDataFile(invocation.folder, PathFromUtf8(m_csvFile))) {
      invocation.err << "El archivo de --csv " << m_csvFile
                     << " es uno de los archivos de datos de la categoría; elija otro.\n";
      return kExitUsage;
    }
    const auto category = LoadSavedCategory(invocation);
    if (!category) return kExitDataError;

    // Ctrl+C stops the solve at its next pass, as in `generar`; a sheet being written is finished.
    const InterruptGuard interrupt;
    struct Interrupted {};
    PassProgress progress(invocation.err, invocation.showProgress);
    std::optional<SolvedOr<SummaryAnswer>> solvedOrStopped;
    try {
      solvedOrStopped =
          SummarizeCategory(profile, invocation.folder, *category, writeCsv, [&progress](PassEvent event) {
            if (InterruptGuard::requested()) throw Interrupted{};
            progress.passed(event);
          });
    } catch (const Interrupted&) {
      progress.clear();
      invocation.err << "Interrumpido: el resumen quedó sin terminar; no se escribió ningún archivo.\n";
      return kExitInterrupted;
    }
    const auto* answer = std::get_if<SummaryAnswer>(&*solvedOrStopped);
    if (answer) progress.finish();
    progress.clear();
    if (!answer) return RefuseUnsolvable(invocation, std::get<SolveRefusal>(*solvedOrStopped));

    // The sheet first: a file that cannot be written stops the command before it prints.
    if (writeCsv) {
      if (auto written = ReplaceFile(PathFromUtf8(m_csvFile), answer->csv); !written.ok()) {
        return Fail(invocation, written.error());
      }
    }
    invocation.out << answer->text;
    return kExitOk;
  }

 private:
  CLI::Option* m_csvOption = nullptr;
  std::string m_csvFile;
};

}  // namespace

std::unique_ptr<Command> MakeResumenCommand() { return std::make_unique<ResumenCommand>(); }

}  // namespace tarvelo::cli
