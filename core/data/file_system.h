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

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "data/result.h"

namespace tarvelo {

// The whole contents of `file`. Errors: "no existe", "no existe la carpeta «...»" (the
// folder that is missing), "es una carpeta, no un archivo", a special file refused before it
// is opened (see SpecialFileReason), "no se pudo abrir (sin permiso)", "no se pudo leer
// (...)". `Error::file` is the path as given.
[[nodiscard]] Result<std::string> ReadWholeFile(const std::filesystem::path& file);

// Replaces (or creates) `file` with exactly `bytes`, atomically. The folder must exist:
// this never creates folders. A read-only target is refused, and a symbolic link is written
// through (its target is replaced), as with a plain overwrite. Errors: "no existe la carpeta «...»", "es una
// carpeta, no un archivo", "no se pudo crear el archivo temporal (...)", "no se pudo escribir (disco lleno o
// sin permiso)" (or the precise cause when known), "no se pudo reemplazar (...)".
[[nodiscard]] Status ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// Replaces several files as ReplaceFile does, with the renames together at the end
// (CommitFiles).
[[nodiscard]] Status ReplaceFiles(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

// A file and the bytes it is to hold; nullopt: it is to be removed.
using FileChange = std::pair<std::filesystem::path, std::optional<std::string>>;
// Makes several changes with as few syncs as they need: every new file is first written
// whole to its temporary and then all of them are flushed, so a failure up to there leaves
// every file as it was (and no temporary); then, in the order given, each is renamed into
// place or removed, and each folder is synced once after the last. A step that fails there
// leaves the changes before it made and the others not; the error names the file. A file to
// be removed that does not exist is no step.
[[nodiscard]] Status CommitFiles(const std::vector<FileChange>& changes);

// Why `file` (followed through symbolic links) cannot be read or replaced as a data file:
// "es una carpeta, no un archivo", "es una tubería (FIFO), no un archivo", "es un
// dispositivo, no un archivo", "es un socket, no un archivo"; empty for a regular file and
// for a file that does not exist. Opening a FIFO would wait for a writer forever, so
// readers and writers ask this first.
[[nodiscard]] std::string SpecialFileReason(const std::filesystem::path& file);

// Removes the temporaries that an interrupted ReplaceFile(file, ...) left beside `file`
// (".<name>.<token>.tmp"). Best effort: a temporary that cannot be removed stays.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

// Creates `folder`, whose parent must exist. `existed` (if given) tells a folder that was
// already there, which is not an error. Error: "no se pudo crear la carpeta (...)".
[[nodiscard]] Status CreateFolder(const std::filesystem::path& folder, bool* existed = nullptr);
// Renames the file or folder `from` to `to` (which must not exist for a folder).
[[nodiscard]] Status RenameEntry(const std::filesystem::path& from, const std::filesystem::path& to);
// Keeps the file `from` also as `to`, which must not exist: a hard link where the file
// system has them (the bytes are not copied and are already on the disk), a copy written
// and flushed otherwise. The folder of `to` is not synced: the caller syncs it once.
[[nodiscard]] Status KeepCopy(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the entries made in `folder` durable (fsync of the folder where available).
void SyncFolder(const std::filesystem::path& folder);
// The names of the entries of `folder`, sorted bytewise; empty when it cannot be listed.
[[nodiscard]] std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
// Removes `path` and everything in it; best effort.
void RemoveTree(const std::filesystem::path& path);

// Puts a file holding `bytes` at `file` only when nothing of that name exists (a file, a
// folder, a link, even a broken one), whole (not durably: it is not synced, as a lock need
// not outlive a power cut): the bytes are written and flushed to a
// temporary beside it first, which is then given the name in one step that fails when the
// name is taken (a hard link, or where there are none a rename that does not replace), so
// that nobody ever sees the file empty or half written. Gives false when the name is taken.
[[nodiscard]] Result<bool> CreateExclusiveFile(const std::filesystem::path& file, std::string_view bytes);

// This process, as a lock file names it.
struct ProcessIdentity {
  std::string host;  // the computer's name
  std::string user;  // the login name
  long long pid = 0;
};
[[nodiscard]] ProcessIdentity ThisProcess();
// Whether process `pid` of this computer is still running; nullopt when it cannot be told.
[[nodiscard]] std::optional<bool> ProcessIsRunning(long long pid);

// A moment in the computer's local time.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
[[nodiscard]] LocalTime LocalTimeOf(std::time_t moment);
// When `file` was last written; nullopt when it cannot be told (it does not exist).
[[nodiscard]] std::optional<std::time_t> ModificationTime(const std::filesystem::path& file);

// The error that ReplaceFile(file, ...) gives when the folder of `file` is missing, so that
// a caller replacing several files can refuse before it writes any of them.
[[nodiscard]] Status CheckFolderExists(const std::filesystem::path& file);

// Whether files can be made in `folder` at all: a temporary file is created there (through
// the FileOps in use) and removed at once. A folder on a read-only share or disc, or one this
// user may not write in, refuses it; a folder that takes it may still fill up or be held by
// another program later, which the writes themselves report. The error's `file` is the
// folder; reasons: "no existe la carpeta", "no se puede escribir en la carpeta (sin
// permiso)", "no se puede escribir en la carpeta (el disco o la carpeta compartida es de
// solo lectura)", or another cause.
[[nodiscard]] Status FolderAcceptsWrites(const std::filesystem::path& folder);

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
  // Renames `from` to `to` only when nothing is named `to`, in one step (failing with
  // std::errc::file_exists otherwise); std::errc::operation_not_supported where the system
  // cannot tell the two apart in one step.
  virtual std::error_code renameNoReplace(const std::filesystem::path& from,
                                          const std::filesystem::path& to) = 0;
  virtual std::error_code remove(const std::filesystem::path& file) = 0;
  // Creates the folder `folder`, failing with std::errc::file_exists when it is already there.
  virtual std::error_code createFolder(const std::filesystem::path& folder) = 0;
  // Makes `to` a second name of the file `from` (a hard link); fails where the file system
  // has none (FAT, some network shares).
  virtual std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Makes a rename in `folder` durable (fsync of the folder where available); best effort.
  virtual void syncFolder(const std::filesystem::path& folder) = 0;
};

// The operating system's operations.
[[nodiscard]] FileOps& RealFileOps();
// Whether they are the ones in use (no ScopedFileOps is alive).
[[nodiscard]] bool UsingRealFileOps();
// The operations in use: the innermost live ScopedFileOps, or RealFileOps().
[[nodiscard]] FileOps& CurrentFileOps();

// How many processors this process may run on: those its affinity allows where the system
// tells (a program started under `taskset -c 0-5` gets 6 of the machine's 15), otherwise
// the hardware's count; at least 1. Lives here, beside the other calls to the system.
[[nodiscard]] unsigned UsableProcessors();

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
