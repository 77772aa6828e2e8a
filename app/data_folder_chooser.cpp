/*
 * Asks the clerk for a data folder and emits chosen() once that folder is found to hold the lists.
 * There are two ways in, picking an existing folder or copying the sample into a new one, and both
 * end in useFolder, the one place that emits the signal and accepts the dialog. Folder dialogs do
 * not block: askForFolder opens one and hands its result to a callback. The path in m_newFolder is
 * only a proposal until copySample reads and checks it.
 */
#include "data_folder_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "data/category_profile.h"
#include "data/data_paths.h"
#include "look.h"
#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeading = "Elija la carpeta con las listas del departamento";
// Here and in the next text %1 stands for the names of the list files, joined with commas.
constexpr std::string_view kExplanation =
    "Junto al programa no están las listas del departamento (%1). Elija la carpeta que las tiene: Tarvelo "
    "guarda allí lo que se carga y escribe allí las distribuciones, y la recordará la próxima vez.";
// An installed program keeps its sample beside it, and the lists never: nothing to say of them.
constexpr std::string_view kInstalledExplanation =
    "Tarvelo necesita una carpeta con las listas del departamento (%1). Elija la carpeta que las tiene, o "
    "empiece con una copia del departamento de ejemplo: Tarvelo guarda allí lo que se carga y escribe allí "
    "las distribuciones, y la recordará la próxima vez.";
// In this text %1 is the folder in use and the list names move to %2.
constexpr std::string_view kChangeExplanation =
    "Tarvelo trabaja ahora en la carpeta %1. Elija otra carpeta con las listas del departamento (%2): "
    "Tarvelo guardará allí lo que se cargue y escribirá allí las distribuciones, y la recordará la "
    "próxima vez.";
constexpr std::string_view kLastChosenLost =
    "La carpeta elegida la última vez, %1, ya no tiene las listas o no se puede abrir (¿una carpeta "
    "compartida que no está conectada?).";
constexpr std::string_view kChoose = "Elegir carpeta...";
constexpr std::string_view kSampleFrame = "Empezar con el departamento de ejemplo";
constexpr std::string_view kSampleExplanation =
    "Tarvelo copia el ejemplo en una carpeta nueva (o vacía), donde se pueden reemplazar después sus listas "
    "por las del departamento. Si la carpeta que escribe ya tiene listas, se usa como está.";
constexpr std::string_view kNewFolderLabel = "Carpeta nueva:";
constexpr std::string_view kBrowse = "Examinar...";
constexpr std::string_view kBrowseTitle = "Elija dónde crear la carpeta para el ejemplo";
constexpr std::string_view kCopySample = "Copiar el ejemplo";
constexpr std::string_view kChooseButton = "Elegir";
constexpr std::string_view kCancelButton = "Cancelar";
// Names both the default folder and the subfolder that placeNewFolderIn proposes.
constexpr std::string_view kNewFolderName = "Tarvelo";
constexpr std::string_view kQuit = "Salir";
constexpr std::string_view kNoLists =
    "La carpeta %1 no tiene ninguna de las listas del departamento. Elija la carpeta que las tiene.";
// useFolder writes the folder in the «Carpeta nueva» box before showing this, which is what makes
// the last words true.
constexpr std::string_view kEmptyNoListsCopy =
    "La carpeta %1 está vacía: no tiene ninguna de las listas del departamento. Elija la carpeta que las "
    "tiene, o pulse «Copiar el ejemplo» para copiar allí el ejemplo (ya quedó escrita como carpeta nueva).";
constexpr std::string_view kNoListsCopyElsewhere =
    "La carpeta %1 no tiene ninguna de las listas del departamento. Elija la carpeta que las tiene, o copie "
    "el "
    "ejemplo en una carpeta nueva.";
constexpr std::string_view kNoNewFolder = "Escriba el nombre de la carpeta nueva para el ejemplo.";
constexpr std::string_view kNotAbsolute =
    "Escriba la carpeta nueva con su ubicación completa (por ejemplo %1), o elíjala con «Examinar...».";
constexpr std::string_view kUsedAsItIs =
    "La carpeta %1 ya tiene las listas de un departamento: Tarvelo trabaja en ella tal como está (el ejemplo "
    "no se copió).";
constexpr std::string_view kIsTheSample =
    "La carpeta %1 es el ejemplo que trae el programa: se deja como está, para poder copiarlo otra vez. "
    "Escriba en «Carpeta nueva» dónde copiarlo y pulse «Copiar el ejemplo».";
constexpr std::string_view kOccupied =
    "%1 ya existe y no es una carpeta vacía ni tiene las listas del departamento: el ejemplo se copia solo "
    "en "
    "una carpeta nueva o vacía, para no mezclarlo con otros archivos. Escriba otro nombre.";

}  // namespace

fs::path DefaultNewDataFolder() {
#ifdef Q_OS_WIN
  const QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
  const QString base = QDir::homePath();
#endif
  // Qt gives an empty location when it cannot determine one, and the home folder then takes its
  // place. With /home/user as the base the result is /home/user/Tarvelo; nothing is created on
  // disk here.
  return PathFromQt(QDir(base.isEmpty() ? QDir::homePath() : base).filePath(Text(kNewFolderName)));
}

