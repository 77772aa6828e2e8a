#include "data/data_paths.h"

#include <optional>
#include <system_error>
#include <vector>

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
