#pragma once

// The logic of one category's entry window, with no window in it: the opening sequence,
// recording one staff member ("CARGAR DATOS"), "RESET", "SALVAR DATOS CARGADOS Y SALIR" and
// the generate command ("GENERAR DISTRIBUCION"). The desktop window wires its widgets to
// it; the command-line tool drives the same class, so both write the same bytes.
//
// The session talks to its user only through an EntryToolkit: modal messages, the
// progress bar's value, clearing the entries after a recording, and ending the program.
//
// File errors at the opening are fatal: the session shows a message that names the file
// and the reason, ends the program and refuses every later command. A file error of a
// later command (a recording's reload, a reset, a save, a generate) is shown and the window
// stays open with everything recorded still in memory, so the clerk can remove the cause
// and press again. Every file is replaced atomically by the data layer, so what was
// written before the error stays whole.
//
// Threads: every method except requestStop() must be called from one thread at a time
// (the window runs each command on a worker thread and waits for it to finish before the
// next). requestStop() may be called from any thread while a command runs.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assignment/distribution_solver.h"
#include "assignment/fixed_placements.h"
#include "data/category_profile.h"
#include "data/data_paths.h"
#include "data/input_lists.h"
#include "data/preference_table.h"
#include "data/result.h"
#include "entry/member_list.h"
#include "flow/pass_event.h"
#include "saved/category_lock.h"
#include "saved/saved_data.h"

namespace tarvelo {

// What the session needs from the program around it.
class EntryToolkit {
 public:
  virtual ~EntryToolkit() = default;
  // Shows `text` (UTF-8) in a modal message box and returns when it is closed.
  virtual void showMessage(std::string_view text) = 0;
  // Sets the progress bar's value, from 0 to EntrySession::kProgressMaximum.
  virtual void setProgress(int value) = 0;
  // After a successful recording: no staff member selected, the turns box empty, every
  // option (and the professors' optional course) back at "NINGUNA".
  virtual void clearEntries() = 0;
  // Shows what the clerk must know but is no result: the lists' warnings, what happened to
  // the saved data (rows placed by name, a history that could not be kept, a lock taken
  // over), UTF-8; a message box by default, standard error on the command line.
  virtual void showNotice(std::string_view text) { showMessage(text); }
  // Ends the program. The session runs nothing more after calling it.
  virtual void endProgram() = 0;
  // Each pass event of the solver while generating, before the bar moves for it (a terminal
  // counts the passes with it). Does nothing unless overridden.
  virtual void solverPassed(PassEvent /*event*/) {}
  // What the session asks the clerk before it goes on.
  enum class Question {
    DropSavedData,  // a save would take saved data out of the store (it stays in the history)
    SameMember,     // a member who left and one who arrived look like one with a typo fixed
  };
  // Asks `text` (UTF-8) with a yes and a no; true for yes. No by default: without a clerk
  // to ask, nothing is dropped or renamed.
  virtual bool confirm(Question /*question*/, std::string_view /*text*/) { return false; }
};

// What the clerk decided before a command that saves, where a window would ask.
struct SavingChoices {
  bool confirmDrops = false;    // a save may take saved data out of the store (the history keeps it)
  std::vector<Rename> renames;  // members renamed on purpose: their saved rows follow them
};

// The lists' warnings as the window shows them once when it opens (a heading, then the first
// ten, each naming its file and line), UTF-8; empty when there are none.
[[nodiscard]] std::string ListWarningsText(const std::vector<Error>& warnings);

// What the entry window's controls show when "CARGAR DATOS" is pressed.
struct RecordingEntries {
  int staff = -1;          // staff selector position = StaffList index; -1: nobody selected
  std::string turnsText;   // the turns box's text, UTF-8, as typed
  RowOptions options{};    // Combo2 to Combo5: CourseList indices, 0 = "NINGUNA"
  int optionalCourse = 0;  // Prof's Combo1: position in the optional list, 0 = none
};

enum class CommandOutcome {
  Done,     // the command did its work (saving and generating also ended the program)
  Refused,  // refused with one or more messages; the table is unchanged (a generate refused
            // by the solver has saved the table first)
  Failed,   // a file error was reported; at the opening the program ended, otherwise the
            // window stays open with the table as it was (a failed reset clears nothing)
  NotRun,   // the program had already ended, or a stop was requested: nothing was done
};

// The turns box's text as a number of turns: one or more ASCII digits (leading zeros
// allowed) making a number from 0 to 32767. Blanks, a sign, a fraction, letters or a larger
// number give nullopt.
[[nodiscard]] std::optional<std::int16_t> ParseTurns(std::string_view text);

// The progress bar's rule while a distribution is solved. It moves one step on every pass
// of the professors' solver (when the pass starts) and twice per pass of the assistants'
// (when it starts and after its ratio test; once for the last pass, which finds no
// entering arc). A step is 10 more, or back to 0 once the bar is above 4980 (so it shows
// 4990, then 0): the bar shows activity, not a fraction done.
[[nodiscard]] bool ProgressMovesOn(SolverKind solver, PassEvent event);
[[nodiscard]] int NextProgressValue(int value);

// Whether a session may write the category's files. A writing session holds the category's
// lock from its opening; a reading one (an export, an import's preview) never takes it, so
// it works while a window of the category is open, and it refuses every command that saves.
// The window's session writes where the data folder allows it: at the opening it tries
// whether files can be made where the category writes (CategoryAcceptsWrites), and on a
// folder that refuses (a read-only share, a disc, no permission) it reads only, saying so
// once, instead of opening for typing that could never be saved.
enum class SessionAccess { Writes, ReadsOnly, WritesWhereAllowed };

// After the window's caption while its session reads only: "Distribución de Profesores
// (solo lectura)".
inline constexpr std::string_view kReadOnlyCaptionSuffix = " (solo lectura)";

// The entry window's list of members: each with what the table holds for them, and the count.
struct MemberListing {
  std::vector<MemberSummary> members;  // StaffList order
  int withData = 0;
  // "18 de 25 docentes con datos", or why the saved rows could not be read.
  std::string count;
};

class EntrySession {
 public:
  static constexpr int kProgressMaximum = 5000;

