#pragma once

// The data folder chosen last time. The window program remembers it with Qt's settings, in
// an INI file of the user's configuration folder; tarvelo-cli reads the same file here,
// without Qt, so that both programs find the same data folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvelo {

// The key, in the file's [General] section.
inline constexpr std::string_view kRememberedFolderKey = "carpetaDeDatos";

// The user's settings file: "Tarvelo/Tarvelo.ini" in $XDG_CONFIG_HOME (else ~/.config), or
// in %APPDATA% on Windows. nullopt when the environment names no such folder.
[[nodiscard]] std::optional<std::filesystem::path> UserSettingsFile();

// The text value of `key` in the [General] section of an INI file as Qt writes it: UTF-8,
// "key=value" lines, a value in double quotes where it holds a comma, semicolon, equals
// sign or outer blanks, backslash escapes (\\, \", \t, \xHHHH, ...) and "@@" for a text
// that starts with "@". nullopt when the key is missing or holds something other than one
// text (a list, or a value Qt wrote as "@Type(...)").
[[nodiscard]] std::optional<std::string> ReadIniText(std::string_view file, std::string_view key);

// The remembered folder in `settingsFile`; nullopt when the file, the key or the value is
// missing or empty.
[[nodiscard]] std::optional<std::filesystem::path> ReadRememberedFolder(
    const std::filesystem::path& settingsFile);

}  // namespace tarvelo
