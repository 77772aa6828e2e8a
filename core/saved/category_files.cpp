/*
 * Turns a category profile's file literals into paths under the data folder and answers questions
 * about those paths. ResolveCategoryFiles fills a CategoryFiles; the write check and the
 * membership test work on that struct, each with its own list of fields, so a new kind of file
 * must be added in both places. Nothing is cached, and paths are compared through SameFile.
 */
#include "saved/category_files.h"

#include <algorithm>
#include <system_error>

#include "data/data_paths.h"
#include "data/file_system.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The folder that holds what the program keeps for every category.
constexpr std::string_view kKeptFolder = "\\DatosAux";

// Lowers ASCII letters and leaves other bytes alone, so "PROF.TXT" matches "prof.txt" but an
// accented capital keeps its bytes and differs from its small form.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return text;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  // With an error code, equivalent() gives false instead of throwing when a path is missing; the
  // text comparison below then decides. It also runs for two existing files, so names differing
  // just in ASCII case count as the same.
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return Lowered(fs::absolute(a, error).lexically_normal().generic_string()) ==
         Lowered(fs::absolute(b, error).lexically_normal().generic_string());
}

// True when `file` lies inside `folder` (compared as SameFile compares).
bool Inside(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  for (auto parent = fs::absolute(file, error).lexically_normal().parent_path(); !parent.empty();
       parent = parent.parent_path()) {
    if (SameFile(parent, folder)) return true;
    // A root is its own parent, so without this break the loop would not end.
    if (parent == parent.parent_path()) break;
  }
  return false;
}

}  // namespace

std::string RowNamesFile(const CategoryProfile& profile) {
  return "\\DatosAux\\Nombres" + std::string(profile.keyName) + ".txt";
}

std::string FixedPlacementsFileLiteral(const CategoryProfile& profile) {
  return "\\DatosAux\\Fijados" + std::string(profile.keyName) + ".txt";
}

std::string LockFileLiteral(const CategoryProfile& profile) {
  return "\\DatosAux\\EnUso" + std::string(profile.keyName) + ".txt";
}

std::string HistoryFolderLiteral(const CategoryProfile& profile) {
  return "\\DatosAux\\Historial\\" + std::string(profile.keyName);
}

CategoryFolder OpenCategoryFolder(const CategoryProfile& profile, const fs::path& appFolder) {
  // The result keeps a reference to the profile, which must outlive it.
  return CategoryFolder{profile, appFolder, ResolveCategoryFiles(profile, appFolder)};
}

CategoryFiles ResolveCategoryFiles(const CategoryProfile& profile, const fs::path& appFolder) {
  CategoryFiles files;
  files.store = ResolveDataPath(appFolder, profile.storeFile);
  files.flag = ResolveDataPath(appFolder, profile.flagFileWritten);
  files.listing = ResolveDataPath(appFolder, profile.listingFile);
  files.names = ResolveDataPath(appFolder, RowNamesFile(profile));
  files.fixed = ResolveDataPath(appFolder, FixedPlacementsFileLiteral(profile));
  files.report = ResolveDataPath(appFolder, profile.reportFile);
  files.flagRead = ResolveDataPath(appFolder, profile.flagFileRead);
  files.lock = ResolveDataPath(appFolder, LockFileLiteral(profile));
  files.history = ResolveDataPath(appFolder, HistoryFolderLiteral(profile));
  for (const auto literal : {profile.staffListFile, profile.courseFile, profile.optionalCourseFile}) {
    // An empty literal means the category has no such list, so the vector may hold fewer than
    // three paths.
    if (!literal.empty()) files.lists.push_back(ResolveDataPath(appFolder, literal));
  }
  return files;
}

std::vector<fs::path> WrittenFolders(const CategoryFiles& files) {
  std::vector<fs::path> folders;
  for (const auto* file :
       {&files.store, &files.flag, &files.names, &files.lock, &files.listing, &files.report}) {
    auto folder = file->parent_path();
    // First occurrence wins, which fixes the order callers see. The fixed placements need no
    // entry: their literal shares the names file's folder.
    if (std::none_of(folders.begin(), folders.end(), [&](const fs::path& f) { return SameFile(f, folder); }))
      folders.push_back(std::move(folder));
  }
  return folders;
}

Status CategoryAcceptsWrites(const CategoryFiles& files) {
  for (const auto& folder : WrittenFolders(files)) {
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) continue;
    if (auto refused = FolderAcceptsWrites(folder); !refused.ok()) return refused;
  }
  return Status::Ok();
}

bool IsCategoryFile(const fs::path& appFolder, const fs::path& file) {
  // Covers the history and anything else under that folder, whatever its name, before the
  // per-category comparison.
  if (Inside(file, ResolveDataPath(appFolder, kKeptFolder))) return true;
  for (const auto& profile : AllProfiles()) {
    const auto files = ResolveCategoryFiles(profile, appFolder);
    auto own = files.lists;
    own.insert(own.end(), {files.store, files.flag, files.flagRead, files.listing, files.names, files.fixed,
                           files.report, files.lock});
    if (std::any_of(own.begin(), own.end(), [&](const fs::path& f) { return SameFile(f, file); }))
      return true;
  }
  return false;
}

}  // namespace tarvelo
