#pragma once

// How Tarvelo's windows look: fonts, window properties, the program's icon, the same on
// every window.

#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>

#include "category_windows.h"  // the entry windows' table, which every window names
#include "data/category_profile.h"

class QWidget;

namespace tarvelo {

enum class FontFace { Sans, Serif };

// The named face ("MS Sans Serif", on Windows "Microsoft Sans Serif" first; "Times New
// Roman") when the system has it, otherwise its metric-compatible stand-in ("Liberation
// Sans", "Liberation Serif"), set explicitly so that no other substitute is picked.
[[nodiscard]] QFont UiFont(FontFace face, double pointSize, bool bold = false);

// `font`, or a smaller size of it at which `text` fits in `width` on one line: a heading
// keeps its face and weight on a system whose stand-in face runs wider.
[[nodiscard]] QFont FittedFont(QFont font, const QString& text, int width);

// A top-level window of the program: `caption`, the program's icon, a fixed client size,
// a close and a minimize button but no maximize button.
void SetUpWindow(QWidget& window, const QString& caption, int clientWidth, int clientHeight);
// The room for the window's client on its screen (the primary one before it is shown): the
// screen's available area less the window's frame, or room for a title bar and borders.
[[nodiscard]] QSize ScreenRoom(const QWidget& window);
// Makes the window no larger than its screen's available area, less room for its frame.
void FitOnScreen(QWidget& window);
// Fits the window on its screen, then places it in the centre of the screen's available area.
void CentreOnScreen(QWidget& window);

// The program's icon, from the PNG renderings of app/resources/tarvelo.svg.
[[nodiscard]] QIcon ProgramIcon();

}  // namespace tarvelo
