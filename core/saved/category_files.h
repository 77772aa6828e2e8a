#pragma once

// Every file of a category, in one place: the lists it reads, and what it saves, locks and
// keeps. Everything that writes, copies, refuses or keeps a category's files takes them
// from here.

#include <filesystem>
#include <string>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"

namespace tarvelo {

struct CategoryFiles {
  // What a save writes (the names file last: it records what the others hold).
  std::filesystem::path store, flag, listing, names;
  // The fixed placements (written by the same save, before the names file, when there are any).
  std::filesystem::path fixed;
  std::filesystem::path report;              // what a generate writes
  std::filesystem::path flagRead;            // the flag file as it is read (the same file, another spelling)
  std::filesystem::path lock;                // the one-writer lock
  std::filesystem::path history;             // the folder of the copies kept before each save
  std::vector<std::filesystem::path> lists;  // the department's lists the category reads
};

// The names file's literal: "\DatosAux\NombresProf.txt".
[[nodiscard]] std::string RowNamesFile(const CategoryProfile& profile);
// The fixed placements' literal: "\DatosAux\FijadosProf.txt".
[[nodiscard]] std::string FixedPlacementsFileLiteral(const CategoryProfile& profile);
// The lock file's literal: "\DatosAux\EnUsoProf.txt".
[[nodiscard]] std::string LockFileLiteral(const CategoryProfile& profile);
// The history folder's literal: "\DatosAux\Historial\Prof".
[[nodiscard]] std::string HistoryFolderLiteral(const CategoryProfile& profile);

// The category's files resolved against the data folder (data/data_paths.h).
[[nodiscard]] CategoryFiles ResolveCategoryFiles(const CategoryProfile& profile,
                                                 const std::filesystem::path& appFolder);

// A category's place on disk: its profile, the data folder, and the category's files
// resolved there. A command resolves it once and hands it down, so that nothing it calls
// looks the same files up again.
struct CategoryFolder {
  const CategoryProfile& profile;
  std::filesystem::path folder;
  CategoryFiles files;
};

// The category's folder, its files resolved (ResolveCategoryFiles).
[[nodiscard]] CategoryFolder OpenCategoryFolder(const CategoryProfile& profile,
                                                const std::filesystem::path& appFolder);

// The folders in which the category's commands make or replace files, each once, in this
// order: the folder of the store, flag, names and lock (DatosAux), then that of the listing
// and the report (the data folder). The history's folders are made inside the first.
[[nodiscard]] std::vector<std::filesystem::path> WrittenFolders(const CategoryFiles& files);

// Whether the category's commands can write at all: FolderAcceptsWrites (data/file_system.h)
// for each of its WrittenFolders that exists, the first refusal given (its `file` is the
// folder). A missing folder is left to the writes, which name it.
[[nodiscard]] Status CategoryAcceptsWrites(const CategoryFiles& files);

// True when `file` is a file of any category in `appFolder` (its lists, listing, report) or
// lies in DatosAux, which holds only what the program keeps: a file the clerk names for a
// command to write must be none of these. Compared as the same file when it exists, and by
// its resolved path without regard to letter case when it does not.
[[nodiscard]] bool IsCategoryFile(const std::filesystem::path& appFolder, const std::filesystem::path& file);

}  // namespace tarvelo
