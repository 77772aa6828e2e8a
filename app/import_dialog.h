#pragma once

// «Importar planilla…»: a sheet of preferences (one written by «Exportar planilla…», a
// form tool's answers, a .xlsx or .ods workbook; or several, or a folder of them such as the
// replies to «Pedir preferencias…», read as one) read for the chosen category and recorded with the entry
// window's checks, its preview shown as `tarvelo-cli importar` prints it. «Aplicar», enabled only when no row
// has a problem and something changes, saves it as `importar --aplicar` does, asking first what a save asks
// (a member renamed, saved data leaving the store).

#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/bulk_entry.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarvelo {

class ImportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ImportDialog(std::filesystem::path dataFolder, QWidget* parent = nullptr);

  // The file dialog on screen, or null.
  [[nodiscard]] QFileDialog* fileDialog() const { return m_fileDialog; }
  // Reads `file` (or a folder) and shows its preview, as choosing it in the file dialog does.
  void previewFile(const std::filesystem::path& file);
  // Reads the files, or the one folder, chosen together and shows their preview.
  void previewFiles(std::vector<std::filesystem::path> files);

 private:
  void askForSheets(bool folder);
  void chooseFile();
  void chooseFolder();
  // How the report names what was chosen: the file, or the folder that holds the files.
  [[nodiscard]] std::string label() const;
  // The preview of the sheet read last, for the chosen category; writes nothing.
  void preview();
  void apply();

  std::filesystem::path m_folder;
  std::vector<std::filesystem::path> m_files;
  SheetSources m_sources;  // the sheets as read when previewed: what «Aplicar» saves
  QComboBox* m_category = nullptr;
  QLabel* m_fileLabel = nullptr;
  QPlainTextEdit* m_preview = nullptr;
  QPushButton* m_apply = nullptr;
  QPointer<QFileDialog> m_fileDialog;
};

}  // namespace tarvelo
