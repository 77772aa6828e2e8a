#pragma once

// The entry window of one category (Form2 for Prof, Form3 for JtpAy1, Form4 for AySeg),
// configured by its CategoryProfile. It only wires widgets to an EntrySession: every
// command runs on a worker thread (command_bridge.h), with the window repainting and
// ProgressBar1 refreshed at a steady rate; while one runs, every command button is disabled.
//
// The form shows one member's row: choosing a member in the staff selector (mouse or keys),
// in the list beside it or with Enter in the list's filter brings that member's current row
// into the form (the recording not yet saved, else the saved row), and the list and the
// selector always show the same member. A note beside the list says while the form holds
// something other than that row.
//
// The form keeps the literal pixel layout where the screen has room for it with the member
// list on its right; on a smaller screen (a 1366 x 768 laptop at 125 or 150 %) the same
// controls, texts and tab order stand closer together, so that the whole window fits
// without scrolling.
//
// To the right of the form, the department: the category's members with what each has
// (the session's member listing, shown again after every command), a filter by name applied
// after a short pause in typing, and the count. After a RESET, «Deshacer» beside the list
// brings every row back until the next recording or save. Closing the window with recordings
// not yet saved asks first; on a data folder that takes no writes the window only shows (its
// caption says so, and every command button stays disabled).
//
// Keyboard: the focus starts on the staff selector; Enter presses the focused button and,
// in a selector or the turns box, moves on as Tab does; each command has an accelerator
// (Alt and its underlined letter).

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "data/category_profile.h"
#include "entry/entry_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvelo {

class CommandBridge;
class MemberListModel;
struct EntryFormPlaces;

class EntryWindow : public QWidget {
  Q_OBJECT

 public:
  EntryWindow(const CategoryProfile& profile, std::filesystem::path appFolder, QWidget* parent = nullptr);
  ~EntryWindow() override;

  // The session, for tests. Not to be read while busy().
  [[nodiscard]] const EntrySession& session() const { return m_session; }
  [[nodiscard]] bool busy() const { return m_worker.joinable(); }
  // Whether the form stands in its compact layout (the screen has no room for the literal one).
  [[nodiscard]] bool compact() const { return m_compact; }
  // The filter's pause before it narrows the list, in milliseconds.
  static constexpr int kFilterPauseMs = 150;

  // The program is ending: the running command finishes the file it is writing and does
  // nothing more, an open message box closes, no later command runs.
  void stop();

 signals:
  // The program is to end: the session ended it, or the window was closed.
  void endRequested();
  // The generate command wrote the report and the clerk closed the completion message: the
  // results take the window's place (session().generated() holds them).
  void distributionWritten();
  // A command (the opening sequence included) has finished and the window is idle.
  void commandFinished();
  // The member list shows what the filter's text finds.
  void membersFiltered();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createForm(QWidget& client, const EntryFormPlaces& places);
  [[nodiscard]] QWidget* createMemberPanel();
  void connectControls();
  // The member list as the session has it now, then as the filter narrows it.
  void showMembers();
  void filterMembers();
  // The list's current row on the member the staff selector shows, without loading anything.
  void followStaffSelector();
  // The member chosen (by the selector, the list or the filter): their row in the form.
  void chooseMember(int member);
  void showFormState();
  void showUndo();
  void askFixMember();
  void askUnfixMember();
  void showReadOnly();
  void fillSelectors();
  void clearEntries();
  [[nodiscard]] RecordingEntries entries() const;

  // Runs `command` on the worker thread; `afterwards` runs on this thread when it is done.
  void run(std::function<void()> command, std::function<void()> afterwards = {});
  void finishCommand();
  void setCommandsEnabled(bool enabled);
  void showProgress();

  const CategoryProfile& m_profile;
  std::unique_ptr<CommandBridge> m_bridge;
  EntrySession m_session;
  bool m_opened = false;
  bool m_compact = false;
  bool m_fillingForm = false;  // the window itself is setting the form: no member is chosen
  int m_memberToLoad = -1;     // chosen while a command ran: loaded once it is done

  QComboBox* m_staff = nullptr;
  QLineEdit* m_turns = nullptr;
  QComboBox* m_options[4] = {};
  QComboBox* m_optional = nullptr;  // Prof only
  QPushButton* m_reset = nullptr;
  QPushButton* m_record = nullptr;       // records the member's entries («Siguiente»)
  QPushButton* m_saveAndExit = nullptr;  // saves and closes the window
  QPushButton* m_generate = nullptr;     // saves, solves and writes the report
  QProgressBar* m_progressBar = nullptr;
  QTimer* m_progressTimer = nullptr;
  QLabel* m_readOnlyNote = nullptr;
  QLineEdit* m_filter = nullptr;
  QTimer* m_filterPause = nullptr;
  QLabel* m_count = nullptr;
  QLabel* m_formState = nullptr;
  QLabel* m_undoNote = nullptr;
  QPushButton* m_undo = nullptr;
  QLabel* m_filterNote = nullptr;
  QListView* m_members = nullptr;
  MemberListModel* m_model = nullptr;
  QPushButton* m_fix = nullptr;    // «Fijar en una materia…», for the member in the selector
  QPushButton* m_unfix = nullptr;  // «Quitar fijación»

  std::thread m_worker;  // joinable while a command runs
  std::function<void()> m_afterwards;
  bool m_generating = false;         // the running command is the generate command
  bool m_wroteDistribution = false;  // it ended the session with the report written
  bool m_stopped = false;            // stop() was called: nothing more is to happen
};

}  // namespace tarvelo
