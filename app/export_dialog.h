#pragma once

// «Exportar planilla…»: the chosen category's saved preferences written to a sheet that a
// spreadsheet opens by double click (a CSV, or a .xlsx workbook), the bytes `tarvelo-cli
// exportar` writes, in a file chosen in a save dialog. It refuses the data files themselves.

#include <QDialog>
#include <QPointer>
#include <filesystem>

class QComboBox;
class QFileDialog;

namespace tarvelo {

class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ExportDialog(std::filesystem::path dataFolder, QWidget* parent = nullptr);

  // The save dialog on screen, or null.
  [[nodiscard]] QFileDialog* fileDialog() const { return m_fileDialog; }
  // Writes the sheet to `file`, as choosing it in the save dialog does; the dialog closes
  // when it is written, and stays with a message otherwise.
  void exportTo(const std::filesystem::path& file);

 private:
  void chooseFile();

  std::filesystem::path m_folder;
  QComboBox* m_category = nullptr;
  QPointer<QFileDialog> m_fileDialog;
};

}  // namespace tarvelo
