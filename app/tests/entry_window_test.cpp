/*
 * Drives the entry window as a clerk would, with clicks, keys and typed text on controls found by
 * object name, and checks the screen, the session's table and the department's files. The fixture
 * holds a temporary department, a message collector and a started program; open() sets the window
 * that record() and press() then work on. Commands run on a worker, so results are read after the
 * program is idle again. Files standing for an earlier save are written before the window opens. A
 * stored row is the turns, four options and, for professors, an optional course, with blanks for a
 * member without data.
 */
#include "entry_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "data/file_system.h"
#include "gui_test_support.h"
#include "look.h"
#include "menu_window.h"
#include "results_window.h"
#include "testing/faulty_file_ops.h"
#include "testing/save_table.h"
#include "texts.h"

namespace tarvelo::testing {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A button's text as the clerk reads it: the accelerator's "&" marks the underlined letter.
QString Visible(const QAbstractButton* button) {
  // text() returns a copy, so removing the mark leaves the button and its accelerator alone:
  // «&CARGAR DATOS» is compared as «CARGAR DATOS».
  QString text = button->text();
  return text.remove(QLatin1Char('&'));
}

// The order is part of what is checked, because the tests and the stored rows refer to entries by
// position, with «NINGUNA» at 0 in the course selectors.
QStringList Entries(const QComboBox& combo) {
  QStringList entries;
  for (int i = 0; i < combo.count(); ++i) entries << combo.itemText(i);
  return entries;
}

// A row of the window's table, blank cells as -1.
std::vector<int> Row(const PreferenceTable& table, int row) {
  // Keeps a blank cell apart from a stored 0, which matters in these tests: the row «,,,,» reads
  // as five times -1, while a row cleared by RESET reads as five zeros.
  std::vector<int> cells;
  for (int field = 0; field < table.fields(); ++field) cells.push_back(table.cell(row, field).value_or(-1));
  return cells;
}

// The window's tests check that each control reaches the entry session and that what the
// session did shows; the bytes the session writes are checked by the session's own tests.
class EntryWindowTest : public ::testing::Test {
 protected:
  // Leaves the window in the fixture, where record(), press(), combo() and staffSelector() look
  // for it, so this comes before any of them. Whatever the window should find on disk has to be
  // written earlier still.
  EntryWindow& open(CategoryKey key) {
    window = started.openCategory(key);
    EXPECT_NE(window, nullptr);
    return *window;
  }

  // Fills the entries and presses "CARGAR DATOS"; -1 leaves the staff selector alone.
  void record(int staff, const QString& turns, std::array<int, 4> options, int optional = -1) {
    // The member goes first because choosing one loads their row into the form; chosen last, that
    // row would replace the turns and options just entered.
    if (staff >= 0) Choose(*window, staffSelector(), staff);
    Type(*window, "Text1", turns);
    // The four options are in Combo2 to Combo5, hence the shift by two: options[0] goes to Combo2
    // and options[3] to Combo5.
    for (std::size_t k = 0; k < options.size(); ++k)
      Choose(*window, QStringLiteral("Combo%1").arg(k + 2), options[k]);
    // For professors Combo1 is the optional course, but for the other two categories it is the
    // staff selector. Tests of those leave `optional` at -1, or they would change the member
    // instead.
    if (optional >= 0) Choose(*window, "Combo1", optional);
    press("Siguiente");
  }

  void press(const QString& button) {
    Click(*window, button);
    // The command goes on after the click, on the worker. Waiting here lets a test look at the
    // table, the files and the messages on its next line; a test about the time in between uses
    // Click() instead.
    ASSERT_TRUE(started.waitUntilIdle());
  }

  // Asked of the open window because the name depends on the category: Combo6 for professors and
  // Combo1 for the others.
  [[nodiscard]] QString staffSelector() const {
    return Text(WindowLookOf(window->session().profile().key).staffSelector);
  }
  QComboBox* combo(const QString& name) const { return window->findChild<QComboBox*>(name); }

  // The order counts: the program is started from folder.path(), so the folder must exist first,
  // and the collector must be in place before the program can show anything. Destruction runs the
  // other way, ending the program first.
  SmallDepartment folder;
  MessageCollector messages;
  StartedProgram started{folder.path()};
  // Points into the program that opened it and is not owned here. Tests that run a program of
  // their own point it there for a while and set it to null before that program goes away.
  EntryWindow* window = nullptr;
};

struct Look {
  CategoryKey key;
  const char* objectName;
  const char* caption;
  const char* heading;
  const char* staffLabel;
  const char* staffSelector;
  QSize clientSize;
  QStringList staff;
  QStringList courses;
};

TEST_F(EntryWindowTest, EachCategoryOpensWithItsOwnCaptionsLabelsAndLists) {
  const Look looks[] = {
      {CategoryKey::Prof,
       "Form2",
       "Distribuci\xC3\xB3n de Profesores",
       "Distribuci\xC3\xB3n de Profesores",
       "Profesor",
       "Combo6",
       {600, 643},
       {"Ana", "Beto", "Carla"},
       {"NINGUNA", "Algebra", "Fisica", "Quimica"}},
      {CategoryKey::JtpAy1,
       "Form3",
       "Distribuci\xC3\xB3n de JTP y Ayudantes de Primera",
       "Distribuci\xC3\xB3n de JTP y Ayudantes de Primera ",
       "Docente",
       "Combo1",
       {600, 635},
       {"Dora", "Emilio", "Felisa"},
       {"NINGUNA", "Laboratorio", "Taller"}},
      {CategoryKey::AySeg,
       "Form4",
       "Distribuci\xC3\xB3n de Ayudantes de Segunda",
       "Distribuci\xC3\xB3n de Ayudantes de Segunda",
       "Docente",
       "Combo1",
       {600, 635},
       {"Gael", "Hugo", "Iris"},
       {"NINGUNA", "Laboratorio", "Taller"}},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.objectName);
    // Each category gets a department and a program of its own, since the entry window offers no
    // way back to the menu from which another category could be opened.
    SmallDepartment department;
    StartedProgram program(department.path());
    EntryWindow* opened = program.openCategory(look.key);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectName(), look.objectName);
    EXPECT_EQ(opened->windowTitle(), U(look.caption));
    EXPECT_FALSE(opened->windowIcon().isNull());
    // On a small screen the window uses its compact form, whose client area may differ; the fixed
    // size is checked below in both cases.
    if (!opened->compact()) {
      EXPECT_EQ(opened->findChild<QWidget*>("Cliente")->size(), look.clientSize) << "the form, as always";
    }
    EXPECT_EQ(opened->minimumSize(), opened->maximumSize());
    EXPECT_FALSE(opened->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(program.program().menu().isVisible());

    const auto* heading = opened->findChild<QLabel*>("Heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), U(look.heading));
    EXPECT_EQ(heading->parentWidget(), opened->findChild<QGroupBox*>("Frame1"));
    EXPECT_EQ(opened->findChild<QLabel*>("StaffLabel")->text(), look.staffLabel);

    auto* staff = opened->findChild<QComboBox*>(look.staffSelector);
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(Entries(*staff), look.staff);
    // -1 is no member at all, unlike the course selectors, which start at 0 because «NINGUNA» is a
    // real entry there.
    EXPECT_EQ(staff->currentIndex(), -1);
    EXPECT_TRUE(staff->currentText().isEmpty());
    for (int k = 2; k <= 5; ++k) {
      auto* option = opened->findChild<QComboBox*>(QStringLiteral("Combo%1").arg(k));
      ASSERT_NE(option, nullptr);
      EXPECT_FALSE(option->isEditable());
      EXPECT_EQ(Entries(*option), look.courses);
      EXPECT_EQ(option->currentIndex(), 0);
    }
    const auto* turns = opened->findChild<QLineEdit*>("Text1");
    ASSERT_NE(turns, nullptr);
    EXPECT_TRUE(turns->text().isEmpty());
    EXPECT_TRUE(staff->hasFocus()) << "the form starts with the member";
    EXPECT_EQ(opened->findChild<QLabel*>("TurnsHint")->text(), "(0, 1, 2, ...)");

    const bool professors = look.key == CategoryKey::Prof;
    // The label must be there for professors and absent for the rest, so one comparison checks
    // both. Combo1 is read as the optional list just for professors, because elsewhere that name
    // belongs to the staff selector.
    EXPECT_EQ(opened->findChild<QLabel*>("OptionalLabel") != nullptr, professors);
    if (professors) {
      EXPECT_EQ(Entries(*opened->findChild<QComboBox*>("Combo1")),
                QStringList({"NINGUNA", "Logica", "Etica"}));
    }
    for (const char* name : {"Reset", "Siguiente", "SalvarSalir", "Distrib"}) {
      ASSERT_NE(opened->findChild<QPushButton*>(name), nullptr) << name;
      EXPECT_TRUE(opened->findChild<QPushButton*>(name)->isEnabled()) << name;
    }
    const auto* bar = opened->findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 5000);
    EXPECT_EQ(bar->value(), 0);
  }
}

