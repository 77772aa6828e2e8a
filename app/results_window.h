#pragma once

// «Resultado: Distribución de …», the window a generate ends in: the distribution just
// written, course by course («Distribución») and member by member («Docentes»), how well the
// preferences were met («Resumen», as a chart beside the figures), why the member chosen in
// «Docentes» got what they got («¿Por qué?»), and what changed since the previous
// distribution («Cambios»). It only reads: its commands open the report or its folder, or
// write a file of the clerk's choice (a sheet, a PDF) or print; «Fijar en una materia…» and
// «Quitar fijación» fix the member chosen in «Docentes» on a course, with the reason, or take
// that back, for the next distribution (entry/fixed_placement_edits.h: the one commit, under
// the category's lock). Fixed members are marked on their courses and in «Docentes».
// «Volver al menú» lets the clerk go on with another category; closing the window ends the
// program.

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "assignment/distribution_results.h"
#include "assignment/distribution_solver.h"
#include "assignment/explain/distribution_explainer.h"
#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextDocument;

namespace tarvelo {

// What a generate leaves for the results window.
struct GeneratedDistribution {
  std::filesystem::path appFolder;
  InputLists lists;
  PreferenceTable table;  // as saved and solved
  SolveOutcome outcome;
};

class ResultsWindow : public QWidget {
  Q_OBJECT

 public:
  ResultsWindow(const CategoryProfile& profile, GeneratedDistribution generated, QWidget* parent = nullptr);
  ~ResultsWindow() override;

  [[nodiscard]] std::filesystem::path reportPath() const;
  [[nodiscard]] const DistributionResults& results() const { return m_results; }

  // The commands behind the buttons once a file is chosen; false after saying why it failed.
  bool exportSpreadsheet(const std::filesystem::path& file);
  bool savePdf(const QString& file);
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
  // The window was closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* distributionPane();
  QWidget* membersPane();
  QWidget* summaryPane();
  QWidget* whyPane();
  QWidget* changesPane();
  QWidget* actionsRow();
  void filterMembers(const QString& text);
  void showWhy();
  void askExportFile();
  void askFixMember();
  void askUnfixMember();
  void askPdfFile();
  void print();
  // The result as a printable document: the report's path, the courses, the members and the figures.
  [[nodiscard]] std::unique_ptr<QTextDocument> document() const;

  const CategoryProfile& m_profile;
  GeneratedDistribution m_generated;
  DistributionResults m_results;
  std::optional<DistributionExplainer> m_explainer;  // solved at the first question
  int m_explainedMember = -1;

  QTabWidget* m_panes = nullptr;
  QTableWidget* m_members = nullptr;
  QLineEdit* m_filter = nullptr;
  QPlainTextEdit* m_why = nullptr;
  QWidget* m_whyPane = nullptr;
};

}  // namespace tarvelo
