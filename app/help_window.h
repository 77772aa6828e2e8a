#pragma once

// «Ayuda»: the user guide (HTML, installed beside the program: data/data_paths.h
// InstalledUserGuide) in a window of the program, its links followed within it. When the
// guide is not there, the window says where it was looked for.

#include <QWidget>
#include <filesystem>
#include <vector>

class QTextBrowser;

namespace tarvelo {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // The guide found beside the program in `programFolder`, or where it was looked for.
  explicit HelpWindow(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

  [[nodiscard]] QTextBrowser& browser() { return *m_browser; }

 private:
  QTextBrowser* m_browser = nullptr;
};

}  // namespace tarvelo
