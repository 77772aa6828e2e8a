#include "solver/assistants/assistants_solver.h"

namespace tarvelo {

Result<SolveOutcome> SolveAssistants(const InputLists&, const PreferenceTable&, const ProgressTick&) {
  return Error{.file = "", .line = 0, .reason = "el cálculo de la distribución de ayudantes no está disponible"};
}

}  // namespace tarvelo
