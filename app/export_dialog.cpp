/*
 * Lets the user save one category's stored data as a spreadsheet. The constructor builds a dialog
 * of fixed size around a category selector; the export button leads to chooseFile, which asks for
 * a destination and hands the chosen path to exportTo. That method does the export and reports the
 * outcome. The selector is the state both steps share: each reads the category from it anew.
 */
#include "export_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "category_selector.h"
#include "data/data_paths.h"
#include "data/workbook_writer.h"
#include "entry/bulk_entry.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitle = "Exportar planilla";
constexpr std::string_view kExplanation =
    "Tarvelo escribe los datos guardados de la categoría en una planilla, un docente por fila: un CSV (UTF-8 "
    "con BOM, separado por «;», como lo abren Excel y LibreOffice en castellano) o un libro .xlsx, con "
    "listas "
    "de las materias para elegir. Se puede corregir allí y volver a cargar con «Importar planilla…».";
constexpr std::string_view kExport = "Exportar...";
constexpr std::string_view kFileDialogTitle = "Elija dónde guardar la planilla";
constexpr std::string_view kCsvFilter = "Planilla CSV (*.csv)";
constexpr std::string_view kWorkbookFilter = "Libro de Excel (*.xlsx)";

}  // namespace

ExportDialog::ExportDialog(fs::path dataFolder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(dataFolder)) {
  auto* top = StartCategoryDialog(this, QStringLiteral("ExportarPlanilla"), kTitle, m_category);
  auto* explanation = new QLabel(Text(kExplanation), this);
  explanation->setWordWrap(true);
  auto* exportButton = new QPushButton(Text(kExport), this);
  exportButton->setObjectName(QStringLiteral("Exportar"));
  exportButton->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(explanation);
  auto* close = AddButtonRow(this, *layout, {exportButton});
  // As tall as its wrapped text needs at its width, no taller.
  setFixedWidth(480);
  // Has to come after every row is in the layout: the explanation wraps, so the height depends on
  // the width and on all the rows added above.
  setFixedHeight(layout->totalHeightForWidth(480));

  connect(exportButton, &QPushButton::clicked, this, &ExportDialog::chooseFile);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void ExportDialog::chooseFile() {
  // While a file dialog is still held here, another click does nothing, so a second one is not
  // opened on top.
  if (m_fileDialog) return;
  const CategoryProfile& profile = SelectedCategory(*m_category);
  // Decides whether .xlsx is offered at all. If so, the filter reads "Planilla CSV (*.csv);;Libro
  // de Excel (*.xlsx)" and filterSuffixes lists csv, xlsx in the same order; keep the two in step.
  // If not, only the CSV filter remains and the suffix list is empty.
  const bool workbooks = CanWriteWorkbooks();
  m_fileDialog =
      AskForFile(this, m_folder,
                 {.kind = FileKind::Sheet,
                  .title = Text(kFileDialogTitle),
                  .filter = workbooks ? Text(kCsvFilter) + QStringLiteral(";;") + Text(kWorkbookFilter)
                                      : Text(kCsvFilter),
                  .suggestedName = QStringLiteral("Preferencias%1.csv").arg(Text(profile.keyName)),
                  .suffix = QStringLiteral("csv"),
                  .save = true,
                  .filterSuffixes =
                      workbooks ? QStringList{QStringLiteral("csv"), QStringLiteral("xlsx")} : QStringList{}},
                 [this](const fs::path& file) { exportTo(file); });
}

void ExportDialog::exportTo(const fs::path& file) {
  const CategoryProfile& profile = SelectedCategory(*m_category);
  const auto exported = ExportPreferences(profile, m_folder, file);
  // On failure the dialog stays open after the message, so another file or category can be tried.
  if (!exported) {
    ShowMessage(this, Text(exported.error().message()));
    return;
  }
  // Notices come before the summary, one message each; accept() is reached only after a successful
  // export.
  for (const auto& notice : exported->notices) ShowMessage(this, Text(notice));
  ShowMessage(this, Text(ExportSummary(profile, *exported, PathText(file))));
  accept();
}

}  // namespace tarvelo
