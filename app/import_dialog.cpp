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
#include "file_dialogs.h"
#include "look.h"
#include "saved/category_files.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitle = "Importar planilla";
constexpr std::string_view kChooseFile = "Elegir archivo...";
constexpr std::string_view kNoFile =
    "Elija la planilla a importar (CSV: UTF-8 o Windows-1252, separada por «;» o «,»).";
constexpr std::string_view kFileLine = "Planilla: %1";
constexpr std::string_view kFileDialogTitle = "Elija la planilla a importar";
constexpr std::string_view kFileFilter = "Planillas (*.csv *.txt);;Todos los archivos (*)";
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

QString FileText(const fs::path& file) { return QDir::toNativeSeparators(Text(PathText(file))); }

}  // namespace

ImportDialog::ImportDialog(fs::path dataFolder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(dataFolder)) {
  setObjectName(QStringLiteral("ImportarPlanilla"));
  setWindowTitle(Text(kTitle));
  setWindowIcon(ProgramIcon());

  auto* top = CategoryRow(this, m_category);
  auto* choose = new QPushButton(Text(kChooseFile), this);
  choose->setObjectName(QStringLiteral("ElegirArchivo"));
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
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_fileLabel);
  layout->addWidget(m_preview, 1);
  auto* close = AddButtonRow(this, *layout, {m_apply});
  resize(780, 520);

  connect(m_category, &QComboBox::currentIndexChanged, this, [this] {
    if (m_file) previewFile(*m_file);  // read again: the clerk may have corrected it meanwhile
  });
  connect(choose, &QPushButton::clicked, this, &ImportDialog::chooseFile);
  connect(m_apply, &QPushButton::clicked, this, &ImportDialog::apply);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ImportDialog::chooseFile() {
  if (m_fileDialog) return;
  m_fileDialog = AskForFile(this, m_folder,
                            {.kind = FileKind::Sheet,
                             .title = Text(kFileDialogTitle),
                             .filter = Text(kFileFilter),
                             .suggestedName = {},
                             .suffix = {},
                             .save = false},
                            [this](const fs::path& file) { previewFile(file); });
}

void ImportDialog::previewFile(const fs::path& file) {
  m_file = file;
  m_fileLabel->setText(Text(kFileLine).arg(FileText(file)));
  m_apply->setEnabled(false);
  auto bytes = ReadWholeFile(file);
  if (!bytes) {
    m_bytes.clear();
    m_preview->setPlainText(Text(bytes.error().message()));
    return;
  }
  m_bytes = std::move(bytes.value());
  preview();
}

void ImportDialog::preview() {
  const CategoryProfile& profile = SelectedCategory(*m_category);
  const auto label = PathText(*m_file);
  const auto import = ImportPreferences(profile, m_folder, m_bytes, label, /*apply=*/false);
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
  const auto writable = CategoryAcceptsWrites(ResolveCategoryFiles(profile, m_folder));
  if (!writable && import->problems.empty() && import->changesSomething()) {
    m_preview->setPlainText(
        Text(text) + "\n\n" +
        Text(kCannotApply).arg(Text(writable.error().file + ": " + writable.error().reason)));
  }
  m_apply->setEnabled(writable.ok() && import->problems.empty() && import->changesSomething());
}

// The save of `importar --aplicar`, with the answers the clerk gives here to what it asks:
// first whether a member who left is one who arrived with the name corrected (asked as the
// saved rows are read, before anything is written), then whether saved data may leave the
// store.
void ImportDialog::apply() {
  if (!m_file) return;
  const CategoryProfile& profile = SelectedCategory(*m_category);
  const auto label = PathText(*m_file);
  m_apply->setEnabled(false);
  SavingChoices choices;
  const auto reading = ImportPreferences(profile, m_folder, m_bytes, label, /*apply=*/false);
  if (!reading) return ShowMessage(this, Text(reading.error().message()));
  for (const auto& rename : reading->renamesNotTaken) {
    if (AskYesNo(this, Text(kSameMember).arg(Text(rename.to), Text(rename.from)))) {
      choices.renames.push_back(rename);
    }
  }
  auto import = ImportPreferences(profile, m_folder, m_bytes, label, /*apply=*/true, choices, kLockHolder);
  if (import && !import->unanswered.empty()) {
    const auto drop = std::find_if(
        import->unanswered.begin(), import->unanswered.end(),
        [](const auto& asked) { return asked.question == EntryToolkit::Question::DropSavedData; });
    if (drop == import->unanswered.end() || !AskYesNo(this, Text(drop->text))) {
      ShowMessage(this, Text(kNotSaved));
      return preview();
    }
    choices.confirmDrops = true;
    import = ImportPreferences(profile, m_folder, m_bytes, label, /*apply=*/true, choices, kLockHolder);
  }
  if (!import) {
    ShowMessage(this, Text(import.error().message()));
    return preview();
  }
  const auto outcome = ImportOutcome(profile, m_folder, *import);
  m_preview->setPlainText(Text(FormatImportReport(profile, *import, label) + "\n" + outcome));
  // What the save itself has to say; what the reading said is in the preview already.
  for (const auto& notice : import->notices) {
    if (std::find(reading->notices.begin(), reading->notices.end(), notice) == reading->notices.end()) {
      ShowMessage(this, Text(notice));
    }
  }
  ShowMessage(this, Text(outcome.empty() ? std::string(kNotSaved) : outcome));
}

}  // namespace tarvelo
