// `tarvelo-cli explicar CATEGORY [NAME ...]`: solves the category's saved preferences as
// `generar` does, but writes none of the category's files, and says why: for each named
// staff member (every member who missed their first choice when none is named) what they
// got and what each better option would cost the distribution, and then why each course
// with uncovered turns stayed so.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "data/input_lists.h"
#include "data/name_folding.h"
#include "data/wording.h"
#include "interrupt.h"
#include "progress.h"
#include "saved_category.h"

namespace tarvelo::cli {
namespace {

// " ¿Quiso decir «A» o «B»?" after the sentence that names nobody; empty when no name is close.
std::string Suggestions(const InputLists& lists, const std::string& typed) {
  const auto question = DidYouMean(lists.staff, typed);
  return question.empty() ? std::string() : " " + question;
}

class ExplicarCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command
        .add_option("NOMBRE", m_names,
                    "Docentes a explicar, como figuran en la lista (sin importar mayúsculas ni acentos); sin "
                    "nombres, los que no obtuvieron su primera opción")
        ->type_name("");
  }

  int run(const Invocation& invocation) override {
    const auto category = LoadSavedCategory(invocation);
    if (!category) return kExitDataError;

    std::vector<int> members;
    if (!resolveNames(invocation, category->lists, members)) return kExitUsage;

    // Ctrl+C stops between two searches or two explanations; nothing is printed of an answer
    // cut short.
    InterruptGuard interrupt;
    PassProgress progress(invocation.err, invocation.showProgress,
                          {"Explicando docentes y materias...", "", ""});
    const auto explained = ExplainCategory(
        invocation.profile, invocation.folder, *category,
        m_names.empty() ? std::nullopt : std::optional<std::vector<int>>(members),
        [&progress](std::size_t done, std::size_t total) {
          progress.reached(done, total);
          return !InterruptGuard::requested();
        },
        [] { return InterruptGuard::requested(); });
    const auto* answer = std::get_if<std::vector<std::string>>(&explained);
    if (!answer) return RefuseUnsolvable(invocation, std::get<SolveRefusal>(explained));
    if (!InterruptGuard::requested()) progress.finish();
    progress.clear();
    if (InterruptGuard::requested()) {
      invocation.err << "Interrumpido: la explicación quedó sin terminar; no se escribió ningún archivo.\n";
      return kExitInterrupted;
    }
    for (const std::string& part : *answer) invocation.out << part;
    return kExitOk;
  }

 private:
  // The members the typed names stand for, each once, in the order typed; false after saying
  // on stderr which names match nobody.
  bool resolveNames(const Invocation& invocation, const InputLists& lists, std::vector<int>& members) const {
    bool allFound = true;
    for (const std::string& typed : m_names) {
      const auto found = FindStaffByName(lists, typed);
      if (found.empty()) {
        invocation.err << "No hay ningún docente llamado " << QuotedUtf8(typed) << " en "
                       << PathText(ResolveDataPath(invocation.folder, invocation.profile.staffListFile))
                       << "." << Suggestions(lists, typed) << "\n";
        allFound = false;
      }
      for (const int member : found) {
        if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
      }
    }
    return allFound;
  }

  std::vector<std::string> m_names;
};

}  // namespace

std::unique_ptr<Command> MakeExplicarCommand() { return std::make_unique<ExplicarCommand>(); }

}  // namespace tarvelo::cli
