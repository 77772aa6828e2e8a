#include "data/file_system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "data/data_paths.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#undef ReplaceFile  // windows.h's name for ReplaceFileW; ours is tarvelo::ReplaceFile
#else
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>  // renameat2 (glibc, with _GNU_SOURCE)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read once, never set
  return value != nullptr ? std::string(value) : std::string();
}

// ---- The operating system's primitives: the only code here that is not standard C++.

#ifdef _WIN32
using ChunkSize = unsigned int;
// Not inherited (as O_CLOEXEC elsewhere): a program started meanwhile would keep the file
// open, and so stop its replacement or removal, for as long as it runs.
int OpenForReading(const fs::path& file) {
  return ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int CreateExclusive(const fs::path& file) {
  return ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}
long long ReadChunk(int fd, char* buffer, ChunkSize size) { return ::_read(fd, buffer, size); }
long long WriteChunk(int fd, const char* data, ChunkSize size) { return ::_write(fd, data, size); }
int SyncToDisk(int fd) { return ::_commit(fd); }
int CloseFd(int fd) { return ::_close(fd); }
void SyncFolderToDisk(const fs::path&) {}  // the rename is written through (ReplaceByRename)

// Windows' errors in the terms the messages below know.
std::error_code FromWin32(DWORD code) {
  switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    default:
      return {static_cast<int>(code), std::system_category()};
  }
}

// An antivirus or the indexer holds a file for a moment: a file found busy is tried again
// for about half a second before it is reported as open in another program.
constexpr int kBusyAttempts = 10;
constexpr DWORD kBusyPauseMilliseconds = 50;

// True when another program has `file` open in a way that stops it from being replaced,
// as a spreadsheet or a text editor keeps the file it shows.
bool HeldOpenElsewhere(const fs::path& file) {
  for (int attempt = 1;; ++attempt) {
    const HANDLE handle =
        CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
      return false;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return false;
    if (attempt == kBusyAttempts) return true;
    Sleep(kBusyPauseMilliseconds);
  }
}

// Puts `from` in the place of `to` in one step, written through to the disk before it
// returns. Never copies: a rename that cannot be done in place fails and leaves `to` whole.
std::error_code ReplaceByRename(const fs::path& from, const fs::path& to) {
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD code = GetLastError();
    // Windows says "access denied" for a target open without sharing its deletion.
    if (code == ERROR_ACCESS_DENIED && HeldOpenElsewhere(to)) {
      return std::make_error_code(std::errc::device_or_resource_busy);
    }
    if (code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION) return FromWin32(code);
    if (attempt == kBusyAttempts) return std::make_error_code(std::errc::device_or_resource_busy);
    Sleep(kBusyPauseMilliseconds);
  }
}
std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
    return std::make_error_code(std::errc::file_exists);
  return FromWin32(code);
}
// A file that another program is reading at this moment (a second writer looking at a
// lock, an antivirus) cannot be deleted until it closes it: tried again, as a replacement is.
std::error_code RemoveFileEntry(const fs::path& file) {
  for (int attempt = 1;; ++attempt) {
    if (DeleteFileW(file.c_str())) return {};
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return {};  // nothing to remove
    if (code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION) return FromWin32(code);
    if (attempt == kBusyAttempts) return std::make_error_code(std::errc::device_or_resource_busy);
    Sleep(kBusyPauseMilliseconds);
  }
}
long long CurrentProcessId() { return ::_getpid(); }
std::string HostName() { return EnvironmentText("COMPUTERNAME"); }
std::string UserName() { return EnvironmentText("USERNAME"); }
std::optional<bool> IsRunning(long long pid) {
  if (pid <= 0 || pid > 0xFFFFFFFFLL) return std::nullopt;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) {
    // No such process; any other refusal (another user's process) says nothing.
    if (GetLastError() == ERROR_INVALID_PARAMETER) return false;
    return std::nullopt;
  }
  DWORD code = 0;
  const bool known = GetExitCodeProcess(process, &code) != 0;
  CloseHandle(process);
  if (!known) return std::nullopt;
  return code == STILL_ACTIVE;
}
#else
using ChunkSize = std::size_t;
int OpenForReading(const fs::path& file) { return ::open(file.c_str(), O_RDONLY | O_CLOEXEC); }
int CreateExclusive(const fs::path& file) {
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long ReadChunk(int fd, char* buffer, ChunkSize size) { return ::read(fd, buffer, size); }
long long WriteChunk(int fd, const char* data, ChunkSize size) { return ::write(fd, data, size); }
int SyncToDisk(int fd) { return ::fsync(fd); }
int CloseFd(int fd) { return ::close(fd); }
void SyncFolderToDisk(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  (void)::close(fd);
}
// POSIX locks are advisory: an open file never stops a rename over it.
bool HeldOpenElsewhere(const fs::path&) { return false; }
std::error_code ReplaceByRename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return error;
}
std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno == EINVAL || errno == ENOSYS) return std::make_error_code(std::errc::operation_not_supported);
  return LastError();
