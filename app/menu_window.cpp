/*
 * Builds the fixed-size menu window and turns what the clerk does in it into signals. The
 * constructor places the controls by pixel coordinates and ties each button in m_options to the
 * profile at the same index of AllProfiles, the pairing by which openCategory finds the profile to
 * emit. The menu bar's commands come from two tables that addMenuBar connects straight to signals,
 * so the window carries out none of them itself. Arrow keys on the option buttons are taken over
 * by eventFilter.
 */
#include "menu_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/data_paths.h"
#include "look.h"
#include "message_boxes.h"
#include "texts.h"

#include <algorithm>
#include <iterator>

namespace tarvelo {
namespace {

constexpr int kClientWidth = 498;
constexpr int kClientHeight = 370;
constexpr std::string_view kHeading = "   Distribución de Docentes";
constexpr std::string_view kCargarDatos = "CARGAR DATOS";
constexpr std::string_view kDataFolderLine = "Carpeta de datos: %1";
constexpr std::string_view kCredits =
    "Tarvelo reparte los turnos de los docentes entre las materias según sus preferencias, de modo que "
    "la mayor cantidad posible obtenga sus primeras opciones y queden cubiertas todas las materias que se "
    "puedan.";

constexpr std::string_view kFileMenu = "&Archivo";
constexpr std::string_view kHelpMenu = "A&yuda";

// The menu bar's commands: object name, text.
struct MenuCommand {
  const char* name;
  std::string_view text;
  // The signal that triggering the command emits; it is connected without a slot between, so a new
  // command needs only a table row and a signal.
  void (MenuWindow::*signal)();
};
constexpr MenuCommand kFileCommands[] = {
    {"CambiarCarpeta", "Cambiar carpeta de datos…", &MenuWindow::changeFolderRequested},
    {"Revisar", "Revisar los datos…", &MenuWindow::checkRequested},
    {"Historial", "Historial…", &MenuWindow::historyRequested},
    {"ImportarPlanilla", "Importar planilla…", &MenuWindow::importRequested},
    {"ExportarPlanilla", "Exportar planilla…", &MenuWindow::exportRequested},
    {"PedirPreferencias", "Pedir preferencias…", &MenuWindow::preferencesRequested},
};
constexpr MenuCommand kHelpCommands[] = {
    {"Ayuda", "Ayuda", &MenuWindow::helpRequested},
    {"AcercaDe", "Acerca de Tarvelo", &MenuWindow::aboutRequested},
};

// Option buttons, top to bottom: left, top, width, height.
constexpr QRect kOptionPlaces[3] = {{128, 120, 257, 17}, {128, 152, 305, 17}, {128, 184, 265, 25}};

}  // namespace

MenuWindow::MenuWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  // The menu bar goes above the client area, whose controls keep their places in it.
  QWidget* bar = addMenuBar();
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Cliente"));
  client->setFixedSize(kClientWidth, kClientHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(bar);
  layout->addWidget(client);
  // The bar's height is added so that the client keeps its full 370 pixels: a bar 22 high makes
  // the window 392.
  SetUpWindow(*this, Text(kProgramTitle), kClientWidth, kClientHeight + bar->sizeHint().height());

  auto* frame = new QGroupBox(client);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(40, 16, 425, 65);
  auto* heading = new QLabel(Text(kHeading), frame);
  heading->setObjectName(QStringLiteral("Heading"));
  heading->setGeometry(24, 16, 377, 41);
  // The geometry has to be set before this, as the width to fit is read from the label. From 24
  // points the size goes down by 0.25 at a time until the text fits 377 pixels or 6 points is
  // reached.
  heading->setFont(FittedFont(UiFont(FontFace::Serif, 24, true), heading->text(), heading->width()));
  heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  m_openCategory = new QPushButton(Text(kCargarDatos), client);
  m_openCategory->setObjectName(QStringLiteral("CargarDatos"));
  m_openCategory->setFont(UiFont(FontFace::Sans, 12, true));
  m_openCategory->setGeometry(168, 240, 177, 33);
  m_openCategory->setDefault(true);

  const auto profiles = AllProfiles();
  // kOptionPlaces and m_options have three entries, and the tab order below uses all three
  // buttons, so this expects exactly three profiles.
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    auto* option = new QRadioButton(Text(profiles[i].menuText), client);
    option->setObjectName(Text(WindowLookOf(profiles[i].key).menuOption));
    option->setFont(UiFont(FontFace::Sans, 9.75));
    option->setGeometry(kOptionPlaces[i]);
    // The filter sees a key before the button does, which lets eventFilter replace the button's
    // own arrow handling.
    option->installEventFilter(this);
    m_options[i] = option;
  }

