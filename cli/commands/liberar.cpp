// `tarvelo-cli liberar CATEGORY DOCENTE [MATERIA]`: removes a member's fixed placements (on
// that course). It writes through the one commit and takes the category's lock, as a window
// does.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "entry/fixed_placement_edits.h"
#include "fixed_placement_edit.h"

namespace tarvelo::cli {
namespace {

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
    AddConfirmOption(command, m_confirm);
  }

  int run(const Invocation& invocation) override {
    return ReportEdit(invocation, UnfixMember(invocation.profile, invocation.folder, m_member, m_course,
                                              {.program = "tarvelo-cli liberar", .confirmed = m_confirm}));
  }

 private:
  std::string m_member, m_course;
  bool m_confirm = false;
};

}  // namespace

std::unique_ptr<Command> MakeLiberarCommand() { return std::make_unique<LiberarCommand>(); }

}  // namespace tarvelo::cli