#else
  (void)from;
  (void)to;
  return std::make_error_code(std::errc::operation_not_supported);
#endif
}
std::error_code RemoveFileEntry(const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  return error;
}
long long CurrentProcessId() { return static_cast<long long>(::getpid()); }
std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}
std::string UserName() {
  if (const auto* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr) {
    return entry->pw_name;
  }
  return EnvironmentText("USER");
}
std::optional<bool> IsRunning(long long pid) {
  if (pid <= 0 || pid != static_cast<pid_t>(pid)) return std::nullopt;
  if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
  if (errno == ESRCH) return false;
  return std::nullopt;  // EPERM: running, under another user; anything else: unknown
}
#endif

constexpr ChunkSize kChunk = 1 << 20;
// Reads go through a smaller buffer: the data files are a few kilobytes, and every read
// would otherwise allocate and clear a whole megabyte.
constexpr ChunkSize kReadChunk = 1 << 16;

class RealOutputFile final : public OutputFile {
 public:
  explicit RealOutputFile(int fd) : m_fd(fd) {}
  ~RealOutputFile() override { (void)close(); }
  RealOutputFile(const RealOutputFile&) = delete;
  RealOutputFile& operator=(const RealOutputFile&) = delete;

  std::error_code write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const auto size = static_cast<ChunkSize>(std::min<std::size_t>(bytes.size(), kChunk));
      const long long written = WriteChunk(m_fd, bytes.data(), size);
      if (written < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }
  std::error_code flush() override { return SyncToDisk(m_fd) == 0 ? std::error_code() : LastError(); }
  std::error_code close() override {
    if (m_fd < 0) return {};
    const int fd = m_fd;
    m_fd = -1;
    return CloseFd(fd) == 0 ? std::error_code() : LastError();
  }

 private:
  int m_fd;  // -1 once closed
};

