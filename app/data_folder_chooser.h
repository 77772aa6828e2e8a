#pragma once

// The window that asks for the data folder: at start, when the program finds none (the
// program's own folder holds no lists and none was given or chosen before), and from the
// menu's «Cambiar carpeta de datos…». The clerk picks the folder with the department's
// lists, or names a new folder to have the sample department copied into it to start
// from. The sample goes only into a folder that is not there yet or is empty; a folder
// named there that already holds the lists is taken as it is. It gives a folder only when
// it holds the lists.

#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>

class QLineEdit;

namespace tarvelo {

struct DataFolderChoosing {
  std::optional<std::filesystem::path> sample;      // the sample department to offer, if any
  std::optional<std::filesystem::path> lastChosen;  // chosen last time and no longer holding the lists
  std::optional<std::filesystem::path> current;     // the folder in use, when changing it
  std::filesystem::path startIn;                    // where the folder dialogs open otherwise
  std::filesystem::path newFolder;                  // the new folder offered for the sample
};

// The folder offered for the sample: "Tarvelo" in the user's documents on Windows
// (Documentos\Tarvelo), in the home folder elsewhere (~/Tarvelo, where the source tree's
// run script puts it too).
[[nodiscard]] std::filesystem::path DefaultNewDataFolder();

class DataFolderChooser : public QDialog {
  Q_OBJECT

 public:
  explicit DataFolderChooser(DataFolderChoosing choosing, QWidget* parent = nullptr);

  // The folder dialog on screen, or null.
  [[nodiscard]] QFileDialog* folderDialog() const { return m_folderDialog; }

 signals:
  // A folder that holds the lists, chosen or just made from the sample; the window closes.
  void chosen(const std::filesystem::path& folder);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void askForFolder(const QString& title, const std::function<void(const std::filesystem::path&)>& then);
  void useFolder(const std::filesystem::path& folder);
  void placeNewFolderIn(const std::filesystem::path& folder);
  void copySample();

  std::optional<std::filesystem::path> m_sample;
  QString m_startIn;
  QLineEdit* m_newFolder = nullptr;
  QPointer<QFileDialog> m_folderDialog;
};

}  // namespace tarvelo
