#pragma once

// The program's message boxes: titled "Tarvelo", with no icon, the same on every window.

#include <QString>

class QWidget;

namespace tarvelo {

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
