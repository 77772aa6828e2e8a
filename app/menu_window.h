#pragma once

// Form1, the category menu: three exclusive option buttons and "CARGAR DATOS". It reads no
// file and keeps no data; choosing a category hands over to that category's entry window.
// Above its controls, a menu bar offers what the command line does beside the entry
// windows (the history, a sheet imported or exported, the data folder) and the help; the
// program carries them out.

#include <QWidget>
#include <filesystem>

#include "data/category_profile.h"

class QLabel;
class QRadioButton;
class QPushButton;

namespace tarvelo {

class MenuWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MenuWindow(QWidget* parent = nullptr);

  // Shows which folder's files the clerk is about to edit: one line, shortened in the middle
  // when long, the whole path in its tooltip.
  void setDataFolder(const std::filesystem::path& folder);

 signals:
  // "CARGAR DATOS" with an option selected.
  void categoryChosen(const tarvelo::CategoryProfile& profile);
  // The window was closed: the program ends.
  void closed();
  // The menu bar's commands.
  void changeFolderRequested();
  void checkRequested();
  void historyRequested();
  void importRequested();
  void exportRequested();
  void preferencesRequested();
  void helpRequested();
  void aboutRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openCategory();
  QWidget* addMenuBar();

  QRadioButton* m_options[3] = {};
  QPushButton* m_openCategory = nullptr;
  QLabel* m_dataFolder = nullptr;
};

}  // namespace tarvelo
