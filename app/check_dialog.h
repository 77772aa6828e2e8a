#pragma once

// «Revisar los datos…»: every problem in the chosen category's lists and saved data, each
// at its file and line, errors apart from warnings, in the words of `tarvelo-cli revisar`.
// Reads only.

#include <QDialog>
#include <filesystem>

class QComboBox;
class QPlainTextEdit;

namespace tarvelo {

class CheckDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CheckDialog(std::filesystem::path dataFolder, QWidget* parent = nullptr);

 private:
  void check();

  std::filesystem::path m_folder;
  QComboBox* m_category = nullptr;
  QPlainTextEdit* m_report = nullptr;
};

}  // namespace tarvelo
