/*
 * Drives the program's real windows with synthetic mouse and key events, finding widgets by object
 * name, and answers its message boxes. A MessageCollector polls on a 5 ms timer, so a box is
 * recorded and closed even while it holds its caller in a modal event loop. StartedProgram runs a
 * Program on a data folder, such as the one SmallDepartment fills, and openCategory goes from menu
 * option to button to idle entry window. Waiting goes through WaitFor, which keeps events flowing.
 * A failed ASSERT in Click, Choose or Type leaves just that helper; the calling test runs on.
 */
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "entry_window.h"
#include "look.h"
#include "menu_window.h"
#include "texts.h"

// Stays in the global namespace, where QString lives: GoogleTest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tarvelo::testing {

MessageCollector::MessageCollector() {
  m_timer.setInterval(5);
  QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenBoxes(); });
  m_timer.start();
}

MessageCollector::~MessageCollector() { m_timer.stop(); }

QStringList MessageCollector::texts() const {
  QStringList texts;
  for (const auto& message : m_seen) texts << message.text;
  return texts;
}

void MessageCollector::answerOpenBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    SeenMessage seen{.title = box->windowTitle(),
                     .text = box->text(),
                     .noIcon = box->icon() == QMessageBox::NoIcon,
                     .applicationModal = box->windowModality() == Qt::ApplicationModal &&
                                         QApplication::activeModalWidget() == box,
                     .buttons = {}};
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    // Recorded before the click, because answering may close the box.
    m_seen.push_back(seen);
    if (!box->buttons().isEmpty()) {
      // With buttons «Sí» and «No» and the answer «No», the second is clicked; with no answer set,
      // or one the box lacks, the first.
      QAbstractButton* answer = box->buttons().first();
      for (QAbstractButton* button : box->buttons()) {
        if (!m_answer.isEmpty() && button->text() == m_answer) answer = button;
      }
      QTest::mouseClick(answer, Qt::LeftButton);
    } else {
      box->done(0);
    }
  }
}

void Click(QWidget& parent, const QString& buttonName) {
  auto* button = parent.findChild<QAbstractButton*>(buttonName);
  ASSERT_NE(button, nullptr) << buttonName.toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

void Choose(QWidget& parent, const QString& comboName, int index) {
  auto* combo = parent.findChild<QComboBox*>(comboName);
  ASSERT_NE(combo, nullptr) << comboName.toStdString();
  ASSERT_LT(index, combo->count());
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(WaitFor([&] { return list->isVisible(); }));
  const QModelIndex item = list->model()->index(index, combo->modelColumn(), list->rootIndex());
  // Without this, a row further down would have no part inside the viewport to click.
  list->scrollTo(item);
  // The middle of the part of the row that shows (a row may be wider than the list).
  const QPoint centre = list->visualRect(item).intersected(list->viewport()->rect()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  ASSERT_TRUE(WaitFor([&] { return !list->isVisible(); }));
  ASSERT_EQ(combo->currentIndex(), index) << comboName.toStdString();
}

void Type(QWidget& parent, const QString& lineEditName, const QString& text) {
  auto* edit = parent.findChild<QLineEdit*>(lineEditName);
  ASSERT_NE(edit, nullptr) << lineEditName.toStdString();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // A condition that already holds returns true without running any event.
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // qWait also delivers deferred deletes, which processEvents leaves pending outside an event
    // loop; waits for a closed dialog to disappear depend on it.
    QTest::qWait(1);
  }
  return true;
}

SmallDepartment::SmallDepartment() {
  write("Profes.txt", "Ana\r\nBeto\r\nCarla\r\n");
  write("Teoricas.txt", "Algebra\r\nFisica\r\nQuimica\r\n");
  write("OptNoReg.txt", "Logica\r\nEtica\r\n");
  write("JtpAy1.txt", "Dora\r\nEmilio\r\nFelisa\r\n");
  write("AySeg.txt", "Gael\r\nHugo\r\nIris\r\n");
  write("Practicas.txt", "Laboratorio,2,1\r\nTaller,1,3\r\n");
  setFlag("claveprof.txt", "-1 \r\n");
  setFlag("clavejtpay1.txt", "-1 \r\n");
  setFlag("claveay2.txt", "-1 \r\n");
}

void SmallDepartment::setFlag(const std::string& file, const std::string& bytes) const {
  write(std::filesystem::path("DatosAux") / file, bytes);
}

StartedProgram::StartedProgram(const std::filesystem::path& folder)
    : m_program(std::make_unique<Program>(folder)) {
  // Connected before start(), so that an end during the start is noted too.
  QObject::connect(m_program.get(), &Program::ended, [this] { m_ended = true; });
  m_program->start();
}

EntryWindow* StartedProgram::openCategory(CategoryKey key) {
  auto& menu = m_program->menu();
  const QString option = Text(WindowLookOf(key).menuOption);
  auto* button = menu.findChild<QRadioButton*>(option);
  if (button == nullptr) return nullptr;
  // A radio button reacts to its indicator and label, not to its whole width; a click 8 pixels
  // from the left edge lands there even when the widget is much wider than its text.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
  Click(menu, QStringLiteral("CargarDatos"));
  EntryWindow* window = m_program->entryWindow();
  if (window == nullptr) return nullptr;
  waitUntilIdle();
  return window;
}

bool StartedProgram::waitUntilIdle() {
  EntryWindow* window = m_program->entryWindow();
  // No entry window counts as idle.
  return window == nullptr || WaitFor([window] { return !window->busy(); });
}

}  // namespace tarvelo::testing
