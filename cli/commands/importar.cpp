// `tarvelo-cli importar CATEGORY FILE [--aplicar]`: reads a sheet of preferences (one
// written by `exportar`, a form tool's answers, a .xlsx or .ods workbook, or a folder of
// them such as the replies to `planillas`), records every row with the entry window's
// checks and prints what would change. With --aplicar, and only when no row has a problem,
// the rows are merged into the saved table and saved as the window saves, in one save.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "entry/bulk_entry.h"
#include "saving_options.h"

namespace tarvelo::cli {
namespace {

class ImportarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command
        .add_option(
            "ARCHIVO", m_file,
            "La planilla a leer: un CSV (UTF-8 o Windows-1252, separado por «;» o «,»), un libro .xlsx u "
            ".ods (su primera hoja), o una carpeta: todas sus planillas juntas")
        ->type_name("")
        ->required();
    command.add_flag(
        "--aplicar", m_apply,
        "Guarda las filas en los datos de la categoría si ninguna tiene problemas (sin esta opción "
        "solo muestra lo que cambiaría)");
    m_saving.add(command);
  }

  int run(const Invocation& invocation) override {
    const std::filesystem::path file(m_file);
    const auto label = PathText(file);
    auto sources = ReadSheetSources(file);
    if (!sources) return Fail(invocation, sources.error());
    auto choices = m_saving.choices(invocation.err);
    if (!choices) return kExitUsage;
    auto import = ImportPreferences(invocation.profile, invocation.folder, *sources, m_apply, *choices);
    if (!import) return Fail(invocation, import.error());
    for (const auto& notice : import->notices) invocation.err << notice << "\n";
    invocation.out << FormatImportReport(invocation.profile, *import, label) << "\n";
    if (!import->problems.empty()) {
      invocation.out << ImportOutcome(invocation.profile, invocation.folder, *import) << "\n";
      return kExitDataError;
    }
    if (!import->unanswered.empty()) {
      SayWhatWasNotAnswered(invocation.err, import->unanswered, import->renamesNotTaken);
      return kExitDataError;
    }
    if (const auto outcome = ImportOutcome(invocation.profile, invocation.folder, *import);
        !outcome.empty()) {
      invocation.out << outcome << "\n";
    } else {
      invocation.out << "No se guardó nada: para guardar estos cambios, repita la orden con --aplicar.\n";
    }
    return kExitOk;
  }

 private:
  std::string m_file;
  bool m_apply = false;
  SavingOptions m_saving;
};

}  // namespace

std::unique_ptr<Command> MakeImportarCommand() { return std::make_unique<ImportarCommand>(); }

}  // namespace tarvelo::cli
