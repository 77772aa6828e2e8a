// `tarvelo-cli explain CATEGORY [NAME ...]`: solves the category's saved preferences as
// `generate` does, but writes none of the category's files, and says why: for each named
// staff member (every member who missed their first choice when none is named) what they
// got and what each better option would cost the distribution, and then why each course
// with uncovered turns stayed so.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "assignment/explain/distribution_explainer.h"
#include "assignment/explain/explanation_text.h"
#include "assignment/explain/name_folding.h"
#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "data/table_location.h"
#include "data/wording.h"
#include "entry/entry_session.h"
#include "interrupt.h"
#include "progress.h"

namespace tarvelo::cli {
namespace {

constexpr std::size_t kMaxSuggestions = 5;
constexpr int kExitInterrupted = 130;  // the shells' status for a program stopped by Ctrl+C

// "¿Quiso decir «A» o «B»?" for the names that contain what was typed; empty when none does.
std::string Suggestions(const InputLists& lists, const std::string& typed) {
  const auto similar = StaffNamesResembling(lists, typed);
  if (similar.empty() || similar.size() > kMaxSuggestions) return {};
  std::string text = " ¿Quiso decir ";
  for (std::size_t i = 0; i < similar.size(); ++i) {
    if (i > 0) text += i + 1 < similar.size() ? ", " : " o ";
    text += Quoted(lists.staff[static_cast<std::size_t>(similar[i])]);
  }
  return text + "?";
}

class ExplainCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    command
        .add_option("NOMBRE", m_names,
                    "Docentes a explicar, como figuran en la lista (sin importar mayúsculas ni acentos); sin "
                    "nombres, los que no obtuvieron su primera opción")
        ->type_name("");
  }

  int run(const Invocation& invocation) override {
    const auto& profile = invocation.profile;
    auto lists = LoadInputLists(profile, invocation.folder);
    if (!lists.ok()) return fail(invocation, lists.error());
    if (const auto warnings = ListWarningsText(lists->warnings); !warnings.empty())
      invocation.err << warnings << "\n";
    auto saved = LoadSavedRows(profile, invocation.folder, *lists);
    if (!saved.ok()) return fail(invocation, saved.error());
    if (!saved->notice.empty()) invocation.err << saved->notice << "\n";  // rows placed by name
    const PreferenceTable& table = saved->table;

    std::vector<int> members;
    if (!resolveNames(invocation, *lists, members)) return kExitUsage;

    // Ctrl+C stops between two explanations; nothing is printed of an answer cut short.
    InterruptGuard interrupt;
    auto explainer = DistributionExplainer::Solve(profile, *lists, table);
    if (!explainer.ok()) {
      invocation.err
          << "No se puede calcular la distribución.\n"
          << LocatedInStore(explainer.error(), profile, invocation.folder, saved->storedRowOf).message()
          << "\n"
          << "Los datos guardados están en "
          << PathText(ResolveDataPath(invocation.folder, profile.storeFile)) << "; «tarvelo-cli check "
          << profile.keyName << "» muestra cada problema.\n";
      return kExitDataError;
    }
    const bool named = !m_names.empty();
    if (!named) members = explainer->membersWithoutFirstChoice();
    PassProgress progress(invocation.err, invocation.showProgress, "Explicando docentes y materias... ");
    const std::string answer =
        FormatExplanation(profile, *explainer, *lists, members, named, [&progress](std::size_t, std::size_t) {
          progress.step();
          return !InterruptGuard::requested();
        });
    progress.clear();
    if (InterruptGuard::requested()) {
      invocation.err << "Interrumpido: la explicación quedó sin terminar; no se escribió ningún archivo.\n";
      return kExitInterrupted;
    }
    invocation.out << answer;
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

  static int fail(const Invocation& invocation, const Error& error) {
    invocation.err << error.message() << "\n";
    return kExitDataError;
  }

  std::vector<std::string> m_names;
};

}  // namespace

std::unique_ptr<Command> MakeExplainCommand() { return std::make_unique<ExplainCommand>(); }

}  // namespace tarvelo::cli
