#pragma once

// One writer per category. A window, or a command-line tool that writes, holds the
// category's lock file "\DatosAux\EnUso<cat>.txt" for as long as it may write: the file is
// created exclusively (which holds on a shared network folder too) and says who holds it
// (computer, user, process, program, since when). A second writer is refused with a message
// naming the holder. A lock left by a process that has ended on the same computer, or older
// than a day, is taken over, and the taker is told. Readers never look at it.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/category_profile.h"
#include "data/result.h"
#include "saved/category_files.h"

namespace tarvelo {

// Who holds a lock, as read from its file.
struct LockHolder {
  std::string host;
  std::string user;
  long long pid = 0;
  std::string program;  // "ventana", "tarvelo-cli generate", ...
  std::time_t since = 0;
};

// The lock file's bytes, and back (nullopt for a file that is not a whole lock).
[[nodiscard]] std::string FormatLockHolder(const LockHolder& holder);
[[nodiscard]] std::optional<LockHolder> ParseLockHolder(std::string_view bytes);

// "Profesores", "JTP y Ayudantes de Primera", "Ayudantes de Segunda".
[[nodiscard]] std::string_view CategoryPeople(const CategoryProfile& profile);

// "Los datos de Profesores están abiertos en otra ventana (equipo X, usuario Y, desde las
// 10:42)"; a command-line holder is named as such.
[[nodiscard]] std::string HeldMessage(const CategoryProfile& profile, const LockHolder& holder);

class CategoryLock {
 public:
  static constexpr std::time_t kStaleAfterSeconds = 24 * 60 * 60;

  // Takes the category's lock for `program`. A lock held by another live writer is an error
  // whose reason is HeldMessage(); a stale one is taken over and `notice` (if given) says so.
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
