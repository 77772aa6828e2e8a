#pragma once

// «Historial…»: the copies of a category's saved data that every save keeps, newest first,
// each with its date, the members who had data in it and what the save after it changed
// (as `tarvelo-cli historial` lists them), and «Restaurar» to bring the chosen one back
// (as `tarvelo-cli restaurar` does, after a question), keeping what is there now as a new
// copy. It needs the category to itself: a window of the category holding it refuses.

#include <QDialog>
#include <filesystem>
#include <vector>

#include "entry/history_view.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tarvelo {

class HistoryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HistoryDialog(std::filesystem::path dataFolder, QWidget* parent = nullptr);

 private:
  // Reads the chosen category's history again and shows it.
  void showHistory();
  void restoreChosen();

  std::filesystem::path m_folder;
  std::vector<HistoryCopy> m_copies;
  QComboBox* m_category = nullptr;
  QLabel* m_heading = nullptr;
  QListWidget* m_copiesList = nullptr;
  QLabel* m_now = nullptr;
  QPushButton* m_restore = nullptr;
  QLabel* m_hint = nullptr;
  bool m_canRestore = false;  // the category's folders take writes
};

}  // namespace tarvelo
