#include "data_folder_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/category_profile.h"
#include "data/data_paths.h"
#include "look.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeading = "Elija la carpeta con las listas del departamento";
constexpr std::string_view kExplanation =
    "Junto al programa no están las listas del departamento (%1). Elija la carpeta que las tiene: Tarvelo "
    "guarda allí lo que se carga y escribe allí las distribuciones, y la recordará la próxima vez.";
constexpr std::string_view kLastChosenLost =
    "La carpeta elegida la última vez, %1, ya no tiene las listas o no se puede abrir (¿una carpeta "
    "compartida que no está conectada?).";
constexpr std::string_view kChoose = "Elegir carpeta...";
constexpr std::string_view kCopySample = "Copiar el ejemplo en una carpeta nueva...";
constexpr std::string_view kCopyTitle =
    "Escriba el nombre de la carpeta nueva para el departamento de ejemplo";
constexpr std::string_view kChooseButton = "Elegir";
constexpr std::string_view kCopyButton = "Copiar";
constexpr std::string_view kCancelButton = "Cancelar";
constexpr std::string_view kNewFolderLabel = "Carpeta nueva:";
constexpr std::string_view kNewFolderName = "Tarvelo";
constexpr std::string_view kQuit = "Salir";
constexpr std::string_view kNoLists =
    "La carpeta %1 no tiene ninguna de las listas del departamento. Elija la carpeta que las tiene.";
constexpr std::string_view kNoListsOrCopy =
    "La carpeta %1 no tiene ninguna de las listas del departamento. Elija la carpeta que las tiene, o copie "
    "allí el ejemplo.";
constexpr std::string_view kAlreadyHasLists =
    "La carpeta %1 ya tiene listas del departamento: el ejemplo no se copió. Para trabajar en ella, elíjala "
    "con «Elegir carpeta...».";

QString FolderText(const fs::path& folder) { return QDir::toNativeSeparators(Text(PathText(folder))); }

}  // namespace

DataFolderChooser::DataFolderChooser(std::optional<fs::path> sample, std::optional<fs::path> lastChosen,
                                     const fs::path& startIn, QWidget* parent)
    : QDialog(parent),
      m_sample(std::move(sample)),
      m_startIn(Text(PathText(lastChosen ? lastChosen->parent_path() : startIn))) {
  setObjectName(QStringLiteral("ElegirCarpetaDeDatos"));
  setWindowTitle(Text(kProgramTitle));
  setWindowIcon(ProgramIcon());

  auto* heading = new QLabel(Text(kHeading), this);
  heading->setObjectName(QStringLiteral("Heading"));
  heading->setFont(UiFont(FontFace::Sans, 12, true));
  QStringList lists;
  for (const auto file : DepartmentListFiles()) lists << Text(file);
  auto* explanation = new QLabel(Text(kExplanation).arg(lists.join(QStringLiteral(", "))), this);
  explanation->setWordWrap(true);

  auto* lost = new QLabel(lastChosen ? Text(kLastChosenLost).arg(FolderText(*lastChosen)) : QString(), this);
  lost->setObjectName(QStringLiteral("CarpetaAnterior"));
  lost->setWordWrap(true);
  lost->setVisible(lastChosen.has_value());

  auto* choose = new QPushButton(Text(kChoose), this);
  choose->setObjectName(QStringLiteral("ElegirCarpeta"));
  choose->setDefault(true);
  auto* copy = new QPushButton(Text(kCopySample), this);
  copy->setObjectName(QStringLiteral("CopiarEjemplo"));
  copy->setVisible(m_sample.has_value());
  auto* quit = new QPushButton(Text(kQuit), this);
  quit->setObjectName(QStringLiteral("Salir"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(explanation);
  layout->addWidget(lost);
  layout->addSpacing(8);
  layout->addWidget(choose);
  layout->addWidget(copy);
  layout->addWidget(quit);
  setFixedWidth(480);

  connect(choose, &QPushButton::clicked, this, [this] {
    askForFolder(FolderDialog::Existing, [this](const fs::path& folder) { useFolder(folder); });
  });
  connect(copy, &QPushButton::clicked, this, [this] {
    askForFolder(FolderDialog::New, [this](const fs::path& folder) { copySampleInto(folder); });
  });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void DataFolderChooser::askForFolder(FolderDialog kind, const std::function<void(const fs::path&)>& then) {
  if (m_folderDialog) return;
  auto* dialog =
      new QFileDialog(this, Text(kind == FolderDialog::Existing ? kHeading : kCopyTitle), m_startIn);
  dialog->setObjectName(QStringLiteral("DialogoDeCarpetas"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (kind == FolderDialog::Existing) {
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, Text(kChooseButton));
  } else {
    // A name typed for a folder that is not there yet: the folder is made.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::FileName, Text(kNewFolderLabel));
    dialog->setLabelText(QFileDialog::Accept, Text(kCopyButton));
    dialog->selectFile(Text(kNewFolderName));
  }
  dialog->setLabelText(QFileDialog::Reject, Text(kCancelButton));
  connect(dialog, &QFileDialog::fileSelected, this, [this, then](const QString& folder) {
    m_startIn = QFileInfo(folder).absolutePath();
    then(PathFromQt(folder));
  });
  m_folderDialog = dialog;
  dialog->open();
}

void DataFolderChooser::useFolder(const fs::path& folder) {
  if (!HoldsDepartmentLists(folder)) {
    ShowMessage(this, Text(m_sample ? kNoListsOrCopy : kNoLists).arg(FolderText(folder)));
    return;
  }
  emit chosen(folder);
  accept();
}

void DataFolderChooser::copySampleInto(const fs::path& folder) {
  if (HoldsDepartmentLists(folder)) {
    ShowMessage(this, Text(kAlreadyHasLists).arg(FolderText(folder)));
    return;
  }
  if (const auto copied = CopySampleDepartment(*m_sample, folder); !copied) {
    ShowMessage(this, Text(copied.error().message()));
    return;
  }
  useFolder(folder);
}

}  // namespace tarvelo