TEST_F(EntryWindowTest, ProfessorsWindowHasItsPlacesButtonsAndTabOrder) {
  open(CategoryKey::Prof);
  // The positions below are those of the full-size form, so they cannot be compared when the
  // window has chosen the compact one.
  if (window->compact()) GTEST_SKIP() << "a screen too small for the literal form";
  EXPECT_EQ(window->findChild<QGroupBox*>("Frame1")->geometry(), QRect(112, 24, 385, 57));
  EXPECT_EQ(combo("Combo6")->geometry(), QRect(264, 192, 257, 21));
  EXPECT_EQ(window->findChild<QLineEdit*>("Text1")->geometry(), QRect(264, 224, 33, 21));
  EXPECT_EQ(combo("Combo5")->geometry(), QRect(264, 376, 257, 21));
  EXPECT_EQ(combo("Combo1")->geometry(), QRect(264, 424, 257, 21));
  const struct {
    const char* name;
    const char* text;
    QRect place;
  } buttons[] = {{"Reset", "RESET", {80, 112, 81, 25}},
                 {"Siguiente", "CARGAR DATOS", {376, 464, 129, 33}},
                 {"SalvarSalir", "SALVAR DATOS CARGADOS Y SALIR", {312, 528, 241, 33}},
                 {"Distrib", "GENERAR DISTRIBUCION", {344, 584, 170, 33}}};
  for (const auto& button : buttons) {
    const auto* widget = window->findChild<QPushButton*>(button.name);
    EXPECT_EQ(Visible(widget), button.text);
    EXPECT_EQ(widget->geometry(), button.place) << button.name;
  }
  EXPECT_EQ(window->findChild<QProgressBar*>("ProgressBar1")->geometry(), QRect(56, 592, 240, 17));

  QStringList order;
  QWidget* widget = combo("Combo6");
  // Qt's focus chain is a ring that also holds widgets Tab never stops at, such as labels and
  // frames. Those are passed over by their policy, and the count of eleven stops the walk before
  // it starts a second round.
  while (order.size() < 11) {
    if (widget->focusPolicy() & Qt::TabFocus) order << widget->objectName();
    widget = widget->nextInFocusChain();
  }
  // RESET comes last although it stands near the top of the window, so a clerk who moves on with
  // Tab passes every entry and the other commands before reaching the one that clears the table.
  EXPECT_EQ(order, QStringList({"Combo6", "Text1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo1",
                                "Siguiente", "SalvarSalir", "Distrib", "Reset"}));
}

// Screen readers and outside test drivers name each entry by the label beside it.
TEST_F(EntryWindowTest, EveryEntryIsNamedByItsLabel) {
  open(CategoryKey::Prof);
  const struct {
    const char* control;
    const char* name;
  } names[] = {{"Combo6", "Profesor"},
               {"Text1", "Cant. de turnos a cubrir"},
               {"Combo2", "Primera opci\xC3\xB3n"},
               {"Combo3", "Segunda opci\xC3\xB3n"},
               {"Combo4", "Tercera opci\xC3\xB3n"},
               {"Combo5", "Cuarta opci\xC3\xB3n"},
               {"Combo1", "Optativa no regular"}};
  for (const auto& expected : names) {
    auto* control = window->findChild<QWidget*>(expected.control);
    ASSERT_NE(control, nullptr) << expected.control;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr) << expected.control;
    QStringList labels;
    // In Qt this relation comes from a label that has the control as its buddy. The comparison
    // with a list of one name fails both when an entry has no label and when two labels claim it.
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
      labels << other->text(QAccessible::Name);
    }
    EXPECT_EQ(labels, QStringList{U(expected.name)}) << expected.control;
  }
}

TEST_F(EntryWindowTest, FailedChecksShowTheirMessagesInOrderAndKeepTheEntries) {
  open(CategoryKey::Prof);
  // Three mistakes at once: no member, no turns, and Algebra as both first and third option. The
  // two options left at «NINGUNA» do not count as a coincidence, or the valid rows in the other
  // tests would be refused too.
  record(-1, "", {1, 0, 1, 0});
  ASSERT_EQ(messages.seen().size(), 3u);
  EXPECT_EQ(messages.texts(),
            QStringList({"Debe seleccionar un Profesor", "Revise las opciones, hay dos que coinciden",
                         "Falta completar la carga docente"}));
  for (const SeenMessage& seen : messages.seen()) {
    EXPECT_EQ(seen.title, "Tarvelo");
    EXPECT_TRUE(seen.noIcon);
    EXPECT_TRUE(seen.applicationModal);
    EXPECT_EQ(seen.buttons, QStringList{"Aceptar"});
  }
  EXPECT_EQ(combo("Combo2")->currentIndex(), 1) << "entries stay on the screen";
  EXPECT_EQ(combo("Combo4")->currentIndex(), 1);

  messages.clear();
  // A decimal comma makes the turns invalid while everything else is right, so exactly one message
  // is due. The text stays in the box to be corrected, and Carla's row in the table stays blank.
  record(2, "2,5", {2, 0, 0, 0});
  EXPECT_EQ(messages.texts(),
            QStringList{U("La cantidad de turnos debe ser un n\xC3\xBAmero entero entre 0 y 32767")});
  EXPECT_EQ(window->findChild<QLineEdit*>("Text1")->text(), "2,5");
  EXPECT_EQ(combo("Combo6")->currentIndex(), 2);
  EXPECT_FALSE(window->session().table().cell(2, 0).has_value());
}

TEST_F(EntryWindowTest, RecordingClearsTheEntriesAndASecondRecordingReplacesTheFirst) {
  open(CategoryKey::Prof);
  record(1, "3", {2, 1, 0, 0}, 2);
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_EQ(combo("Combo6")->currentIndex(), -1);
  EXPECT_TRUE(combo("Combo6")->currentText().isEmpty());
  EXPECT_TRUE(window->findChild<QLineEdit*>("Text1")->text().isEmpty());
  for (const char* name : {"Combo2", "Combo3", "Combo4", "Combo5", "Combo1"}) {
    EXPECT_EQ(combo(name)->currentIndex(), 0) << name;
    EXPECT_EQ(combo(name)->currentText(), "NINGUNA") << name;
  }
  // Column 0 holds the turns, columns 1 to 4 the options and column 5 the optional course, so
  // recording "3", {2, 1, 0, 0} and 2 gives the row 3,2,1,0,0,2.
  const PreferenceTable& table = window->session().table();
  EXPECT_EQ(table.value(1, 0), 3);
  EXPECT_EQ(table.value(1, 1), 2);
  EXPECT_EQ(table.value(1, 2), 1);
  EXPECT_EQ(table.value(1, 5), 2);

  // Choosing him again brings his row into the form; what the form then shows is recorded.
  Choose(*window, "Combo6", 1);
  EXPECT_EQ(combo("Combo1")->currentIndex(), 2);
  // The member is left alone because Beto is already chosen. The optional course is passed as 0 on
  // purpose: the form has just loaded the earlier 2, and leaving it out would record that again.
  record(-1, "1", {3, 0, 0, 0}, 0);
  EXPECT_EQ(window->session().table().value(1, 0), 1);
  EXPECT_EQ(window->session().table().value(1, 1), 3);
  EXPECT_EQ(window->session().table().value(1, 2), 0) << "nothing of the first recording is kept";
  EXPECT_EQ(window->session().table().value(1, 5), 0);
}

