#pragma once

// How Tarvelo's windows speak: Spanish for Qt's own texts, UTF-8 text for widgets, and
// paths as the clerk reads them.

#include <QString>
#include <filesystem>
#include <string_view>

namespace tarvelo {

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

}  // namespace tarvelo
