/*
 * Drives the menu window of a started program through its real widgets and checks what the user
 * would see and reach. Widgets are looked up by object name, so those names are part of what is
 * being tested. Clicks and key presses go in at the menu; their effects are read back from the
 * collected messages, the menu's visibility, the program's entry window and whether the program
 * has ended.
 */
#include "menu_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "entry_window.h"
#include "gui_test_support.h"

namespace tarvelo::testing {
namespace {

class MenuWindowTest : public ::testing::Test {
 protected:
  // Declaration order matters: started is built from folder.path() and menu refers into started,
  // so each must follow what it uses. Destruction runs in reverse, so the program goes before its
  // folder. GoogleTest builds a new fixture for every test, so no choice or message carries over.
  SmallDepartment folder;
  MessageCollector messages;
  StartedProgram started{folder.path()};
  MenuWindow& menu = started.program().menu();
};

TEST_F(MenuWindowTest, OpensWithItsTextsPlacesAndNoOptionSelected) {
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.objectName(), "Form1");
  EXPECT_EQ(menu.windowTitle(), "Tarvelo");
  EXPECT_FALSE(menu.windowIcon().isNull());
  // The client area keeps its size and places below the menu bar.
  const auto* client = menu.findChild<QWidget*>("Cliente");
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->size(), QSize(498, 370));
  const auto* bar = menu.findChild<QMenuBar*>("BarraDeMenu");
  ASSERT_NE(bar, nullptr);
  // The bar's height depends on style and font, so it is read, not fixed. With a bar 22 high, the
  // client area starts at y = 22 and the window is 498 by 392.
  EXPECT_EQ(client->y(), bar->height());
  EXPECT_EQ(menu.size(), QSize(498, 370 + bar->height()));
  EXPECT_EQ(menu.minimumSize(), menu.maximumSize()) << "fixed size";
  EXPECT_FALSE(menu.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(menu.windowFlags().testFlag(Qt::WindowCloseButtonHint));

  const auto* heading = menu.findChild<QLabel*>("Heading");
  ASSERT_NE(heading, nullptr);
  // The two escapes are the UTF-8 bytes of «ó». A hex escape runs on while hex digits follow; here
  // the n ends it, but a letter from a to f would be swallowed.
  EXPECT_EQ(heading->text(), QString::fromUtf8("   Distribuci\xC3\xB3n de Docentes"));
  EXPECT_EQ(heading->parentWidget(), menu.findChild<QGroupBox*>("Frame1"));

  const char* texts[] = {"  Distribuci\xC3\xB3n de Profesores",
                         "  Distribuci\xC3\xB3n de JTP y Ayudantes de Primera",
                         "  Distribuci\xC3\xB3n de Ayudantes de Segunda"};
  const QRect places[] = {{128, 120, 257, 17}, {128, 152, 305, 17}, {128, 184, 265, 25}};
  for (int i = 0; i < 3; ++i) {
    // Names count from 1 and the arrays from 0: i = 0 checks Option1 against the first text and
    // place.
    const auto* option = menu.findChild<QRadioButton*>(QStringLiteral("Option%1").arg(i + 1));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->text(), QString::fromUtf8(texts[i]));
    EXPECT_EQ(option->geometry(), places[i]);
    EXPECT_FALSE(option->isChecked());
  }
  const auto* cargar = menu.findChild<QPushButton*>("CargarDatos");
  ASSERT_NE(cargar, nullptr);
  EXPECT_EQ(cargar->text(), "CARGAR DATOS");
  EXPECT_EQ(cargar->geometry(), QRect(168, 240, 177, 33));
  EXPECT_TRUE(cargar->font().bold());
}

TEST_F(MenuWindowTest, TheMenuBarOffersTheCommandsInSpanish) {
  const auto* bar = menu.findChild<QMenuBar*>("BarraDeMenu");
  ASSERT_NE(bar, nullptr);
  QStringList menus;
  QStringList commands;
  for (QAction* top : bar->actions()) {
    menus << top->text();
    // Commands of all menus go into one list in bar order. An unnamed separator would add a bare
    // "=", so the expected list also rules those out.
    for (QAction* command : top->menu()->actions()) commands << command->objectName() + "=" + command->text();
  }
  EXPECT_EQ(menus, (QStringList{"&Archivo", "A&yuda"}));
  EXPECT_EQ(
      commands,
      (QStringList{QString::fromUtf8("CambiarCarpeta=Cambiar carpeta de datos…"),
                   QString::fromUtf8("Revisar=Revisar los datos…"), QString::fromUtf8("Historial=Historial…"),
                   QString::fromUtf8("ImportarPlanilla=Importar planilla…"),
                   QString::fromUtf8("ExportarPlanilla=Exportar planilla…"),
                   QString::fromUtf8("PedirPreferencias=Pedir preferencias…"),
                   QString::fromUtf8("Ayuda=Ayuda"), QString::fromUtf8("AcercaDe=Acerca de Tarvelo")}));
}