  // `appFolder` is the data folder (the program's folder for the desktop program). `program`
  // names the session in the category's lock, for another writer's message.
  EntrySession(const CategoryProfile& profile, std::filesystem::path appFolder, EntryToolkit& toolkit,
               std::string_view program = "ventana", SessionAccess access = SessionAccess::Writes);
  EntrySession(const EntrySession&) = delete;
  EntrySession& operator=(const EntrySession&) = delete;

  /// \name Commands. Each returns at once with NotRun once the program has ended.
  // The opening sequence: progress to 0, ReloadPending set, the lists loaded, the category's
  // lock taken (data/category_lock.h: held elsewhere, the opening fails and the program ends;
  // a lock file that cannot be created is shown and the window opens without it; released
  // when the program ends or the session goes); for Prof the saved-data flag read
  // and the table sized (all cells empty). Run it once, first.
  // It also makes the session's first reading of the saved data, for the member list: its
  // notices (rows or courses placed by name, a save cut short) and the question about a
  // likely rename come here, once; the commands that read again later do not repeat them.
  // That reading leaves the table and ReloadPending as they are, and a reading that fails
  // is no error here: the list says so, and the first command that needs the rows reports it.
  // A WritesWhereAllowed session on a folder that refuses writes reads only (readOnlyBecause()):
  // one notice says so, in place of the one about the lock, which it does not take.
  CommandOutcome open();
  // "CARGAR DATOS": the first press reloads the saved rows when the flag is 1 (the assistants
  // read the flag and size the table here); then the checks, each failed one showing its
  // message in order (no staff member, two equal options, turns missing, turns not a whole
  // number from 0 to 32767); then the row is recorded and the entries are cleared.
  // \pre the options are CourseList indices from 0 to lists().regularCourseCount, the optional
  //      course from 0 to lists().optionalCourseCount(), the staff position below staffCount()
  CommandOutcome record(const RecordingEntries& entries);
  // What the first "CARGAR DATOS" does before its checks, without recording anything: the
  // saved rows reloaded when the flag is 1 (the assistants read the flag and size the table
  // here), ReloadPending cleared. Done at once when the table is already in use. Lets a
  // caller see the table it is about to record into.
  CommandOutcome useTable();
  // "RESET": the table as it is (recordings not yet saved included) saved first, so that the
  // history keeps it; then every cell 0, ReloadPending cleared, the table saved with the
  // flag -1, in one commit. Until the next command that changes the table or the files,
  // undoReset() can take it back.
  CommandOutcome reset();
  // «Deshacer» after a RESET: the files put back, in one commit, byte for byte as the reset
  // found them once the window's rows were saved (the generation the reset kept in the
  // history: every row as it was, recordings not yet saved included, the flag as it was),
  // and the window's table, ReloadPending and flag as they were. NotRun when there is no
  // reset to undo; a failed commit is reported and leaves the reset as it is, still undoable.
  CommandOutcome undoReset();
  // After a RESET, until a recording, a save, a generate, another reset or its undo:
  // «Se borraron los datos de 3 docentes.»; nullopt otherwise.
  [[nodiscard]] std::optional<std::string> undoableReset() const;
  // "SALVAR DATOS CARGADOS Y SALIR": the table saved, then the program ends.
  CommandOutcome saveAndExit();
  // "GENERAR DISTRIBUCION": the table saved, the distribution solved with the progress bar
  // moving, the report written, the completion message shown, then the program ends. A table
  // the solver cannot take (a hand-edited store) is refused with the solver's message, which
  // names the staff member; the window stays open so the row can be recorded again.
  CommandOutcome generate();
  // «Fijar en una materia…»: the member fixed on the course (assignment/fixed_placements.h:
  // AddFixedPlacement, judged with the rows the window holds), saved with the table as it is
  // in one commit, and the line that says so shown; refused with its message when it cannot
  // hold. «Quitar fijación»: the member's placements (on `course`, or all when empty) taken
  // back alike. The window stays open either way.
  CommandOutcome fixMember(const FixRequest& request);
  CommandOutcome unfixMember(std::string_view member, std::string_view course = {});
  // The saved placements, one line each (FixedPlacementLines), for the window to list.
  [[nodiscard]] Result<std::vector<std::string>> fixedPlacementLines();

