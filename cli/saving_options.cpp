/*
 * Carries the clerk's answers from the command line to a save, and words the way to answer when a
 * save stopped for want of one. CLI11 keeps references to the two members, so the object must
 * outlive the parsing, and choices() has meaning only after it.
 */
#include "saving_options.h"

#include <CLI/CLI.hpp>

namespace tarvelo::cli {

void SavingOptions::add(CLI::App& command) {
  command.add_flag(
      "--confirmar", m_confirm,
      "Guarda aunque salgan de los datos guardados filas de docentes que ya no figuran u opciones "
      "de materias que ya no figuran (quedan en el historial)");
  command
      .add_option("--renombrar", m_renames,
                  "\"VIEJO=NUEVO\": los datos guardados de VIEJO, que ya no figura en la lista, son de NUEVO "
                  "(se puede repetir)")
      ->type_name("VIEJO=NUEVO");
}

std::optional<SavingChoices> SavingOptions::choices(std::ostream& err) const {
  SavingChoices choices;
  choices.confirmDrops = m_confirm;
  for (const auto& pair : m_renames) {
    // The first "=" divides the pair: "A=B=C" renames "A" to "B=C".
    const auto equals = pair.find('=');
    // "=NUEVO" and "VIEJO=" are refused like a text without "=", and one bad pair discards the
    // good ones too.
    if (equals == std::string::npos || equals == 0 || equals + 1 == pair.size()) {
      err << "--renombrar «" << pair
          << "»: se espera \"VIEJO=NUEVO\", el nombre que ya no figura y el que lo "
          << "reemplaza en la lista.\n";
      return std::nullopt;
    }
    choices.renames.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
  }
  return choices;
}

void SayWhatWasNotAnswered(std::ostream& err, const std::vector<CollectingToolkit::Asked>& questions,
                           const std::vector<Rename>& renamesNotTaken) {
  for (const auto& rename : renamesNotTaken) {
    err << "«" << rename.to << "» puede ser «" << rename.from << "» con el nombre corregido: si es la misma "
        << "persona, repita la orden con --renombrar \"" << rename.from << "=" << rename.to
        << "\" para que conserve sus datos.\n";
  }
  // Questions of other kinds are passed over, because --confirmar does not answer them.
  for (const auto& asked : questions) {
    if (asked.question != EntryToolkit::Question::DropSavedData) continue;
    err << asked.text << "\n"
        << "No se guardó nada. Para guardar igual, repita la orden con --confirmar.\n";
  }
}

}  // namespace tarvelo::cli