TEST_F(MenuWindowTest, TabOrderStartsAtTheButtonThenTheOptions) {
  auto* cargar = menu.findChild<QWidget*>("CargarDatos");
  ASSERT_NE(cargar, nullptr);
  // nextInFocusChain() also steps through widgets that Tab skips, so the options must follow the
  // button directly.
  EXPECT_EQ(cargar->nextInFocusChain()->objectName(), "Option1");
  EXPECT_EQ(cargar->nextInFocusChain()->nextInFocusChain()->objectName(), "Option2");
  EXPECT_EQ(cargar->nextInFocusChain()->nextInFocusChain()->nextInFocusChain()->objectName(), "Option3");
}

TEST_F(MenuWindowTest, OptionsExcludeOneAnother) {
  auto* first = menu.findChild<QRadioButton*>("Option1");
  auto* third = menu.findChild<QRadioButton*>("Option3");
  // A radio button reacts only over its indicator and label, so the click goes near the left edge
  // at half height: (8, 8) for Option1, which is 17 high.
  QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(8, first->height() / 2));
  QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(8, third->height() / 2));
  EXPECT_FALSE(first->isChecked());
  EXPECT_TRUE(third->isChecked());
}

TEST_F(MenuWindowTest, NoOptionShowsOneMessageAndOpensNothingThenAChoiceOpensItsWindow) {
  Click(menu, "CargarDatos");
  ASSERT_EQ(messages.seen().size(), 1u);
  const SeenMessage& seen = messages.seen()[0];
  EXPECT_EQ(seen.text, QString::fromUtf8("Debe seleccionar una opci\xC3\xB3n"));
  EXPECT_EQ(seen.title, "Tarvelo");
  EXPECT_TRUE(seen.noIcon);
  EXPECT_TRUE(seen.applicationModal);
  EXPECT_EQ(seen.buttons, QStringList{"Aceptar"});
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(started.program().entryWindow(), nullptr);

  EntryWindow* window = started.openCategory(CategoryKey::JtpAy1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "Form3");
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(menu.isVisible());
  // The collector keeps earlier messages, so a count still at 1 means that opening the window
  // showed none.
  EXPECT_EQ(messages.seen().size(), 1u);
  EXPECT_FALSE(started.ended());
}

TEST_F(MenuWindowTest, ClosingTheMenuEndsTheProgramWithoutAnEntryWindow) {
  EXPECT_TRUE(menu.close());
  EXPECT_TRUE(started.ended());
  EXPECT_EQ(started.program().entryWindow(), nullptr);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_TRUE(messages.seen().empty());
}

// The keyboard alone: Tab to the options, the arrow keys choose one (round the ends), Tab
// back to «CARGAR DATOS» and Enter opens the chosen category.
TEST_F(MenuWindowTest, TheArrowKeysChooseTheCategoryAndEnterOpensIt) {
  menu.activateWindow();
  // Widgets report focus only in the active window, so the focus checks below depend on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
  auto* cargar = menu.findChild<QPushButton*>("CargarDatos");
  cargar->setFocus();
  QTest::keyClick(cargar, Qt::Key_Tab);
  auto* first = menu.findChild<QRadioButton*>("Option1");
  ASSERT_TRUE(first->hasFocus());
  // Each step starts where the last one ended, from Option1 focused but not checked. The third
  // Down wraps from Option3 to Option1 and the Up wraps back; the last step leaves Option3 chosen,
  // hence Form4 at the end.
  const struct {
    Qt::Key key;
    const char* chosen;
  } steps[] = {{Qt::Key_Down, "Option2"}, {Qt::Key_Down, "Option3"}, {Qt::Key_Down, "Option1"},
               {Qt::Key_Up, "Option3"},   {Qt::Key_Left, "Option2"}, {Qt::Key_Right, "Option3"}};
  for (const auto& step : steps) {
    // Focus moves with the choice, so each key goes to whichever option holds it now.
    QTest::keyClick(QApplication::focusWidget(), step.key);
    auto* chosen = menu.findChild<QRadioButton*>(step.chosen);
    EXPECT_TRUE(chosen->isChecked()) << step.chosen;
    EXPECT_TRUE(chosen->hasFocus()) << step.chosen;
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(cargar->hasFocus());
  QTest::keyClick(cargar, Qt::Key_Return);
  ASSERT_TRUE(started.waitUntilIdle());
  EXPECT_TRUE(messages.seen().empty()) << "no «Debe seleccionar una opción»";
  ASSERT_NE(started.program().entryWindow(), nullptr);
  EXPECT_EQ(started.program().entryWindow()->objectName(), "Form4");
}

}  // namespace
}  // namespace tarvelo::testing
