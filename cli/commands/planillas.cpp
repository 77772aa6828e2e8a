// `tarvelo-cli planillas CATEGORY FOLDER`: writes one .xlsx per staff member into FOLDER,
// for each to fill in their own preferences and send back (entry/member_sheets.h); the
// replies are read back with `importar CATEGORY FOLDER`.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "data/workbook_writer.h"
#include "entry/member_sheets.h"

namespace tarvelo::cli {
namespace {

class PlanillasCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command
        .add_option("CARPETA", m_folder,
                    "La carpeta donde escribir una planilla .xlsx por docente (se crea si falta; no se "
                    "reemplaza ningún archivo que no sea una planilla de este programa para ese docente)")
        ->type_name("")
        ->required();
  }

  int run(const Invocation& invocation) override {
    if (!CanWriteWorkbooks()) {
      invocation.err << "Este programa no escribe planillas .xlsx: use «exportar» con un archivo .csv.\n";
      return kExitDataError;
    }
    const std::filesystem::path folder(m_folder);
    auto sheets = WriteMemberSheets(invocation.profile, invocation.folder, folder);
    if (!sheets) return Fail(invocation, sheets.error());
    for (const auto& notice : sheets->notices) invocation.err << notice << "\n";
    invocation.out << MemberSheetsSummary(invocation.profile, *sheets, PathText(folder)) << "\n";
    return kExitOk;
  }

 private:
  std::string m_folder;
};

}  // namespace

std::unique_ptr<Command> MakePlanillasCommand() { return std::make_unique<PlanillasCommand>(); }

}  // namespace tarvelo::cli
