#include "data/data_paths.h"

#include <optional>
#include <system_error>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string_view> SplitLiteral(std::string_view literal) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start <= literal.size()) {
    auto end = literal.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = literal.size();
    if (end > start) components.push_back(literal.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

#ifdef _WIN32
// The name under which `component` exists in `folder`, or nullopt. The file system finds
// the entry whatever the case of the letters; its real name is the one it reports, so that
// the paths shown and the names of replaced files are the folder's own.
std::optional<fs::path> FindEntry(const fs::path& folder, const fs::path& component) {
  if (component.native().find_first_of(L"*?") != fs::path::string_type::npos) return std::nullopt;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder / component).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return fs::path(found.cFileName);
}
#else
// Works on the native characters (char or wchar_t) so that no entry name is re-encoded.
template <class Char>
Char FoldAscii(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

bool EqualIgnoringAsciiCase(const fs::path::string_type& a, const fs::path::string_type& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The name under which `component` exists in `folder`, or nullopt.
std::optional<fs::path> FindEntry(const fs::path& folder, const fs::path& component) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(folder / component, error))) return component;
  std::optional<fs::path> best;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    auto name = it->path().filename();
    if (!EqualIgnoringAsciiCase(name.native(), component.native())) continue;
    if (!best || name.native() < best->native()) best = std::move(name);
  }
  return best;
}
#endif

}  // namespace

fs::path ResolveDataPath(const fs::path& appFolder, std::string_view literal) {
  fs::path resolved = appFolder;
  bool stillExists = true;
  for (auto text : SplitLiteral(literal)) {
    const fs::path component{std::string(text)};
    if (stillExists) {
      if (auto found = FindEntry(resolved, component)) {
        resolved /= *found;
        continue;
      }
      stillExists = false;
    }
    resolved /= component;
  }
  return resolved;
}

std::string PathText(const fs::path& path) {
  const auto text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace tarvelo
