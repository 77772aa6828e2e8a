// `tarvelo-cli exportar CATEGORY FILE`: writes the category's saved preferences as a sheet
// that a spreadsheet opens by double click (UTF-8 with BOM, ';'), one row per staff member
// in list order. The file is replaced atomically and is never one of the data files; nothing
// else is written.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "data_files.h"
#include "entry/bulk_entry.h"

namespace tarvelo::cli {
namespace {

class ExportarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command
        .add_option("ARCHIVO", m_file,
                    "El archivo CSV a escribir (UTF-8 con BOM, separado por «;», como lo abren Excel y "
                    "LibreOffice en castellano)")
        ->type_name("")
        ->required();
  }

  int run(const Invocation& invocation) override {
    const std::filesystem::path file(m_file);
    if (m_file.empty()) {
      invocation.err << "Falta el archivo a escribir.\n";
      return kExitUsage;
    }
    auto exported = ExportPreferences(invocation.profile, invocation.folder, file);
    if (!exported) {
      invocation.err << exported.error().message() << "\n";
      // Naming a data file is a wrong command line; anything else is the data's or the file's.
      return IsDataFile(invocation.folder, file) ? kExitUsage : kExitDataError;
    }
    for (const auto& notice : exported->notices) invocation.err << notice << "\n";
    invocation.out << ExportSummary(invocation.profile, *exported, PathText(file)) << "\n";
    return kExitOk;
  }

 private:
  std::string m_file;
};

}  // namespace

std::unique_ptr<Command> MakeExportarCommand() { return std::make_unique<ExportarCommand>(); }

}  // namespace tarvelo::cli