class RealOps final : public FileOps {
 public:
  std::error_code readAll(const fs::path& file, std::string& bytes) override {
    const int fd = OpenForReading(file);
    if (fd < 0) return LastError();
    bytes.clear();
    std::string buffer(kReadChunk, '\0');
    std::error_code error;
    for (;;) {
      const long long got = ReadChunk(fd, buffer.data(), kReadChunk);
      if (got < 0) {
        if (errno == EINTR) continue;
        error = LastError();
        break;
      }
      if (got == 0) break;
      bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    (void)CloseFd(fd);
    return error;
  }
  std::error_code createNew(const fs::path& file, std::unique_ptr<OutputFile>& out) override {
    const int fd = CreateExclusive(file);
    if (fd < 0) return LastError();
    out = std::make_unique<RealOutputFile>(fd);
    return {};
  }
  std::error_code rename(const fs::path& from, const fs::path& to) override {
    return ReplaceByRename(from, to);
  }
  std::error_code renameNoReplace(const fs::path& from, const fs::path& to) override {
    return RenameNoReplace(from, to);
  }
  std::error_code remove(const fs::path& file) override { return RemoveFileEntry(file); }
  void syncFolder(const fs::path& folder) override { SyncFolderToDisk(folder); }
  std::error_code createFolder(const fs::path& folder) override {
    std::error_code error;
    if (fs::create_directory(folder, error)) return {};
    return error ? error : std::make_error_code(std::errc::file_exists);
  }
  std::error_code link(const fs::path& from, const fs::path& to) override {
    std::error_code error;
    fs::create_hard_link(from, to, error);
    return error;
  }
};

FileOps* g_installedOps = nullptr;

// ---- Messages.

constexpr std::string_view kHeldOpen = "está abierto en otro programa; ciérrelo y vuelva a intentarlo";

// What went wrong, in Spanish; `fallback` when the cause is not one the clerk can act on.
std::string Cause(const std::error_code& error, std::string_view fallback) {
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
      error == std::errc::read_only_file_system) {
    return "sin permiso";
  }
  if (error == std::errc::no_space_on_device || error == std::errc::file_too_large) return "disco lleno";
  if (error == std::errc::no_such_file_or_directory) return "no existe";
  if (error == std::errc::is_a_directory) return "es una carpeta, no un archivo";
  if (error == std::errc::io_error) return "error de lectura o escritura del disco";
  if (error == std::errc::device_or_resource_busy) return std::string(kHeldOpen);
  return std::string(fallback);
}

Error FileError(const fs::path& file, std::string reason) {
  return Error{PathText(file), 0, std::move(reason)};
}

fs::path FolderOf(const fs::path& file) {
  auto folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The error for a file whose folder is missing, or nullopt when the folder is there.
std::optional<Error> MissingFolder(const fs::path& file) {
  const auto folder = FolderOf(file);
  std::error_code ignored;
  if (fs::is_directory(folder, ignored)) return std::nullopt;
  return FileError(file, "no existe la carpeta «" + PathText(folder) + "»");
}

std::string TemporaryToken() {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return std::to_string(seed) + "-" + std::to_string(counter++);
}

// Creates a fresh temporary next to `file`.
std::error_code CreateTemporary(FileOps& ops, const fs::path& file, fs::path& temporary,
                                std::unique_ptr<OutputFile>& out) {
  std::error_code error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path name = ".";
    name += file.filename();
    name += ".";  // not «"." + string&&», where GCC 12 warns of an overlap, wrongly (GCC bug 105329)
    name += TemporaryToken() + ".tmp";
    temporary = FolderOf(file) / name;
    error = ops.createNew(temporary, out);
    if (error != std::errc::file_exists) return error;
  }
  return error;
}

// A symbolic link is written through, as a plain overwrite would do, rather than replaced
// by a file of its own.
fs::path WrittenFile(const fs::path& file) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
  auto target = fs::weakly_canonical(file, error);
  return error ? file : target;
}

bool IsReadOnly(const fs::file_status& status) {
  return fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

FileOps& RealFileOps() {
  static RealOps ops;
  return ops;
}

FileOps& CurrentFileOps() { return g_installedOps != nullptr ? *g_installedOps : RealFileOps(); }
bool UsingRealFileOps() { return g_installedOps == nullptr; }

ScopedFileOps::ScopedFileOps(FileOps& ops) : m_previous(g_installedOps) { g_installedOps = &ops; }
ScopedFileOps::~ScopedFileOps() { g_installedOps = m_previous; }

Result<std::string> ReadWholeFile(const fs::path& file) {
  std::error_code error;
  const auto status = fs::status(file, error);
  if (!fs::exists(status)) {
    if (auto missing = MissingFolder(file)) return *missing;
    if (status.type() == fs::file_type::not_found) return FileError(file, "no existe");
  }
  if (auto special = SpecialFileReason(file); !special.empty()) return FileError(file, std::move(special));
  std::string bytes;
  error = CurrentFileOps().readAll(file, bytes);
  if (!error) return bytes;
  if (error == std::errc::no_such_file_or_directory) return FileError(file, "no existe");
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
    return FileError(file, "no se pudo abrir (sin permiso)");
  }
  return FileError(file, "no se pudo leer (" + Cause(error, "error del sistema") + ")");
}

