// entry_window_bench FOLDER [CATEGORY]: the entry window's steps on a department's data folder
// (tarvelo_make_department FOLDER max: 32,767 members per category), driven offscreen with
// QTest as a clerk drives them. For each step it prints in milliseconds the longest stretch
// without a turn of the main thread's event loop and the main thread's work in all. CATEGORY
// is Prof (the default), JtpAy1 or AySeg.
//
// The stretch is measured by a timer of interval 0, which fires at every turn of the event
// loop: the longest gap between two of its firings while a step runs is the longest time the
// window could not repaint or take a click.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "category_windows.h"
#include "entry_window.h"
#include "look.h"
#include "menu_window.h"
#include "program.h"
#include "texts.h"

namespace {

using tarvelo::EntryWindow;

// Since start(): the longest gap between two turns of the event loop, and the time of the
// gaps longer than a millisecond added up (what the main thread spent on work).
class StretchMeter {
 public:
  StretchMeter() {
    m_tick.setInterval(0);
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
      const qint64 gap = m_sinceLast.restart();
      m_longest = std::max(m_longest, gap);
      if (gap > 1) m_busy += gap;
    });
    m_tick.start();
  }
  void start() {
    m_longest = 0;
    m_busy = 0;
    m_sinceLast.restart();
  }
  [[nodiscard]] qint64 longest() const { return std::max(m_longest, m_sinceLast.elapsed()); }
  [[nodiscard]] qint64 busy() const { return m_busy + m_sinceLast.elapsed(); }

 private:
  QTimer m_tick;
  QElapsedTimer m_sinceLast;
  qint64 m_longest = 0;
  qint64 m_busy = 0;
};

// Runs the event loop until `done()`, for at most a minute; false when it never was.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Message boxes (a notice at the opening) are answered as they come.
void AnswerBoxes() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) box->done(0);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (argc < 2) {
    std::fprintf(stderr, "uso: entry_window_bench CARPETA [Prof|JtpAy1|AySeg]\n");
    return 2;
  }
  const std::string category = argc > 2 ? argv[2] : "Prof";
  const tarvelo::CategoryProfile* profile = nullptr;
  for (const auto& each : tarvelo::AllProfiles()) {
    if (each.keyName == category) profile = &each;
  }
  if (profile == nullptr) {
    std::fprintf(stderr, "categoría desconocida: %s\n", category.c_str());
    return 2;
  }
  QTimer boxes;
  QObject::connect(&boxes, &QTimer::timeout, &AnswerBoxes);
  boxes.start(20);

  tarvelo::Program program{std::filesystem::path(argv[1])};
  program.start();
  StretchMeter meter;
  const auto report = [&](const char* step, bool done) {
    std::printf("%-46s %5lld ms seguidos, %5lld ms en total%s\n", step,
                static_cast<long long>(meter.longest()), static_cast<long long>(meter.busy()),
                done ? "" : " (no terminó)");
    std::fflush(stdout);
  };
  const auto idle = [&] {
    EntryWindow* window = program.entryWindow();
    return window != nullptr && !window->busy() && window->isVisible();
  };

  // Opening the window: the menu's option, "CARGAR DATOS", until the window is idle.
  auto& menu = program.menu();
  auto* option = menu.findChild<QRadioButton*>(tarvelo::Text(tarvelo::WindowLookOf(profile->key).menuOption));
  QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
  meter.start();
  QTest::mouseClick(menu.findChild<QPushButton*>(QStringLiteral("CargarDatos")), Qt::LeftButton);
  report("abrir la ventana", WaitFor(idle));
  EntryWindow& window = *program.entryWindow();
  QCoreApplication::processEvents();

  // Typing in the filter, a key at a time as a clerk types, until the list shows the result.
  auto* filter = window.findChild<QLineEdit*>(QStringLiteral("FiltroDocentes"));
  bool filtered = false;
  QObject::connect(&window, &EntryWindow::membersFiltered, [&filtered] { filtered = true; });
  meter.start();
  for (const char key : std::string("1234")) {
    QTest::keyClick(filter, key);
    QTest::qWait(60);
  }
  report("escribir en el filtro (4 teclas)", WaitFor([&] { return filtered; }));
  filtered = false;
  meter.start();
  filter->clear();
  report("vaciar el filtro", WaitFor([&] { return filtered; }));

  // Choosing a member in the list (a click) and in the selector (the keys).
  auto* list = window.findChild<QListView*>(QStringLiteral("ListaDocentes"));
  const QModelIndex item = list->model()->index(3, 0);
  meter.start();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
  QCoreApplication::processEvents();
  report("elegir un docente en la lista", true);
  auto* staff =
      window.findChild<QComboBox*>(tarvelo::Text(tarvelo::WindowLookOf(profile->key).staffSelector));
  staff->setFocus();
  meter.start();
  QTest::keyClick(staff, Qt::Key_Down);
  QCoreApplication::processEvents();
  report("elegir el siguiente en el selector (flecha)", true);
  meter.start();
  staff->showPopup();
  QCoreApplication::processEvents();
  staff->hidePopup();
  QCoreApplication::processEvents();
  report("abrir y cerrar la lista del selector", true);

  // Recording: the first press reloads the saved rows (on the worker); then a second one.
  auto* siguiente = window.findChild<QPushButton*>(QStringLiteral("Siguiente"));
  for (const char* step : {"cargar datos (primera vez, recarga)", "cargar datos"}) {
    QTest::keyClick(staff, Qt::Key_Down);
    QCoreApplication::processEvents();
    meter.start();
    QTest::mouseClick(siguiente, Qt::LeftButton);
    report(step, WaitFor([&] { return !window.busy(); }) && WaitFor(idle));
  }
  program.end();
  return 0;
}