  // Closing the window: the running command finishes the file it is writing (a save or a
  // reset is finished whole), writes nothing after it, shows no more messages and returns
  // NotRun or Failed; later commands do not run. Safe from any thread.
  void requestStop() { m_stopRequested.store(true); }
  // What the clerk decided beforehand (the command line's --confirmar and --renombrar):
  // taken at the next reading of the saved rows and the next save.
  void setSavingChoices(SavingChoices choices) {
    m_renames = std::move(choices.renames);
    m_dropConfirmed = choices.confirmDrops;
  }
  // The last command stopped at a question answered no (EntryToolkit::confirm).
  [[nodiscard]] bool declinedQuestion() const { return m_declined; }
  // The likely renames asked about and answered no (UTF-8 "old", "new"), for a command line
  // to name with its option.
  [[nodiscard]] const std::vector<Rename>& renamesNotTaken() const { return m_renamesNotTaken; }
  [[nodiscard]] bool ended() const { return m_ended || m_stopRequested.load(); }

  /// \name State, for the window and the tests. Not to be read while a command runs.
  // Why this session writes nothing: the folder's refusal found at the opening of a
  // WritesWhereAllowed session; nullopt otherwise.
  [[nodiscard]] const std::optional<Error>& readOnlyBecause() const { return m_readOnlyBecause; }
  // Whether the commands that write (recording included, which only makes sense to save) may run.
  [[nodiscard]] bool writes() const { return m_access != SessionAccess::ReadsOnly && !m_readOnlyBecause; }
  // The member list: each member with their current row, and how many have data. The
  // current rows are the table once in use (after the first recording or a reset); until
  // then what the first recording will start from (the saved rows when the flag is 1, empty
  // rows otherwise), from the opening's reading.
  // \pre open() loaded the lists
  [[nodiscard]] MemberListing memberListing() const;
  // The current row of `member` as the form's entries (MemberEntries); only the member
  // when the saved rows could not be read.
  // \pre open() loaded the lists; 0 <= member < lists().staffCount()
  [[nodiscard]] RecordingEntries entriesOf(int member) const;
  // Members recorded since the opening or the last save that succeeded.
  [[nodiscard]] bool hasUnsavedRecordings() const { return !m_unsaved.empty(); }
  // What closing the window asks while hasUnsavedRecordings(): "¿Guardar lo cargado?", then
  // whose recordings would be lost.
  [[nodiscard]] std::string closingQuestion() const;
  [[nodiscard]] const CategoryProfile& profile() const { return m_profile; }
  [[nodiscard]] const std::filesystem::path& appFolder() const { return m_appFolder; }
  [[nodiscard]] const InputLists& lists() const { return m_lists; }
  // Sized at the opening for Prof; for the assistants no rows until first used.
  [[nodiscard]] const PreferenceTable& table() const { return m_table; }
  [[nodiscard]] bool reloadPending() const { return m_reloadPending; }
  [[nodiscard]] std::int16_t savedDataFlag() const { return m_savedDataFlag; }
  [[nodiscard]] int progress() const { return m_progress; }
  // The distribution that the last successful generate wrote its report from.
  [[nodiscard]] const std::optional<SolveOutcome>& generated() const { return m_generated; }
  // The error that ended the program, if one did.
  [[nodiscard]] const std::optional<Error>& fatalError() const { return m_fatalError; }
  // The error of the last command that failed, fatal or not.
  [[nodiscard]] const std::optional<Error>& lastError() const { return m_lastError; }