TEST_F(EntryWindowTest, FirstPressReloadsTheSavedRowsWhenTheFlagIs1) {
  // The flag decides whether the first press reads the store: with 1 it does, with -1 the table
  // starts blank, as a later test shows with the same store. It has to be set before the window
  // opens.
  folder.setFlag("clavejtpay1.txt", " 1 \r\n");
  folder.write("DatosAux/PrefJtpAy1.txt", "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n");
  open(CategoryKey::JtpAy1);
  EXPECT_EQ(window->session().table().rows(), 0) << "the assistants size the table at the first press";
  record(1, "1", {2, 1, 0, 0});
  ASSERT_TRUE(messages.seen().empty());
  const PreferenceTable& table = window->session().table();
  EXPECT_THAT(Row(table, 0), ::testing::ElementsAre(2, 1, 0, 0, 0));
  // Row 1 was blank in the store and now holds what was typed for Emilio; the rows on either side
  // come from the file. A table that was not reloaded would have blanks there, and the next save
  // would lose both.
  EXPECT_THAT(Row(table, 1), ::testing::ElementsAre(1, 2, 1, 0, 0));
  EXPECT_THAT(Row(table, 2), ::testing::ElementsAre(1, 2, 0, 0, 0));
}

// A member hired since the last save, first in the list: the window says when it opens that
// the rows went by name (and says it once), and each member keeps their own.
TEST_F(EntryWindowTest, TheWindowSaysWhenItOpensThatTheSavedRowsWentByName) {
  folder.setFlag("clavejtpay1.txt", " 1 \r\n");
  folder.write("DatosAux/PrefJtpAy1.txt", "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n");
  folder.write("DatosAux/NombresJtpAy1.txt", "Dora\r\nEmilio\r\nFelisa\r\n");
  // The new name at the top moves everyone one place down: Dora's row was the first and must now
  // be the second. Matching by position would give her preferences to Aaron, which is why the
  // record of names is written beside the store.
  folder.write("JtpAy1.txt", "Aaron Nuevo\r\nDora\r\nEmilio\r\nFelisa\r\n");
  open(CategoryKey::JtpAy1);
  ASSERT_EQ(messages.seen().size(), 1u) << "before anything is pressed";
  // Position 2 is Emilio in the new list. The message count stays at one, so the first press,
  // which works with the reloaded rows, does not announce the same thing again.
  record(2, "1", {2, 1, 0, 0});
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(
      messages.texts()[0],
      "La lista JtpAy1.txt cambió desde el último guardado: los datos se asignaron por nombre. Sin datos: "
      "Aaron Nuevo.");
  press("SalvarSalir");
  // Aaron has no data and gets the blank row, Dora keeps 2,1,0,0,0, Emilio has the row just
  // recorded, 1,2,1,0,0, and Felisa keeps 1,2,0,0,0. The names record is rewritten in the same
  // order, so the next opening can match again.
  EXPECT_EQ(folder.read("DatosAux/PrefJtpAy1.txt"), ",,,,\r\n2,1,0,0,0\r\n1,2,1,0,0\r\n1,2,0,0,0\r\n");
  EXPECT_EQ(tarvelo::testing::SavedNames(folder.read("DatosAux/NombresJtpAy1.txt")),
            "Aaron Nuevo\r\nDora\r\nEmilio\r\nFelisa\r\n");
}

// A member with saved data left the list: SALVAR asks before the row leaves the store, with
// «Sí» and «No». No keeps the window open with nothing written; Sí saves.
TEST_F(EntryWindowTest, SavingOverTheRowsOfAMemberWhoLeftAsksFirst) {
  folder.setFlag("clavejtpay1.txt", " 1 \r\n");
  const std::string stored = "2,1,0,0,0\r\n3,2,0,0,0\r\n1,2,0,0,0\r\n";
  folder.write("DatosAux/PrefJtpAy1.txt", stored);
  folder.write("DatosAux/NombresJtpAy1.txt", "Dora\r\nEmilio\r\nFelisa\r\n");
  folder.write("JtpAy1.txt", "Dora\r\nFelisa\r\n");
  open(CategoryKey::JtpAy1);
  record(0, "1", {2, 1, 0, 0});
  // Drops anything said up to this point, so that the counts below are about the question alone.
  messages.clear();
  // The answer is set before the press because the question comes up while press() is still
  // waiting for the command to finish.
  messages.answerWith("No");
  press("SalvarSalir");
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].buttons, QStringList({"Sí", "No"}));
  EXPECT_EQ(
      messages.texts()[0],
      "Al guardar, sale de los datos guardados la fila de «Emilio», que ya no figura en la lista. Los datos "
      "anteriores quedan en el historial («tarvelo-cli historial JtpAy1»). ¿Continuar?");
  EXPECT_EQ(folder.read("DatosAux/PrefJtpAy1.txt"), stored);
  EXPECT_TRUE(window->isVisible());

  messages.clear();
  messages.answerWith("Sí");
  press("SalvarSalir");
  // Emilio's 3,2,0,0,0 is gone, and Felisa's row follows her name up to the second place instead
  // of taking on his data. Dora's is the one recorded before the refused save, so the «No» cost
  // her nothing.
  EXPECT_EQ(folder.read("DatosAux/PrefJtpAy1.txt"), "1,2,1,0,0\r\n1,2,0,0,0\r\n");
}

TEST_F(EntryWindowTest, FirstPressStartsFromAnEmptyTableWhenTheFlagIsMinus1) {
  // The same rows as in the reload test, but without setting the flag to 1. They are on disk and
  // must still not appear in the table: the rows around the recorded one stay blank.
  folder.write("DatosAux/PrefJtpAy1.txt", "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n");
  open(CategoryKey::JtpAy1);
  record(1, "1", {2, 1, 0, 0});
  const PreferenceTable& table = window->session().table();
  EXPECT_THAT(Row(table, 0), ::testing::ElementsAre(-1, -1, -1, -1, -1));
  EXPECT_THAT(Row(table, 1), ::testing::ElementsAre(1, 2, 1, 0, 0));
  EXPECT_THAT(Row(table, 2), ::testing::ElementsAre(-1, -1, -1, -1, -1));
}

TEST_F(EntryWindowTest, ResetZeroesTheTableAndKeepsTheWindowOpen) {
  folder.setFlag("claveay2.txt", " 1 \r\n");
  const std::string stored = "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n";
  folder.write("DatosAux/PrefAySeg.txt", stored);
  open(CategoryKey::AySeg);
  press("Reset");
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_FALSE(started.ended());
  for (int row = 0; row < 3; ++row) {
    // Zeros, not blanks: RESET writes a value in every cell, Beto's included, although his row was
    // blank in the store.
    EXPECT_THAT(Row(window->session().table(), row), ::testing::ElementsAre(0, 0, 0, 0, 0)) << row;
  }
  EXPECT_NE(folder.read("DatosAux/PrefAySeg.txt"), stored) << "the reset is saved at once";
  EXPECT_TRUE(window->findChild<QPushButton*>("Siguiente")->isEnabled());
}

TEST_F(EntryWindowTest, SaveAndExitWritesTheFilesAndEndsTheProgram) {
  open(CategoryKey::Prof);
  record(0, "2", {1, 3, 0, 0}, 1);
  press("SalvarSalir");
  EXPECT_TRUE(started.ended());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_TRUE(folder.exists("DatosAux/PrefProf.txt")) << "the recorded rows are saved";
  EXPECT_TRUE(folder.exists("PrefProf.txt"));
  // The commands stay disabled although the program is idle: this window has finished, and nothing
  // may start another write through it after the save.
  for (const char* name : {"Reset", "Siguiente", "SalvarSalir", "Distrib"}) {
    EXPECT_FALSE(window->findChild<QPushButton*>(name)->isEnabled()) << name;
  }
}

TEST_F(EntryWindowTest, GenerateWritesTheReportShowsWhereAndOpensTheResults) {
  open(CategoryKey::Prof);
  record(0, "1", {1, 0, 0, 0});
  record(1, "1", {2, 1, 0, 0});
  press("Distrib");
  // The list holds this one message, so the two recordings before it passed without complaint. It
  // names the report file, and the results window is expected once it has been answered.
  EXPECT_EQ(messages.texts(),
            QStringList{U("La Distribuci\xC3\xB3n de Profesores se encuentra en el archivo DistProf.txt")});
  ASSERT_NE(started.program().resultsWindow(), nullptr);
  EXPECT_TRUE(started.program().resultsWindow()->isVisible());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(started.ended());
  EXPECT_TRUE(folder.exists("DistProf.txt"));
  EXPECT_TRUE(folder.exists("DatosAux/PrefProf.txt")) << "the recorded rows are saved first";
  // The entry window is hidden but still exists at this point, so its bar can be read after the
  // generation. The value must have moved from 0 and be a multiple of ten, since the bar advances
  // in steps of that size.
  const int progress = window->findChild<QProgressBar*>("ProgressBar1")->value();
  EXPECT_GT(progress, 0) << "the bar moved with the passes";
  EXPECT_EQ(progress % 10, 0);
}

