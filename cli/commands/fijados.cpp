// `tarvelo-cli fijados CATEGORY`: the category's fixed placements with their reasons, with a
// warning for those that no longer hold. It writes nothing.

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"
#include "commands.h"
#include "data/category_profile.h"
#include "entry/fixed_placement_edits.h"

namespace tarvelo::cli {
namespace {

class FijadosCommand final : public Command {
 public:
  void addArguments(CLI::App&) override {}

  int run(const Invocation& invocation) override {
    auto listing = ListFixedPlacements(invocation.profile, invocation.folder);
    if (!listing.ok()) return Fail(invocation, listing.error());
    // Notices go to standard error, so redirected standard output holds only the listing, or the
    // sentence saying there is none.
    for (const auto& notice : listing->notices) invocation.err << notice << "\n";
    const auto people = std::string(CategoryPeople(invocation.profile));
    // An empty list is a valid answer and ends with kExitOk, unlike a listing that failed.
    if (listing->lines.empty()) {
      invocation.out << "No hay asignaciones fijas en la distribución de " << people << ".\n";
      return kExitOk;
    }
    invocation.out << "Asignaciones fijas de " << people << ":\n";
    bool warned = false;
    for (const auto& line : listing->lines) {
      invocation.out << "  " << line << "\n";
      // A warning is recognised by its text: one line holding «(aviso: » sets the flag for good.
      // If the listing's wording changed and this did not, the message below would never appear.
      warned = warned || line.find("(aviso: ") != std::string::npos;
    }
    if (warned) {
      invocation.err
          << "Hay asignaciones fijas que no pueden cumplirse: «tarvelo-cli generar» se detiene en ellas "
             "hasta que se corrijan o se quiten con «tarvelo-cli liberar "
          << invocation.profile.keyName << "».\n";
    }
    // The status is kExitOk even after the warning, so a script learns of it only from standard
    // error.
    return kExitOk;
  }
};

}  // namespace

std::unique_ptr<Command> MakeFijadosCommand() { return std::make_unique<FijadosCommand>(); }

}  // namespace tarvelo::cli