std::string SpecialFileReason(const fs::path& file) {
  std::error_code ignored;
  switch (fs::status(file, ignored).type()) {
    case fs::file_type::directory:
      return "es una carpeta, no un archivo";
    case fs::file_type::fifo:
      return "es una tubería (FIFO), no un archivo";
    case fs::file_type::block:
    case fs::file_type::character:
      return "es un dispositivo, no un archivo";
    case fs::file_type::socket:
      return "es un socket, no un archivo";
    default:
      return {};
  }
}

void RemoveLeftoverTemporaries(const fs::path& file) {
  const auto target = WrittenFile(file);
  std::string prefix = ".";  // not «"." + string&&», where GCC 12 warns wrongly (GCC bug 105329)
  prefix += target.filename().string() + ".";
  const auto folder = FolderOf(target);
  for (const auto& name : FolderEntries(folder)) {
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(folder / name, ignored)))
      (void)CurrentFileOps().remove(folder / name);
  }
}

Status CreateFolder(const fs::path& folder, bool* existed) {
  if (existed != nullptr) *existed = false;
  const auto error = CurrentFileOps().createFolder(folder);
  if (!error) return Status::Ok();
  std::error_code ignored;
  if (error == std::errc::file_exists && fs::is_directory(fs::status(folder, ignored))) {
    if (existed != nullptr) *existed = true;
    return Status::Ok();
  }
  return FileError(folder, "no se pudo crear la carpeta (" + Cause(error, "error del sistema") + ")");
}

Status RenameEntry(const fs::path& from, const fs::path& to) {
  if (auto error = CurrentFileOps().rename(from, to)) {
    return FileError(to, "no se pudo reemplazar (" + Cause(error, "error del sistema") + ")");
  }
  CurrentFileOps().syncFolder(FolderOf(to));
  return Status::Ok();
}

Status KeepCopy(const fs::path& file, const fs::path& to) {
  auto& ops = CurrentFileOps();
  std::error_code ignored;
  const auto from = fs::is_symlink(fs::symlink_status(file, ignored)) ? fs::canonical(file, ignored) : file;
  if (!ops.link(from, to)) return Status::Ok();
  std::string bytes;
  if (auto error = ops.readAll(from, bytes)) {
    return FileError(from, "no se pudo leer (" + Cause(error, "error del sistema") + ")");
  }
  std::unique_ptr<OutputFile> out;
  if (auto error = ops.createNew(to, out)) {
    return FileError(to, "no se pudo crear (" + Cause(error, "error del sistema") + ")");
  }
  auto error = out->write(bytes);
  if (!error) error = out->flush();
  if (auto closed = out->close(); !error) error = closed;
  if (error) {
    (void)ops.remove(to);
    return FileError(to, "no se pudo escribir (" + Cause(error, "disco lleno o sin permiso") + ")");
  }
  // The copy keeps the time its bytes were written, as a second name does.
  fs::last_write_time(to, fs::last_write_time(from, ignored), ignored);
  return Status::Ok();
}