TEST_F(EntryWindowTest, CommandsAreDisabledWhileOneRuns) {
  open(CategoryKey::JtpAy1);
  Choose(*window, "Combo1", 0);
  Type(*window, "Text1", "1");
  // Click() rather than press(), which would wait for the command to end and leave nothing to see
  // of the time when the buttons are disabled.
  Click(*window, "Siguiente");
  // The command has started on the worker; its end is only seen through the event loop.
  for (const char* name : {"Reset", "Siguiente", "SalvarSalir", "Distrib"}) {
    EXPECT_FALSE(window->findChild<QPushButton*>(name)->isEnabled()) << name;
  }
  ASSERT_TRUE(started.waitUntilIdle());
  for (const char* name : {"Reset", "Siguiente", "SalvarSalir", "Distrib"}) {
    EXPECT_TRUE(window->findChild<QPushButton*>(name)->isEnabled()) << name;
  }
}

// Nothing recorded since the last save: closing ends the program at once, writing nothing.
TEST_F(EntryWindowTest, ClosingWithNothingUnsavedEndsTheProgramWithoutAQuestion) {
  const std::string stored = "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n";
  folder.write("DatosAux/PrefProf.txt", stored);
  open(CategoryKey::Prof);
  // close() returns true when the window accepts it, so this also shows that nothing held the
  // closing back, not even for a moment.
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(started.ended());
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_FALSE(started.program().menu().isVisible()) << "there is no way back to the menu";
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), stored);
  // The flag keeps the -1 the department came with, and no PrefProf.txt appears in the
  // department's own folder: closing is not a save, even of unchanged data.
  EXPECT_EQ(folder.read("DatosAux/claveprof.txt"), "-1 \r\n");
  EXPECT_FALSE(folder.exists("PrefProf.txt"));
}

// The title bar's X after a recording asks «¿Guardar lo cargado?»: Guardar saves as SALVAR
// does and ends, No guardar ends with nothing written, Cancelar leaves the window as it was.
TEST_F(EntryWindowTest, ClosingWithUnsavedRecordingsAsksFirst) {
  const std::string stored = "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n";
  // `closedAtOnce` is what close() returns and `closes` is how things stand once the program is
  // idle. They differ for «Guardar» alone: the closing is put off while the worker saves and
  // completed when the save has succeeded.
  const struct {
    const char* answer;
    bool closedAtOnce;  // Guardar closes once its save has gone through
    bool closes;
    std::string store;  // afterwards
  } cases[] = {
      {"Guardar", false, true, "2,1,0,0,0,1\r\n3,2,0,0,0,0\r\n1,3,2,0,0,0\r\n"},
      {"No guardar", true, true, stored},
      {"Cancelar", false, false, stored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    SmallDepartment department;
    department.setFlag("claveprof.txt", " 1 \r\n");
    department.write("DatosAux/PrefProf.txt", stored);
    StartedProgram program(department.path());
    window = program.openCategory(CategoryKey::Prof);
    ASSERT_NE(window, nullptr);
    record(1, "3", {2, 0, 0, 0});
    // record() waits through press(), which watches the fixture's own program. The recording here
    // runs in the local one, so that has to be waited for separately before the window is closed.
    ASSERT_TRUE(program.waitUntilIdle());
    messages.clear();
    messages.answerWith(U(c.answer));

    EXPECT_EQ(window->close(), c.closedAtOnce);
    ASSERT_TRUE(program.waitUntilIdle());
    ASSERT_EQ(messages.seen().size(), 1u);
    const SeenMessage& asked = messages.seen()[0];
    EXPECT_EQ(asked.text, U("¿Guardar lo cargado?\n\nLo cargado para Beto todavía no se guardó. «No guardar» "
                            "cierra la ventana sin guardarlo."));
    // Compared without regard to order because a button box arranges its buttons by the platform's
    // conventions.
    EXPECT_THAT(asked.buttons, ::testing::UnorderedElementsAre("Guardar", "No guardar", "Cancelar"));
    EXPECT_EQ(asked.title, "Tarvelo");
    EXPECT_TRUE(asked.noIcon);
    EXPECT_EQ(program.ended(), c.closes);
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(department.read("DatosAux/PrefProf.txt"), c.store);
    if (!c.closes) {
      // Cancelling must keep the recording in memory as well as the window on screen: Beto's three
      // turns are still in the table and can still be saved.
      EXPECT_EQ(window->session().table().value(1, 0), 3) << "the recording is still there";
      EXPECT_TRUE(window->findChild<QPushButton*>("SalvarSalir")->isEnabled());
    }
    // The window belongs to the program of this round, which is destroyed at the closing brace, so
    // the fixture must not keep pointing at it.
    window = nullptr;
  }
}

// «Guardar» whose save fails says why and keeps the window open with the recordings, as a
// SALVAR that fails does.
TEST_F(EntryWindowTest, ClosingAndSavingWhenTheSaveFailsKeepsTheWindowOpen) {
  open(CategoryKey::Prof);
  record(0, "2", {1, 3, 0, 0}, 1);
  // A folder with the name of the listing stands where the file should go, so writing it fails on
  // every platform and whatever permissions the tests run with.
  std::filesystem::create_directory(folder.path() / "PrefProf.txt");
  messages.clear();
  messages.answerWith("Guardar");
  EXPECT_FALSE(window->close());
  ASSERT_TRUE(started.waitUntilIdle());
  // The first message is the question itself and the second the reason for the failure, which is
  // why the text is looked for at position 1.
  ASSERT_TRUE(WaitFor([&] { return messages.seen().size() == 2u; }));
  EXPECT_TRUE(messages.texts()[1].contains("PrefProf.txt"));
  EXPECT_FALSE(started.ended());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->session().hasUnsavedRecordings());
  // The store has not been written either, although the obstacle stands at another file: a save
  // that fails leaves no part of itself behind, and the recording is still marked as unsaved.
  EXPECT_FALSE(folder.exists("DatosAux/PrefProf.txt"));
}

// Closing the window in the middle of a generation: the program ends at once, no message
// appears, and each file is either as it was or whole and new.
TEST_F(EntryWindowTest, ClosingDuringAGenerationEndsAtOnceAndLeavesEveryFileWhole) {
  const std::string stored = "1,1,0,0,0,0\r\n,,,,,\r\n,,,,,\r\n";
  folder.write("DatosAux/PrefProf.txt", stored);
  open(CategoryKey::Prof);
  record(1, "1", {2, 0, 0, 0});
  // Click() returns with the generation still on its way, so the window is closed in the middle of
  // it; press() would have waited for the end.
  Click(*window, "Distrib");
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(started.ended());
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(started.waitUntilIdle());
  EXPECT_TRUE(messages.seen().empty());
  const std::string store = folder.read("DatosAux/PrefProf.txt");
  // How far the worker got is a matter of timing, so both outcomes are accepted and nothing
  // between them. In the new store Ana's earlier row is blank, because the flag was not 1 and the
  // table started empty.
  EXPECT_TRUE(store == stored || store == ",,,,,\r\n1,2,0,0,0,0\r\n,,,,,\r\n") << store;
  // If the report exists, the store must already be the new one, because the recordings are saved
  // before the report is written. The 38 characters are the first two lines, up to and including
  // «Beto».
  if (folder.exists("DistProf.txt")) {
    EXPECT_EQ(folder.read("DistProf.txt").substr(0, 38), "Algebra ..... Nadie\r\nFisica ..... Beto");
    EXPECT_EQ(store, ",,,,,\r\n1,2,0,0,0,0\r\n,,,,,\r\n");
  }
}

