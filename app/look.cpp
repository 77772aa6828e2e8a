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
#include "data/data_paths.h"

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

QFont UiFont(FontFace face, double pointSize, bool bold) {
  QFont font(FamilyFor(face));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setStyleHint(face == FontFace::Sans ? QFont::SansSerif : QFont::Serif);
  return font;
}

// Goes down a quarter point at a time, so 24 becomes 23.75, then 23.5, until the text fits. It
// stops at 6 points even if the text is still too wide, and a font that already fits comes back
// unchanged.
QFont FittedFont(QFont font, const QString& text, int width) {
  constexpr double kSmallest = 6;
  constexpr double kStep = 0.25;
  while (font.pointSizeF() > kSmallest && QFontMetrics(font).horizontalAdvance(text) > width) {
    font.setPointSizeF(font.pointSizeF() - kStep);
  }
  return font;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Several renderings let Qt take a near size for a title bar or a task switcher instead of
  // scaling one picture.
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/tarvelo/tarvelo-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

// Call it before the window is shown, since changing the flags of a visible window hides it. The
// size set here is the one ScrollingClient takes as the client's.
void SetUpWindow(QWidget& window, const QString& caption, int clientWidth, int clientHeight) {
  window.setWindowTitle(caption);
  window.setWindowIcon(ProgramIcon());
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  window.setFixedSize(clientWidth, clientHeight);
}

namespace {

// Room left for the title bar and borders that the window system adds around a window not
// yet shown (a Windows title bar is about 31 pixels, its borders 8).
constexpr QSize kFrameRoom{16, 40};

const QScreen* ScreenOf(const QWidget& window) {
  return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QSize ScreenRoom(const QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  return screen->availableGeometry().size() - frame.expandedTo(kFrameRoom);
}

void FitOnScreen(QWidget& window) {
  // A window not sized yet takes the size its content asks, its wrapped texts whole.
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  window.resize(window.size().boundedTo(ScreenRoom(window)));
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return;
  // Fitting comes first because centring uses the frame's final size.
  FitOnScreen(window);
  const QRect available = screen->availableGeometry();
  QRect frame = window.frameGeometry();
  frame.moveCenter(available.center());
  // A window as tall as the screen starts at its top, title bar included.
  frame.moveTop(std::max(frame.top(), available.top()));
  frame.moveLeft(std::max(frame.left(), available.left()));
  window.move(frame.topLeft());
}

}  // namespace tarvelo
