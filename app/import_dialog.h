#pragma once

// «Importar planilla…»: a sheet of preferences (one written by «Exportar planilla…» or a
// form tool's answers) read for the chosen category and recorded with the entry window's
// checks, its preview shown as `tarvelo-cli importar` prints it. «Aplicar», enabled only
// when no row has a problem and something changes, saves it as `importar --aplicar` does,
// asking first what a save asks (a member renamed, saved data leaving the store).

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <optional>
#include <string>

class QComboBox;
class QFileDialog;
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
  // Reads `file` and shows its preview, as choosing it in the file dialog does.
  void previewFile(const std::filesystem::path& file);

 private:
  void chooseFile();
  // The preview of the sheet read last, for the chosen category; writes nothing.
  void preview();
  void apply();

  std::filesystem::path m_folder;
  std::optional<std::filesystem::path> m_file;
  std::string m_bytes;  // the sheet as read when previewed: what «Aplicar» saves
  QComboBox* m_category = nullptr;
  QLabel* m_fileLabel = nullptr;
  QPlainTextEdit* m_preview = nullptr;
  QPushButton* m_apply = nullptr;
  QPointer<QFileDialog> m_fileDialog;
};

}  // namespace tarvelo
