#pragma once

// A real temporary folder for tests, removed with everything in it when destroyed.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tarvelo::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

  // Writes `bytes` to `relative` (folders created as needed) and returns the full path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;
  // The file's whole contents; empty when it cannot be read.
  [[nodiscard]] std::string read(const std::filesystem::path& relative) const;
  [[nodiscard]] bool exists(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path m_path;
};

// The bytes of a file anywhere; empty when it cannot be read.
[[nodiscard]] std::string ReadFileBytes(const std::filesystem::path& path);

// Every file under `folder`, by its path relative to it ('/' between names), with its bytes.
[[nodiscard]] std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder);

// Copies the folder `from`'s entries, folders with everything in them, into the folder `to`
// (made when missing). Entry by entry: mingw's std::filesystem::copy takes two folders on
// one drive for the same folder (it compares inode numbers, which Windows does not have).
void CopyFolderInto(const std::filesystem::path& from, const std::filesystem::path& to);

// The source tree's root (for examples/ and other checked-in data).
[[nodiscard]] std::filesystem::path SourceDir();

}  // namespace tarvelo::testing
