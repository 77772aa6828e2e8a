// results_window_bench FOLDER [CATEGORY]: the results window on a department's data folder
// (tarvelo_make_department FOLDER max gives one at the lists' limit), offscreen, as a clerk
// meets it: the category generated as «GENERAR DISTRIBUCION» does, then the window opened,
// each pane shown, a name typed in «Docentes»' filter and a member chosen. Each step runs on
// the main thread from start to end (the window's work and the painting that follows), so
// its time is the longest the main thread is held in it; printed in milliseconds, with the
// goal it has (the window after a generate: 1 s; every other step: 100 ms).

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "data/category_profile.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "look.h"
#include "results_window.h"
#include "texts.h"

namespace {

using namespace tarvelo;

// Runs `step` and the events it leaves (painting included); prints its time against `goalMs`.
bool Measure(const char* name, double goalMs, const std::function<void()>& step) {
  QElapsedTimer timer;
  timer.start();
  step();
  QCoreApplication::processEvents();
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  std::printf("%-44s %9.1f ms  (objetivo %5.0f ms, %4.2f)%s\n", name, ms, goalMs, ms / goalMs,
              ms > goalMs ? "  MAS DEL OBJETIVO" : "");
  return ms <= goalMs;
}

const CategoryProfile* ProfileNamed(const std::string& name) {
  for (const CategoryProfile& profile : AllProfiles()) {
    if (name == profile.keyName) return &profile;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setFont(UiFont(FontFace::Sans, 8.25));
  SpeakSpanish();
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "uso: results_window_bench CARPETA [Prof|JtpAy1|AySeg]\n");
    return 2;
  }
  const CategoryProfile* profile = ProfileNamed(argc == 3 ? argv[2] : "JtpAy1");
  if (profile == nullptr) {
    std::fprintf(stderr, "categoría desconocida: %s\n", argv[2]);
    return 2;
  }
  CollectingToolkit toolkit;
  EntrySession session(*profile, PathFromQt(QString::fromLocal8Bit(argv[1])), toolkit);
  QElapsedTimer solving;
  solving.start();
  if (session.open() != CommandOutcome::Done || session.generate() != CommandOutcome::Done ||
      !session.generated()) {
    for (const auto& message : toolkit.messages) std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  std::printf("%s: %d docentes, %d materias; generar (sin la ventana) %.0f ms\n",
              std::string(profile->keyName).c_str(), session.lists().staffCount(),
              session.lists().lastCourseIndex(), static_cast<double>(solving.nsecsElapsed()) / 1e6);

  bool met = true;
  std::unique_ptr<ResultsWindow> window;
  met &= Measure("la ventana de resultados tras GENERAR", 1000, [&] {
    window = std::make_unique<ResultsWindow>(
        *profile,
        GeneratedDistribution{session.appFolder(), session.lists(), session.table(), *session.generated()});
    CentreOnScreen(*window);
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
  });
  auto* panes = window->findChild<QTabWidget*>(QStringLiteral("Paneles"));
  for (int pane = 1; pane < panes->count(); ++pane) {
    const std::string name = "panel «" + panes->tabText(pane).remove(QLatin1Char('&')).toStdString() + "»";
    met &= Measure(name.c_str(), 100, [&] { panes->setCurrentIndex(pane); });
  }
  met &= Measure("panel «Distribución», otra vez", 100, [&] { panes->setCurrentIndex(0); });
  panes->setCurrentIndex(1);
  QCoreApplication::processEvents();
  auto* filter = window->findChild<QLineEdit*>(QStringLiteral("Filtro"));
  met &= Measure("«Docentes»: una letra en el filtro", 100, [&] { QTest::keyClick(filter, Qt::Key_A); });
  met &= Measure("«Docentes»: el filtro vaciado", 100, [&] { filter->clear(); });
  auto* members = window->findChild<QTableView*>(QStringLiteral("Docentes"));
  met &= Measure("«Docentes»: elegir un docente", 100,
                 [&] { members->selectRow(members->model()->rowCount() / 2); });
  // «¿Por qué?» once its explanation, solved beside the window, is ready: a member chosen there.
  panes->setCurrentIndex(3);
  auto* why = window->findChild<QPlainTextEdit*>(QStringLiteral("PorQue"));
  QElapsedTimer waited;
  waited.start();
  while (why->toPlainText().startsWith(QStringLiteral("Calculando")) && waited.elapsed() < 60000)
    QTest::qWait(5);
  std::printf("%-44s %9.1f ms  (en otro hilo)\n", "«¿Por qué?»: la explicación lista",
              static_cast<double>(waited.elapsed()));
  met &= Measure("«¿Por qué?»: elegir otro docente", 100,
                 [&] { window->explainMember(session.lists().staffCount() / 3); });
  // «Fijar en una materia…»: its dialog, every course in its list, up to the moment it is shown.
  QElapsedTimer opening;
  double shownAfter = -1;
  QTimer::singleShot(0, [&] {
    if (auto* dialog = QApplication::activeModalWidget()) {
      shownAfter = static_cast<double>(opening.nsecsElapsed()) / 1e6;
      dialog->close();
    }
  });
  opening.start();
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("FijarMateria")), Qt::LeftButton);
  std::printf("%-44s %9.1f ms  (objetivo %5.0f ms, %4.2f)%s\n", "«Fijar en una materia…»: el diálogo",
              shownAfter, 300.0, shownAfter / 300, shownAfter > 300 ? "  MAS DEL OBJETIVO" : "");
  met &= shownAfter >= 0 && shownAfter <= 300;
  return met ? 0 : 1;
}
