/*
 * Turns the file literals of the category profiles into real paths and builds the rules about the
 * data folder on that lookup. ResolveDataPath walks a literal one component at a time and asks
 * LookUp for each real spelling, which comes from the disk or from the map a live
 * ScopedPathLookups keeps for the thread. HoldsDepartmentLists resolves the list files that way,
 * and choosing the data folder, finding the shipped sample and classifying a copy target rest on
 * its answer. The yes-or-no checks take an error_code, so a failed query yields an answer instead
 * of an exception.
 */
#include "data/data_paths.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "data/category_profile.h"
#include "data/file_system.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef ReplaceFile  // windows.h's name for ReplaceFileW; ours is tarvelo::ReplaceFile
#endif

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The views point into `literal`, which must outlive them. "\DatosAux\PrefProf.txt" gives an empty
// piece at 0, which is skipped, then "DatosAux" and "PrefProf.txt"; the last piece sets `start` to
// size + 1, which ends the loop.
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

#ifdef _WIN32
// The name under which `component` exists in `folder`, or nullopt. The file system finds
// the entry whatever the case of the letters; its real name is the one it reports, so that
// the paths shown and the names of replaced files are the folder's own.
std::optional<fs::path> FindEntry(const fs::path& folder, const fs::path& component) {
  // FindFirstFileW takes these characters as wildcards, so a component holding one could match an
  // unrelated entry.
  if (component.native().find_first_of(L"*?") != fs::path::string_type::npos) return std::nullopt;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder / component).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return fs::path(found.cFileName);
}
#else
// Works on the native characters (char or wchar_t) so that no entry name is re-encoded.
template <class Char>
Char FoldAscii(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// Only A to Z are folded: two names that differ in the case of an accented letter stay different.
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
  // The exact spelling wins without listing the folder. symlink_status does not follow links, so a
  // link whose target is gone still counts as an entry.
  if (fs::exists(fs::symlink_status(folder / component, error))) return component;
  std::optional<fs::path> best;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    auto name = it->path().filename();
    if (!EqualIgnoringAsciiCase(name.native(), component.native())) continue;
    // Directory order is unspecified, so the smallest name is kept to make the choice repeatable:
    // for "profes.txt", "PROFES.TXT" is taken before "Profes.txt" because 'R' sorts before 'r'.
    if (!best || name.native() < best->native()) best = std::move(name);
  }
  return best;
}
#endif

// The lookups of the live ScopedPathLookups of this thread, by folder and component.
using Lookups = std::map<std::pair<fs::path::string_type, fs::path::string_type>, std::optional<fs::path>>;
// Null while no scope is alive on the thread; LookUp then asks the file system every time.
thread_local Lookups* t_lookups = nullptr;

std::optional<fs::path> LookUp(const fs::path& folder, const fs::path& component) {
  if (t_lookups == nullptr) return FindEntry(folder, component);
  const auto key = std::make_pair(folder.native(), component.native());
  if (const auto known = t_lookups->find(key); known != t_lookups->end()) return known->second;
  // Misses are stored too. A file created later in the scope is still answered with nullopt, and
  // ResolveDataPath then appends the literal's spelling, which is the name it was created under.
  return t_lookups->emplace(key, FindEntry(folder, component)).first->second;
}

}  // namespace

ScopedPathLookups::ScopedPathLookups() : m_owner(t_lookups == nullptr) {
  if (m_owner) t_lookups = new Lookups;
}

// Only the scope that allocated the map frees it, so an inner scope leaves the outer one's lookups
// alive. The pointer is per thread: a scope must end on the thread where it began.
ScopedPathLookups::~ScopedPathLookups() {
  if (!m_owner) return;
  delete t_lookups;
  t_lookups = nullptr;
}

// With a folder "DatosAux" on disk, "\datosaux\Nuevo.txt" takes "DatosAux" from the lookup, misses
// on "Nuevo.txt" and appends that name as written. After the first miss nothing more is looked up,
// since nothing can exist below a missing entry.
fs::path ResolveDataPath(const fs::path& appFolder, std::string_view literal) {
  fs::path resolved = appFolder;
  bool stillExists = true;
  for (auto text : SplitLiteral(literal)) {
    const fs::path component{std::string(text)};
    if (stillExists) {
      if (auto found = LookUp(resolved, component)) {
        resolved /= *found;
        continue;
      }
      stillExists = false;
    }
    resolved /= component;
  }
  return resolved;
}

// u8string() yields char8_t elements, which do not convert to std::string by themselves; the bytes
// are copied one by one.
std::string PathText(const fs::path& path) {
  const auto text = path.u8string();
  return {text.begin(), text.end()};
}

// Going through u8string tells the path constructor the encoding; from plain char, Windows would
// read the bytes in its own code page.
fs::path PathFromUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// ---- Which folder is the data folder.

namespace {

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::status(path, error));
}

// Unlike IsFolder, this does not follow links: a dangling link exists here, which keeps
// CopySampleDepartment from replacing it.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

Error FolderError(const fs::path& folder, std::string_view reason) {
  return Error{{}, 0, "Carpeta de datos " + PathText(folder) + ": " + std::string(reason)};
}

Error CreateError(const fs::path& folder) {
  return Error{{}, 0, "No se pudo crear la carpeta «" + PathText(folder) + "»."};
}

}  // namespace

