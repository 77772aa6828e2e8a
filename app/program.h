#pragma once

// The desktop program: the menu first, then the one entry window the clerk chose. Closing
// any window, or a command that ends the program, ends it at once.

#include <QObject>
#include <filesystem>
#include <memory>

#include "data/category_profile.h"

namespace tarvelo {

class EntryWindow;
class MenuWindow;

class Program : public QObject {
  Q_OBJECT

 public:
  // `appFolder` is the data folder: the program's own folder for the shipped program.
  explicit Program(std::filesystem::path appFolder, QObject* parent = nullptr);
  ~Program() override;

  // Shows the menu, centred, with no option selected.
  void start();

  [[nodiscard]] MenuWindow& menu() { return *m_menu; }
  // The chosen category's window; null until a category is chosen.
  [[nodiscard]] EntryWindow* entryWindow() { return m_entry.get(); }
  [[nodiscard]] bool hasEnded() const { return m_ended; }

  // Ends the program: every window hidden, the running command stopped; `ended` follows.
  void end();

 signals:
  void ended();

 private:
  void openEntryWindow(const CategoryProfile& profile);

  std::filesystem::path m_appFolder;
  std::unique_ptr<MenuWindow> m_menu;
  std::unique_ptr<EntryWindow> m_entry;
  bool m_ended = false;
};

}  // namespace tarvelo
