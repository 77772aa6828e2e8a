/*
 * Lets one program at a time hold a category's data, by means of a small text file that names the
 * holder. Acquire creates the file exclusively; if it already exists, the holder is parsed and
 * either reported in the error or, when stale, moved aside so that creation can be tried again.
 * The CategoryLock returned owns the file and removes it on destruction. The exact bytes written
 * serve as proof of ownership, so release compares them before it deletes anything.
 */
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

std::string Clock(std::time_t moment) {
  const auto t = LocalTimeOf(moment);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
  return text;
}

// Returns the text after "key=" on the first line that starts with it. A missing key and an empty
// value both give an empty string. Each CR LF also yields an empty line between its two
// characters, which matches no key.
std::string Value(std::string_view bytes, std::string_view key) {
  const std::string prefix = std::string(key) + "=";
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const auto line = bytes.substr(start, end - start);
    if (line.substr(0, prefix.size()) == prefix) return std::string(line.substr(prefix.size()));
    start = end + 1;
  }
  return {};
}

// Age is tested first and applies to a holder on any machine. The process test needs the same
// host, because a process number means nothing on another one. On true, why holds the phrase that
// Acquire puts into its notice.
bool Stale(const LockHolder& holder, const ProcessIdentity& me, std::time_t now, std::string& why) {
  if (now - holder.since > CategoryLock::kStaleAfterSeconds) {
    why = "abiertos desde hace más de un día";
    return true;
  }
  if (holder.host == me.host && ProcessIsRunning(holder.pid) == false) {
    why = "abiertos por un programa que ya terminó";
    return true;
  }
  return false;
}

}  // namespace

std::string FormatLockHolder(const LockHolder& holder) {
  std::string out;
  out += "equipo=" + holder.host + std::string(kLineEnd);
  out += "usuario=" + holder.user + std::string(kLineEnd);
  out += "proceso=" + std::to_string(holder.pid) + std::string(kLineEnd);
  out += "programa=" + holder.program + std::string(kLineEnd);
  out += "desde=" + std::to_string(static_cast<long long>(holder.since)) + std::string(kLineEnd);
  return out;
}

// Only the process and the time are required, since staleness is judged from them. Text that is
// not a number, or is too large for one, gives nullopt; the names may be empty.
std::optional<LockHolder> ParseLockHolder(std::string_view bytes) {
  LockHolder holder;
  holder.host = Value(bytes, "equipo");
  holder.user = Value(bytes, "usuario");
  holder.program = Value(bytes, "programa");
  const auto pid = Value(bytes, "proceso");
  const auto since = Value(bytes, "desde");
  if (pid.empty() || since.empty()) return std::nullopt;
  try {
    holder.pid = std::stoll(pid);
    holder.since = static_cast<std::time_t>(std::stoll(since));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return holder;
}

// Returns a view into the caption, so the caption's text must outlive it. "Distribución de X"
// gives "X"; a caption without that beginning comes back whole.
std::string_view CategoryPeople(const CategoryProfile& profile) {
  constexpr std::string_view kPrefix = "Distribución de ";
  auto caption = profile.caption;
  if (caption.substr(0, kPrefix.size()) == kPrefix) caption.remove_prefix(kPrefix.size());
  return caption;
}

std::string HeldMessage(const CategoryProfile& profile, const LockHolder& holder) {
  const bool window = holder.program.empty() || holder.program == "ventana";
  return "Los datos de " + std::string(CategoryPeople(profile)) + " están abiertos " +
         (window ? std::string("en otra ventana") : "en " + holder.program) + " (equipo " + holder.host +
         ", usuario " + holder.user + ", desde las " + Clock(holder.since) + ")";
}

Result<CategoryLock> CategoryLock::Acquire(const CategoryProfile& profile, const fs::path& appFolder,
                                           std::string_view program, std::string* notice) {
  const auto file = ResolveDataPath(appFolder, LockFileLiteral(profile));
  const auto me = ThisProcess();
  LockHolder mine{me.host, me.user, me.pid, std::string(program), std::time(nullptr)};
  const auto bytes = FormatLockHolder(mine);
  // The tries are limited so that programs competing for the same file cannot keep each other here
  // for ever.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto created = CreateExclusiveFile(file, bytes);
    if (!created.ok()) return created.error();
    // Creation succeeded, so the file is ours. A false value without an error means that the file
    // already exists, and the steps below look at its holder.
    if (*created) return CategoryLock(file, bytes);

    auto held = ReadWholeFile(file);
    if (!held.ok()) {
      std::error_code ignored;
      if (!fs::exists(fs::symlink_status(file, ignored))) continue;  // released meanwhile
      return held.error();
    }
    auto holder = ParseLockHolder(*held);
    if (!holder) {
      // Being written this very moment, or damaged: only its age tells.
      std::error_code error;
      const auto written = fs::last_write_time(file, error);
      const auto age = fs::file_time_type::clock::now() - written;
      if (error || age < std::chrono::hours(24)) {
        return Error{{},
                     0,
                     "Los datos de " + std::string(CategoryPeople(profile)) +
                         " están abiertos en otro programa (" + PathText(file) + ")"};
      }
      holder = LockHolder{"?", "?", 0, {}, 0};
    }
    std::string why;
    if (!Stale(*holder, me, mine.since, why)) return Error{{}, 0, HeldMessage(profile, *holder)};
    // Taken over by moving the stale file aside first: of two takers only one moves it.
    auto aside = file;
    // The process number in the name keeps two takers from moving the file to the same place.
    aside += "." + std::to_string(me.pid) + ".viejo";
    if (!RenameEntry(file, aside).ok()) continue;
    auto moved = ReadWholeFile(aside);
    // Between the reading and the move another program may have replaced the stale lock. Only the
    // bytes judged stale may be thrown away.
    if (!moved.ok() || *moved != *held) {
      // Someone else's fresh lock was moved: put it back if its place is still free.
      if (moved.ok()) (void)CreateExclusiveFile(file, *moved);
      (void)CurrentFileOps().remove(aside);
      continue;
    }
    (void)CurrentFileOps().remove(aside);
    if (notice != nullptr) {
      *notice = "Se tomaron los datos de " + std::string(CategoryPeople(profile)) + ", que figuraban " + why +
                " (equipo " + holder->host + ", usuario " + holder->user + ", desde las " +
                Clock(holder->since) + ").";
    }
  }
  // If the third try has just cleared a stale file, the loop ends before creating its own; this
  // last creation covers that case.
  auto created = CreateExclusiveFile(file, bytes);
  if (created.ok() && *created) return CategoryLock(file, bytes);
  return Error{
      {}, 0, "Los datos de " + std::string(CategoryPeople(profile)) + " están abiertos en otro programa"};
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