std::vector<std::string_view> DepartmentListFiles() {
  std::vector<std::string_view> files;
  for (const auto& profile : AllProfiles()) {
    for (auto literal : {profile.staffListFile, profile.courseFile, profile.optionalCourseFile}) {
      // A literal that is empty or all separators makes the search return npos; the minimum turns
      // that into removing the whole text, and the empty rest is skipped below.
      literal.remove_prefix(std::min(literal.find_first_not_of("\\/"), literal.size()));
      if (!literal.empty() && std::find(files.begin(), files.end(), literal) == files.end())
        files.push_back(literal);
    }
  }
  return files;
}

bool HoldsDepartmentLists(const fs::path& folder) {
  if (!IsFolder(folder)) return false;
  const auto files = DepartmentListFiles();
  // A list that is missing resolves to the literal's own spelling, for which Exists then answers
  // false.
  return std::any_of(files.begin(), files.end(),
                     [&](std::string_view file) { return Exists(ResolveDataPath(folder, file)); });
}

std::optional<DataFolderChoice> ChooseDataFolder(const DataFolderCandidates& candidates) {
  // Returned without looking at the disk; CheckDataFolder is the test that can report a wrong
  // folder.
  if (candidates.commandLine) return DataFolderChoice{*candidates.commandLine, DataFolderSource::CommandLine};
  if (candidates.programFolder && HoldsDepartmentLists(*candidates.programFolder)) {
    return DataFolderChoice{*candidates.programFolder, DataFolderSource::ProgramFolder};
  }
  if (candidates.remembered && HoldsDepartmentLists(*candidates.remembered)) {
    return DataFolderChoice{*candidates.remembered, DataFolderSource::Remembered};
  }
  return std::nullopt;
}

Status CheckDataFolder(const fs::path& folder) {
  std::error_code error;
  const auto status = fs::status(folder, error);
  if (fs::is_directory(status)) return Status::Ok();
  return FolderError(folder, fs::exists(status) ? "no es una carpeta." : "no existe.");
}

std::optional<fs::path> InstalledSampleDepartment(const fs::path& programFolder) {
  for (auto sample : {programFolder / ".." / "share" / "tarvelo" / "ejemplo", programFolder / "ejemplo"}) {
    // The ".." is folded in the text alone: "/usr/bin" leads to "/usr/share/tarvelo/ejemplo"
    // without reading the disk.
    sample = sample.lexically_normal();
    if (HoldsDepartmentLists(sample)) return sample;
  }
  return std::nullopt;
}

bool IsInstalledSample(const fs::path& folder, const std::optional<fs::path>& installedSample) {
  if (installedSample && IsSameFolder(folder, *installedSample)) return true;
#ifndef _WIN32
  const fs::path systemSample = "/usr/share/tarvelo/ejemplo";
  std::error_code ignored;
  if (fs::is_directory(systemSample, ignored) && IsSameFolder(folder, systemSample)) return true;
#endif
  return false;
}

std::string InstalledSampleRefusal(const fs::path& folder) {
  return "La carpeta " + PathText(folder) +
         " es el ejemplo que trae el programa: se deja como está, para poder copiarlo otra vez.";
}

// The iterator reports a folder before its contents, so each target folder is in place before the
// files that go into it. A failure stops the copy and leaves what was already copied; running it
// again skips those files and goes on with the rest.
Status CopySampleDepartment(const fs::path& sample, const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // create_directories returns false for a folder that was already there, so success is judged by
  // the error code and by what is now on disk.
  if (error || !IsFolder(folder)) return CreateError(folder);
  for (fs::recursive_directory_iterator it(sample, error), end; !error && it != end; it.increment(error)) {
    // Found whatever its letter case, so that a clerk's "profes.txt" is not doubled.
    const auto target = ResolveDataPath(folder, fs::relative(it->path(), sample).generic_string());
    if (it->is_directory()) {
      if (!Exists(target) && !fs::create_directory(target, error)) {
        return CreateError(target);
      }
      continue;
    }
    if (Exists(target)) continue;
    auto bytes = ReadWholeFile(it->path());
    if (!bytes) return bytes.error();
    if (auto written = ReplaceFile(target, *bytes); !written) return written;
  }
  // A failed listing also ends the loop above, and only `error` tells it from a finished copy.
  if (error) return Error{{}, 0, "No se pudo leer la carpeta «" + PathText(sample) + "»."};
  return Status::Ok();
}

// When either path is missing or cannot be read, equivalent reports an error and the answer is
// false, unless the two paths are spelled alike.
bool IsSameFolder(const fs::path& a, const fs::path& b) {
  if (a == b) return true;
  std::error_code error;
  return fs::equivalent(a, b, error);
}

SampleTarget ClassifySampleTarget(const fs::path& folder) {
  std::error_code error;
  const auto status = fs::symlink_status(folder, error);
  // Tested before `error`, because a missing path may set the error code as well, and it must come
  // out as New, not Occupied.
  if (status.type() == fs::file_type::not_found) return SampleTarget::New;
  if (error || !IsFolder(folder)) return SampleTarget::Occupied;
  if (HoldsDepartmentLists(folder)) return SampleTarget::Department;
  const fs::directory_iterator first(folder, error);
  if (error) return SampleTarget::Occupied;
  // An iterator already equal to the end iterator has found no entry at all.
  return first == fs::directory_iterator() ? SampleTarget::Empty : SampleTarget::Occupied;
}

std::vector<fs::path> UserGuidePlaces(const fs::path& programFolder) {
  return {(programFolder / ".." / "share" / "tarvelo" / "guia" / "index.html").lexically_normal(),
          (programFolder / "guia" / "index.html").lexically_normal()};
}

std::optional<fs::path> InstalledUserGuide(const fs::path& programFolder) {
  for (const auto& place : UserGuidePlaces(programFolder)) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) return place;
  }
  return std::nullopt;
}

}  // namespace tarvelo
