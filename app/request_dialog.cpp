/*
 * Asks for a category and a folder, then has one workbook per staff member of that category
 * written there. The constructor builds the fixed-size window; its button runs chooseFolder, which
 * opens the folder dialog and hands the first folder picked to writeInto. That method reads the
 * category at the moment of writing, so it can still change while the folder dialog is open.
 * Errors, notices and the summary are shown as messages, and the window closes only after a
 * successful write.
 */
#include "request_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "category_selector.h"
#include "data/data_paths.h"
#include "entry/member_sheets.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitle = "Pedir preferencias";
constexpr std::string_view kExplanation =
    "Tarvelo escribe en la carpeta que elija una planilla .xlsx por docente de la categoría, con su nombre, "
    "lo que tiene cargado y listas de las materias para elegir; solo se pueden cambiar sus respuestas, y la "
    "hoja «Instrucciones» le dice qué completar. Envíe a cada docente la suya; cuando las devuelvan, "
    "guárdelas juntas en una carpeta y cárguelas con «Importar planilla…» › «Elegir carpeta...».";
constexpr std::string_view kWrite = "Elegir carpeta y escribir...";
constexpr std::string_view kFolderDialogTitle = "Elija la carpeta donde escribir las planillas";
constexpr std::string_view kChooseButton = "Elegir";

}  // namespace

RequestDialog::RequestDialog(fs::path dataFolder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(dataFolder)) {
  auto* top = StartCategoryDialog(this, QStringLiteral("PedirPreferencias"), kTitle, m_category);
  auto* explanation = new QLabel(Text(kExplanation), this);
  explanation->setWordWrap(true);
  auto* write = new QPushButton(Text(kWrite), this);
  write->setObjectName(QStringLiteral("Escribir"));
  write->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(explanation);
  auto* close = AddButtonRow(this, *layout, {write});
  // As tall as its wrapped text needs at its width, no taller.
  setFixedWidth(520);
  // The explanation wraps, so its height follows from the width. This comes after AddButtonRow
  // because the layout must already hold all its rows to be measured.
  setFixedHeight(layout->totalHeightForWidth(520));

  connect(write, &QPushButton::clicked, this, &RequestDialog::chooseFolder);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void RequestDialog::chooseFolder() {
  // The QPointer turns null once the folder dialog is destroyed, so a second click does nothing
  // while one exists and a later click can open a new one.
  if (m_folderDialog) return;
  // The sheets' folder is remembered with the other sheets': replies come back there.
  m_folderDialog =
      AskForFilesToOpen(this, m_folder,
                        {.kind = FileKind::Sheet,
                         .title = Text(kFolderDialogTitle),
                         .filter = {},
                         .suggestedName = {},
                         .suffix = {},
                         .save = false,
                         .filterSuffixes = {}},
                        true, [this](std::vector<fs::path> folders) { writeInto(folders.front()); });
  m_folderDialog->setObjectName(QStringLiteral("DialogoDeCarpetas"));
  m_folderDialog->setLabelText(QFileDialog::Accept, Text(kChooseButton));
}

void RequestDialog::writeInto(const fs::path& folder) {
  const CategoryProfile& profile = SelectedCategory(*m_category);
  const auto sheets = WriteMemberSheets(profile, m_folder, folder);
  // An error leaves this window open with its category still selected, so the clerk can pick
  // another folder.
  if (!sheets) {
    ShowMessage(this, Text(sheets.error().message()));
    return;
  }
  // Notices come one message each, before the summary; none of them stops the window from closing
  // as accepted.
  for (const auto& notice : sheets->notices) ShowMessage(this, Text(notice));
  ShowMessage(this, Text(MemberSheetsSummary(profile, *sheets, PathText(folder))));
  accept();
}

}  // namespace tarvelo