  auto* credits = new QLabel(Text(kCredits), client);
  credits->setObjectName(QStringLiteral("Credits"));
  credits->setFont(UiFont(FontFace::Sans, 8.25));
  credits->setWordWrap(true);
  credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  credits->setGeometry(16, 304, 473, 49);

  m_dataFolder = new QLabel(client);
  m_dataFolder->setObjectName(QStringLiteral("CarpetaDeDatos"));
  m_dataFolder->setFont(UiFont(FontFace::Sans, 8.25));
  m_dataFolder->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  m_dataFolder->setGeometry(16, 280, 473, 17);

  // Each call places the second widget after the first, so the chain has to be built in this
  // order.
  setTabOrder(m_openCategory, m_options[0]);
  setTabOrder(m_options[0], m_options[1]);
  setTabOrder(m_options[1], m_options[2]);

  connect(m_openCategory, &QPushButton::clicked, this, &MenuWindow::openCategory);
}

QWidget* MenuWindow::addMenuBar() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("BarraDeMenu"));
  const auto addMenu = [this, bar](std::string_view title, const auto& commands) {
    QMenu* menu = bar->addMenu(Text(title));
    for (const MenuCommand& command : commands) {
      QAction* action = menu->addAction(Text(command.text));
      action->setObjectName(QString::fromLatin1(command.name));
      connect(action, &QAction::triggered, this, command.signal);
    }
    return menu;
  };
  addMenu(kFileMenu, kFileCommands);
  QMenu* help = addMenu(kHelpMenu, kHelpCommands);
  // Relies on the help command being the first row of kHelpCommands; another row put before it
  // would get the shortcut.
  help->actions().first()->setShortcut(QKeySequence::HelpContents);
  return bar;
}

void MenuWindow::setDataFolder(const std::filesystem::path& folder) {
  const QString path = ShownPath(folder);
  const QString line = Text(kDataFolderLine).arg(path);
  const QFontMetrics metrics(m_dataFolder->font());
  // When the whole line is too wide only the path is shortened, never the words before it. Its
  // room is the label's width less that of the line with an empty path: if those words take 100 of
  // the 473 pixels, the path gets 373.
  m_dataFolder->setText(metrics.horizontalAdvance(line) <= m_dataFolder->width()
                            ? line
                            : Text(kDataFolderLine)
                                  .arg(metrics.elidedText(
                                      path, Qt::ElideMiddle,
                                      m_dataFolder->width() -
                                          metrics.horizontalAdvance(Text(kDataFolderLine).arg(QString())))));
  m_dataFolder->setToolTip(path);
}

void MenuWindow::openCategory() {
  const auto profiles = AllProfiles();
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (m_options[i]->isChecked()) {
      // Hidden before the signal, because a directly connected receiver runs inside the emit and
      // shows the entry window there.
      hide();
      emit categoryChosen(profiles[i]);
      return;
    }
  }
  // Reached when no option is checked, as when the window first opens; the menu stays visible for
  // another try.
  ShowMessage(this, Text(kNoOptionSelected));
}

// The arrow keys choose the category, as in a Windows group of option buttons: the next
// option (the previous one with Up and Left, round the ends) is selected and takes the focus.
bool MenuWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int step = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right ? 1
                   : key->key() == Qt::Key_Up || key->key() == Qt::Key_Left  ? -1
                                                                             : 0;
  const auto at = std::find(std::begin(m_options), std::end(m_options), watched);
  // Other keys, and arrows with a modifier, go on to the usual handling, so Tab and Space work as
  // on any button.
  if (step == 0 || at == std::end(m_options) || key->modifiers() != Qt::NoModifier) {
    return QWidget::eventFilter(watched, event);
  }
  const int count = static_cast<int>(std::size(m_options));
  // Adding count keeps the remainder from going negative: Up on the first option gives (0 - 1 + 3)
  // % 3 = 2, the last one, and Down on the last gives (2 + 1 + 3) % 3 = 0.
  QRadioButton* next = m_options[(static_cast<int>(at - std::begin(m_options)) + step + count) % count];
  // Option buttons with the same parent exclude each other, so this also unchecks the one left.
  next->setChecked(true);
  next->setFocus(Qt::TabFocusReason);
  // Stops the event here; passed on, the button would handle the same key press again.
  return true;
}

void MenuWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides the window, which its owner still holds and deletes; the signal is what
  // ends the program.
  event->accept();
  emit closed();
}

}  // namespace tarvelo