void SyncFolder(const fs::path& folder) { CurrentFileOps().syncFolder(folder); }

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveTree(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

Result<bool> CreateExclusiveFile(const fs::path& file, std::string_view bytes) {
  if (auto missing = MissingFolder(file)) return *missing;
  auto& ops = CurrentFileOps();
  const auto failed = [&file](std::string_view what, const std::error_code& error,
                              std::string_view fallback) {
    return FileError(file, std::string(what) + " (" + Cause(error, fallback) + ")");
  };
  // A temporary that vanishes before it is named (another writer clearing leftovers) is
  // written again.
  for (int attempt = 0;; ++attempt) {
    fs::path temporary;
    std::unique_ptr<OutputFile> out;
    if (auto error = CreateTemporary(ops, file, temporary, out)) {
      return failed("no se pudo crear", error, "error del sistema");
    }
    auto error = out->write(bytes);
    if (auto closed = out->close(); !error) error = closed;
    if (error) {
      (void)ops.remove(temporary);
      return failed("no se pudo escribir", error, "disco lleno o sin permiso");
    }
    error = ops.link(temporary, file);
    if (error && error != std::errc::file_exists) error = ops.renameNoReplace(temporary, file);
    if (error == std::errc::operation_not_supported) {
      // Neither step exists here (a rare network share): an exclusive create, which another
      // writer may see empty for a moment (it then takes it for a lock being written).
      (void)ops.remove(temporary);
      std::unique_ptr<OutputFile> direct;
      if (auto created = ops.createNew(file, direct)) {
        if (created == std::errc::file_exists) return false;
        return failed("no se pudo crear", created, "error del sistema");
      }
      error = direct->write(bytes);
      if (auto closed = direct->close(); !error) error = closed;
      if (error) {
        (void)ops.remove(file);
        return failed("no se pudo escribir", error, "disco lleno o sin permiso");
      }
      return true;
    }
    (void)ops.remove(temporary);  // after a link; after a rename there is nothing left to remove
    if (!error) return true;
    if (error == std::errc::file_exists) return false;
    if (error == std::errc::no_such_file_or_directory && attempt < 3) continue;
    return failed("no se pudo crear", error, "error del sistema");
  }
}

LocalTime LocalTimeOf(std::time_t moment) {
  std::tm parts{};
#ifdef _WIN32
  (void)::localtime_s(&parts, &moment);
#else
  (void)::localtime_r(&moment, &parts);
#endif
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::optional<std::time_t> ModificationTime(const fs::path& file) {
  std::error_code error;
  const auto written = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
}

ProcessIdentity ThisProcess() { return {HostName(), UserName(), CurrentProcessId()}; }

std::optional<bool> ProcessIsRunning(long long pid) { return IsRunning(pid); }

Status CheckFolderExists(const fs::path& file) {
  if (auto missing = MissingFolder(file)) return *missing;
  return Status::Ok();
}

Status FolderAcceptsWrites(const fs::path& folder) {
  std::error_code ignored;
  if (!fs::is_directory(folder, ignored)) return FileError(folder, "no existe la carpeta");
  auto& ops = CurrentFileOps();
  fs::path probe;
  std::unique_ptr<OutputFile> out;
  if (auto error = CreateTemporary(ops, folder / "tarvelo-prueba", probe, out)) {
    const auto cause = error == std::errc::read_only_file_system
                           ? std::string("el disco o la carpeta compartida es de solo lectura")
                           : Cause(error, "error del sistema");
    return FileError(folder, "no se puede escribir en la carpeta (" + cause + ")");
  }
  (void)out->close();
  (void)ops.remove(probe);  // best effort: a hidden ".tarvelo-prueba.*.tmp" is all that can stay
  return Status::Ok();
}

Status CheckReplaceable(const fs::path& file) {
  if (auto missing = MissingFolder(file)) return *missing;
  const auto target = WrittenFile(file);
  if (auto missing = MissingFolder(target)) return *missing;
  std::error_code ignored;
  const auto oldStatus = fs::status(target, ignored);
  if (auto special = SpecialFileReason(target); !special.empty()) return FileError(file, std::move(special));
  if (IsReadOnly(oldStatus)) return FileError(file, "no se pudo escribir (el archivo es de solo lectura)");
  if (fs::exists(oldStatus) && HeldOpenElsewhere(target)) {
    return FileError(file, "no se pudo reemplazar (" + std::string(kHeldOpen) + ")");
  }
  return Status::Ok();
}

namespace {

// A replacement written to its temporary, waiting for its flush and its rename.
struct PreparedReplacement {
  fs::path file;  // as given, for messages
  fs::path target;
  fs::path temporary;
  std::unique_ptr<OutputFile> out;  // open until flushed and closed
};

Error WriteFailed(const fs::path& file, const std::error_code& error) {
  return FileError(file, "no se pudo escribir (" + Cause(error, "disco lleno o sin permiso") + ")");
}

// Writes `bytes` to a fresh temporary beside `file`, left open for its flush.
Result<PreparedReplacement> Prepare(const fs::path& file, std::string_view bytes) {
  if (auto refused = CheckReplaceable(file); !refused.ok()) return refused.error();
  const auto target = WrittenFile(file);
  std::error_code ignored;
  const auto oldStatus = fs::status(target, ignored);

  auto& ops = CurrentFileOps();
  PreparedReplacement prepared{file, target, {}, nullptr};
  if (auto error = CreateTemporary(ops, target, prepared.temporary, prepared.out)) {
    return FileError(file, "no se pudo crear el archivo temporal en la carpeta «" +
                               PathText(FolderOf(target)) + "» (" + Cause(error, "error del sistema") + ")");
  }
  if (fs::exists(oldStatus)) fs::permissions(prepared.temporary, oldStatus.permissions(), ignored);
  if (auto error = prepared.out->write(bytes)) {
    (void)prepared.out->close();
    (void)ops.remove(prepared.temporary);
    return WriteFailed(file, error);
  }
  return prepared;
}

// Flushes and closes a prepared temporary: its bytes are on the disk before its rename.
Status Finish(PreparedReplacement& prepared) {
  auto error = prepared.out->flush();
  if (auto closed = prepared.out->close(); !error) error = closed;
  if (error) return WriteFailed(prepared.file, error);
  return Status::Ok();
}

void Discard(std::vector<PreparedReplacement>& prepared, std::size_t from) {
  for (std::size_t i = from; i < prepared.size(); ++i) {
    if (prepared[i].out) (void)prepared[i].out->close();
    (void)CurrentFileOps().remove(prepared[i].temporary);
  }
}

}  // namespace

Status ReplaceFile(const fs::path& file, std::string_view bytes) {
  return CommitFiles({{file, std::string(bytes)}});
}

Status ReplaceFiles(const std::vector<std::pair<fs::path, std::string>>& files) {
  std::vector<FileChange> changes;
  for (const auto& [file, bytes] : files) changes.emplace_back(file, bytes);
  return CommitFiles(changes);
}

Status CommitFiles(const std::vector<FileChange>& changes) {
  auto& ops = CurrentFileOps();
  // Every new file written first, then all flushed: a failure meanwhile leaves every file
  // as it was.
  std::vector<PreparedReplacement> prepared;
  for (const auto& [file, bytes] : changes) {
    if (!bytes) continue;
    auto one = Prepare(file, *bytes);
    if (!one.ok()) {
      Discard(prepared, 0);
      return one.error();
    }
    prepared.push_back(std::move(one.value()));
  }
  for (auto& one : prepared) {
    if (auto finished = Finish(one); !finished.ok()) {
      Discard(prepared, 0);
      return finished;
    }
  }
  // Then each put in place (or removed) in order, and each folder synced once at the end.
  std::vector<fs::path> folders;
  const auto syncFolders = [&folders, &ops] {
    for (const auto& folder : folders) ops.syncFolder(folder);
  };
  std::size_t next = 0;  // the next prepared replacement
  for (const auto& [file, bytes] : changes) {
    fs::path done;
    if (bytes) {
      auto& one = prepared[next++];
      if (auto error = ops.rename(one.temporary, one.target)) {
        Discard(prepared, next - 1);
        syncFolders();
        return FileError(one.file, "no se pudo reemplazar (" + Cause(error, "error del sistema") + ")");
      }
      done = one.target;
    } else {
      std::error_code ignored;
      if (!fs::exists(fs::symlink_status(file, ignored))) continue;
      if (auto error = ops.remove(file)) {
        Discard(prepared, next);
        syncFolders();
        return FileError(file, "no se pudo borrar (" + Cause(error, "error del sistema") + ")");
      }
      done = file;
    }
    const auto folder = FolderOf(done);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  syncFolders();
  return Status::Ok();
}

unsigned UsableProcessors() {
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace tarvelo