// Names are Windows-1252 bytes in the files; the selectors show them as the clerk wrote them.
TEST_F(EntryWindowTest, NamesFromTheListsShowTheirAccents) {
  // A comma separates names unless it stands inside quotes, so the unquoted first line gives two
  // entries and the quoted second line one. The literal is split after \xF1 because the «a» that
  // follows would otherwise be read as part of the escape.
  folder.write("Profes.txt",
               "Mu\xF1oz, Jos\xE9\r\n\"Pe\xF1"
               "a, Ana\"\r\n");
  open(CategoryKey::Prof);
  EXPECT_EQ(Entries(*combo("Combo6")), QStringList({U("Mu\xC3\xB1oz"), U("Jos\xC3\xA9"),
                                                    U("Pe\xC3\xB1"
                                                      "a, Ana")}));
}

// A save that fails on a file says so and leaves the window open with what was recorded:
// the same button, once the cause is gone, saves it.
TEST_F(EntryWindowTest, AFailedSaveKeepsTheWindowOpenWithTheRecordings) {
  open(CategoryKey::Prof);
  record(0, "2", {1, 3, 0, 0}, 1);
  std::filesystem::create_directory(folder.path() / "PrefProf.txt");
  press("SalvarSalir");
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_TRUE(messages.texts()[0].contains("PrefProf.txt"));
  EXPECT_FALSE(started.ended());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->findChild<QPushButton*>("SalvarSalir")->isEnabled());

  // With the obstacle gone the same button is pressed again and nothing is typed a second time, so
  // the row that reaches the store can only come from what the window kept.
  std::filesystem::remove(folder.path() / "PrefProf.txt");
  press("SalvarSalir");
  EXPECT_TRUE(started.ended());
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,3,0,0,1\r\n,,,,,\r\n,,,,,\r\n");
}

// Another program holds the category: the window says who and opens no further, since
// every one of its commands would write.
TEST_F(EntryWindowTest, ACategoryHeldElsewhereIsRefusedAtTheOpening) {
  // Imitates the file another program leaves while it holds the category, with the present time as
  // its start. The message takes the machine and the user from here.
  folder.write("DatosAux/EnUsoProf.txt",
               "equipo=otra-pc\r\nusuario=beto\r\nproceso=1\r\nprograma=ventana\r\n"
               "desde=" +
                   std::to_string(std::time(nullptr)) + "\r\n");
  // Called on the program directly instead of through open(), which expects a window and would
  // fail the test when there is rightly none.
  started.openCategory(CategoryKey::Prof);
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_TRUE(messages.texts()[0].startsWith(
      "Los datos de Profesores están abiertos en otra ventana (equipo otra-pc, usuario beto, desde las "));
  EXPECT_TRUE(started.ended());
}

TEST_F(EntryWindowTest, AMissingListFileIsReportedAndEndsTheProgram) {
  // Removed after the program has started, so the menu is already there and the lack of the list
  // is found when the category is opened.
  std::filesystem::remove(folder.path() / "Practicas.txt");
  started.openCategory(CategoryKey::AySeg);
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_TRUE(messages.texts()[0].contains("Practicas.txt"));
  EXPECT_TRUE(started.ended());
}

// ---- The department beside the form

// A click on a member of the list, as the clerk chooses one.
void ChooseMember(EntryWindow& window, int row) {
  auto* list = window.findChild<QListView*>("ListaDocentes");
  ASSERT_NE(list, nullptr);
  ASSERT_LT(row, list->model()->rowCount());
  const QModelIndex item = list->model()->index(row, 0);
  // Scrolling comes before visualRect(): for a line outside the visible part the rectangle lies
  // beyond the viewport and the click would miss it. `row` is a line of the list as shown, so with
  // a filter on it is not the member's position in the category.
  list->scrollTo(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
}

// Each line comes as one string: the name, a line break, four blanks and the summary of the row.
// Comparing the strings therefore checks the data shown as well as who is listed.
QStringList MemberLines(const EntryWindow& window) {
  QStringList lines;
  const auto* list = window.findChild<QListView*>("ListaDocentes");
  for (int row = 0; row < list->model()->rowCount(); ++row)
    lines << list->model()->index(row, 0).data().toString();
  return lines;
}

// The list's current line, or nothing.
QString CurrentLine(const EntryWindow& window) {
  const auto* list = window.findChild<QListView*>("ListaDocentes");
  // A view can have a current index that is not selected, and the clerk sees a mark only when it
  // is, so both are required. After a recording this gives an empty string.
  return list->currentIndex().isValid() && list->selectionModel()->isSelected(list->currentIndex())
             ? list->currentIndex().data().toString()
             : QString();
}

// Types in the filter and waits for the pause after typing to have narrowed the list.
void Filter(EntryWindow& window, const QString& text) {
  bool filtered = false;
  // Connected before typing, since the filter reports through this signal after its pause. It is
  // disconnected at the end because the lambda refers to a local variable that is gone once the
  // function returns.
  const auto connection =
      QObject::connect(&window, &EntryWindow::membersFiltered, [&filtered] { filtered = true; });
  Type(window, "FiltroDocentes", text);
  EXPECT_TRUE(WaitFor([&] { return filtered; }));
  QObject::disconnect(connection);
}

QString CountText(const EntryWindow& window) { return window.findChild<QLabel*>("CuentaDocentes")->text(); }

TEST_F(EntryWindowTest, TheMemberListShowsTheSavedRowsAndFollowsARecordingAndAReset) {
  folder.setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  open(CategoryKey::Prof);
  auto* panel = window->findChild<QWidget*>("PanelDocentes");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(window->findChild<QLabel*>("TituloDocentes")->text(), "Profesores");
  EXPECT_EQ(CountText(*window), "2 de 3 docentes con datos");
  // Ana's 2,1,0,0,0,1 reads as two turns, Algebra (course 1) and the optional course Logica (1).
  // Carla's 1,3,2,0,0,0 reads as one turn, then Quimica and Fisica in her order of preference,
  // with the empty options left out.
  EXPECT_EQ(MemberLines(*window),
            QStringList({"Ana\n    2 turnos: Algebra; optativa: Logica", "Beto\n    sin datos",
                         "Carla\n    1 turno: Quimica, Fisica"}));

  record(1, "3", {2, 1, 0, 0});
  EXPECT_EQ(CountText(*window), "3 de 3 docentes con datos");
  EXPECT_EQ(MemberLines(*window)[1], "Beto\n    3 turnos: Fisica, Algebra");

  press("Reset");
  // After RESET the rows hold zeros instead of blanks, and the list must still count them as
  // members without data.
  EXPECT_EQ(CountText(*window), "0 de 3 docentes con datos");
  EXPECT_EQ(MemberLines(*window),
            QStringList({"Ana\n    sin datos", "Beto\n    sin datos", "Carla\n    sin datos"}));
}

// Correcting one entry: choose the member, change, "CARGAR DATOS". Only that member's row of
// the store changes.
TEST_F(EntryWindowTest, ChoosingAMemberLoadsTheirRowAndRecordingItAgainChangesOnlyThatRow) {
  folder.setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  open(CategoryKey::Prof);
  ChooseMember(*window, 2);
  EXPECT_EQ(combo("Combo6")->currentIndex(), 2);
  EXPECT_EQ(window->findChild<QLineEdit*>("Text1")->text(), "1");
  EXPECT_TRUE(window->findChild<QLineEdit*>("Text1")->hasFocus()) << "ready for the change";
  EXPECT_EQ(combo("Combo2")->currentIndex(), 3);
  EXPECT_EQ(combo("Combo3")->currentIndex(), 2);
  EXPECT_EQ(combo("Combo4")->currentIndex(), 0);
  EXPECT_EQ(combo("Combo1")->currentIndex(), 0);

  ChooseMember(*window, 0);  // another member replaces the first one's row in the form
  EXPECT_EQ(combo("Combo6")->currentIndex(), 0);
  EXPECT_EQ(window->findChild<QLineEdit*>("Text1")->text(), "2");
  // Ana has no second option, so the 2 that Carla's row put in this selector must be gone:
  // choosing a member replaces the whole form, not just the cells that have something in them.
  EXPECT_EQ(combo("Combo3")->currentIndex(), 0);
  EXPECT_EQ(combo("Combo1")->currentIndex(), 1);

  ChooseMember(*window, 2);
  Choose(*window, "Combo3", 1);
  press("Siguiente");
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_EQ(MemberLines(*window)[2], "Carla\n    1 turno: Quimica, Algebra");
  press("SalvarSalir");
  // One change in the second option turns Carla's 1,3,2,0,0,0 into 1,3,1,0,0,0. Ana's row and
  // Beto's blank one come out exactly as they were stored.
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n,,,,,\r\n1,3,1,0,0,0\r\n");
}

// «Fijar en una materia…» beside the list fixes the member in the selector, saving what the
// window holds with it; «Quitar fijación» asks first and takes it back.
TEST_F(EntryWindowTest, AMemberIsFixedAndReleasedFromTheEntryWindowWithItsRecordings) {
  folder.setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  open(CategoryKey::Prof);
  record(1, "1", {2, 0, 0, 0});  // Beto, not saved yet
  messages.clear();
  ChooseMember(*window, 0);
  bool filled = false;
  // Scheduled before the press because the dialog is modal and runs its own event loop inside it:
  // code after press() would come too late to fill it in. The timer fires in that loop, and
  // `filled` shows later that the right dialog was found.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->objectName() != QStringLiteral("Fijar")) return;
    auto* courses = dialog->findChild<QComboBox*>(QStringLiteral("Materia"));
    // Chosen by its text, so the test does not depend on the position the course has in this
    // dialog's list.
    courses->setCurrentIndex(courses->findText(QStringLiteral("Fisica")));
    dialog->findChild<QLineEdit*>(QStringLiteral("Motivo"))->setText(U("coordina la materia"));
    filled = true;
    dialog->accept();
  });
  press("FijarMateria");
  ASSERT_TRUE(filled);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(U("«Ana» en «Fisica» (1 turno): coordina la materia")))
      << messages.texts()[0].toStdString();
  // Fixing Ana also writes Beto's pending row, 1,2,0,0,0,0, while her own preferences stay as they
  // were. The placement goes to a file of its own, checked on the next line.
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n1,2,0,0,0,0\r\n1,3,2,0,0,0\r\n")
      << "the recording is saved with the placement";
  EXPECT_TRUE(folder.read("DatosAux/FijadosProf.txt").find("coordina la materia") != std::string::npos);

  messages.clear();
  messages.answerWith(U("Sí"));
  press("QuitarFijacion");
  // Two messages: the question, answered with the «Sí» set beforehand, and the one that follows
  // the removal.
  ASSERT_EQ(messages.texts().size(), 2);
  EXPECT_TRUE(messages.texts()[0].startsWith(U("¿Quitar las asignaciones fijas de «Ana»?")));
  // Either outcome is accepted, no file at all or a file that no longer holds this placement,
  // because what counts is that the reason is gone.
  EXPECT_FALSE(folder.exists("DatosAux/FijadosProf.txt") &&
               folder.read("DatosAux/FijadosProf.txt").find("coordina") != std::string::npos);
}

