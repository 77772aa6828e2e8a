#pragma once

// «Pedir preferencias…»: one workbook per staff member of the chosen category written into
// a folder chosen here, for each to fill in their own preferences and send back, as
// `tarvelo-cli planillas` writes them; the replies are read with «Importar planilla…».

#include <QDialog>
#include <QPointer>
#include <filesystem>

class QComboBox;
class QFileDialog;

namespace tarvelo {

class RequestDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RequestDialog(std::filesystem::path dataFolder, QWidget* parent = nullptr);

  // The folder dialog on screen, or null.
  [[nodiscard]] QFileDialog* folderDialog() const { return m_folderDialog; }
  // Writes the sheets into `folder`, as choosing it in the folder dialog does; the dialog
  // closes when they are written, and stays with a message otherwise.
  void writeInto(const std::filesystem::path& folder);

 private:
  void chooseFolder();

  std::filesystem::path m_folder;
  QComboBox* m_category = nullptr;
  QPointer<QFileDialog> m_folderDialog;
};

}  // namespace tarvelo
