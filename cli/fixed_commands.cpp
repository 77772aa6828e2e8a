// The fixed placements of a category, from the command line:
//   `tarvelo-cli fijar CATEGORY DOCENTE MATERIA --motivo TEXTO [--turnos N]` fixes a member on
//   a course (or changes that placement), for every distribution until it is removed;
//   `tarvelo-cli liberar CATEGORY DOCENTE [MATERIA]` removes its placements (on that course);
//   `tarvelo-cli fijados CATEGORY` lists them with their reasons, and warns of those that no
//   longer hold.
// The first two write, through the one commit, and take the category's lock, as a window does.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "entry/fixed_placement_edits.h"
#include "whole_number.h"

namespace tarvelo::cli {
namespace {

// Prints what an edit did, or why it did not happen; returns the exit status.
int Report(const Invocation& invocation, const Result<FixedPlacementEdit>& edit) {
  if (!edit.ok()) {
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

void AddConfirm(CLI::App& command, bool& confirm) {
  command.add_flag("--confirmar", confirm,
                   "Guarda aunque salgan de los datos guardados filas de docentes que ya no figuran u "
                   "opciones de materias que ya no figuran (quedan en el historial)");
}

class FijarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command
        .add_option("DOCENTE", m_member,
                    "El docente, como figura en la lista (sin importar mayúsculas ni acentos)")
        ->type_name("")
        ->required();
    command.add_option("MATERIA", m_course, "La materia, como figura en la lista de materias")
        ->type_name("")
        ->required();
    command.add_option("--motivo", m_reason, "Por qué se fija (obligatorio): «coordina la materia»")
        ->type_name("TEXTO")
        ->required();
    command.add_option("--turnos", m_turns, "Los turnos del docente en la materia (1 si no se dice)")
        ->type_name("N")
        ->check(WholeNumber(1, 32767));
    AddConfirm(command, m_confirm);
  }

  int run(const Invocation& invocation) override {
    const FixRequest request{m_member, m_course, m_turns, m_reason, TodayText()};
    return Report(invocation, FixMember(invocation.profile, invocation.folder, request,
                                        {.program = "tarvelo-cli fijar", .confirmed = m_confirm}));
  }

 private:
  std::string m_member, m_course, m_reason;
  int m_turns = 1;
  bool m_confirm = false;
};

class LiberarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command.add_option("DOCENTE", m_member, "El docente fijado, como lo muestra «tarvelo-cli fijados»")
        ->type_name("")
        ->required();
    command
        .add_option("MATERIA", m_course,
                    "Solo la asignación fija en esta materia (sin ella, todas las del docente)")
        ->type_name("");
    AddConfirm(command, m_confirm);
  }

  int run(const Invocation& invocation) override {
    return Report(invocation, UnfixMember(invocation.profile, invocation.folder, m_member, m_course,
                                          {.program = "tarvelo-cli liberar", .confirmed = m_confirm}));
  }

 private:
  std::string m_member, m_course;
  bool m_confirm = false;
};

class FijadosCommand final : public Command {
 public:
  void addArguments(CLI::App&) override {}

  int run(const Invocation& invocation) override {
    auto listing = ListFixedPlacements(invocation.profile, invocation.folder);
    if (!listing.ok()) return Fail(invocation, listing.error());
    for (const auto& notice : listing->notices) invocation.err << notice << "\n";
    const auto people = std::string(CategoryPeople(invocation.profile));
    if (listing->lines.empty()) {
      invocation.out << "No hay asignaciones fijas en la distribución de " << people << ".\n";
      return kExitOk;
    }
    invocation.out << "Asignaciones fijas de " << people << ":\n";
    bool warned = false;
    for (const auto& line : listing->lines) {
      invocation.out << "  " << line << "\n";
      warned = warned || line.find("(aviso: ") != std::string::npos;
    }
    if (warned) {
      invocation.err
          << "Hay asignaciones fijas que no pueden cumplirse: «tarvelo-cli generar» se detiene en ellas "
             "hasta que se corrijan o se quiten con «tarvelo-cli liberar "
          << invocation.profile.keyName << "».\n";
    }
    return kExitOk;
  }
};

}  // namespace

std::unique_ptr<Command> MakeFijarCommand() { return std::make_unique<FijarCommand>(); }
std::unique_ptr<Command> MakeLiberarCommand() { return std::make_unique<LiberarCommand>(); }
std::unique_ptr<Command> MakeFijadosCommand() { return std::make_unique<FijadosCommand>(); }

}  // namespace tarvelo::cli
