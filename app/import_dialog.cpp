/*
 * Reads preference sheets, shows what recording them would change, and records them on request.
 * Choosing files or a folder leads to previewFiles, which reads them into m_sources; preview then
 * tries them on the chosen category without writing and decides whether «Aplicar» is enabled.
 * apply saves those same m_sources, not the files as they may be by then, so what is saved is the
 * sheet read for the preview. Changing the category reads the files again. previewFiles and apply
 * disable the button first, and preview alone can enable it.
 */
#include "import_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "category_selector.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "entry/bulk_entry.h"
#include "entry/category_commands.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitle = "Importar planilla";
constexpr std::string_view kChooseFile = "Elegir archivos...";
constexpr std::string_view kChooseFolder = "Elegir carpeta...";
constexpr std::string_view kNoFile =
    "Elija la planilla a importar (un CSV, un libro .xlsx u .ods), varias a la vez, o una carpeta con las "
    "respuestas de los docentes.";
constexpr std::string_view kFileLine = "Planilla: %1";
constexpr std::string_view kFilesLine = "Planillas: %1 archivos de %2";
constexpr std::string_view kFolderLine = "Carpeta: %1";
constexpr std::string_view kFileDialogTitle = "Elija la planilla a importar (o varias)";
constexpr std::string_view kFolderDialogTitle = "Elija la carpeta de planillas a importar";
constexpr std::string_view kFileFilter = "Planillas (*.csv *.txt *.xlsx *.ods);;Todos los archivos (*)";
constexpr std::string_view kApply = "Aplicar";
constexpr std::string_view kApplyHint = "Para guardar estos cambios, pulse «Aplicar».";
constexpr std::string_view kNotSaved = "No se guardó nada.";
// Who holds the category while the sheet is saved, for another program's message.
constexpr std::string_view kLockHolder = "ventana";
// "%1" is the folder's refusal: its path and the reason.
constexpr std::string_view kCannotApply =
    "En esta carpeta de datos no se puede guardar nada (%1): la planilla se puede revisar, pero no aplicar.";
// The entry window's question about a likely rename.
constexpr std::string_view kSameMember = "¿«%1» es «%2», con otro nombre?";

}  // namespace

ImportDialog::ImportDialog(fs::path dataFolder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(dataFolder)) {
  auto* top = StartCategoryDialog(this, QStringLiteral("ImportarPlanilla"), kTitle, m_category);
  auto* choose = new QPushButton(Text(kChooseFile), this);
  choose->setObjectName(QStringLiteral("ElegirArchivo"));
  auto* chooseFolder = new QPushButton(Text(kChooseFolder), this);
  chooseFolder->setObjectName(QStringLiteral("ElegirCarpeta"));
  m_fileLabel = new QLabel(Text(kNoFile), this);
  m_fileLabel->setObjectName(QStringLiteral("Archivo"));
  m_fileLabel->setWordWrap(true);
  m_preview = new QPlainTextEdit(this);
  m_preview->setObjectName(QStringLiteral("VistaPrevia"));
  m_preview->setReadOnly(true);
  m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_apply = new QPushButton(Text(kApply), this);
  m_apply->setObjectName(QStringLiteral("Aplicar"));
  m_apply->setEnabled(false);

  top->addWidget(choose);
  top->addWidget(chooseFolder);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_fileLabel);
  layout->addWidget(m_preview, 1);
  auto* close = AddButtonRow(this, *layout, {m_apply});
  resize(780, 520);

  connect(m_category, &QComboBox::currentIndexChanged, this, [this] {
    // previewFiles takes its argument by value, so m_files is copied before it is assigned to.
    if (!m_files.empty()) previewFiles(m_files);  // read again: the clerk may have corrected it meanwhile
  });
  connect(choose, &QPushButton::clicked, this, &ImportDialog::chooseFile);
  connect(chooseFolder, &QPushButton::clicked, this, &ImportDialog::chooseFolder);
  connect(m_apply, &QPushButton::clicked, this, &ImportDialog::apply);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// A file dialog of this window's: several sheets, or one folder of them.
void ImportDialog::askForSheets(bool folder) {
  // One file dialog at a time; the QPointer returns to null by itself once the dialog is deleted,
  // and the buttons work again.
  if (m_fileDialog) return;
  m_fileDialog =
      AskForFilesToOpen(this, m_folder,
                        {.kind = FileKind::Sheet,
                         .title = Text(folder ? kFolderDialogTitle : kFileDialogTitle),
                         .filter = Text(kFileFilter),
                         .suggestedName = {},
                         .suffix = {},
                         .save = false,
                         .filterSuffixes = {}},
                        folder, [this](std::vector<fs::path> files) { previewFiles(std::move(files)); });
}

void ImportDialog::chooseFile() { askForSheets(false); }

void ImportDialog::chooseFolder() { askForSheets(true); }

void ImportDialog::previewFile(const fs::path& file) { previewFiles({file}); }