 private:
  [[nodiscard]] bool stopping() const { return m_ended || m_stopRequested.load(); }
  // Shows the error, ends the program, returns Failed.
  CommandOutcome fail(const Error& error);
  // Shows the error, keeps the window open, returns Failed.
  CommandOutcome failKeepingWork(const Error& error);
  void endProgram();
  void message(std::string_view text);
  void advanceProgress();
  void sizeTable() { m_table = PreferenceTable(m_lists.staffCount(), m_profile.fieldsPerRow); }
  [[nodiscard]] Status readSavedDataFlag();
  // The saved rows as the files hold them now, with the renames decided so far, in
  // m_reading: the last reading handed on while the files are still those it was read
  // from, so that a command, and the commands that follow it, read and place the rows once.
  [[nodiscard]] Status readSavedRows();
  [[nodiscard]] Status readSavedRows(const CategoryFolder& category);
  // The same from `ahead`, the files read before the lock was taken (while the lists
  // loaded): kept when the files are still those, read anew otherwise.
  [[nodiscard]] Status readSavedRows(const CategoryFolder& category, SavedFilesAhead ahead);
  // The category's folder with its files resolved: once per command (CommandScope), anew at
  // each call outside one.
  [[nodiscard]] const CategoryFolder& categoryFolder();
  // One command of the session: each folder listed once, the category's files resolved once.
  // Scopes nest; the outermost one owns what they share.
  class CommandScope {
   public:
    explicit CommandScope(EntrySession& session);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

