#include "program.h"

#include "entry_window.h"
#include "look.h"
#include "menu_window.h"

namespace tarvelo {

Program::Program(std::filesystem::path appFolder, QObject* parent)
    : QObject(parent), m_appFolder(std::move(appFolder)), m_menu(std::make_unique<MenuWindow>()) {
  connect(m_menu.get(), &MenuWindow::categoryChosen, this, &Program::openEntryWindow);
  connect(m_menu.get(), &MenuWindow::closed, this, &Program::end);
}

// The entry window goes first: it waits for its running command, which may still post to it.
Program::~Program() {
  m_entry.reset();
  m_menu.reset();
}

void Program::start() {
  CentreOnScreen(*m_menu);
  m_menu->show();
}

void Program::openEntryWindow(const CategoryProfile& profile) {
  if (m_ended || m_entry) return;
  // The menu stays loaded but hidden: there is no way back to it.
  m_entry = std::make_unique<EntryWindow>(profile, m_appFolder);
  connect(m_entry.get(), &EntryWindow::endRequested, this, &Program::end);
  CentreOnScreen(*m_entry);
  m_entry->show();
}

void Program::end() {
  if (m_ended) return;
  m_ended = true;
  if (m_entry) {
    m_entry->stop();
    m_entry->hide();
  }
  m_menu->hide();
  emit ended();
}

}  // namespace tarvelo
