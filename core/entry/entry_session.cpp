#include "entry/entry_session.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "assignment/distribution_solver.h"
#include "data/data_paths.h"
#include "data/distribution_report.h"
#include "data/file_system.h"
#include "data/preference_store.h"

namespace tarvelo {
namespace {

constexpr int kProgressStep = 10;
constexpr int kProgressWrapAbove = 4980;

// "%1" is replaced by the error's own message, which names the file and the reason.
constexpr std::string_view kFatalErrorTemplate = "%1\n\nEl programa se cerrará.";
// "%1" is the solver's reason, which names the staff member and the value.
constexpr std::string_view kSolverRefusedTemplate = "No se puede calcular la distribución.\n\n%1.";

std::string Fill(std::string_view pattern, std::string_view argument) {
  std::string text(pattern);
  const auto at = text.find("%1");
  assert(at != std::string::npos);
  text.replace(at, 2, argument);
  return text;
}

// Two options name the same course: any equal pair among the four, "NINGUNA" (0) excepted.
bool HasDuplicateOptions(const std::array<int, 4>& options) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    for (std::size_t j = i + 1; j < options.size(); ++j) {
      if (options[i] > 0 && options[i] == options[j]) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::int16_t> ParseTurns(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 32767) return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

int NextProgressValue(int value) { return value > kProgressWrapAbove ? 0 : value + kProgressStep; }

EntrySession::EntrySession(const CategoryProfile& profile, std::filesystem::path appFolder,
                           EntryToolkit& toolkit)
    : m_profile(profile), m_appFolder(std::move(appFolder)), m_toolkit(toolkit) {}

CommandOutcome EntrySession::open() {
  if (m_opened || stopping()) return CommandOutcome::NotRun;
  m_opened = true;
  m_progress = 0;
  m_toolkit.setProgress(m_progress);
  m_reloadPending = true;

  auto lists = LoadInputLists(m_profile, m_appFolder);
  if (!lists) return fail(lists.error());
  m_lists = std::move(lists).value();

  if (m_profile.flagReadAtOpening) {
    if (auto read = readSavedDataFlag(); !read) return fail(read.error());
    sizeTable();
  }
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::record(const RecordingEntries& entries) {
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  if (m_reloadPending) {
    if (auto reloaded = useTableFirstTime(); !reloaded) return fail(reloaded.error());
    if (stopping()) return CommandOutcome::NotRun;
  }

  const auto failed = failedChecks(entries);
  for (const auto text : failed) message(text);
  if (!failed.empty()) return CommandOutcome::Refused;

  store(entries);
  m_toolkit.clearEntries();
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::reset() {
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  m_table = PreferenceTable::Filled(m_lists.staffCount(), m_profile.fieldsPerRow, 0);
  // Cleared before saving: a save while it is set would bring the old rows back.
  m_reloadPending = false;
  // The save and the flag -1 are one unit: a stop request does not come between them.
  if (auto saved = save(); !saved) return fail(saved.error());
  if (auto written = WriteSavedDataFlag(m_profile, m_appFolder, -1); !written) return fail(written.error());
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::saveAndExit() {
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  if (auto saved = save(); !saved) return fail(saved.error());
  endProgram();
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::generate() {
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  // A report that cannot be replaced (held open in a spreadsheet, read-only) is reported
  // before the save changes any file.
  if (auto refused = CheckReplaceable(ResolveDataPath(m_appFolder, m_profile.reportFile)); !refused) {
    return fail(refused.error());
  }
  if (auto saved = save(); !saved) return fail(saved.error());
  if (stopping()) return CommandOutcome::NotRun;

  auto solved = SolveDistribution(m_profile, m_lists, m_table, [this] { advanceProgress(); });
  if (stopping()) return CommandOutcome::NotRun;
  if (!solved) {
    message(Fill(kSolverRefusedTemplate, solved.error().message()));
    return CommandOutcome::Refused;
  }

  if (auto written = WriteDistributionReport(m_profile, m_appFolder, m_lists, solved->distribution);
      !written) {
    return fail(written.error());
  }
  message(m_profile.completionMessage);
  endProgram();
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::fail(const Error& error) {
  m_fatalError = error;
  message(Fill(kFatalErrorTemplate, error.message()));
  endProgram();
  return CommandOutcome::Failed;
}

void EntrySession::endProgram() {
  if (m_ended) return;
  m_ended = true;
  m_toolkit.endProgram();
}

void EntrySession::message(std::string_view text) {
  if (!m_stopRequested.load()) m_toolkit.showMessage(text);
}

void EntrySession::advanceProgress() {
  m_progress = NextProgressValue(m_progress);
  m_toolkit.setProgress(m_progress);
}

Status EntrySession::readSavedDataFlag() {
  auto flag = ReadSavedDataFlag(m_profile, m_appFolder);
  if (!flag) return flag.error();
  m_savedDataFlag = flag.value();
  return Status::Ok();
}

Status EntrySession::useTableFirstTime() {
  if (!m_profile.flagReadAtOpening) {
    if (auto read = readSavedDataFlag(); !read) return read;
    sizeTable();
  }
  if (m_savedDataFlag == 1) {
    auto loaded = LoadPreferenceStore(m_profile, m_appFolder, m_lists.staffCount());
    if (!loaded) return loaded.error();
    m_table = std::move(loaded).value();
  }
  m_reloadPending = false;
  return Status::Ok();
}

std::vector<std::string_view> EntrySession::failedChecks(const RecordingEntries& entries) const {
  std::vector<std::string_view> failed;
  if (entries.staff < 0) failed.push_back(m_profile.missingStaffMessage);
  if (HasDuplicateOptions(entries.options)) failed.push_back(kDuplicateOptions);
  if (entries.turnsText.empty()) {
    failed.push_back(kMissingTurns);
  } else if (!ParseTurns(entries.turnsText)) {
    failed.push_back(kInvalidTurns);
  }
  return failed;
}

void EntrySession::store(const RecordingEntries& entries) {
  assert(entries.staff >= 0 && entries.staff < m_table.rows());
  assert(std::all_of(entries.options.begin(), entries.options.end(),
                     [&](int option) { return option >= 0 && option <= m_lists.regularCourseCount; }));
  const int row = entries.staff;
  m_table.cell(row, kTurnsField) = ParseTurns(entries.turnsText);
  for (int k = 0; k < 4; ++k) {
    m_table.cell(row, kFirstOptionField + k) =
        static_cast<std::int16_t>(entries.options[static_cast<std::size_t>(k)]);
  }
  if (m_profile.hasOptionalCourse) {
    assert(entries.optionalCourse >= 0 && entries.optionalCourse <= m_lists.optionalCourseCount());
    m_table.cell(row, kOptionalCourseField) = static_cast<std::int16_t>(entries.optionalCourse);
  }
}

Status EntrySession::save() { return SalvarDatos(m_profile, m_appFolder, m_lists, m_table, m_reloadPending); }

}  // namespace tarvelo
