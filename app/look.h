#pragma once

// How Tarvelo's windows look and speak: fonts, window properties and message boxes,
// the same on every window.

#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>
#include <filesystem>
#include <string_view>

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

// Qt's own texts in Spanish (the file dialogs, the context menus of text boxes) and its
// dates and numbers as Spanish writes them, from Qt's translations where the program's Qt
// keeps them or, installed on Windows, from the "translations" folder beside the program.
void SpeakSpanish();

// UTF-8 text for a widget.
[[nodiscard]] QString Text(std::string_view utf8);

// A folder or file path that Qt gives (always with '/'), cleaned and with the platform's
// own separators, so that messages, the menu and the remembered folder name it as the
// system does (`C:\Datos\Profes.txt` on Windows, never `C:/Datos\Profes.txt`).
[[nodiscard]] std::filesystem::path PathFromQt(const QString& path);

// A path as the clerk reads it in a message: UTF-8 text with the platform's own separators.
[[nodiscard]] QString ShownPath(const std::filesystem::path& path);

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

// A modal message box titled "Tarvelo", with no icon and one "Aceptar" button, a child of
// `parent`; returns when it is closed.
void ShowMessage(QWidget* parent, const QString& text);
// The same box with a button of `offer` («Copiar la ruta») beside «Aceptar»; true when the
// clerk pressed it.
[[nodiscard]] bool ShowMessageOffering(QWidget* parent, const QString& text, const QString& offer);
// The same box with «Sí» and «No» (No by default, and for Escape); true for «Sí».
[[nodiscard]] bool AskYesNo(QWidget* parent, const QString& text);
// What to do with work not yet saved, as a window closes.
enum class UnsavedWorkAnswer { Save, Discard, Cancel };
// The same box with «Guardar» (the default), «No guardar» and «Cancelar» (also Escape and the
// box's own close button).
[[nodiscard]] UnsavedWorkAnswer AskAboutUnsavedWork(QWidget* parent, const QString& text);

}  // namespace tarvelo