// The list marks the member the staff selector shows, and a recording clears the mark.
TEST_F(EntryWindowTest, TheListFollowsTheStaffSelector) {
  open(CategoryKey::AySeg);
  Choose(*window, "Combo1", 1);
  EXPECT_EQ(CurrentLine(*window), "Hugo\n    sin datos");
  Type(*window, "Text1", "2");
  press("Siguiente");
  EXPECT_EQ(CurrentLine(*window), "");
  // Turns without a single option are a valid row: it counts as data and is described as having no
  // option, unlike «sin datos».
  EXPECT_EQ(MemberLines(*window)[1], "Hugo\n    2 turnos: ninguna opción");
  EXPECT_EQ(CountText(*window), "1 de 3 docentes con datos");
}

TEST_F(EntryWindowTest, TheFilterFindsMembersWithoutRegardToCaseOrAccents) {
  folder.write("Profes.txt",
               "\"Mu\xF1oz, Jos\xE9\"\r\n\"Pe\xF1"
               "a, Ana\"\r\nPaz Ana\r\n");
  open(CategoryKey::Prof);
  auto* note = window->findChild<QLabel*>("NotaFiltro");
  EXPECT_FALSE(note->isVisible());
  // Typed in capitals and without the tilde, it must still find «Muñoz». The note repeats the text
  // as the clerk typed it, not the form used for comparing.
  Filter(*window, "MUNOZ");
  EXPECT_EQ(MemberLines(*window), QStringList{U("Muñoz, José\n    sin datos")});
  EXPECT_EQ(note->text(), U("1 de 3 docentes coincide con «MUNOZ»"));
  EXPECT_TRUE(note->isVisible());
  Filter(*window, "ana");
  EXPECT_EQ(MemberLines(*window), QStringList({U("Peña, Ana\n    sin datos"), U("Paz Ana\n    sin datos")}));

  ChooseMember(*window, 1);  // the list's second line is the third member
  EXPECT_EQ(combo("Combo6")->currentIndex(), 2);

  Filter(*window, "zz");
  EXPECT_TRUE(MemberLines(*window).isEmpty());
  EXPECT_EQ(note->text(), U("Ningún docente coincide con «zz»"));
  Filter(*window, "");
  EXPECT_EQ(MemberLines(*window).size(), 3);
  EXPECT_FALSE(note->isVisible());
  EXPECT_EQ(CountText(*window), "0 de 3 docentes con datos") << "the count is the whole category's";
}

// ---- One member in the form, whichever way the clerk chooses them

// A category's saved rows, and the row of its third member as the form shows it.
struct SavedCategory {
  // The expected form is spelled out beside the stored text instead of being worked out from it,
  // so a mistake in reading the rows cannot hide in the test. Carla's 1,3,2,0,0,2 is turns "1",
  // options {3, 2, 0, 0} and optional 2.
  CategoryKey key;
  const char* storeFile;
  const char* flagFile;
  std::string stored;
  const char* thirdMember;
  QString turns;
  std::array<int, 4> options;
  int optional;  // -1: no optional selector
};

// In every category the second member is blank, which gives the tests a row that empties the form.
// The third row for AySeg has a gap, options 2,0,1,0, so a form that moved the options together
// would be caught.
const SavedCategory kSavedCategories[] = {
    {CategoryKey::Prof,
     "DatosAux/PrefProf.txt",
     "claveprof.txt",
     "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,2\r\n",
     "Carla",
     "1",
     {3, 2, 0, 0},
     2},
    {CategoryKey::JtpAy1,
     "DatosAux/PrefJtpAy1.txt",
     "clavejtpay1.txt",
     "2,1,0,0,0\r\n,,,,\r\n1,2,1,0,0\r\n",
     "Felisa",
     "1",
     {2, 1, 0, 0},
     -1},
    {CategoryKey::AySeg,
     "DatosAux/PrefAySeg.txt",
     "claveay2.txt",
     "2,1,0,0,0\r\n,,,,\r\n3,2,0,1,0\r\n",
     "Iris",
     "3",
     {2, 0, 1, 0},
     -1},
};

