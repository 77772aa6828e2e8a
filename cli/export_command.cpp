// `tarvelo-cli exportar CATEGORY FILE`: writes the category's saved preferences as a sheet
// that a spreadsheet opens by double click (UTF-8 with BOM, ';'), one row per staff member
// in list order. The file is replaced atomically and is never one of the data files; nothing
// else is written.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "data/csv.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data_files.h"
#include "entry/bulk_entry.h"
#include "entry/preferences_csv.h"

namespace tarvelo::cli {
namespace {

class ExportCommand final : public Command {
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
    if (IsDataFile(invocation.folder, file)) {
      invocation.err << "El archivo " << PathText(file)
                     << " es uno de los archivos de datos; elija otro nombre para la planilla.\n";
      return kExitUsage;
    }
    auto sheet = SavedPreferencesCsv(invocation.profile, invocation.folder);
    if (!sheet) {
      invocation.err << sheet.error().message() << "\n";
      return kExitDataError;
    }
    for (const auto& notice : sheet->notices) invocation.err << notice << "\n";
    if (auto written = ReplaceFile(file, sheet->bytes); !written) {
      invocation.err << written.error().message() << "\n";
      return kExitDataError;
    }
    invocation.out << invocation.profile.caption << ": " << sheet->members << " docentes escritos en "
                   << PathText(file) << " (" << EncodingName(TextEncoding::Utf8WithBom) << ", separado por «"
                   << kPreferencesCsvSeparator << "»).\n";
    if (sheet->nothingSaved) {
      invocation.out << "No hay datos guardados (como después de RESET): todas las filas están vacías.\n";
    }
    return kExitOk;
  }

 private:
  std::string m_file;
};

}  // namespace

std::unique_ptr<Command> MakeExportCommand() { return std::make_unique<ExportCommand>(); }

}  // namespace tarvelo::cli
