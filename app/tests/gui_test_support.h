#pragma once

// Driving the real windows in tests: clicks on named buttons, choices in the real
// drop-down lists, and the program's message boxes answered as they appear.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "program.h"
#include "testing/temp_folder.h"

class QComboBox;

// Readable QStrings in test failures.
void PrintTo(const QString& text, std::ostream* out);

namespace tarvelo::testing {

// A message box as the clerk saw it.
struct SeenMessage {
  QString title;
  QString text;
  bool noIcon = false;
  bool applicationModal = false;
  QStringList buttons;
};

// While alive, answers every message box of the program by clicking its button, and keeps
// what each one showed.
class MessageCollector {
 public:
  MessageCollector();
  ~MessageCollector();
  [[nodiscard]] const std::vector<SeenMessage>& seen() const { return m_seen; }
  [[nodiscard]] QStringList texts() const;
  void clear() { m_seen.clear(); }
  // Boxes that have a button of this text are answered with it («No», say); others with
  // their first button.
  void answerWith(QString buttonText) { m_answer = std::move(buttonText); }

 private:
  void answerOpenBoxes();

  QTimer m_timer;
  std::vector<SeenMessage> m_seen;
  QString m_answer;
};

// The named child of `parent`, of type T; fails the test when there is none.
template <class T>
T* Child(QWidget& parent, const QString& name) {
  return parent.findChild<T*>(name);
}

// A left click in the middle of the named button.
void Click(QWidget& parent, const QString& buttonName);
// Picks entry `index` of the named drop-down list by opening it and clicking the entry.
void Choose(QWidget& parent, const QString& comboName, int index);
// Replaces the text of the named line edit by typing `text`.
void Type(QWidget& parent, const QString& lineEditName, const QString& text);
// Runs the event loop until `done()` or the timeout; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000);

// A data folder with a small department: professors Ana, Beto, Carla; theoretical courses
// Algebra, Fisica, Quimica; optional courses Logica, Etica; assistants Dora, Emilio, Felisa
// (JtpAy1) and Gael, Hugo, Iris (AySeg); practical courses Laboratorio (2, 1) and Taller
// (1, 3); every flag at -1 and no store yet.
class SmallDepartment : public TempFolder {
 public:
  SmallDepartment();
  void setFlag(const std::string& file, const std::string& bytes) const;
};

// The program on a data folder, started, with its menu on screen.
class StartedProgram {
 public:
  explicit StartedProgram(const std::filesystem::path& folder);
  Program& program() { return *m_program; }
  [[nodiscard]] bool ended() const { return m_ended; }

  // Selects the menu option of `key`, presses "CARGAR DATOS" and waits until the entry
  // window has run its opening sequence. Returns the window (null when none opened).
  class EntryWindow* openCategory(CategoryKey key);
  // Waits until the entry window's running command has finished.
  bool waitUntilIdle();

 private:
  std::unique_ptr<Program> m_program;
  bool m_ended = false;
};

}  // namespace tarvelo::testing
