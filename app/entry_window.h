#pragma once

// The entry window of one category (Form2 for Prof, Form3 for JtpAy1, Form4 for AySeg),
// configured by its CategoryProfile. It only wires widgets to an EntrySession: every
// command runs on a worker thread, with the window repainting and ProgressBar1 refreshed
// at a steady rate; while one runs, every command button is disabled.
//
// To the right of the form, the department: the category's members with what each has
// (the session's member listing, shown again after every command), a filter by name and the
// count. Choosing a member there loads their current row into the form. Closing the window
// with recordings not yet saved asks first; on a data folder that takes no writes the window
// only shows (its caption says so, and every command button stays disabled).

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
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvelo {

class EntryWindow : public QWidget {
  Q_OBJECT

 public:
  EntryWindow(const CategoryProfile& profile, std::filesystem::path appFolder, QWidget* parent = nullptr);
  ~EntryWindow() override;

  // The session, for tests. Not to be read while busy().
  [[nodiscard]] const EntrySession& session() const { return m_session; }
  [[nodiscard]] bool busy() const { return m_worker.joinable(); }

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

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Bridge;

  void createControls();
  [[nodiscard]] QWidget* createMemberPanel();
  // The member list as the session has it now, then as the filter narrows it.
  void showMembers();
  void showFilteredMembers();
  // The list's selection on the member the staff selector shows, without loading anything.
  void followStaffSelector();
  void loadMember(int member);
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
  std::unique_ptr<Bridge> m_bridge;
  EntrySession m_session;
  bool m_opened = false;

  QComboBox* m_staff = nullptr;
  QLineEdit* m_turns = nullptr;
  QComboBox* m_options[4] = {};
  QComboBox* m_optional = nullptr;  // Prof only
  QPushButton* m_reset = nullptr;
  QPushButton* m_siguiente = nullptr;
  QPushButton* m_salvarSalir = nullptr;
  QPushButton* m_distrib = nullptr;
  QProgressBar* m_progressBar = nullptr;
  QTimer* m_progressTimer = nullptr;
  QLabel* m_readOnlyNote = nullptr;
  QLineEdit* m_filter = nullptr;
  QLabel* m_count = nullptr;
  QLabel* m_filterNote = nullptr;
  QListWidget* m_members = nullptr;
  QPushButton* m_fix = nullptr;    // «Fijar en una materia…», for the member in the selector
  QPushButton* m_unfix = nullptr;  // «Quitar fijación»
  MemberListing m_listing;         // as of the last command

  std::thread m_worker;  // joinable while a command runs
  std::function<void()> m_afterwards;
  bool m_generating = false;         // the running command is the generate command
  bool m_wroteDistribution = false;  // it ended the session with the report written
  bool m_stopped = false;            // stop() was called: nothing more is to happen
};

}  // namespace tarvelo