// The fields that are set in `choosing` decide the texts: `current` means a folder in use is being
// changed, `lastChosen` adds the note about the lost folder, and `sample` shows the sample frame.
// The folder dialogs start in the parent of `lastChosen`, since that folder itself may be gone:
// /datos/listas makes them open in /datos.
DataFolderChooser::DataFolderChooser(DataFolderChoosing choosing, QWidget* parent)
    : QDialog(parent),
      m_sample(std::move(choosing.sample)),
      m_startIn(Text(PathText(choosing.lastChosen ? choosing.lastChosen->parent_path() : choosing.startIn))) {
  setObjectName(QStringLiteral("ElegirCarpetaDeDatos"));
  setWindowTitle(Text(kProgramTitle));
  setWindowIcon(ProgramIcon());

  auto* heading = new QLabel(Text(kHeading), this);
  heading->setObjectName(QStringLiteral("Heading"));
  heading->setFont(UiFont(FontFace::Sans, 12, true));
  QStringList lists;
  for (const auto file : DepartmentListFiles()) lists << Text(file);
  const QString listNames = lists.join(QStringLiteral(", "));
  // Test m_sample from here on: the value of choosing.sample was moved into it.
  const std::string_view firstExplanation = m_sample ? kInstalledExplanation : kExplanation;
  // arg() with two strings replaces both marks in one pass, so a folder whose name contains "%2"
  // is shown unchanged.
  auto* explanation =
      new QLabel(choosing.current ? Text(kChangeExplanation).arg(ShownPath(*choosing.current), listNames)
                                  : Text(firstExplanation).arg(listNames),
                 this);
  explanation->setObjectName(QStringLiteral("Explicacion"));
  explanation->setWordWrap(true);

  const auto& lastChosen = choosing.lastChosen;
  auto* lost = new QLabel(lastChosen ? Text(kLastChosenLost).arg(ShownPath(*lastChosen)) : QString(), this);
  lost->setObjectName(QStringLiteral("CarpetaAnterior"));
  lost->setWordWrap(true);
  lost->setVisible(lastChosen.has_value());

  auto* choose = new QPushButton(Text(kChoose), this);
  choose->setObjectName(QStringLiteral("ElegirCarpeta"));
  choose->setDefault(true);

  // The sample: a folder named in full, made when missing.
  auto* sampleFrame = new QGroupBox(Text(kSampleFrame), this);
  sampleFrame->setObjectName(QStringLiteral("Ejemplo"));
  // Without a sample the frame is hidden but its widgets are still made, so m_newFolder can be
  // used without a null test. A hidden frame takes no room in the height worked out below.
  sampleFrame->setVisible(m_sample.has_value());
  auto* sampleExplanation = new QLabel(Text(kSampleExplanation), sampleFrame);
  sampleExplanation->setWordWrap(true);
  auto* newFolderLabel = new QLabel(Text(kNewFolderLabel), sampleFrame);
  m_newFolder = new QLineEdit(ShownPath(choosing.newFolder), sampleFrame);
  m_newFolder->setObjectName(QStringLiteral("CarpetaNueva"));
  newFolderLabel->setBuddy(m_newFolder);
  auto* browse = new QPushButton(Text(kBrowse), sampleFrame);
  browse->setObjectName(QStringLiteral("Examinar"));
  auto* copy = new QPushButton(Text(kCopySample), sampleFrame);
  copy->setObjectName(QStringLiteral("CopiarEjemplo"));
  auto* row = new QHBoxLayout;
  row->addWidget(newFolderLabel);
  row->addWidget(m_newFolder, 1);
  row->addWidget(browse);
  auto* sampleLayout = new QVBoxLayout(sampleFrame);
  sampleLayout->addWidget(sampleExplanation);
  sampleLayout->addLayout(row);
  sampleLayout->addWidget(copy);

  // At start, leaving the chooser ends the program; when changing, it keeps the folder.
  auto* quit = new QPushButton(Text(choosing.current ? kCancelButton : kQuit), this);
  quit->setObjectName(QStringLiteral("Salir"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(explanation);
  layout->addWidget(lost);
  layout->addSpacing(8);
  layout->addWidget(choose);
  layout->addSpacing(8);
  layout->addWidget(sampleFrame);
  layout->addSpacing(8);
  layout->addWidget(quit);
  // As tall as its wrapped texts need at its width, no taller.
  setFixedWidth(520);
  // Has to come after the texts, the visibility and the layout are settled, because the wrapped
  // labels get their height from the width. A longer text set later would not make the window
  // grow.
  setFixedHeight(layout->totalHeightForWidth(520));

  connect(choose, &QPushButton::clicked, this,
          [this] { askForFolder(Text(kHeading), [this](const fs::path& folder) { useFolder(folder); }); });
  connect(browse, &QPushButton::clicked, this, [this] {
    askForFolder(Text(kBrowseTitle), [this](const fs::path& folder) { placeNewFolderIn(folder); });
  });
  connect(copy, &QPushButton::clicked, this, &DataFolderChooser::copySample);
  // Return while the new folder is typed copies the sample, rather than pressing the
  // dialog's default button, «Elegir carpeta...».
  m_newFolder->installEventFilter(this);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

bool DataFolderChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_newFolder && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main key and Key_Enter the one on the numeric keypad.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      copySample();
      // True stops the key here; passed on, it would also reach the dialog and its default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Returns at once; `then` runs later, when a folder is picked, and not at all if the dialog is
// cancelled.
void DataFolderChooser::askForFolder(const QString& title, const std::function<void(const fs::path&)>& then) {
  // One folder dialog at a time. The dialog deletes itself on closing and the QPointer then turns
  // null by itself, which lets the next request through.
  if (m_folderDialog) return;
  auto* dialog = new QFileDialog(this, title, m_startIn);
  dialog->setObjectName(QStringLiteral("DialogoDeCarpetas"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setLabelText(QFileDialog::Accept, Text(kChooseButton));
  dialog->setLabelText(QFileDialog::Reject, Text(kCancelButton));
  // `then` is captured by copy, since the reference ends with this call, long before the clerk
  // picks a folder.
  connect(dialog, &QFileDialog::fileSelected, this, [this, then](const QString& folder) {
    // The next dialog opens beside the folder just picked: after /datos/listas it starts in
    // /datos.
    m_startIn = QFileInfo(folder).absolutePath();
    then(PathFromQt(folder));
  });
  m_folderDialog = dialog;
  dialog->open();
}

// A refused folder gets a message and the chooser stays open for another try. The sample is tested
// first, because holding the lists is not enough to accept it.
void DataFolderChooser::useFolder(const fs::path& folder) {
  // The installed sample is read-only on Linux and holds read-only files on Windows: the
  // clerk works on a copy of it.
  if (IsInstalledSample(folder, m_sample)) {
    ShowMessage(this, Text(kIsTheSample).arg(ShownPath(folder)));
    return;
  }
  if (!HoldsDepartmentLists(folder)) {
    // With no sample to offer the frame is hidden, so this message must not speak of copying.
    if (!m_sample) {
      ShowMessage(this, Text(kNoLists).arg(ShownPath(folder)));
    } else if (ClassifySampleTarget(folder) == SampleTarget::Empty) {
      // The hint can be followed at once: the folder is already where the sample would go.
      m_newFolder->setText(ShownPath(folder));
      ShowMessage(this, Text(kEmptyNoListsCopy).arg(ShownPath(folder)));
    } else {
      ShowMessage(this, Text(kNoListsCopyElsewhere).arg(ShownPath(folder)));
    }
    return;
  }
  // Emitted before accept(), so directly connected slots run while the chooser is still open.
  emit chosen(folder);
  accept();
}

// A folder picked with «Examinar...»: the sample goes into it when it is empty (or is a
// department already, which is then used as it is), else into a new "Tarvelo" inside it.
void DataFolderChooser::placeNewFolderIn(const fs::path& folder) {
  const auto target = ClassifySampleTarget(folder);
  const bool itself = target == SampleTarget::Empty || target == SampleTarget::Department;
  // An empty /datos/nueva is proposed as it is, while a /datos with other files in it becomes
  // /datos/Tarvelo. Only the text of the box changes, and the clerk can still edit it.
  m_newFolder->setText(ShownPath(itself ? folder : folder / PathFromQt(Text(kNewFolderName))));
}

// Reached from the button and from Enter in the box. The typed text is checked first, then what is
// on disk, and only a new or empty folder gets as far as the copy.
void DataFolderChooser::copySample() {
  // The dereference of m_sample below depends on this test.
  if (!m_sample) return;
  const QString typed = m_newFolder->text().trimmed();
  if (typed.isEmpty()) {
    ShowMessage(this, Text(kNoNewFolder));
    return;
  }
  // A relative path would be resolved against the program's working directory, which the clerk
  // cannot see in the window.
  if (QDir::isRelativePath(typed)) {
    ShowMessage(this, Text(kNotAbsolute).arg(ShownPath(DefaultNewDataFolder())));
    return;
  }
  const fs::path folder = PathFromQt(typed);
  switch (ClassifySampleTarget(folder)) {
    case SampleTarget::Department:
      ShowMessage(this, Text(kUsedAsItIs).arg(ShownPath(folder)));
      return useFolder(folder);
    // Ends here without touching the folder; the typed path stays in the box to be corrected.
    case SampleTarget::Occupied:
      ShowMessage(this, Text(kOccupied).arg(ShownPath(folder)));
      return;
    case SampleTarget::New:
    case SampleTarget::Empty:
      break;
  }
  // On failure the error's own message is shown and the chooser stays open, with the path still in
  // the box.
  if (const auto copied = CopySampleDepartment(*m_sample, folder); !copied) {
    ShowMessage(this, Text(copied.error().message()));
    return;
  }
  // The copy goes through the same tests as a picked folder, so it is accepted only if the lists
  // are really there.
  useFolder(folder);
}

}  // namespace tarvelo