void ImportDialog::previewFiles(std::vector<fs::path> files) {
  if (files.empty()) return;
  m_files = std::move(files);
  std::error_code error;
  if (m_files.size() > 1) {
    m_fileLabel->setText(Text(kFilesLine).arg(m_files.size()).arg(ShownPath(m_files.front().parent_path())));
  } else if (fs::is_directory(m_files.front(), error)) {
    m_fileLabel->setText(Text(kFolderLine).arg(ShownPath(m_files.front())));
  } else {
    m_fileLabel->setText(Text(kFileLine).arg(ShownPath(m_files.front())));
  }
  m_apply->setEnabled(false);
  auto sources = ReadSheetSources(m_files);
  if (!sources) {
    // m_files stays, so a change of category tries the same files again; m_sources is emptied so
    // that nothing of an earlier sheet remains.
    m_sources = {};
    m_preview->setPlainText(Text(sources.error().message()));
    return;
  }
  m_sources = std::move(sources.value());
  preview();
}

std::string ImportDialog::label() const {
  // Two files, /hojas/a.csv and /hojas/b.csv, are reported as "/hojas"; a single one keeps its
  // full path, and so does a folder chosen whole.
  if (m_files.size() > 1) return PathText(m_files.front().parent_path());
  return m_files.empty() ? std::string() : PathText(m_files.front());
}

// Works on m_sources as they are, and must be called with «Aplicar» disabled: when the import is
// refused it returns without touching the button.
void ImportDialog::preview() {
  const CategoryProfile& profile = SelectedCategory(*m_category);
  const auto label = this->label();
  const auto import = ImportPreferences(profile, m_folder, m_sources, /*apply=*/false);
  if (!import) {
    m_preview->setPlainText(Text(import.error().message()));
    return;
  }
  std::string text;
  for (const auto& notice : import->notices) text += notice + "\n\n";
  text += FormatImportReport(profile, *import, label) + "\n";
  const auto outcome = ImportOutcome(profile, m_folder, *import);
  text += outcome.empty() ? std::string(kApplyHint) : outcome;
  m_preview->setPlainText(Text(text));
  // A folder where nothing can be written shows the preview, and says why it cannot apply.
  const auto writable = CategoryWritable(profile, m_folder);
  // The folder's refusal is told only when it is the one thing in the way; with a problem in the
  // sheet or nothing to change, «Aplicar» would be disabled in any case.
  if (!writable && import->problems.empty() && import->changesSomething()) {
    m_preview->setPlainText(
        Text(text) + "\n\n" +
        Text(kCannotApply).arg(Text(writable.error().file + ": " + writable.error().reason)));
  }
  // A single problem keeps the whole sheet from being applied: 39 good rows and one bad one leave
  // the button disabled.
  m_apply->setEnabled(writable.ok() && import->problems.empty() && import->changesSomething());
}

// The save of `importar --aplicar`, with the answers the clerk gives here to what it asks:
// first whether a member who left is one who arrived with the name corrected (asked as the
// saved rows are read, before anything is written), then whether saved data may leave the
// store.
void ImportDialog::apply() {
  if (m_files.empty()) return;
  const CategoryProfile& profile = SelectedCategory(*m_category);
  const auto label = this->label();
  // Stays disabled after a save, so another click does not apply the same sheet twice. The returns
  // after a refused save go through preview(), which sets it anew.
  m_apply->setEnabled(false);
  SavingChoices choices;
  // A trial run against the data as they are now, which may have changed since the preview; it
  // supplies the rename questions and the notices compared at the end.
  const auto reading = ImportPreferences(profile, m_folder, m_sources, /*apply=*/false);
  if (!reading) return ShowMessage(this, Text(reading.error().message()));
  for (const auto& rename : reading->renamesNotTaken) {
    // «%1» gets the new name and «%2» the old one. Both go in one arg() call, so a "%2" inside a
    // name is left as it is. A No just leaves the rename out of the choices.
    if (AskYesNo(this, Text(kSameMember).arg(Text(rename.to), Text(rename.from)))) {
      choices.renames.push_back(rename);
    }
  }
  // First attempt without confirmDrops: a save that would drop saved data comes back with that
  // question unanswered instead of being made.
  auto import = ImportPreferences(profile, m_folder, m_sources, /*apply=*/true, choices, kLockHolder);
  if (import && !import->unanswered.empty()) {
    const auto drop = std::find_if(
        import->unanswered.begin(), import->unanswered.end(),
        [](const auto& asked) { return asked.question == EntryToolkit::Question::DropSavedData; });
    // Any other unanswered question has no dialog here, so it ends like a No: nothing is saved and
    // the preview returns.
    if (drop == import->unanswered.end() || !AskYesNo(this, Text(drop->text))) {
      ShowMessage(this, Text(kNotSaved));
      return preview();
    }
    // Second attempt, with the same renames and the drop now accepted.
    choices.confirmDrops = true;
    import = ImportPreferences(profile, m_folder, m_sources, /*apply=*/true, choices, kLockHolder);
  }
  if (!import) {
    ShowMessage(this, Text(import.error().message()));
    return preview();
  }
  const auto outcome = ImportOutcome(profile, m_folder, *import);
  m_preview->setPlainText(Text(FormatImportReport(profile, *import, label) + "\n" + outcome));
  // What the save itself has to say; what the reading said is in the preview already.
  for (const auto& notice : import->notices) {
    // Compared by text with the trial run's notices: if that gave A and the save gives A and B,
    // only B is shown.
    if (std::find(reading->notices.begin(), reading->notices.end(), notice) == reading->notices.end()) {
      ShowMessage(this, Text(notice));
    }
  }
  ShowMessage(this, Text(outcome.empty() ? std::string(kNotSaved) : outcome));
}

}  // namespace tarvelo
