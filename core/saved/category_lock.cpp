#include "saved/category_lock.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "data/data_paths.h"
#include "data/file_system.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::string_view kUnreadable = "ilegible";
// A lock's time this far ahead of the clock is not a time it was taken (clocks of a shared
// folder's computers differ by a little, never by this much).
constexpr std::time_t kClockSkewSeconds = 10 * 60;

std::string Clock(const std::optional<std::time_t>& moment) {
  if (!moment) return "desde una hora " + std::string(kUnreadable);
  const auto t = LocalTimeOf(*moment);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
  return "desde las " + std::string(text);
}

std::optional<std::string> Value(std::string_view bytes, std::string_view key) {
  const std::string prefix = std::string(key) + "=";
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const auto line = bytes.substr(start, end - start);
    if (line.substr(0, prefix.size()) == prefix) return std::string(line.substr(prefix.size()));
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<long long> WholeNumber(const std::optional<std::string>& text) {
  if (!text || text->empty() || text->size() > 18) return std::nullopt;  // no overflow
  long long value = 0;
  for (std::size_t i = 0; i < text->size(); ++i) {
    const char c = (*text)[i];
    if (c == '-' && i == 0 && text->size() > 1) continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return (*text)[0] == '-' ? -value : value;
}

std::string Field(std::string_view label, const std::optional<std::string>& value) {
  return std::string(label) + " " + (value && !value->empty() ? *value : std::string(kUnreadable));
}

// "(equipo X, usuario Y, desde las 10:42)".
std::string Who(const LockHolder& holder) {
  // Appended piece by piece: on «"(" + string&&» GCC 12 warns of an overlap, wrongly (GCC bug 105329).
  std::string who = "(";
  who.append(Field("equipo", holder.host)).append(", ").append(Field("usuario", holder.user));
  return who.append(", ").append(Clock(holder.since)).append(")");
}

bool WhollyReadable(const LockHolder& holder) {
  return holder.host && !holder.host->empty() && holder.user && holder.pid && holder.since;
}

// Why a lock may be taken over ("abiertos por un programa que ya terminó"), or empty when it
// is held. `written` is when the file was written, which tells the age of a lock whose own
// time cannot be read or lies in the future.
std::string WhyStale(const std::optional<LockHolder>& holder, const ProcessIdentity& me, std::time_t now,
                     std::optional<std::time_t> written) {
  // Every writer puts the file in place whole: one with no computer in it was never a lock.
  if (!holder || !holder->host || holder->host->empty()) return "sin datos legibles";
  if (*holder->host == me.host) {
    if (!holder->pid) return "abiertos en este equipo sin decir por qué programa";
    if (ProcessIsRunning(*holder->pid) == false) return "abiertos por un programa que ya terminó";
  }
  std::optional<std::time_t> taken = holder->since;
  if (!taken || *taken > now + kClockSkewSeconds) taken = written;
  if (taken && now - *taken > CategoryLock::kStaleAfterSeconds) return "abiertos desde hace más de un día";
  return {};
}

// A lock that cannot be made: the writer must not go on.
Error CannotLock(const fs::path& file, const std::string& reason) {
  return Error{PathText(file), 0,
               reason +
                   "; sin ese archivo no se puede asegurar que ningún otro programa guarde estos datos a la "
                   "vez, así que no se escribe nada"};
}

// Why `file` cannot serve as a lock, read or not: something other than a plain file.
std::string NotALockFile(const fs::path& file) {
  std::error_code ignored;
  const auto status = fs::symlink_status(file, ignored);
  if (fs::is_symlink(status)) return "es un enlace, no un archivo";
  if (fs::is_directory(status)) return "es una carpeta, no un archivo";
  if (fs::exists(status) && !fs::is_regular_file(status)) return SpecialFileReason(file);
  return {};
}

}  // namespace

std::string FormatLockHolder(const LockHolder& holder) {
  const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
  std::string out;
  out += "equipo=" + text(holder.host) + std::string(kLineEnd);
  out += "usuario=" + text(holder.user) + std::string(kLineEnd);
  out += "proceso=" + std::to_string(holder.pid.value_or(0)) + std::string(kLineEnd);
  out += "programa=" + holder.program + std::string(kLineEnd);
  out += "desde=" + std::to_string(static_cast<long long>(holder.since.value_or(0))) + std::string(kLineEnd);
  return out;
}

std::optional<LockHolder> ParseLockHolder(std::string_view bytes) {
  LockHolder holder;
  holder.host = Value(bytes, "equipo");
  if (holder.host && holder.host->empty()) holder.host.reset();
  holder.user = Value(bytes, "usuario");
  holder.program = Value(bytes, "programa").value_or("");
  holder.pid = WholeNumber(Value(bytes, "proceso"));
  if (holder.pid && *holder.pid <= 0) holder.pid.reset();
  if (const auto since = WholeNumber(Value(bytes, "desde"))) holder.since = static_cast<std::time_t>(*since);
  if (!holder.host && !holder.user && !holder.pid && !holder.since) return std::nullopt;
  return holder;
}

std::string HeldMessage(const CategoryProfile& profile, const LockHolder& holder) {
  const bool window = holder.program.empty() || holder.program == "ventana";
  return "Los datos de " + std::string(CategoryPeople(profile)) + " están abiertos " +
         (window ? std::string("en otra ventana") : "en " + holder.program) + " " + Who(holder);
}

Result<CategoryLock> CategoryLock::Acquire(const CategoryProfile& profile, const fs::path& appFolder,
                                           std::string_view program, std::string* notice) {
  return Acquire(OpenCategoryFolder(profile, appFolder), program, notice);
}

Result<CategoryLock> CategoryLock::Acquire(const CategoryFolder& category, std::string_view program,
                                           std::string* notice) {
  const auto& profile = category.profile;
  const auto& file = category.files.lock;
  const auto people = std::string(CategoryPeople(profile));
  const auto me = ThisProcess();
  LockHolder mine{me.host, me.user, me.pid, std::string(program), std::time(nullptr)};
  const auto bytes = FormatLockHolder(mine);
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto created = CreateExclusiveFile(file, bytes);
    if (!created.ok()) return CannotLock(file, created.error().reason);
    if (*created) {
      RemoveLeftoverTemporaries(file);  // of takers and writers that were stopped halfway
      return CategoryLock(file, bytes);
    }
    if (const auto reason = NotALockFile(file); !reason.empty()) return CannotLock(file, reason);
    auto held = ReadWholeFile(file);
    if (!held.ok()) {
      std::error_code ignored;
      if (!fs::exists(fs::symlink_status(file, ignored))) continue;  // released meanwhile
      return CannotLock(file, held.error().reason);
    }
    const auto holder = ParseLockHolder(*held);
    const auto why = WhyStale(holder, me, mine.since.value_or(0), ModificationTime(file));
    if (why.empty()) {
      if (WhollyReadable(*holder) || *holder->host == me.host)
        return Error{{}, 0, HeldMessage(profile, *holder)};
      return Error{{},
                   0,
                   "Los datos de " + people + " figuran abiertos en otro programa " + Who(*holder) +
                       ", pero el archivo «" + PathText(file) + "»" +
                       " no se puede leer del todo: si nadie más está usando Tarvelo, puede borrarlo"};
    }
    // Taken over by moving the stale file aside first: of two takers only one moves it.
    std::string asideName = ".";  // appended piece by piece: GCC bug 105329 (see Who)
    asideName.append(file.filename().string()).append(".").append(std::to_string(me.pid));
    asideName.append("-").append(std::to_string(attempt)).append(".tmp");
    auto aside = file.parent_path() / asideName;
    if (!RenameEntry(file, aside).ok()) continue;
    auto moved = ReadWholeFile(aside);
    if (!moved.ok() || *moved != *held) {
      // Someone else's fresh lock was moved: put it back if its place is still free.
      if (moved.ok()) (void)CreateExclusiveFile(file, *moved);
      (void)CurrentFileOps().remove(aside);
      continue;
    }
    (void)CurrentFileOps().remove(aside);
    if (notice != nullptr) {
      *notice =
          holder && holder->host
              ? "Se tomaron los datos de " + people + ", que figuraban " + why + " " + Who(*holder) + "."
              : "Se tomaron los datos de " + people + ": el archivo «" + PathText(file) + "»" +
                    ", que dice quién los tiene abiertos, estaba vacío o dañado.";
    }
  }
  auto created = CreateExclusiveFile(file, bytes);
  if (!created.ok()) return CannotLock(file, created.error().reason);
  if (*created) return CategoryLock(file, bytes);
  return Error{{}, 0, "Los datos de " + people + " están abiertos en otro programa"};
}

// The source's path is emptied explicitly, because release takes an empty path to mean that
// nothing is held. Otherwise the source's destructor could delete the file that the new object
// owns.
CategoryLock::CategoryLock(CategoryLock&& other) noexcept
    : m_file(std::exchange(other.m_file, {})), m_bytes(std::move(other.m_bytes)) {}

CategoryLock& CategoryLock::operator=(CategoryLock&& other) noexcept {
  // Without this test, assigning a lock to itself would release it.
  if (this != &other) {
    release();
    m_file = std::exchange(other.m_file, {});
    m_bytes = std::move(other.m_bytes);
  }
  return *this;
}

CategoryLock::~CategoryLock() { release(); }

void CategoryLock::release() {
  if (m_file.empty()) return;
  // The path is cleared before any file work, so a second call does nothing.
  const auto file = std::exchange(m_file, {});
  auto bytes = ReadWholeFile(file);
  // After a takeover the file at this path belongs to someone else, and its bytes differ. It is
  // then left in place, as it is when it cannot be read.
  if (bytes.ok() && *bytes == m_bytes) (void)CurrentFileOps().remove(file);
}

}  // namespace tarvelo