   private:
    EntrySession& m_session;
    ScopedPathLookups m_lookups;
  };
  // The opening's reading of the saved rows (`read`, made by readSavedRows), for the member
  // list and its notices.
  void takeOpeningReading(Status read);
  // A notice about the saved data, shown the first time only.
  void savedDataNotice(const std::string& text);
  // The first press's reload: after it ReloadPending is clear.
  [[nodiscard]] Status useTableFirstTime();
  // The rows the member list and the form show: the table once in use, until then what the
  // first recording will start from; null when the saved rows could not be read.
  [[nodiscard]] const PreferenceTable* currentRows() const;
  // Each failed check's message, in order; empty when the entries may be recorded.
  [[nodiscard]] std::vector<std::string_view> failedChecks(const RecordingEntries& entries) const;
  void store(const RecordingEntries& entries);
  // `report` (a generate) makes the report that the same commit writes (SaveRequest::report).
  [[nodiscard]] Status save(bool replacesReport = false, std::int16_t flag = 1,
                            std::optional<std::vector<FixedPlacementRecord>> fixed = std::nullopt,
                            decltype(SaveRequest::report) report = nullptr);
  // The edit of fixMember and unfixMember: `change` of the saved placements and the rows the
  // window holds, then the save.
  CommandOutcome editFixed(const std::function<Result<FixOutcome>(
                               const PreferenceTable&, const std::vector<FixedPlacementRecord>&)>& change);
  // The saved fixed placements for the table a generate solves (the saved rows while nothing
  // was recorded), or the first that cannot hold.
  [[nodiscard]] Result<FixedPlacements> fixedPlacementsToSolve();
  // Asks about each likely rename not yet decided; true when one was taken.
  bool askAboutRenames(const std::vector<std::pair<std::string, std::string>>& pairs);
  // The outcome of a command whose save failed: Refused when the clerk said no to a
  // question, Failed (the error shown) otherwise.
  CommandOutcome saveFailed(const Error& error);

  const CategoryProfile& m_profile;
  const std::filesystem::path m_appFolder;
  EntryToolkit& m_toolkit;
  int m_commandDepth = 0;                    // CommandScopes open
  std::optional<CategoryFolder> m_category;  // the command's, within a CommandScope

  InputLists m_lists;
  PreferenceTable m_table;
  // True from the opening until the first recording or a reset: until then the store, not
  // the table in memory, holds the category's preferences.
  bool m_reloadPending = false;
  std::int16_t m_savedDataFlag = 0;  // only 1 means anything: the store holds saved rows
  int m_progress = 0;
  bool m_opened = false;
  bool m_ended = false;
  std::atomic<bool> m_stopRequested{false};
  std::optional<Error> m_fatalError;
  std::optional<Error> m_lastError;
  std::string m_program;
  SessionAccess m_access;
  std::optional<CategoryLock> m_lock;  // held from the opening until the program ends
  std::vector<Rename> m_renames;
  std::vector<Rename> m_renamesNotTaken;
  bool m_dropConfirmed = false;
  bool m_declined = false;  // the last save stopped at a question answered no
  std::optional<SolveOutcome> m_generated;
  std::optional<Error> m_readOnlyBecause;
  // The last reading of the saved rows, and the renames it was made with (readSavedRows).
  std::optional<SavedRows> m_reading;
  std::vector<Rename> m_readingRenames;
  // The opening's reading: the rows the first recording will start from, or why it failed.
  std::optional<PreferenceTable> m_openingRows;
  std::optional<Error> m_openingReadingError;
  std::vector<std::string> m_noticesShown;    // about the saved data, each shown once
  std::vector<FixedPlacementRecord> m_fixed;  // the saved fixed placements, for the member list
  std::vector<int> m_unsaved;                 // members recorded since the last save, sorted
  // What the last RESET replaced, while it can still be undone.
  struct ResetUndo {
    CategorySnapshot files;  // as the reset's own commit found them
    PreferenceTable table;
    bool reloadPending = false;
    std::int16_t savedDataFlag = 0;
    int membersCleared = 0;
  };
  std::optional<ResetUndo> m_resetUndo;
};

}  // namespace tarvelo
