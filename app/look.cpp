#include "look.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <array>

#include "data/category_profile.h"

namespace tarvelo {
namespace {

QString FamilyFor(FontFace face) {
  const bool sans = face == FontFace::Sans;
#ifdef Q_OS_WIN
  // Windows keeps "MS Sans Serif" as a bitmap face of a few sizes only; "Microsoft Sans
  // Serif" is its scalable twin with the same widths, present on every Windows.
  if (sans && QFontDatabase::hasFamily(QStringLiteral("Microsoft Sans Serif"))) {
    return QStringLiteral("Microsoft Sans Serif");
  }
#endif
  const QString named = sans ? QStringLiteral("MS Sans Serif") : QStringLiteral("Times New Roman");
  if (QFontDatabase::hasFamily(named)) return named;
  return sans ? QStringLiteral("Liberation Sans") : QStringLiteral("Liberation Serif");
}

}  // namespace

void SpeakSpanish() {
  const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
  QLocale::setDefault(spanish);
  // qtbase_es.qm holds every text of the widgets the program uses.
  static QTranslator qtTexts;
  for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
    if (qtTexts.load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(&qtTexts);
      return;
    }
  }
}

const CategoryWindowLook& WindowLookOf(CategoryKey key) {
  // In the order of CategoryKey: Prof, JtpAy1, AySeg.
  static const std::array<CategoryWindowLook, 3> kLooks = {{
      {.menuOption = "Option1",
       .entryWindow = "Form2",
       .clientSize = {600, 643},
       .staffSelector = "Combo6",
       .optionalSelector = "Combo1"},
      {.menuOption = "Option2",
       .entryWindow = "Form3",
       .clientSize = {600, 635},
       .staffSelector = "Combo1",
       .optionalSelector = {}},
      {.menuOption = "Option3",
       .entryWindow = "Form4",
       .clientSize = {600, 635},
       .staffSelector = "Combo1",
       .optionalSelector = {}},
  }};
  return kLooks.at(static_cast<std::size_t>(key));
}

QFont UiFont(FontFace face, double pointSize, bool bold) {
  QFont font(FamilyFor(face));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setStyleHint(face == FontFace::Sans ? QFont::SansSerif : QFont::Serif);
  return font;
}

QFont FittedFont(QFont font, const QString& text, int width) {
  constexpr double kSmallest = 6;
  constexpr double kStep = 0.25;
  while (font.pointSizeF() > kSmallest && QFontMetrics(font).horizontalAdvance(text) > width) {
    font.setPointSizeF(font.pointSizeF() - kStep);
  }
  return font;
}

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::filesystem::path PathFromQt(const QString& path) {
  return std::filesystem::path(QDir::toNativeSeparators(QDir::cleanPath(path)).toStdU16String());
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/tarvelo/tarvelo-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

void SetUpWindow(QWidget& window, const QString& caption, int clientWidth, int clientHeight) {
  window.setWindowTitle(caption);
  window.setWindowIcon(ProgramIcon());
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  window.setFixedSize(clientWidth, clientHeight);
}

namespace {

constexpr const char* kClientSizeProperty = "tarveloClientSize";  // the side panel included
constexpr const char* kSidePanelProperty = "tarveloSidePanel";
constexpr const char* kSideWidthProperty = "tarveloSideWidth";
constexpr const char* kSideMinimumWidthProperty = "tarveloSideMinimumWidth";
// Room left for the title bar and borders that the window system adds around a window not
// yet shown (a Windows title bar is about 31 pixels, its borders 8).
constexpr QSize kFrameRoom{16, 40};

const QScreen* ScreenOf(const QWidget& window) {
  return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QWidget* ScrollingClient(QWidget& window, SidePanel side) {
  const QSize clientSize = window.size();
  if (side.widget == nullptr) side.width = 0;
  window.setFixedSize(clientSize.width() + side.width, clientSize.height());
  window.setProperty(kClientSizeProperty, window.size());
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* scroll = new QScrollArea(&window);
  scroll->setObjectName(QStringLiteral("Desplazamiento"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(false);
  layout->addWidget(scroll, 1);
  if (side.widget != nullptr) {
    side.widget->setParent(&window);
    side.widget->setFixedWidth(side.width);
    layout->addWidget(side.widget, 0);
    window.setProperty(kSidePanelProperty, QVariant::fromValue<QObject*>(side.widget));
    window.setProperty(kSideWidthProperty, side.width);
    window.setProperty(kSideMinimumWidthProperty, std::min(side.minimumWidth, side.width));
  }
  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("Cliente"));
  client->setFixedSize(clientSize);
  scroll->setWidget(client);
  return client;
}

void FitOnScreen(QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return;
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  const QSize room = screen->availableGeometry().size() - frame.expandedTo(kFrameRoom);
  const QVariant wanted = window.property(kClientSizeProperty);
  if (!wanted.isValid()) {
    // A window not sized yet takes the size its content asks, its wrapped texts whole.
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    window.resize(window.size().boundedTo(room));
    return;
  }
  QSize size = wanted.toSize();
  // A scroll bar along one side takes room from the other.
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  if (size.height() > room.height()) size.rwidth() += bar;
  // The side panel gives up width before the client scrolls sideways.
  auto* side = qobject_cast<QWidget*>(window.property(kSidePanelProperty).value<QObject*>());
  if (side != nullptr) {
    const int sideWidth = window.property(kSideWidthProperty).toInt();
    const int spare = sideWidth - window.property(kSideMinimumWidthProperty).toInt();
    const int given = std::clamp(size.width() - room.width(), 0, spare);
    side->setFixedWidth(sideWidth - given);
    size.rwidth() -= given;
  }
  if (size.width() > room.width()) size.rheight() += bar;
  window.setFixedSize(size.boundedTo(room));
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return;
  FitOnScreen(window);
  const QRect available = screen->availableGeometry();
  QRect frame = window.frameGeometry();
  frame.moveCenter(available.center());
  // A window as tall as the screen starts at its top, title bar included.
  frame.moveTop(std::max(frame.top(), available.top()));
  frame.moveLeft(std::max(frame.left(), available.left()));
  window.move(frame.topLeft());
}

// Every box of the program: its title and icon, the text as it is, over the whole program.
static void PrepareBox(QMessageBox& box, const QString& text) {
  box.setWindowTitle(Text(kProgramTitle));
  box.setWindowIcon(ProgramIcon());
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setWindowModality(Qt::ApplicationModal);
}

void ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  PrepareBox(box, text);
  QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

bool ShowMessageOffering(QWidget* parent, const QString& text, const QString& offer) {
  QMessageBox box(parent);
  PrepareBox(box, text);
  QPushButton* offered = box.addButton(offer, QMessageBox::ActionRole);
  QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  return box.clickedButton() == offered;
}

bool AskYesNo(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  PrepareBox(box, text);
  QPushButton* yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

UnsavedWorkAnswer AskAboutUnsavedWork(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  PrepareBox(box, text);
  QPushButton* save = box.addButton(QStringLiteral("Guardar"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("No guardar"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return UnsavedWorkAnswer::Save;
  if (box.clickedButton() == discard) return UnsavedWorkAnswer::Discard;
  return UnsavedWorkAnswer::Cancel;
}

}  // namespace tarvelo
