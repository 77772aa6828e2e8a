// `tarvelo-cli historial CATEGORY`: the copies of the category's saved data that every save
// keeps before it writes, newest first, each with its date, the members who had data in it
// and what the save that replaced it changed. Writes nothing.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "data/fixed_placement_file.h"
#include "data/input_lists.h"
#include "saved/category_lock.h"
#include "saved/store_history.h"

namespace tarvelo::cli {
namespace {

std::string Count(int count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// " y 2 asignaciones fijas" for a copy that holds any; nothing otherwise.
std::string FixedPart(const CategorySnapshot& snapshot) {
  if (!snapshot.fixed) return {};
  const auto fixed = ParseFixedPlacements(*snapshot.fixed, "");
  if (!fixed.ok() || fixed->empty()) return {};
  return " y " + Count(static_cast<int>(fixed->size()), "asignación fija", "asignaciones fijas");
}

class HistorialCommand final : public Command {
 public:
  void addArguments(CLI::App&) override {}

  int run(const Invocation& invocation) override {
    const auto& profile = invocation.profile;
    const auto people = std::string(CategoryPeople(profile));
    const auto generations = ListGenerations(profile, invocation.folder);
    auto current = ReadCurrentFiles(profile, invocation.folder, /*withReport=*/false);
    if (!current.ok()) {
      invocation.err << current.error().message() << "\n";
      return kExitDataError;
    }
    if (generations.empty()) {
      invocation.out << "Todavía no hay copias en el historial de " << people << ".\n";
      return kExitOk;
    }
    invocation.out << "Copias de los datos de " << people << ", de la más reciente a la más antigua:\n";
    // The current lists name the rows of data saved before the names files, when they can.
    const auto lists = LoadInputLists(profile, invocation.folder);
    CategorySnapshot newer = *current;
    for (std::size_t i = 0; i < generations.size(); ++i) {
      const auto& generation = generations[i];
      invocation.out << "  " << i + 1 << ". " << generation.when() << ": ";
      auto older = ReadGeneration(generation);
      if (!older.ok()) {
        invocation.out << "no se pudo leer (" << older.error().message() << ")\n";
        continue;
      }
      const auto change = CompareGenerations(profile, *older, newer, lists.ok() ? &*lists : nullptr);
      if (!change.readable) {
        invocation.out << "sus datos no se pueden leer fila por fila\n";
      } else {
        invocation.out << Count(change.membersWithData, "docente", "docentes") << " con datos"
                       << FixedPart(*older) << "; el guardado "
                       << "siguiente agregó " << change.added << ", cambió " << change.changed << " y borró "
                       << change.cleared << "\n";
      }
      newer = std::move(older.value());
    }
    if (const auto now = MembersWithData(profile, *current)) {
      invocation.out << "Ahora: " << Count(*now, "docente", "docentes") << " con datos" << FixedPart(*current)
                     << ".\n";
    }
    invocation.out << "Para volver a una copia: tarvelo-cli restaurar " << profile.keyName
                   << " N (lo que hay ahora se guarda antes en el historial).\n";
    return kExitOk;
  }
};

}  // namespace

std::unique_ptr<Command> MakeHistorialCommand() { return std::make_unique<HistorialCommand>(); }

}  // namespace tarvelo::cli
