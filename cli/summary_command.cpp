// `tarvelo-cli summary CATEGORY [--csv FILE]`: solves the category's saved preferences as
// `generate` does, but writes none of the category's files; prints how many turns went to
// each option rank, what stayed unassigned or uncovered, the total cost, and who did not
// get their first choice. With --csv, also one row per assigned turn for spreadsheets.

#include <CLI/CLI.hpp>
#include <system_error>

#include "assignment/distribution_solver.h"
#include "assignment/satisfaction.h"
#include "command.h"
#include "commands.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "data/table_location.h"
#include "data_files.h"
#include "entry/entry_session.h"
#include "platform.h"
#include "progress.h"

namespace tarvelo::cli {
namespace {

namespace fs = std::filesystem;

// One object serves a whole invocation: addArguments has to run before run, which reads the option
// pointer and file name stored by it.
class SummaryCommand final : public Command {
 public:
  void addArguments(CLI::App& command) override {
    m_csvOption = command.add_option("--csv", m_csvFile,
                                     "Escribe además una fila por turno asignado (docente, materia, opción) "
                                     "en ARCHIVO, en CSV con UTF-8 para planillas de cálculo");
    m_csvOption->type_name("ARCHIVO");
  }

  int run(const Invocation& invocation) override {
    const auto& profile = invocation.profile;
    // Counting occurrences tells an absent option from one given with an empty value: the first
    // skips the CSV, the second is refused below as a usage error.
    const bool writeCsv = m_csvOption->count() > 0;
    if (writeCsv && m_csvFile.empty()) {
      invocation.err << "La opción --csv necesita un archivo.\n";
      return kExitUsage;
    }
    // Checked before any work, because writing the CSV replaces its target and would destroy a
    // list or the store that the summary is computed from.
    if (writeCsv && IsDataFile(invocation.folder, PathFromUtf8(m_csvFile))) {
      invocation.err << "El archivo de --csv " << m_csvFile
                     << " es uno de los archivos de datos de la categoría; elija otro.\n";
      return kExitUsage;
    }
    auto lists = LoadInputLists(profile, invocation.folder);
    if (!lists.ok()) return fail(invocation, lists.error());
    // Warnings and the notice below go to standard error and do not stop the command, so standard
    // output keeps only the summary.
    if (const auto warnings = ListWarningsText(lists->warnings); !warnings.empty())
      invocation.err << warnings << "\n";
    auto saved = LoadSavedRows(profile, invocation.folder, *lists);
    if (!saved.ok()) return fail(invocation, saved.error());
    if (!saved->notice.empty()) invocation.err << saved->notice << "\n";  // rows placed by name
    const PreferenceTable& table = saved->table;

    // Must outlive the solver call, since the callback holds it by reference.
    PassProgress progress(invocation.err, invocation.showProgress);
    auto solved =
        SolveDistribution(profile, *lists, table, [&progress](PassEvent event) { progress.passed(event); });
    // The progress line ends without a newline, so it has to be erased before an error or the
    // summary is printed. Unlike finish, clear leaves no closing line.
    progress.clear();
    if (!solved.ok()) {
      invocation.err
          << "No se puede calcular la distribución.\n"
          << LocatedInStore(solved.error(), profile, invocation.folder, saved->storedRowOf).message() << "\n"
          << "Los datos guardados están en "
          << PathText(ResolveDataPath(invocation.folder, profile.storeFile)) << "; «tarvelo-cli check "
          << profile.keyName << "» muestra cada problema.\n";
      return kExitDataError;
    }

    const auto satisfaction = MeasureSatisfaction(profile, *lists, table, *solved);
    // Printed before the CSV is written: when that write fails, the summary has already been given
    // and only the exit status and standard error tell of the failure.
    invocation.out << FormatSatisfaction(profile, *lists, table, satisfaction);
    if (writeCsv) {
      if (auto written = ReplaceFile(PathFromUtf8(m_csvFile), FormatAssignmentsCsv(*lists, satisfaction));
          !written.ok()) {
        return fail(invocation, written.error());
      }
    }
    return kExitOk;
  }

 private:
  static int fail(const Invocation& invocation, const Error& error) {
    invocation.err << error.message() << "\n";
    return kExitDataError;
  }

  // Points into the CLI::App that created it, which keeps ownership; run needs that app to be
  // still alive.
  CLI::Option* m_csvOption = nullptr;
  std::string m_csvFile;
};

}  // namespace

std::unique_ptr<Command> MakeSummaryCommand() { return std::make_unique<SummaryCommand>(); }

}  // namespace tarvelo::cli
