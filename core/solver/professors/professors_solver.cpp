#include "solver/professors/professors_solver.h"

namespace tarvelo {

Result<SolveOutcome> SolveProfessors(const InputLists&, const PreferenceTable&, const ProgressTick&) {
  return Error{.file = "", .line = 0, .reason = "el cálculo de la distribución de profesores no está disponible"};
}

}  // namespace tarvelo
