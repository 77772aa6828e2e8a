/*
 * Shows the saved copies of one category and restores the one chosen. Showing reads everything
 * again from the data folder: whether it takes writes, then the history, then the list rows; it
 * runs on opening, on a change of category and after each restore attempt. Row i of the list
 * stands for m_copies[i], which both the button's state and the restore rely on.
 */
#include "history_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "category_selector.h"
#include "entry/category_commands.h"
#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {
namespace {

constexpr std::string_view kTitle = "Historial de los datos guardados";
constexpr std::string_view kHint =
    "Para volver a una copia, elíjala y pulse «Restaurar» (lo que hay ahora se guarda antes en el "
    "historial). Cierre antes la ventana de la categoría, si está abierta en otro equipo.";
// "%1" is the folder's refusal: its path and the reason.
constexpr std::string_view kCannotRestore =
    "En esta carpeta de datos no se puede guardar nada (%1): el historial se puede consultar, pero no "
    "restaurar.";
constexpr std::string_view kRestore = "Restaurar";
constexpr std::string_view kConfirm =
    "¿Restaurar los datos de %1 del %2? Lo que hay ahora se guarda antes en el historial, y se puede "
    "volver a ello de la misma manera.";

}  // namespace

HistoryDialog::HistoryDialog(std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(dataFolder)) {
  auto* top = StartCategoryDialog(this, QStringLiteral("Historial"), kTitle, m_category);
  m_heading = new QLabel(this);
  m_heading->setObjectName(QStringLiteral("Encabezado"));
  m_heading->setWordWrap(true);
  m_copiesList = new QListWidget(this);
  m_copiesList->setObjectName(QStringLiteral("Copias"));
  m_now = new QLabel(this);
  m_now->setObjectName(QStringLiteral("Ahora"));
  m_hint = new QLabel(Text(kHint), this);
  m_hint->setObjectName(QStringLiteral("Indicacion"));
  m_hint->setWordWrap(true);
  m_restore = new QPushButton(Text(kRestore), this);
  m_restore->setObjectName(QStringLiteral("Restaurar"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_heading);
  layout->addWidget(m_copiesList, 1);
  layout->addWidget(m_now);
  layout->addWidget(m_hint);
  auto* close = AddButtonRow(this, *layout, {m_restore});
  resize(720, 440);

  connect(m_category, &QComboBox::currentIndexChanged, this, &HistoryDialog::showHistory);
  connect(m_copiesList, &QListWidget::currentRowChanged, this, [this](int row) {
    // A list without a current row reports -1, which disables the button; so does a folder that
    // takes no writes, whatever row is chosen.
    m_restore->setEnabled(m_canRestore && row >= 0 && static_cast<std::size_t>(row) < m_copies.size());
  });
  connect(m_restore, &QPushButton::clicked, this, &HistoryDialog::restoreChosen);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // The category selected before the connection above signals nothing through it, so the first
  // history is shown by hand.
  showHistory();
}

void HistoryDialog::showHistory() {
  const CategoryProfile& profile = SelectedCategory(*m_category);
  m_copiesList->clear();
  m_copies.clear();
  m_restore->setEnabled(false);
  const auto writable = CategoryWritable(profile, m_folder);
  m_canRestore = writable.ok();
  m_hint->setText(
      m_canRestore ? Text(kHint)
                   : Text(kCannotRestore).arg(Text(writable.error().file + ": " + writable.error().reason)));
  auto history = ReadCategoryHistory(profile, m_folder);
  if (!history.ok()) {
    // The list and m_copies are empty by now, so after a failed read nothing of the previous
    // category can be restored.
    m_heading->setText(Text(history.error().message()));
    m_now->clear();
    return;
  }
  m_heading->setText(Text(HistoryHeading(profile, *history)));
  // Taken over before the rows are added, so a row that becomes current finds its copy already in
  // m_copies.
  m_copies = std::move(history->copies);
  for (std::size_t i = 0; i < m_copies.size(); ++i) {
    m_copiesList->addItem(Text(HistoryCopyLine(i + 1, m_copies[i])).trimmed());
  }
  m_now->setText(Text(HistoryNowLine(*history)));
}

void HistoryDialog::restoreChosen() {
  const int row = m_copiesList->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= m_copies.size()) return;
  const CategoryProfile& profile = SelectedCategory(*m_category);
  // Copied out of m_copies and passed on in place of the row, so the restore does not depend on
  // the list once the question is up.
  const Generation generation = m_copies[static_cast<std::size_t>(row)].generation;
  if (!AskYesNo(this, Text(kConfirm).arg(Text(CategoryPeople(profile)), Text(generation.when())))) return;
  std::string takenOver;
  const auto restored = RestoreCopy(profile, m_folder, generation, "ventana", &takenOver);
  // Shown even when the restore then failed, and before its result.
  if (!takenOver.empty()) ShowMessage(this, Text(takenOver));
  ShowMessage(this, Text(restored.ok() ? *restored : restored.error().message()));
  // Read again after a failure too; after a success the list gains the copy made of the replaced
  // data.
  showHistory();
}

}  // namespace tarvelo
