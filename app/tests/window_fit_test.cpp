// Every window of the program on a 1366 x 768 screen at the scaling the environment sets
// (QT_SCALE_FACTOR 1, 1.25, 1.5: the test runs once per factor, on an offscreen screen of
// that size): the window lies within the screen, and every button can be reached, scrolled
// into view where the window is smaller than its content. The entry windows show every
// control without scrolling.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <string>

#include "data/data_paths.h"
#include "data_folder_chooser.h"
#include "entry_window.h"
#include "gui_test_support.h"
#include "help_window.h"
#include "look.h"
#include "menu_window.h"
#include "results_window.h"
#include "texts.h"

namespace tarvelo::testing {
namespace {

namespace fs = std::filesystem;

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
    if (!button->isVisibleTo(&window)) continue;  // hidden, or on a pane not shown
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

// Every label shown whole (a wrapped one as tall as its lines at its width, any other as wide
// as its text) and every button at least as large as its text asks.
void ExpectEveryTextWhole(QWidget& window, const std::string& label) {
  QCoreApplication::processEvents();
  for (QLabel* text : window.findChildren<QLabel*>()) {
    if (!text->isVisibleTo(&window) || text->text().isEmpty()) continue;
    const std::string what = label + ": «" + text->text().left(40).toStdString() + "»";
    if (text->wordWrap()) {
      EXPECT_GE(text->height(), text->heightForWidth(text->width())) << what << " is cut short";
    } else {
      EXPECT_GE(text->width(), text->minimumSizeHint().width()) << what << " is cut off";
    }
  }
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (!button->isVisibleTo(&window)) continue;
    const std::string what = label + ": " + button->text().toStdString();
    EXPECT_GE(button->height(), button->sizeHint().height()) << what << " is too low";
    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << what << " is too narrow";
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
  for (const char* command : {"CambiarCarpeta", "Revisar", "Historial", "ImportarPlanilla",
                              "ExportarPlanilla", "PedirPreferencias", "Ayuda"}) {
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
    ExpectEveryTextWhole(*window, command);
    window->close();
    ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }));
    QCoreApplication::processEvents();
  }
}

// Every page of the guide in the help window, as it opens: no sideways scrolling, the
// pictures of whole windows and the lines of commands included.
TEST_F(WindowFit, EachPageOfTheGuideWithoutScrollingSideways) {
  TempFolder program;
  CopyFolderInto(SourceDir() / "docs" / "guia", program.path() / "guia");
  HelpWindow help(program.path());
  CentreOnScreen(help);
  help.show();
  ASSERT_TRUE(WaitFor([&] { return help.isVisible(); }));
  for (const auto& page : fs::directory_iterator(program.path() / "guia")) {
    if (page.path().extension() != ".html") continue;
    help.browser().setSource(QUrl::fromLocalFile(Text(PathText(page.path()))));
    QCoreApplication::processEvents();
    EXPECT_EQ(help.browser().horizontalScrollBar()->maximum(), 0) << page.path().filename().string();
  }
}

// The whole entry window on the screen of a laptop with a taskbar (768 - 40 device pixels
// for the window, title bar included), every control inside it with nothing to scroll: the
// literal form where it fits (at 100 %), the compact one where it does not.
TEST_F(WindowFit, EachEntryWindowShowsEveryControlWithoutScrolling) {
  const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
  constexpr int kTaskbar = 40;  // device pixels
  for (const CategoryProfile& profile : AllProfiles()) {
    StartedProgram started(folder.path());
    EntryWindow* entry = started.openCategory(profile.key);
    ASSERT_NE(entry, nullptr);
    const std::string label = std::string(profile.keyName) + " at " + std::to_string(scale);
    ASSERT_TRUE(WaitFor([&] { return entry->isVisible(); })) << label;
    const QRect frame = entry->frameGeometry();
    EXPECT_LE(frame.height() * scale, 768 - kTaskbar + 1) << label << ": " << Describe(frame);
    EXPECT_TRUE(entry->screen()->availableGeometry().contains(frame)) << label << ": " << Describe(frame);
    EXPECT_EQ(entry->compact(), scale > 1) << label;
    if (!entry->compact()) {
      EXPECT_EQ(entry->findChild<QWidget*>(QStringLiteral("Cliente"))->size(),
                WindowLookOf(profile.key).clientSize)
          << label;
    }
    EXPECT_TRUE(entry->findChildren<QScrollArea*>().isEmpty()) << label << ": nothing scrolls but the list";

    // Every control that shows, whole inside the window.
    int controls = 0;
    for (QWidget* control : entry->findChildren<QWidget*>()) {
      if (!control->isVisibleTo(entry) || control->parentWidget() == nullptr) continue;
      if (qobject_cast<QAbstractButton*>(control) == nullptr &&
          qobject_cast<QComboBox*>(control) == nullptr && qobject_cast<QLineEdit*>(control) == nullptr &&
          qobject_cast<QLabel*>(control) == nullptr && qobject_cast<QProgressBar*>(control) == nullptr) {
        continue;
      }
      if (qobject_cast<QLineEdit*>(control) != nullptr && qobject_cast<QComboBox*>(control->parentWidget()))
        continue;
      ++controls;
      const QRect place(control->mapTo(entry, QPoint(0, 0)), control->size());
      EXPECT_TRUE(entry->rect().contains(place))
          << label << ": " << control->objectName().toStdString() << " at " << Describe(place) << " in "
          << Describe(entry->rect());
    }
    EXPECT_GE(controls, 20) << label;

    auto* panel = entry->findChild<QWidget*>(QStringLiteral("PanelDocentes"));
    ASSERT_NE(panel, nullptr) << label;
    EXPECT_GE(panel->width(), 220) << label;
    EXPECT_GE(entry->findChild<QWidget*>(QStringLiteral("ListaDocentes"))->height(), 150)
        << label << ": the list shows a few members at least";
  }
}

TEST_F(WindowFit, EachResultsWindow) {
  for (const CategoryProfile& profile : AllProfiles()) {
    StartedProgram started(folder.path());
    EntryWindow* entry = started.openCategory(profile.key);
    ASSERT_NE(entry, nullptr);
    Click(*entry, QStringLiteral("Distrib"));
    ASSERT_TRUE(WaitFor([&] { return started.program().resultsWindow() != nullptr; }));
    ResultsWindow& results = *started.program().resultsWindow();
    auto* panes = results.findChild<QTabWidget*>(QStringLiteral("Paneles"));
    ASSERT_NE(panes, nullptr);
    for (int pane = 0; pane < panes->count(); ++pane) {
      panes->setCurrentIndex(pane);
      const std::string label = std::string(profile.keyName) + ", " + panes->tabText(pane).toStdString();
      ExpectFitsAndEveryButtonReachable(results, label);
      ExpectEveryTextWhole(results, label);
    }
    // «Fijar en una materia…»'s dialog, for the member chosen.
    results.explainMember(0);
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      seen = true;
      ExpectEveryTextWhole(*dialog, std::string(profile.keyName) + ", Fijar");
      EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
      dialog->reject();
    });
    Click(results, QStringLiteral("FijarMateria"));
    EXPECT_TRUE(seen) << profile.keyName;
  }
}

}  // namespace
}  // namespace tarvelo::testing
