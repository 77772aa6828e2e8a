// `tarvelo-cli restaurar CATEGORY N [--confirmar]`: brings back copy N of `tarvelo-cli
// historial` (the store, flag, listing and row names, and the report when the copy has one),
// after keeping what is there now as a new copy. Takes the category's lock, as a window does.
// A copy that lacks the data of members saved now takes them out of the saved data (they
// stay in the history): as the saving commands do before rows leave the store, it asks for
// --confirmar first.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "entry/history_view.h"

namespace tarvelo::cli {
namespace {

// "está vacío", "hay solo la 1", "hay de la 1 a la 3": the copies one can ask for.
std::string CopiesThereAre(std::size_t count) {
  if (count == 0) return "está vacío";
  if (count == 1) return "hay solo la 1";
  return "hay de la 1 a la " + std::to_string(count);
}

class RestaurarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command.add_option("N", m_number, "El número de la copia, como lo muestra «tarvelo-cli historial»")
        ->type_name("")
        ->required();
    command.add_flag("--confirmar", m_confirm,
                     "Restaura aunque la copia no tenga los datos de docentes que están guardados ahora "
                     "(quedan en el historial)");
  }

  int run(const Invocation& invocation) override {
    const auto& profile = invocation.profile;
    const auto generations = ListGenerations(profile, invocation.folder);
    if (m_number < 1 || m_number > static_cast<int>(generations.size())) {
      invocation.err << "No hay una copia " << m_number << " en el historial de " << CategoryPeople(profile)
                     << " (" << CopiesThereAre(generations.size()) << "); «tarvelo-cli historial "
                     << profile.keyName << "» las muestra.\n";
      return kExitDataError;
    }
    const auto& generation = generations[static_cast<std::size_t>(m_number - 1)];
    if (const int lacking = MembersACopyLacks(profile, invocation.folder, generation);
        lacking > 0 && !m_confirm) {
      invocation.err << "La copia " << m_number << " no tiene los datos de " << lacking
                     << (lacking == 1 ? " docente que está guardado" : " docentes que están guardados")
                     << " ahora: al restaurarla salen de los datos guardados (quedan en el historial).\n"
                     << "No se restauró nada. Para restaurar igual, repita la orden con --confirmar.\n";
      return kExitDataError;
    }
    std::string takenOver;
    auto restored = RestoreCopy(profile, invocation.folder, generation, "tarvelo-cli restaurar", &takenOver);
    if (!takenOver.empty()) invocation.err << takenOver << "\n";
    if (!restored.ok()) return Fail(invocation, restored.error());
    invocation.out << *restored << "\n";
    return kExitOk;
  }

 private:
  int m_number = 0;
  bool m_confirm = false;
};

}  // namespace

std::unique_ptr<Command> MakeRestaurarCommand() { return std::make_unique<RestaurarCommand>(); }

}  // namespace tarvelo::cli
