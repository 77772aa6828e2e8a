#pragma once

// One writer per category. A window, or a command-line tool that writes, holds the
// category's lock file "\DatosAux\EnUso<cat>.txt" for as long as it may write: the file says
// who holds it (computer, user, process, program, since when) and is whole before anyone can
// see it (data/file_system.h: CreateExclusiveFile, which holds on a shared network folder
// too). A second writer is refused with a message naming the holder. A lock left by a process
// of this computer that has ended is taken over at once, whatever else it says; so is one
// older than a day, and one that cannot be read at all (no writer leaves one so); the taker
// is told. A lock that cannot be made (a folder or a link in its place, no permission) is an
// error naming the file: no writer writes without the lock. Readers never look at it.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/category_profile.h"
#include "data/result.h"
#include "saved/category_files.h"

namespace tarvelo {

// Who holds a lock, as read from its file; nullopt for a field that cannot be read.
struct LockHolder {
  std::optional<std::string> host;
  std::optional<std::string> user;
  std::optional<long long> pid;
  std::string program;  // "ventana", "tarvelo-cli generate", ...; empty: a window
  std::optional<std::time_t> since;
};

// The lock file's bytes, and back (nullopt for a file in which no field can be read).
[[nodiscard]] std::string FormatLockHolder(const LockHolder& holder);
[[nodiscard]] std::optional<LockHolder> ParseLockHolder(std::string_view bytes);

// "Los datos de Profesores están abiertos en otra ventana (equipo X, usuario Y, desde las
// 10:42)"; a command-line holder is named as such, a field that cannot be read as
// "ilegible".
[[nodiscard]] std::string HeldMessage(const CategoryProfile& profile, const LockHolder& holder);

class CategoryLock {
 public:
  static constexpr std::time_t kStaleAfterSeconds = 24 * 60 * 60;

  // Takes the category's lock for `program`. A lock held by another live writer is an error
  // with no file whose reason is HeldMessage() (or, for a lock of another computer that
  // cannot be read whole, says where it is and that it may be deleted); a stale one is taken
  // over and `notice` (if given) says so. A lock that cannot be made is an error naming it.
  [[nodiscard]] static Result<CategoryLock> Acquire(const CategoryFolder& category, std::string_view program,
                                                    std::string* notice = nullptr);
  [[nodiscard]] static Result<CategoryLock> Acquire(const CategoryProfile& profile,
                                                    const std::filesystem::path& appFolder,
                                                    std::string_view program, std::string* notice = nullptr);

  CategoryLock(CategoryLock&& other) noexcept;
  CategoryLock& operator=(CategoryLock&& other) noexcept;
  CategoryLock(const CategoryLock&) = delete;
  CategoryLock& operator=(const CategoryLock&) = delete;
  // Removes the lock file, if it is still this one's.
  ~CategoryLock();
  void release();

 private:
  CategoryLock(std::filesystem::path file, std::string bytes)
      : m_file(std::move(file)), m_bytes(std::move(bytes)) {}

  std::filesystem::path m_file;  // empty once released
  std::string m_bytes;
};

}  // namespace tarvelo