class EachCategory : public EntryWindowTest, public ::testing::WithParamInterface<SavedCategory> {
 protected:
  // The flag and the store are written before open() so that the rows are there from the start.
  // The window must also be active: without that, focus and key presses, on which most of these
  // tests rest, would not reach the controls.
  void SetUp() override {
    folder.setFlag(GetParam().flagFile, " 1 \r\n");
    folder.write(GetParam().storeFile, GetParam().stored);
    open(GetParam().key);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  // The form's turns, options and optional course.
  [[nodiscard]] std::tuple<QString, std::array<int, 4>, int> form() const {
    std::array<int, 4> options{};
    for (int k = 0; k < 4; ++k)
      options[static_cast<std::size_t>(k)] = combo(QStringLiteral("Combo%1").arg(k + 2))->currentIndex();
    // Combo1 is the optional course for professors and the staff selector for the others, so there
    // -1 stands in its place, as in SavedCategory, and the tuples can be compared directly.
    const bool professors = GetParam().key == CategoryKey::Prof;
    return {window->findChild<QLineEdit*>("Text1")->text(), options,
            professors ? combo("Combo1")->currentIndex() : -1};
  }
  [[nodiscard]] std::tuple<QString, std::array<int, 4>, int> thirdMembersRow() const {
    return {GetParam().turns, GetParam().options, GetParam().optional};
  }
  [[nodiscard]] std::tuple<QString, std::array<int, 4>, int> emptyRow() const {
    return {QString(), {0, 0, 0, 0}, GetParam().key == CategoryKey::Prof ? 0 : -1};
  }
};

// The selector by keyboard (a letter, the arrows) and by mouse, the list, and Enter in the
// filter all bring the same row into the form, and the list and the selector show the same
// member; recording the row unchanged leaves the store byte for byte as it was.
TEST_P(EachCategory, EveryWayOfChoosingAMemberLoadsTheirRow) {
  const SavedCategory& category = GetParam();
  QComboBox* staff = combo(staffSelector());
  const QString third = U(category.thirdMember);
  const auto expectThird = [&](const char* how) {
    EXPECT_EQ(staff->currentIndex(), 2) << how;
    EXPECT_EQ(form(), thirdMembersRow()) << how;
    EXPECT_TRUE(CurrentLine(*window).startsWith(third + "\n")) << how;
    EXPECT_FALSE(window->findChild<QLabel*>("EstadoFormulario")->isVisible()) << how;
  };
  // Runs between one way of choosing and the next. Because it empties the form, a way that does
  // nothing cannot pass on the row left by the one before it.
  const auto chooseSecond = [&] {
    Choose(*window, staffSelector(), 1);  // a member without data empties the form
    EXPECT_EQ(form(), emptyRow());
  };

  ASSERT_TRUE(staff->hasFocus());
  QTest::keyClicks(staff, third.left(1));
  expectThird("a letter in the selector");
  QTest::keyClick(staff, Qt::Key_Up);
  EXPECT_EQ(staff->currentIndex(), 1);
  EXPECT_EQ(form(), emptyRow()) << "the arrows choose too";
  QTest::keyClick(staff, Qt::Key_Down);
  expectThird("the arrow down");

  chooseSecond();
  Choose(*window, staffSelector(), 2);
  expectThird("the mouse in the selector");

  chooseSecond();
  ChooseMember(*window, 2);
  expectThird("a click in the list");

  chooseSecond();
  Filter(*window, third);
  QTest::keyClick(window->findChild<QLineEdit*>("FiltroDocentes"), Qt::Key_Return);
  expectThird("Enter in the filter");
  EXPECT_EQ(window->focusWidget(), window->findChild<QLineEdit*>("Text1")) << "ready for the turns";

  // A change shows; recording it unchanged changes no byte.
  Type(*window, "Text1", "7");
  // The notice depends on what the form holds compared with the saved row, not on whether
  // something was typed: it appears with the 7 and goes away once the original turns are back.
  EXPECT_TRUE(window->findChild<QLabel*>("EstadoFormulario")->isVisible());
  EXPECT_TRUE(window->findChild<QLabel*>("EstadoFormulario")->text().contains(third));
  Type(*window, "Text1", category.turns);
  EXPECT_FALSE(window->findChild<QLabel*>("EstadoFormulario")->isVisible());
  press("Siguiente");
  EXPECT_TRUE(messages.seen().empty());
  press("SalvarSalir");
  EXPECT_EQ(folder.read(category.storeFile), category.stored);
}

QWheelEvent WheelTurn(QWidget& widget, int notches) {
  const QPointF centre = QRectF(widget.rect()).center();
  // Qt counts the wheel in eighths of a degree, and an ordinary notch is 15 degrees, hence 120.
  // The sign is negative so that a positive `notches` turns the wheel towards the user, which
  // moves a selector to its next entry.
  return QWheelEvent(centre, widget.mapToGlobal(centre), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
}

void TurnWheel(QWidget& widget, int notches) {
  // The event is delivered at once through the application, so filters installed there see it as
  // they would a real turn, and the result can be checked on the next line.
  QWheelEvent turn = WheelTurn(widget, notches);
  QApplication::sendEvent(&widget, &turn);
}

// The wheel over a selector that does not have the focus changes nothing; over the one that
// has it, it moves as always.
TEST_P(EachCategory, TheWheelChangesNoSelectorWithoutTheFocus) {
  Choose(*window, staffSelector(), 0);
  auto* turns = window->findChild<QLineEdit*>("Text1");
  const auto before = form();
  for (QComboBox* selector : window->findChildren<QComboBox*>()) {
    SCOPED_TRACE(selector->objectName().toStdString());
    turns->setFocus();
    const int was = selector->currentIndex();
    // Down, up and down again: a selector that obeyed from entry 0 would end at 1, so the
    // movements cannot cancel out and hide the fault.
    TurnWheel(*selector, 1);
    TurnWheel(*selector, -1);
    TurnWheel(*selector, 1);
    EXPECT_EQ(selector->currentIndex(), was);
    EXPECT_FALSE(selector->hasFocus()) << "the wheel gives no focus";
  }
  EXPECT_EQ(form(), before);
  EXPECT_EQ(combo(staffSelector())->currentIndex(), 0);

  QComboBox* first = combo("Combo2");
  // The same wheel turn as above, with the focus as the single difference, so the test also fails
  // if the wheel were simply switched off for every selector.
  first->setFocus();
  const int was = first->currentIndex();
  TurnWheel(*first, 1);
  EXPECT_EQ(first->currentIndex(), was + 1) << "the focused selector takes the wheel";
}

// Keyboard only: Enter in a selector or the turns box moves on as Tab; Enter on a button
// presses it; Alt and the underlined letter run a command.
TEST_P(EachCategory, TheKeyboardMovesThroughTheFormAndPressesTheCommands) {
  QComboBox* staff = combo(staffSelector());
  ASSERT_TRUE(staff->hasFocus());
  QTest::keyClicks(staff, U(GetParam().thirdMember).left(1));
  QTest::keyClick(staff, Qt::Key_Return);
  auto* turns = window->findChild<QLineEdit*>("Text1");
  EXPECT_TRUE(turns->hasFocus()) << "Enter in the selector moves on";
  QTest::keyClick(turns, Qt::Key_Return);
  EXPECT_TRUE(combo("Combo2")->hasFocus()) << "Enter in the turns box moves on";
  auto* siguiente = window->findChild<QPushButton*>("Siguiente");
  // Focus is set directly because the keys above have shown the way through the first entries;
  // from here the subject is Enter on a button, which presses it instead of moving on.
  siguiente->setFocus();
  QTest::keyClick(siguiente, Qt::Key_Return);
  ASSERT_TRUE(started.waitUntilIdle());
  EXPECT_EQ(staff->currentIndex(), -1) << "Enter pressed «CARGAR DATOS»: recorded, the form cleared";
  EXPECT_TRUE(staff->hasFocus()) << "ready for the next member";

  for (const char* name : {"Reset", "Siguiente", "SalvarSalir", "Distrib"}) {
    const QString text = window->findChild<QPushButton*>(name)->text();
    EXPECT_EQ(text.count(QLatin1Char('&')), 1) << name << ": an accelerator";
  }
  // The form was just cleared by the recording, so the command complains that nobody is chosen.
  // That message is the proof that Alt+C reached the button, and nothing is recorded by it.
  QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);  // «CARGAR DATOS» with nobody chosen
  ASSERT_TRUE(WaitFor([&] { return !messages.seen().empty(); }));
  ASSERT_TRUE(started.waitUntilIdle());
  EXPECT_EQ(messages.texts().first(), GetParam().key == CategoryKey::Prof ? "Debe seleccionar un Profesor"
                                                                          : "Debe seleccionar un Docente");
}

// RESET clears everything in one click; «Deshacer» beside the list brings every row back:
// the store, the flag, the listing and the names record are byte for byte as before, and the
// list shows what it showed.
TEST_P(EachCategory, ResetIsUndoneInOneClick) {
  // This save is made so that all four files compared below exist in the form the program itself
  // writes; SetUp leaves only the store and the flag. It ends the program, which is why a second
  // one follows.
  press("SalvarSalir");  // an earlier run saved the rows, with their names record
  ASSERT_TRUE(started.ended());
  const SavedCategory& category = GetParam();
  const std::string key(ProfileOf(category.key).keyName);
  const auto files = [&] {
    return std::vector<std::string>{
        folder.read(category.storeFile), folder.read(std::string("DatosAux/") + category.flagFile),
        folder.read("Pref" + key + ".txt"), folder.read("DatosAux/Nombres" + key + ".txt")};
  };
  const auto before = files();

  StartedProgram again(folder.path());
  window = again.openCategory(category.key);
  ASSERT_NE(window, nullptr);
  const QStringList lines = MemberLines(*window);
  auto* note = window->findChild<QLabel*>("NotaReset");
  auto* undo = window->findChild<QPushButton*>("Deshacer");
  EXPECT_FALSE(undo->isVisible());
  // Click() with the wait on `again`, here and for «Deshacer»: press() would wait for the
  // fixture's first program, which has already ended.
  Click(*window, "Reset");
  ASSERT_TRUE(again.waitUntilIdle());
  EXPECT_TRUE(messages.seen().empty()) << "RESET keeps its one click";
  EXPECT_EQ(CountText(*window), "0 de 3 docentes con datos");
  EXPECT_TRUE(note->isVisible());
  // Two, not three: the second member had no data to lose, so the note counts the rows that held
  // something and not the rows RESET wrote.
  EXPECT_EQ(note->text(), "Se borraron los datos de 2 docentes.");
  ASSERT_TRUE(undo->isVisible());
  EXPECT_EQ(Visible(undo), "Deshacer");

  Click(*window, "Deshacer");
  ASSERT_TRUE(again.waitUntilIdle());
  EXPECT_TRUE(messages.seen().empty());
  // RESET is saved at once, so undoing it means writing all four files back. Comparing their bytes
  // also catches a flag or a names record left in the state RESET gave it.
  EXPECT_EQ(files(), before);
  EXPECT_EQ(MemberLines(*window), lines);
  EXPECT_FALSE(undo->isVisible());
  EXPECT_FALSE(note->isVisible());
  // The window belongs to `again`, which is destroyed at the end of this test, before the fixture
  // that holds the pointer.
  window = nullptr;
}

// Each category's key name becomes the ending of the test's name, so a failure says in which one
// it happened instead of giving a number.
INSTANTIATE_TEST_SUITE_P(Categories, EachCategory, ::testing::ValuesIn(kSavedCategories),
                         [](const auto& param) { return std::string(ProfileOf(param.param.key).keyName); });

// The guard is the program's: in any window, the wheel over a field without the focus goes
// to what holds it, so a scrolling form scrolls instead.
TEST_F(EntryWindowTest, OverAScrollingFormTheWheelScrollsInsteadOfChangingAField) {
  QScrollArea area;
  auto* form = new QWidget;
  auto* layout = new QVBoxLayout(form);
  auto* number = new QSpinBox;
  auto* choice = new QComboBox;
  choice->addItems({"NINGUNA", "Algebra", "Fisica"});
  auto* other = new QLineEdit;
  layout->addWidget(other);
  layout->addWidget(number);
  layout->addWidget(choice);
  // Makes the form far taller than the 150 pixels of the area, so there is something to scroll;
  // without it the scroll bar could not move and the check below would fail for the wrong reason.
  layout->addSpacing(2000);
  area.setWidget(form);
  area.resize(200, 150);
  area.show();
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  other->setFocus();
  for (QWidget* field : std::initializer_list<QWidget*>{number, choice}) {
    const int scrolled = area.verticalScrollBar()->value();
    // One notch down would raise the selector's index and lower a spin box. The scroll position is
    // taken anew for each field, so the second has to scroll the form further by itself.
    TurnWheel(*field, 1);
    EXPECT_GT(area.verticalScrollBar()->value(), scrolled) << "the form scrolled";
  }
  EXPECT_EQ(number->value(), 0);
  EXPECT_EQ(choice->currentIndex(), 0);
}

// A fixed member says so in the list, with the course and the reason.
TEST_F(EntryWindowTest, TheListMarksFixedMembers) {
  // A placement saved earlier, written before the window opens. Beto has no preferences stored, so
  // his line has to show both facts: no data, and fixed on Fisica with the reason.
  folder.write("DatosAux/FijadosProf.txt",
               "Tarvelo, asignaciones fijas, 1\r\nDocente, Beto\r\nMateria, Fisica\r\nTurnos, 1\r\nDesde, "
               "12/03/2027\r\nMotivo, coordina la materia\r\n");
  open(CategoryKey::Prof);
  EXPECT_EQ(MemberLines(*window)[1], U("Beto\n    sin datos; fijado en «Fisica»: coordina la materia"));
  EXPECT_EQ(MemberLines(*window)[0], "Ana\n    sin datos");
}

// Esc closes a dialog of the window without doing anything.
TEST_F(EntryWindowTest, EscClosesTheFixDialog) {
  open(CategoryKey::Prof);
  Choose(*window, "Combo6", 0);
  bool closed = false;
  // Set up before the press because the dialog's own event loop runs inside it. If no dialog came
  // up, `closed` would stay false and the test would fail instead of passing for want of anything
  // to close.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    QTest::keyClick(dialog, Qt::Key_Escape);
    closed = !dialog->isVisible();
  });
  press("FijarMateria");
  EXPECT_TRUE(closed);
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_FALSE(folder.exists("DatosAux/FijadosProf.txt"));
}

