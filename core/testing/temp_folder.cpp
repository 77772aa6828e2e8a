/*
 * Gives each test its own directory under the system's temporary path, with byte-exact reads,
 * writes and copies on real files. The constructor creates the directory and lets a failure throw,
 * while the destructor puts file system errors into a code it ignores, since a throw there would
 * end the program. The members join their argument to the folder's path, and the free functions
 * take a path as it is.
 */
#include "testing/temp_folder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace tarvelo::testing {
namespace {

// Only picks a name; the constructor creates the folder. The random number separates test
// processes running at once, and the counter separates folders within one process even if the
// device repeats a number.
std::filesystem::path UniqueTempPath() {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  const auto name = "tarvelo-test-" + std::to_string(device()) + "-" + std::to_string(counter++);
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace

TempFolder::TempFolder() : m_path(UniqueTempPath()) { std::filesystem::create_directories(m_path); }

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have made parts read-only; give write access back before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // A subfolder regains access here, before increment() tries to descend into it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  // The walk yields only what lies beneath m_path, so the folder itself needs its own call.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::write(const std::filesystem::path& relative, std::string_view bytes) const {
  const auto full = m_path / relative;
  std::filesystem::create_directories(full.parent_path());
  // Binary mode keeps Windows from turning LF into CR LF; trunc replaces an earlier file.
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::string TempFolder::read(const std::filesystem::path& relative) const {
  return ReadFileBytes(m_path / relative);
}

bool TempFolder::exists(const std::filesystem::path& relative) const {
  return std::filesystem::exists(m_path / relative);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open is at its end at once, which gives the empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CopyFolderInto(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy(entry.path(), to / entry.path().filename(),
                          std::filesystem::copy_options::recursive);
  }
}

std::filesystem::path SourceDir() {
#ifdef TARVELO_SOURCE_DIR
  return TARVELO_SOURCE_DIR;
#else
  // Without the macro, tests must be started from the source root.
  return std::filesystem::current_path();
#endif
}

std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).generic_string()] = ReadFileBytes(entry.path());
  }
  return files;
}

}  // namespace tarvelo::testing
