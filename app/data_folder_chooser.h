#pragma once

// The window that asks for the data folder when the program finds none: the program's own
// folder holds no lists and none was given or chosen before. The clerk picks the folder with
// the department's lists, or has the sample department copied into a new folder to start
// from. It gives a folder only when it holds the lists.

#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>

namespace tarvelo {

class DataFolderChooser : public QDialog {
  Q_OBJECT

 public:
  // `sample`: the sample department to offer, if any; `lastChosen`: the folder chosen last
  // time, which no longer holds the lists, if any; the folder dialogs open beside it, or in
  // `startIn`.
  DataFolderChooser(std::optional<std::filesystem::path> sample,
                    std::optional<std::filesystem::path> lastChosen, const std::filesystem::path& startIn,
                    QWidget* parent = nullptr);

  // The folder dialog on screen, or null.
  [[nodiscard]] QFileDialog* folderDialog() const { return m_folderDialog; }

 signals:
  // A folder that holds the lists, chosen or just made from the sample; the window closes.
  void chosen(const std::filesystem::path& folder);

 private:
  enum class FolderDialog { Existing, New };
  void askForFolder(FolderDialog kind, const std::function<void(const std::filesystem::path&)>& then);
  void useFolder(const std::filesystem::path& folder);
  void copySampleInto(const std::filesystem::path& folder);

  std::optional<std::filesystem::path> m_sample;
  QString m_startIn;
  QPointer<QFileDialog> m_folderDialog;
};

}  // namespace tarvelo
