// `tarvelo-cli fijar CATEGORY DOCENTE MATERIA --motivo TEXTO [--turnos N]`: fixes a member
// on a course (or changes that placement), for every distribution until it is removed.
// It writes through the one commit and takes the category's lock, as a window does.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "entry/fixed_placement_edits.h"
#include "fixed_placement_edit.h"
#include "whole_number.h"

namespace tarvelo::cli {
namespace {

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
    AddConfirmOption(command, m_confirm);
  }

  int run(const Invocation& invocation) override {
    const FixRequest request{m_member, m_course, m_turns, m_reason, TodayText()};
    return ReportEdit(invocation, FixMember(invocation.profile, invocation.folder, request,
                                            {.program = "tarvelo-cli fijar", .confirmed = m_confirm}));
  }

 private:
  std::string m_member, m_course, m_reason;
  int m_turns = 1;
  bool m_confirm = false;
};

}  // namespace

std::unique_ptr<Command> MakeFijarCommand() { return std::make_unique<FijarCommand>(); }

}  // namespace tarvelo::cli