// ---- A data folder where nothing can be written

void ExpectOnlyToLook(EntryWindow& window, const MessageCollector& messages) {
  // Shared by the two ways of making the folder unwritable. The store it expects has data for Ana
  // alone, with two turns, so both callers write that before they open the window.
  EXPECT_EQ(window.windowTitle(), U("Distribución de Profesores (solo lectura)"));
  ASSERT_EQ(messages.seen().size(), 1u) << "one notice, not the lock's too";
  EXPECT_TRUE(messages.texts()[0].startsWith(U("Los datos de Profesores se abren solo para consulta")));
  EXPECT_TRUE(messages.texts()[0].contains(U("no se puede escribir en la carpeta")));
  EXPECT_TRUE(window.findChild<QLabel*>("SoloLectura")->isVisible());
  for (const char* name : {"Reset", "Siguiente", "SalvarSalir", "Distrib"}) {
    EXPECT_FALSE(window.findChild<QPushButton*>(name)->isEnabled()) << name;
  }
  EXPECT_EQ(CountText(window), "1 de 3 docentes con datos") << "what is saved can be seen";
  // Looking has to go on working: a member can still be chosen and their row read in the form,
  // although every command that would write is disabled.
  ChooseMember(window, 0);
  EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text(), "2");
}

// Faked (the tests may run with permissions that ignore file modes): no file can be made
// anywhere in the data folder.
TEST_F(EntryWindowTest, AFolderThatTakesNoWritesOpensTheWindowOnlyToLook) {
  folder.setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n,,,,,\r\n");
  FaultyFileOps readOnly;
  // The failure is limited to paths inside this department, so files created elsewhere during the
  // test are not affected.
  readOnly.failNthOf(FileStep::Create, 0, std::errc::read_only_file_system)
      .onlyFilesContaining(PathText(folder.path()));
  // Must be in force before the window opens, since it is on opening that the program learns
  // whether it can write. It is a local object, so it is gone before the fixture takes its folder
  // down.
  ScopedFileOps scope(readOnly);
  open(CategoryKey::Prof);
  ExpectOnlyToLook(*window, messages);
  EXPECT_TRUE(messages.texts()[0].contains(U("solo lectura")));
  EXPECT_FALSE(folder.exists("DatosAux/EnUsoProf.txt"));
  EXPECT_TRUE(window->close()) << "nothing can have been recorded";
  EXPECT_TRUE(started.ended());
}

// The same on a folder really made read-only, where permissions are enforced.
TEST_F(EntryWindowTest, AReadOnlyFolderOpensTheWindowOnlyToLook) {
  folder.setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n,,,,,\r\n");
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;
  // Execute permission is kept because on a folder it allows entering it: the lists and the store
  // must still be readable while no file can be created.
  for (const auto* sub : {"DatosAux", ""}) std::filesystem::permissions(folder.path() / sub, readOnly);
  // Tries it out instead of guessing from the user or the system: if a file can still be created
  // in the folder, the permissions mean nothing here and the window would open for writing.
  const bool enforced = !std::ofstream(folder.path() / "probe").is_open();
  if (enforced) {
    open(CategoryKey::Prof);
    ExpectOnlyToLook(*window, messages);
    EXPECT_TRUE(messages.texts()[0].contains(U("(sin permiso)")));
  }
  // Write permission comes back before anything else can leave the test, or the temporary folder
  // could not be emptied. GTEST_SKIP returns at once, so it has to wait until after this loop; a
  // failed ASSERT in the helper above leaves only the helper.
  for (const auto* sub : {"", "DatosAux"}) {
    std::filesystem::permissions(folder.path() / sub, std::filesystem::perms::owner_all);
  }
  if (!enforced) GTEST_SKIP() << "running with permissions that ignore file modes";
}

}  // namespace
}  // namespace tarvelo::testing
