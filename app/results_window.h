#pragma once

// «Resultado: Distribución de …», the window a generate ends in: the distribution just
// written, course by course («Distribución») and member by member («Docentes»), how well the
// preferences were met («Resumen», as a chart beside the figures), why the member chosen got
// what they got («¿Por qué?»), and what changed since the previous distribution («Cambios»).
// Its header names the report and counts the members without data, a click away from
// entering them. It only reads: its commands open the report or its folder (saying so, with
// the path to copy, when the system cannot), write a file of the clerk's choice (a sheet, a
// PDF) or print; «Fijar en una materia…» and «Quitar fijación» fix the member chosen on a
// course, with the reason, or take that back, for the next distribution
// (entry/fixed_placement_edits.h: the one commit, under the category's lock). «Volver al
// menú» lets the clerk go on with another category; closing the window ends the program.
// Each pane is a file of its own (results_*_pane.h); this is their wiring.

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <filesystem>

#include "assignment/distribution_results.h"
#include "data/category_profile.h"
#include "results_context.h"

class QFileDialog;
class QTabWidget;

namespace tarvelo {

class MembersPane;
class WhyPane;

class ResultsWindow : public QWidget {
  Q_OBJECT

 public:
  ResultsWindow(const CategoryProfile& profile, GeneratedDistribution generated, QWidget* parent = nullptr);
  ~ResultsWindow() override;

  [[nodiscard]] std::filesystem::path reportPath() const;
  [[nodiscard]] const DistributionResults& results() const { return m_results; }
  // The file dialog of «Exportar a planilla…» or «Guardar como PDF…» on screen, or null.
  [[nodiscard]] QFileDialog* fileDialog() const;

  // The commands behind the buttons once a file is chosen; false after saying why it failed.
  bool exportSpreadsheet(const std::filesystem::path& file);
  bool savePdf(const std::filesystem::path& file);
  // Asks the system to open `path` (the report, its folder); where it cannot, says so with
  // the path, which «Copiar la ruta» puts on the clipboard. False when it could not.
  bool openInSystem(const std::filesystem::path& path);
  // The member whose explanation «¿Por qué?» shows; -1: none.
  void explainMember(int member);
  // What «Fijar en una materia…» and «Quitar fijación» do once the clerk has said what: fix
  // `member` on `course` (CourseList index) for `turns` turns with `reason`, or take back the
  // member's fixed placements; false after saying why not. A save that would take something
  // out of the saved data asks first.
  bool fixMember(int member, int course, int turns, const QString& reason);
  bool unfixMember(int member);

 signals:
  void backToMenu();
  // The header's link to the members without data: the category's entry window, again.
  void enterData();
  // The window was closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* header();
  QWidget* actionsRow();
  void askExportFile();
  void askPdfFile();
  void askFixMember();
  void askUnfixMember();
  void print();
  [[nodiscard]] QString reportLine() const;

  const CategoryProfile& m_profile;
  GeneratedDistribution m_generated;
  DistributionResults m_results;
  ResultsContext m_context;
  QDateTime m_generatedAt;  // when the report was written
  int m_explainedMember = -1;

  QTabWidget* m_panes = nullptr;
  MembersPane* m_members = nullptr;
  WhyPane* m_why = nullptr;
  QPointer<QFileDialog> m_fileDialog;
};

}  // namespace tarvelo
