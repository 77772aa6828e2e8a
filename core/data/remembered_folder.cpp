/*
 * Finds the user's settings file and reads the remembered folder from it, following the INI format
 * of Qt's settings. ReadRememberedFolder loads the file, ReadIniText finds the key's line in the
 * general section, and UnescapedText decodes its value into UTF-8, from which the path is built.
 * Each step answers nullopt when it has nothing usable, so a caller sees a missing file, a missing
 * key and an unsuitable value alike.
 */
#include "data/remembered_folder.h"

#include <cstdlib>

#include "data/file_system.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Text of blanks only must leave here, because substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A UTF-16 code unit from an escape, as UTF-8.
void AppendUtf8(std::string& text, unsigned unit) {
  // One, two or three bytes depending on size: F1 becomes C3 B1, and 20AC becomes E2 82 AC.
  if (unit < 0x80) {
    text += static_cast<char>(unit);
  } else if (unit < 0x800) {
    text += static_cast<char>(0xC0 | (unit >> 6));
    text += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (unit >> 12));
    text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

int DigitValue(char c, int base) {
  // 16 is below neither base, so a character that is no digit ends as -1, as do "8" and "a" in
  // base 8.
  int value = 16;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

char SimpleEscape(char c) {
  switch (c) {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
      return c;
    // Zero means "not a simple escape". The escape \0 itself is handled by the caller as an octal
    // number.
    default:
      return '\0';
  }
}

// Qt's reading of one value: quotes group, backslashes escape, an unquoted comma makes a
// list (nullopt here), blanks at the ends of the unquoted text are dropped.
std::optional<std::string> UnescapedText(std::string_view value) {
  std::string text;
  bool quoted = false;
  std::size_t i = 0;
  while (i < value.size()) {
    const char c = value[i++];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      return std::nullopt;
    } else if (c != '\\') {
      text += c;
    } else if (i < value.size()) {
      const char e = value[i++];
      const int base = e == 'x' ? 16 : (e >= '0' && e <= '7' ? 8 : 0);
      if (const char simple = SimpleEscape(e); simple != '\0') {
        text += simple;
      } else if (base != 0) {
        // In octal the character after the backslash is already the first digit; in hex it is the
        // "x" and counts for nothing. So \101 runs 1, 8, 65 and gives "A", and \xf1 runs 15, 241
        // and gives "ñ".
        unsigned unit = base == 8 ? static_cast<unsigned>(e - '0') : 0;
        for (int digit; i < value.size() && (digit = DigitValue(value[i], base)) >= 0; ++i) {
          unit = (unit * static_cast<unsigned>(base) + static_cast<unsigned>(digit)) & 0xFFFF;
        }
        AppendUtf8(text, unit);
      }  // any other escaped character is dropped, as Qt does
    }
  }
  // A leading "@" is stored doubled, so "@@home" means "@home". This must be tested before the
  // single "@" below.
  if (text.rfind("@@", 0) == 0) return text.substr(1);
  if (!text.empty() && text.front() == '@') return std::nullopt;  // "@Variant(...)" and the like
  return text;
}

}  // namespace

std::optional<fs::path> UserSettingsFile() {
#ifdef _WIN32
  // The wide-character call keeps letters in the user name that the narrow code page may lack.
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData == nullptr || *appData == L'\0') return std::nullopt;
  return fs::path(appData) / "Tarvelo" / "Tarvelo.ini";
#else
  fs::path config;
  // A relative or empty XDG_CONFIG_HOME is ignored and HOME is used instead.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    config = fs::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return config / "Tarvelo" / "Tarvelo.ini";
#endif
}

std::optional<std::string> ReadIniText(std::string_view file, std::string_view key) {
  bool inGeneral = true;  // keys before any section are Qt's [General] ones
  std::size_t start = 0;
  while (start < file.size()) {
    auto end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    auto line = Trimmed(file.substr(start, end - start));
    start = end + 1;
    // The line is trimmed again because blanks may stand before the CR.
    if (!line.empty() && line.back() == '\r') line = Trimmed(line.substr(0, line.size() - 1));
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      inGeneral = line == "[General]";
      continue;
    }
    const auto equals = line.find('=');
    // The first line with the key decides: if its value is a list, the result is nullopt and no
    // later line is tried.
    if (!inGeneral || equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != key) continue;
    return UnescapedText(Trimmed(line.substr(equals + 1)));
  }
  return std::nullopt;
}

std::optional<fs::path> ReadRememberedFolder(const fs::path& settingsFile) {
  const auto bytes = ReadWholeFile(settingsFile);
  if (!bytes) return std::nullopt;
  const auto text = ReadIniText(*bytes, kRememberedFolderKey);
  if (!text || text->empty()) return std::nullopt;
  // Going through u8string makes the path read the bytes as UTF-8; on Windows a plain string would
  // be read in the system code page.
  return fs::path(std::u8string(text->begin(), text->end()));
}

}  // namespace tarvelo
