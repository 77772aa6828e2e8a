#pragma once

// The one layer that touches files. Everything else in the data layer works on bytes.
//
// Reading takes a whole file at once. Replacing a file never leaves it torn: the new
// bytes go to a temporary file in the same folder, which is flushed to the disk and then
// renamed over the target; when any step fails the temporary is removed and the old
// file is left as it was. Errors are Spanish and name the file (or the missing folder).
//
// The primitive operations go through FileOps so that tests can make the N-th write,
// flush or rename fail; production code uses RealFileOps() unless a ScopedFileOps is alive.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "data/result.h"

namespace tarvelo {

// The whole contents of `file`. Errors: "no existe", "no existe la carpeta «...»" (the
// folder that is missing), "es una carpeta, no un archivo", "no se pudo abrir (sin permiso)",
// "no se pudo leer (...)". `Error::file` is the path as given.
[[nodiscard]] Result<std::string> ReadWholeFile(const std::filesystem::path& file);

// Replaces (or creates) `file` with exactly `bytes`, atomically. The folder must exist:
// this never creates folders. A read-only target is refused, and a symbolic link is written
// through (its target is replaced), as with a plain overwrite. Errors: "no existe la carpeta «...»", "es una
// carpeta, no un archivo", "no se pudo crear el archivo temporal (...)", "no se pudo escribir (disco lleno o
// sin permiso)" (or the precise cause when known), "no se pudo reemplazar (...)".
[[nodiscard]] Status ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// The error that ReplaceFile(file, ...) gives when the folder of `file` is missing, so that
// a caller replacing several files can refuse before it writes any of them.
[[nodiscard]] Status CheckFolderExists(const std::filesystem::path& file);

// The error that ReplaceFile(file, ...) gives before it writes anything: the folder is
// missing, a folder stands in the file's place, the file is read-only, or (on Windows)
// another program holds it open. A caller replacing several files checks them all first,
// so that one that cannot be replaced stops the lot.
[[nodiscard]] Status CheckReplaceable(const std::filesystem::path& file);

// A file opened for writing by FileOps::createNew.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes all of `bytes` (retrying short writes).
  virtual std::error_code write(std::string_view bytes) = 0;
  // Pushes what was written down to the disk (fsync where available).
  virtual std::error_code flush() = 0;
  // Closes the file; further calls do nothing. The destructor closes an open file too.
  virtual std::error_code close() = 0;
};

// The primitive file operations. Each returns an empty error_code on success.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual std::error_code readAll(const std::filesystem::path& file, std::string& bytes) = 0;
  // Creates `file`, failing with std::errc::file_exists when it is already there.
  virtual std::error_code createNew(const std::filesystem::path& file, std::unique_ptr<OutputFile>& out) = 0;
  // Renames `from` to `to`, replacing `to` when it exists.
  virtual std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual std::error_code remove(const std::filesystem::path& file) = 0;
  // Makes a rename in `folder` durable (fsync of the folder where available); best effort.
  virtual void syncFolder(const std::filesystem::path& folder) = 0;
};

// The operating system's operations.
[[nodiscard]] FileOps& RealFileOps();
// The operations in use: the innermost live ScopedFileOps, or RealFileOps().
[[nodiscard]] FileOps& CurrentFileOps();

// Installs `ops` for the lifetime of this object (tests only; not thread-safe).
class ScopedFileOps {
 public:
  explicit ScopedFileOps(FileOps& ops);
  ~ScopedFileOps();
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;

 private:
  FileOps* m_previous;
};

}  // namespace tarvelo
