// Every window of the program on a 1366 x 768 screen at the scaling the environment sets
// (QT_SCALE_FACTOR 1, 1.25, 1.5: the test runs once per factor, on an offscreen screen of
// that size): the window lies within the screen, and every button can be reached, scrolled
// into view where the window is smaller than its content. The entry windows keep their
// controls where they always are.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <string>

#include "data_folder_chooser.h"
#include "entry_window.h"
#include "gui_test_support.h"
#include "look.h"
#include "menu_window.h"
#include "results_window.h"

namespace tarvelo::testing {
namespace {

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The window within the screen's available area, and each of its buttons visible in it once
// scrolled to.
void ExpectFitsAndEveryButtonReachable(QWidget& window, const std::string& label) {
  ASSERT_TRUE(WaitFor([&] { return window.isVisible(); })) << label;
  const QRect screen = window.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(window.frameGeometry()))
      << label << ": window " << Describe(window.frameGeometry()) << ", screen " << Describe(screen);
  const auto buttons = window.findChildren<QPushButton*>();
  EXPECT_FALSE(buttons.isEmpty()) << label;
  for (QPushButton* button : buttons) {
    if (button->isHidden()) continue;
    for (QWidget* up = button->parentWidget(); up != nullptr && up != &window; up = up->parentWidget()) {
      if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(button, 0, 0);
    }
    QCoreApplication::processEvents();
    const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
    EXPECT_TRUE(window.rect().contains(place))
        << label << ": " << button->objectName().toStdString() << " at " << Describe(place) << " in "
        << Describe(window.rect());
  }
}

class WindowFit : public ::testing::Test {
 protected:
  void SetUp() override {
    // In device pixels, give or take the rounding of the scaled size.
    const QSizeF screen = QSizeF(QGuiApplication::primaryScreen()->size()) *
                          QGuiApplication::primaryScreen()->devicePixelRatio();
    ASSERT_NEAR(screen.width(), 1366, 2) << "the test's screen";
    ASSERT_NEAR(screen.height(), 768, 2) << "the test's screen";
  }
  SmallDepartment folder;
  MessageCollector messages;
};

TEST_F(WindowFit, TheMenu) {
  StartedProgram started(folder.path());
  ExpectFitsAndEveryButtonReachable(started.program().menu(), "menu");
}

TEST_F(WindowFit, TheDataFolderChooser) {
  DataFolderChooser chooser(
      {folder.path(), std::nullopt, std::nullopt, folder.path(), folder.path() / "Tarvelo"});
  CentreOnScreen(chooser);
  chooser.show();
  ExpectFitsAndEveryButtonReachable(chooser, "chooser");
}

TEST_F(WindowFit, TheMenusDialogs) {
  StartedProgram started(folder.path());
  MenuWindow& menu = started.program().menu();
  for (const char* command : {"CambiarCarpeta", "Historial", "ImportarPlanilla", "ExportarPlanilla",
                              "PedirPreferencias", "Ayuda"}) {
    menu.findChild<QAction*>(QString::fromLatin1(command))->trigger();
    QWidget* window = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != &menu && top->isVisible() && top->parentWidget() == &menu) window = top;
      }
      return window != nullptr;
    })) << command;
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << command << ": window " << Describe(window->frameGeometry()) << ", screen " << Describe(screen);
    window->close();
    ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }));
    QCoreApplication::processEvents();
  }
}

TEST_F(WindowFit, EachEntryWindowKeepsItsControlsInPlace) {
  for (const CategoryProfile& profile : AllProfiles()) {
    StartedProgram started(folder.path());
    EntryWindow* entry = started.openCategory(profile.key);
    ASSERT_NE(entry, nullptr);
    const std::string label(profile.keyName);
    ExpectFitsAndEveryButtonReachable(*entry, label);
    auto* client = entry->findChild<QWidget*>(QStringLiteral("Cliente"));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), WindowLookOf(profile.key).clientSize) << label;
    EXPECT_EQ(entry->findChild<QPushButton*>(QStringLiteral("Distrib"))->parentWidget(), client) << label;

    // The member panel on the form's right, whole within the window, with room for names.
    auto* panel = entry->findChild<QWidget*>(QStringLiteral("PanelDocentes"));
    ASSERT_NE(panel, nullptr) << label;
    const QRect place(panel->mapTo(entry, QPoint(0, 0)), panel->size());
    EXPECT_TRUE(entry->rect().contains(place)) << label << ": panel at " << Describe(place);
    EXPECT_GE(panel->width(), 220) << label;
    EXPECT_LE(panel->width(), 300) << label;
    EXPECT_GE(place.left(), entry->findChild<QScrollArea*>()->geometry().right()) << label;
    auto* list = entry->findChild<QWidget*>(QStringLiteral("ListaDocentes"));
    ASSERT_NE(list, nullptr) << label;
    EXPECT_GE(list->height(), 150) << label << ": the list shows a few members at least";
  }
}

TEST_F(WindowFit, EachResultsWindow) {
  for (const CategoryProfile& profile : AllProfiles()) {
    StartedProgram started(folder.path());
    EntryWindow* entry = started.openCategory(profile.key);
    ASSERT_NE(entry, nullptr);
    Click(*entry, QStringLiteral("Distrib"));
    ASSERT_TRUE(WaitFor([&] { return started.program().resultsWindow() != nullptr; }));
    ExpectFitsAndEveryButtonReachable(*started.program().resultsWindow(), std::string(profile.keyName));
  }
}

}  // namespace
}  // namespace tarvelo::testing
