/*
 * Turns an edit's result into messages and an exit status, and defines the flag that answers a
 * save's question.
 */
#include "fixed_placement_edit.h"

namespace tarvelo::cli {

int ReportEdit(const Invocation& invocation, const Result<FixedPlacementEdit>& edit) {
  if (!edit.ok()) {
    // Both kinds of failure return kExitDataError; only the text tells a pending question from a
    // plain error.
    if (const auto& confirmation = edit.error().confirmation) {
      invocation.err << confirmation->question << "\n"
                     << "No se guardó nada. Para guardar igual, repita la orden con --confirmar.\n";
    } else {
      invocation.err << edit.error().message() << "\n";
    }
    return kExitDataError;
  }
  for (const auto& notice : edit->notices) invocation.err << notice << "\n";
  invocation.out << edit->done << "\n";
  return kExitOk;
}

// CLI11 writes to `confirm` during parsing, so the variable must outlive this call.
void AddConfirmOption(CLI::App& command, bool& confirm) {
  command.add_flag("--confirmar", confirm,
                   "Guarda aunque salgan de los datos guardados filas de docentes que ya no figuran u "
                   "opciones de materias que ya no figuran (quedan en el historial)");
}

}  // namespace tarvelo::cli
