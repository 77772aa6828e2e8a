// `tarvelo-cli restaurar CATEGORY N`: brings back copy N of `tarvelo-cli historial` (the
// store, flag, listing and row names, and the report when the copy has one), after keeping
// what is there now as a new copy. Takes the category's lock, as a window does.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "saved/category_lock.h"
#include "saved/history_view.h"
#include "saved/store_history.h"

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
    std::string takenOver;
    const auto& generation = generations[static_cast<std::size_t>(m_number - 1)];
    auto restored = RestoreCopy(profile, invocation.folder, generation, "tarvelo-cli restaurar", &takenOver);
    if (!takenOver.empty()) invocation.err << takenOver << "\n";
    if (!restored.ok()) {
      invocation.err << restored.error().message() << "\n";
      return kExitDataError;
    }
    invocation.out << *restored << "\n";
    return kExitOk;
  }

 private:
  int m_number = 0;
};

}  // namespace

std::unique_ptr<Command> MakeRestaurarCommand() { return std::make_unique<RestaurarCommand>(); }

}  // namespace tarvelo::cli
