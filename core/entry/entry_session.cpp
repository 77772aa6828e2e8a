#include "entry/entry_session.h"
#include "entry/category_commands.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <utility>

#include "assignment/distribution_solver.h"
#include "data/data_paths.h"
#include "data/distribution_report.h"
#include "data/file_system.h"
#include "data/parallel_for.h"
#include "data/preference_store.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "saved/category_files.h"
#include "saved/category_lock.h"
#include "saved/row_names.h"
#include "saved/store_history.h"
#include "saved/table_location.h"

namespace tarvelo {
namespace {

constexpr int kProgressStep = 10;
// The bar climbs from 0 to 4990 in tens, since 4980 is not above the limit, and 4990 then goes
// back to 0.
constexpr int kProgressWrapAbove = 4980;

// "%1" is replaced by the error's own message, which names the file and the reason.
constexpr std::string_view kFatalErrorTemplate = "%1\n\nEl programa se cerrará.";
constexpr std::string_view kOtherWriterAdvice =
    ".\n\nSolo un programa a la vez puede guardar los datos de una categoría: "
    "espere a que termine, o ciérrelo, y vuelva a intentarlo.";
constexpr std::string_view kUnlockedNotice =
    ".\n\nLa ventana se abre solo para consultar: corrija el problema y vuelva a abrirla para guardar.";
constexpr std::string_view kKeptWorkTemplate =
    "%1\n\nLo cargado en esta ventana sigue en ella: corrija el problema y vuelva a intentarlo.";
// "%1" is the solver's message: the store's file and line, the staff member and the value.
constexpr std::string_view kSolverRefusedTemplate = "No se puede calcular la distribución.\n\n%1.";
// Followed by one line per warning of the lists, each naming its file and line.
constexpr std::string_view kListWarningsHeading = "Las listas se cargaron, pero conviene revisarlas:";
constexpr std::size_t kListWarningsShown = 10;
// "%1" is the category's people, "%2" the folder's refusal (its path and the reason).
constexpr std::string_view kReadOnlyNoticeTemplate =
    "Los datos de %1 se abren solo para consulta: en esta carpeta de datos no se puede guardar nada.\n\n"
    "%2.\n\n"
    "La ventana muestra lo guardado, pero «CARGAR DATOS», «SALVAR DATOS CARGADOS Y SALIR», «RESET» y "
    "«GENERAR DISTRIBUCION» quedan desactivados. Para trabajar con estos datos, cópielos a una carpeta "
    "donde pueda escribir (o pida permiso de escritura en esta) y ábralos desde allí.";
constexpr std::string_view kUnreadRowsTemplate = "No se pudieron leer los datos guardados: %1";
constexpr std::string_view kUnreadRow = "datos guardados sin leer";
constexpr std::size_t kUnsavedNamesShown = 5;

// The pattern must hold a "%1"; only the first of each mark is replaced.
std::string Fill(std::string_view pattern, std::string_view argument, std::string_view second = {}) {
  std::string text(pattern);
  const auto at = text.find("%1");
  assert(at != std::string::npos);
  text.replace(at, 2, argument);
  if (const auto then = text.find("%2"); then != std::string::npos) text.replace(then, 2, second);
  return text;
}

// "Ana", "Ana y Beto", "Ana, Beto y Carla", "Ana, Beto, Carla, Dora, Emilio y 3 más".
std::string NamesInOneLine(const std::vector<std::string>& names) {
  std::string text;
  const std::size_t shown = names.size() > kUnsavedNamesShown ? kUnsavedNamesShown : names.size();
  for (std::size_t i = 0; i < shown; ++i) {
    // " y " goes only before the true last name. With six names the loop stops at the fifth, so
    // all five are joined by commas and the ending becomes " y 1 más".
    if (i > 0) text += i + 1 == names.size() ? " y " : ", ";
    text += names[i];
  }
  if (names.size() > shown) text += " y " + std::to_string(names.size() - shown) + " más";
  return text;
}

int CountRowsWithData(const PreferenceTable& table) {
  int count = 0;
  for (int row = 0; row < table.rows(); ++row) count += RowHoldsData(table, row) ? 1 : 0;
  return count;
}

}  // namespace

// Gives an empty text for no warnings, which open() takes as nothing to show. Twelve warnings give
// ten messages and "(y 2 más)".
std::string ListWarningsText(const std::vector<Error>& warnings) {
  if (warnings.empty()) return {};
  std::string text(kListWarningsHeading);
  for (std::size_t i = 0; i < warnings.size() && i < kListWarningsShown; ++i)
    text += "\n\n" + warnings[i].message();
  if (warnings.size() > kListWarningsShown) {
    text += "\n\n(y " + std::to_string(warnings.size() - kListWarningsShown) + " más)";
  }
  return text;
}

// Accepts digits only, so a sign, a space or an empty text gives no value; "007" gives 7.
std::optional<std::int16_t> ParseTurns(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the running value cannot overflow an int however long the text
    // is: "32768" stops here, while "32767" still fits the 16-bit cell.
    if (value > 32767) return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

// The assistants' solver moves the bar at every event, the others only when a pass starts.
bool ProgressMovesOn(SolverKind solver, PassEvent event) {
  return solver == SolverKind::Assistants || event == PassEvent::PassStarted;
}

int NextProgressValue(int value) { return value > kProgressWrapAbove ? 0 : value + kProgressStep; }

// Reads and locks nothing; open() does that. The toolkit is called by the later commands, so it
// must outlive the session.
EntrySession::EntrySession(const CategoryProfile& profile, std::filesystem::path appFolder,
                           EntryToolkit& toolkit, std::string_view program, SessionAccess access)
    : m_profile(profile),
      m_appFolder(std::move(appFolder)),
      m_toolkit(toolkit),
      m_program(program),
      m_access(access) {}

CommandOutcome EntrySession::open() {
  const CommandScope scope(*this);
  if (m_opened || stopping()) return CommandOutcome::NotRun;
  m_opened = true;
  m_progress = 0;
  m_toolkit.setProgress(m_progress);
  m_reloadPending = true;

  // The saved files are read while the lists load; the rows are placed once both are in.
  auto ahead = Ahead([category = categoryFolder()] { return ReadSavedFilesAhead(category); });
  auto lists = LoadInputLists(m_profile, m_appFolder);
  if (!lists) return fail(lists.error());
  m_lists = std::move(lists).value();
  if (stopping()) return CommandOutcome::NotRun;  // the largest lists take a while: Ctrl+C is heard here
  // A warning, not a result: the command line writes it to standard error.
  if (const auto warnings = ListWarningsText(m_lists.warnings); !warnings.empty())
    m_toolkit.showNotice(warnings);

  if (m_access == SessionAccess::WritesWhereAllowed) {
    if (auto refused = CategoryAcceptsWrites(categoryFolder().files); !refused) {
      m_readOnlyBecause = refused.error();
      const auto& error = refused.error();
      m_toolkit.showNotice(
          Fill(kReadOnlyNoticeTemplate, CategoryPeople(m_profile), error.file + ": " + error.reason));
    }
  }

  // Every command of the window writes, so a window that cannot write opens no further.
  // Without DatosAux there is nothing to lock: every write names the missing folder.
  if (m_access != SessionAccess::ReadsOnly && !m_readOnlyBecause &&
      CheckFolderExists(categoryFolder().files.lock).ok()) {
    std::string takenOver;
    auto lock = CategoryLock::Acquire(categoryFolder(), m_program, &takenOver);
    if (lock) {
      m_lock.emplace(std::move(lock).value());
      if (!takenOver.empty()) m_toolkit.showNotice(takenOver);
    } else if (lock.error().file.empty()) {
      return fail(Error{{}, 0, lock.error().reason + std::string(kOtherWriterAdvice)});
    } else if (m_access == SessionAccess::WritesWhereAllowed) {
      // The lock file itself cannot be made: the window reads only, as on a read-only folder.
      m_readOnlyBecause = lock.error();
      m_toolkit.showNotice(lock.error().message() + std::string(kUnlockedNotice));
    } else {
      return fail(lock.error());
    }
  }

  // The rows are read first so that the flag comes from the same reading; what the reading
  // says is shown after the flag, whose error ends the opening.
  auto read = readSavedRows(categoryFolder(), ahead.get());
  if (m_profile.flagReadAtOpening) {
    if (auto flag = readSavedDataFlag(); !flag) return fail(flag.error());
    sizeTable();
  }
  takeOpeningReading(std::move(read));
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::record(const RecordingEntries& entries) {
  const CommandScope scope(*this);
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  if (m_reloadPending) {
    if (auto reloaded = useTableFirstTime(); !reloaded) return failKeepingWork(reloaded.error());
    if (stopping()) return CommandOutcome::NotRun;
  }

  const auto failed = failedChecks(entries);
  for (const auto text : failed) message(text);
  if (!failed.empty()) return CommandOutcome::Refused;

  store(entries);
  m_resetUndo.reset();
  if (!std::binary_search(m_unsaved.begin(), m_unsaved.end(), entries.staff)) {
    m_unsaved.insert(std::upper_bound(m_unsaved.begin(), m_unsaved.end(), entries.staff), entries.staff);
  }
  m_toolkit.clearEntries();
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::useTable() {
  const CommandScope scope(*this);
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  if (m_reloadPending) {
    if (auto reloaded = useTableFirstTime(); !reloaded) return failKeepingWork(reloaded.error());
  }
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::reset() {
  const CommandScope scope(*this);
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  // What the window holds is saved first, recordings not yet saved included, so that the
  // history has it to bring back. A reset takes everything out of the store on purpose:
  // asking whether the rows of members who left may go would ask about the lesser part.
  const bool dropConfirmed = std::exchange(m_dropConfirmed, true);
  if (!m_reloadPending) {
    if (auto saved = save(); !saved) {
      m_dropConfirmed = dropConfirmed;
      return saveFailed(saved.error());
    }
  }
  // The files as the zero rows' commit finds them: what «Deshacer» puts back.
  auto found = ReadCurrentFiles(m_profile, m_appFolder, /*withReport=*/false);
  if (!found) {
    m_dropConfirmed = dropConfirmed;
    return failKeepingWork(found.error());
  }
  const PreferenceTable* shown = currentRows();
  ResetUndo undo{std::move(found).value(), m_table, m_reloadPending, m_savedDataFlag,
                 shown != nullptr ? CountRowsWithData(*shown) : 0};
  auto before =
      std::exchange(m_table, PreferenceTable::Filled(m_lists.staffCount(), m_profile.fieldsPerRow, 0));
  const bool reloadPendingBefore = std::exchange(m_reloadPending, false);
  // Cleared before saving: a save while it is set would bring the old rows back. The rows
  // of zeros and the flag -1 are one commit.
  auto saved = save(/*replacesReport=*/false, /*flag=*/-1);
  m_dropConfirmed = dropConfirmed;
  if (!saved) {
    // Nothing was cleared on disk, so nothing is cleared in the window either.
    m_table = std::move(before);
    m_reloadPending = reloadPendingBefore;
    return saveFailed(saved.error());
  }
  m_resetUndo = std::move(undo);
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::undoReset() {
  const CommandScope scope(*this);
  if (!m_opened || stopping() || !m_resetUndo) return CommandOutcome::NotRun;
  if (auto restored = CommitSnapshot(m_profile, m_appFolder, m_resetUndo->files); !restored) {
    return failKeepingWork(restored.error());
  }
  m_table = std::move(m_resetUndo->table);
  m_reloadPending = m_resetUndo->reloadPending;
  m_savedDataFlag = m_resetUndo->savedDataFlag;
  m_resetUndo.reset();
  return CommandOutcome::Done;
}

std::optional<std::string> EntrySession::undoableReset() const {
  if (!m_resetUndo) return std::nullopt;
  const int cleared = m_resetUndo->membersCleared;
  return "Se borraron los datos de " + std::to_string(cleared) + (cleared == 1 ? " docente." : " docentes.");
}

CommandOutcome EntrySession::saveAndExit() {
  const CommandScope scope(*this);
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  if (auto saved = save(); !saved) return saveFailed(saved.error());
  endProgram();
  return CommandOutcome::Done;
}

CommandOutcome EntrySession::generate() {
  const CommandScope scope(*this);
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  // A report that cannot be replaced (held open in a spreadsheet, read-only) is reported
  // before the save changes any file.
  if (auto refused = CheckReplaceable(categoryFolder().files.report); !refused) {
    return failKeepingWork(refused.error());
  }
  // A fixed placement that cannot hold is refused before anything is written.
  auto fixed = fixedPlacementsToSolve();
  if (!fixed) {
    m_lastError = fixed.error();
    message(Fill(kSolverRefusedTemplate, fixed.error().message()));
    return CommandOutcome::Refused;
  }
  if (stopping()) return CommandOutcome::NotRun;
  // The distribution is solved for the table about to be saved, and its report written by
  // the same commit as the rows: a report that cannot be written saves nothing. A solve that
  // is refused or stopped saves the rows without a report, as before the solve.
  // A stop request ends the solve at the next pass (a pass takes far less than a second even on
  // the largest lists), not once the optimum is found.
  struct StopSolving {};
  std::optional<Result<SolveOutcome>> solvedOrStopped;
  const auto report = [&](const PreferenceTable& table) -> Result<std::optional<std::string>> {
    try {
      solvedOrStopped = SolveDistribution(
          m_profile, m_lists, table,
          [this](PassEvent event) {
            if (m_stopRequested.load()) throw StopSolving{};
            m_toolkit.solverPassed(event);
            if (ProgressMovesOn(m_profile.solver, event)) advanceProgress();
          },
          *fixed);
    } catch (const StopSolving&) {
      return std::optional<std::string>();
    }
    if (!*solvedOrStopped) return std::optional<std::string>();
    return std::optional<std::string>(
        FormatDistributionReport(m_profile, m_lists, (*solvedOrStopped)->distribution));
  };
  if (auto saved = save(/*replacesReport=*/true, /*flag=*/1, std::nullopt, report); !saved) {
    return saveFailed(saved.error());
  }
  if (stopping() || !solvedOrStopped) return CommandOutcome::NotRun;
  auto& solved = *solvedOrStopped;
  if (!solved) {
    message(Fill(kSolverRefusedTemplate, LocatedInStore(solved.error(), m_profile, m_appFolder).message()));
    return CommandOutcome::Refused;
  }
  m_generated = std::move(solved).value();
  message(m_profile.completionMessage);
  endProgram();
  return CommandOutcome::Done;
}

// For errors the clerk can correct: the session stays open and its table is kept, unlike fail().
CommandOutcome EntrySession::failKeepingWork(const Error& error) {
  m_lastError = error;
  message(Fill(kKeptWorkTemplate, error.message()));
  return CommandOutcome::Failed;
}

// For errors that leave the session unusable: the message is shown first, then the program ends.
CommandOutcome EntrySession::fail(const Error& error) {
  m_lastError = error;
  m_fatalError = error;
  message(Fill(kFatalErrorTemplate, error.message()));
  endProgram();
  return CommandOutcome::Failed;
}

void EntrySession::endProgram() {
  // May be reached more than once, but the toolkit is told only the first time.
  if (m_ended) return;
  m_ended = true;
  // Released before the toolkit is told, so the category is already free for another program while
  // the window closes.
  m_lock.reset();
  m_toolkit.endProgram();
}

// Messages are dropped once a stop was requested. Notices go straight to the toolkit and are not
// held back here.
void EntrySession::message(std::string_view text) {
  if (!m_stopRequested.load()) m_toolkit.showMessage(text);
}

void EntrySession::advanceProgress() {
  m_progress = NextProgressValue(m_progress);
  m_toolkit.setProgress(m_progress);
}

Status EntrySession::readSavedDataFlag() {
  // From the rows' reading when there is one (readSavedRows made it current just before).
  auto flag = ReadSavedDataFlag(categoryFolder(), m_reading ? &*m_reading : nullptr);
  if (!flag) return flag.error();
  m_savedDataFlag = flag.value();
  return Status::Ok();
}

Status EntrySession::readSavedRows() {
  const auto category = categoryFolder();  // a copy: a question asked meanwhile may start another command
  return readSavedRows(category);
}

const CategoryFolder& EntrySession::categoryFolder() {
  if (!m_category || m_commandDepth == 0) m_category.emplace(OpenCategoryFolder(m_profile, m_appFolder));
  return *m_category;
}

EntrySession::CommandScope::CommandScope(EntrySession& session) : m_session(session) {
  if (m_session.m_commandDepth++ == 0) m_session.m_category.reset();
}

EntrySession::CommandScope::~CommandScope() {
  if (--m_session.m_commandDepth == 0) m_session.m_category.reset();
}

Status EntrySession::readSavedRows(const CategoryFolder& category, SavedFilesAhead ahead) {
  auto loaded = LoadSavedRows(category, m_lists, std::move(ahead), m_renames);
  m_reading.reset();
  // Another program may have saved between that reading and the lock: its save is read anew
  // (as is a reading that failed, which may have met that save half done).
  if (!loaded || !ReadingIsCurrent(*loaded, category)) return readSavedRows(category);
  m_reading = std::move(loaded).value();
  m_readingRenames = m_renames;
  return Status::Ok();
}

Status EntrySession::readSavedRows(const CategoryFolder& category) {
  if (m_reading && m_readingRenames == m_renames && ReadingIsCurrent(*m_reading, category))
    return Status::Ok();
  m_reading.reset();
  auto loaded = LoadSavedRows(category, m_lists, m_renames);
  if (!loaded) return loaded.error();
  m_reading = std::move(loaded).value();
  m_readingRenames = m_renames;
  return Status::Ok();
}

Status EntrySession::useTableFirstTime() {
  if (!m_profile.flagReadAtOpening) {
    // A reading that fails is the rows' error, which counts only when the flag says rows exist.
    const auto read = readSavedRows();
    if (auto flag = readSavedDataFlag(); !flag) return flag;
    sizeTable();
    if (m_savedDataFlag == 1 && !read) return read;
  }
  if (m_savedDataFlag == 1) {
    if (auto read = readSavedRows(); !read) return read;
    if (askAboutRenames(m_reading->likelyRenames)) {
      if (auto read = readSavedRows(); !read) return read;
    }
    m_table = m_reading->table;
    for (const auto& notice : m_reading->notices) savedDataNotice(notice);
  }
  m_reloadPending = false;
  return Status::Ok();
}

// An empty result means the recording is accepted. Turns give at most one message: a missing text
// and an unusable one, such as "40000", are told apart.
std::vector<std::string_view> EntrySession::failedChecks(const RecordingEntries& entries) const {
  std::vector<std::string_view> failed;
  if (entries.staff < 0) failed.push_back(m_profile.missingStaffMessage);
  if (RepeatedOptions(entries.options)) failed.push_back(kDuplicateOptions);
  if (entries.turnsText.empty()) {
    failed.push_back(kMissingTurns);
  } else if (!ParseTurns(entries.turnsText)) {
    failed.push_back(kInvalidTurns);
  }
  return failed;
}

// Relies on failedChecks() having passed: the member is in range and the turns text parses.
// Options run from 0, which an open option holds, up to the regular course count inclusive.
void EntrySession::store(const RecordingEntries& entries) {
  assert(entries.staff >= 0 && entries.staff < m_table.rows());
  assert(std::all_of(entries.options.begin(), entries.options.end(),
                     [&](int option) { return option >= 0 && option <= m_lists.regularCourseCount; }));
  const int row = entries.staff;
  m_table.cell(row, kTurnsField) = ParseTurns(entries.turnsText);
  for (int k = 0; k < kOptionCount; ++k) {
    m_table.cell(row, kFirstOptionField + k) =
        static_cast<std::int16_t>(entries.options[static_cast<std::size_t>(k)]);
  }
  // In categories without an optional course that field is not written, whatever the entries
  // carry.
  if (m_profile.hasOptionalCourse) {
    assert(entries.optionalCourse >= 0 && entries.optionalCourse <= m_lists.optionalCourseCount());
    m_table.cell(row, kOptionalCourseField) = static_cast<std::int16_t>(entries.optionalCourse);
  }
}

// Returns true only when a new rename was accepted, and the caller must then read the rows again.
// The names arrive in Windows-1252 and are kept in UTF-8.
bool EntrySession::askAboutRenames(const std::vector<std::pair<std::string, std::string>>& pairs) {
  bool renamed = false;
  for (const auto& [left, arrived] : pairs) {
    const auto from = Windows1252ToUtf8(left), to = Windows1252ToUtf8(arrived);
    // One name in common is enough to count as answered, whether yes or no: after A to B, neither
    // A to C nor D to B is asked about, even within the same call.
    const auto known = [&](const Rename& rename) { return rename.from == from || rename.to == to; };
    if (std::any_of(m_renames.begin(), m_renames.end(), known) ||
        std::any_of(m_renamesNotTaken.begin(), m_renamesNotTaken.end(), known)) {
      continue;
    }
    if (!m_toolkit.confirm(EntryToolkit::Question::SameMember,
                           "\xC2\xBF" + Quoted(arrived) + " es " + Quoted(left) + ", con otro nombre?")) {
      m_renamesNotTaken.push_back({from, to});
      continue;
    }
    m_renames.push_back({from, to});
    renamed = true;
  }
  return renamed;
}

Status EntrySession::save(bool replacesReport, std::int16_t flag,
                          std::optional<std::vector<FixedPlacementRecord>> fixed,
                          decltype(SaveRequest::report) report) {
  m_declined = false;
  if (m_access == SessionAccess::ReadsOnly) {
    return Error{{}, 0, "esta sesión solo lee los datos de la categoría: no guarda nada"};
  }
  if (m_readOnlyBecause) return *m_readOnlyBecause;
  // The category's files, resolved once for the reading and the save (a copy: a question
  // asked meanwhile may start another command).
  const auto category = categoryFolder();
  // The rows about to be saved again are read here first, so that a likely rename is asked
  // about before the save; the save takes this reading.
  if (auto read = readSavedRows(category); !read) return read;
  if (m_reloadPending && askAboutRenames(m_reading->likelyRenames)) {
    if (auto read = readSavedRows(category); !read) return read;  // read again with the rename
  }
  SaveRequest request{m_reloadPending, replacesReport, flag, m_dropConfirmed, m_renames, &*m_reading};
  request.fixed = std::move(fixed);
  request.report = std::move(report);
  auto saved = SaveCategory(category, m_lists, m_table, request);
  if (!saved && saved.error().needsConfirmation()) {
    if (!m_toolkit.confirm(EntryToolkit::Question::DropSavedData, saved.error().confirmation->question)) {
      m_declined = true;
      return saved.error();
    }
    request.confirmed = true;
    saved = SaveCategory(category, m_lists, m_table, request);
  }
  m_reading.reset();  // the files are the save's now, or put back as they were
  if (!saved) return saved.error();
  m_resetUndo.reset();  // the files have moved on: a reset before this save is for the history
  m_unsaved.clear();
  for (const auto& notice : *saved) savedDataNotice(notice);
  return Status::Ok();
}

void EntrySession::takeOpeningReading(Status read) {
  if (read && askAboutRenames(m_reading->likelyRenames)) read = readSavedRows();
  if (!read) {
    m_openingReadingError = read.error();
    return;
  }
  for (const auto& notice : m_reading->notices) savedDataNotice(notice);
  m_fixed = m_reading->fixed;
  m_openingRows =
      m_reading->flag == 1 ? m_reading->table : PreferenceTable(m_lists.staffCount(), m_profile.fieldsPerRow);
}

void EntrySession::savedDataNotice(const std::string& text) {
  // Opening, the first recording and a save can each raise the same notice; it is shown once per
  // session.
  if (std::find(m_noticesShown.begin(), m_noticesShown.end(), text) != m_noticesShown.end()) return;
  m_noticesShown.push_back(text);
  m_toolkit.showNotice(text);
}

const PreferenceTable* EntrySession::currentRows() const {
  if (!m_reloadPending) return &m_table;
  return m_openingRows ? &*m_openingRows : nullptr;
}

MemberListing EntrySession::memberListing() const {
  MemberListing listing;
  const PreferenceTable* current = currentRows();
  const bool unread = current == nullptr;
  const PreferenceTable empty(m_lists.staffCount(), m_profile.fieldsPerRow);
  const PreferenceTable& rows = unread ? empty : *current;
  listing.members = SummarizeMembers(m_profile, m_lists, rows, m_fixed);
  if (unread) {
    for (auto& member : listing.members) member.recorded = kUnreadRow;
    listing.count = Fill(kUnreadRowsTemplate, m_openingReadingError ? m_openingReadingError->message() : "");
    return listing;
  }
  listing.withData =
      static_cast<int>(std::count_if(listing.members.begin(), listing.members.end(),
                                     [](const MemberSummary& member) { return member.hasData; }));
  listing.count = MembersWithDataText(listing.withData, m_lists.staffCount());
  return listing;
}

RecordingEntries EntrySession::entriesOf(int member) const {
  const PreferenceTable* current = currentRows();
  if (current == nullptr) {
    RecordingEntries entries;
    entries.staff = member;
    return entries;
  }
  return MemberEntries(m_profile, m_lists, *current, member);
}

std::string EntrySession::closingQuestion() const {
  // An empty text means there is nothing to ask. Otherwise the names come out in list order, since
  // m_unsaved is sorted.
  if (m_unsaved.empty()) return {};
  std::vector<std::string> names;
  for (const int member : m_unsaved)
    names.push_back(Windows1252ToUtf8(m_lists.staff[static_cast<std::size_t>(member)]));
  return "¿Guardar lo cargado?\n\nLo cargado para " + NamesInOneLine(names) +
         " todavía no se guardó. «No guardar» cierra la ventana sin guardarlo.";
}

CommandOutcome EntrySession::fixMember(const FixRequest& request) {
  return editFixed([&](const PreferenceTable& table, const std::vector<FixedPlacementRecord>& records) {
    return AddFixedPlacement(m_profile, m_lists, table, records, request);
  });
}

CommandOutcome EntrySession::unfixMember(std::string_view member, std::string_view course) {
  // Removing needs only the records, so the table is ignored.
  return editFixed([&](const PreferenceTable&, const std::vector<FixedPlacementRecord>& records) {
    return RemoveFixedPlacements(records, member, course);
  });
}

CommandOutcome EntrySession::editFixed(
    const std::function<Result<FixOutcome>(const PreferenceTable&, const std::vector<FixedPlacementRecord>&)>&
        change) {
  const CommandScope scope(*this);
  if (!m_opened || stopping()) return CommandOutcome::NotRun;
  if (auto read = readSavedRows(); !read) return failKeepingWork(read.error());
  auto changed = change(m_reloadPending ? m_reading->table : m_table, m_reading->fixed);
  if (!changed) {
    m_lastError = changed.error();
    message(changed.error().reason);
    return CommandOutcome::Refused;
  }
  if (auto saved = save(/*replacesReport=*/false, /*flag=*/1, changed->records); !saved) {
    return saveFailed(saved.error());
  }
  m_fixed = std::move(changed->records);
  message(changed->done);
  return CommandOutcome::Done;
}

Result<std::vector<std::string>> EntrySession::fixedPlacementLines() {
  const CommandScope scope(*this);
  if (auto read = readSavedRows(); !read) return read.error();
  return FixedPlacementLines(m_profile, m_lists, m_reloadPending ? m_reading->table : m_table,
                             m_reading->fixed);
}

Result<FixedPlacements> EntrySession::fixedPlacementsToSolve() {
  if (!readSavedRows()) return FixedPlacements{};  // the save says why it cannot read them
  if (m_reading->fixed.empty()) return FixedPlacements{};
  auto resolved = ResolveFixedPlacements(m_profile, m_lists, m_reloadPending ? m_reading->table : m_table,
                                         m_reading->fixed, PathText(categoryFolder().files.fixed));
  if (!resolved) return resolved.error();
  return std::move(resolved).value();
}

CommandOutcome EntrySession::saveFailed(const Error& error) {
  // Answering no is the clerk's choice, so no error message follows and the result is Refused, not
  // Failed.
  if (m_declined) {
    m_lastError = error;
    return CommandOutcome::Refused;
  }
  return failKeepingWork(error);
}

}  // namespace tarvelo
