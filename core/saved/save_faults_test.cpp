// A save and a report write that fail part-way lose nothing: for every primitive file
// operation of a whole save followed by a report write, that operation is made to fail, and
// afterwards each file is whole (either its previous bytes or its new ones, never a mix or
// a fragment), readable, without temporaries beside it, and the caller got the error with
// the file's name. Then the folders themselves go wrong: read-only, missing, or a folder in
// a file's place.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "data/data_paths.h"
#include "data/distribution_report.h"
#include "data/file_system.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "saved/saved_data.h"
#include "testing/faulty_file_ops.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempFolder;

// ---- The files of each category, spelled as they land in the sample department.

struct CategoryFiles {
  const CategoryProfile* profile;
  fs::path listing;
  fs::path store;
  fs::path flag;
  fs::path report;
};

const CategoryFiles kCategories[] = {
    {&ProfileOf(CategoryKey::Prof), "PrefProf.txt", "DatosAux/PrefProf.txt", "DatosAux/claveprof.txt",
     "DistProf.txt"},
    {&ProfileOf(CategoryKey::JtpAy1), "PrefJtpAy1.txt", "DatosAux/PrefJtpAy1.txt", "DatosAux/clavejtpay1.txt",
     "DistJtpAy1.txt"},
    {&ProfileOf(CategoryKey::AySeg), "PrefAySeg.txt", "DatosAux/PrefAySeg.txt", "DatosAux/claveay2.txt",
     "DistAySeg.txt"},
};

std::string NameOf(const CategoryFiles& files) { return std::string(files.profile->keyName); }

constexpr std::string_view kOldListing = "listado anterior\r\n";
constexpr std::string_view kOldFlag = "-1 \r\n";  // as a reset leaves it
constexpr std::string_view kOldReport = "informe anterior\r\n";

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  // The history's own faults are tested with the history; the row names come with the store.
  names.erase("Historial");
  for (const char* rowNames : {"NombresProf.txt", "NombresJtpAy1.txt", "NombresAySeg.txt"})
    names.erase(rowNames);
  return names;
}

// The sample department in a temporary folder, with an earlier listing, flag and report of
// the category beside its saved store.
class SampleDepartment {
 public:
  explicit SampleDepartment(const CategoryFiles& files) : m_files(files) {
    fs::copy(testing::SourceDir() / "examples", m_folder.path(), fs::copy_options::recursive);
    m_folder.write(files.listing, kOldListing);
    m_folder.write(files.flag, kOldFlag);
    m_folder.write(files.report, kOldReport);
    m_oldStore = m_folder.read(files.store);
    m_appEntries = EntriesOf(m_folder.path());
    m_auxEntries = EntriesOf(m_folder.path() / "DatosAux");
  }

  [[nodiscard]] const fs::path& path() const { return m_folder.path(); }
  [[nodiscard]] std::string read(const fs::path& relative) const { return m_folder.read(relative); }
  // The path as the program names it (with the platform's separators).
  [[nodiscard]] std::string text(const fs::path& relative) const {
    return PathText((path() / relative).make_preferred());
  }
  [[nodiscard]] const std::string& oldStore() const { return m_oldStore; }

  [[nodiscard]] InputLists lists() const {
    auto lists = LoadInputLists(*m_files.profile, path());
    EXPECT_TRUE(lists.ok()) << lists.error().message();
    return lists.ok() ? *lists : InputLists{};
  }

  // No file came or went (no temporary left behind).
  void expectSameEntries() const {
    EXPECT_EQ(EntriesOf(path()), m_appEntries);
    EXPECT_EQ(EntriesOf(path() / "DatosAux"), m_auxEntries);
  }

  // Nothing of the category changed.
  void expectUntouched() const {
    EXPECT_EQ(read(m_files.listing), kOldListing);
    EXPECT_EQ(read(m_files.store), m_oldStore);
    EXPECT_EQ(read(m_files.flag), kOldFlag);
    EXPECT_EQ(read(m_files.report), kOldReport);
    expectSameEntries();
  }

 private:
  TempFolder m_folder;
  CategoryFiles m_files;
  std::string m_oldStore;
  std::set<std::string> m_appEntries;
  std::set<std::string> m_auxEntries;
};

// Every course left uncovered and the first member without a course: enough to give each
// category's report its own bytes.
Distribution NobodyPlaced(const InputLists& lists) {
  Distribution distribution;
  distribution.courses.assign(static_cast<std::size_t>(lists.lastCourseIndex()), CourseCoverage{{}, 1});
  distribution.unassignedStaff = {0};
  return distribution;
}

// What the generate command does with the files: save, with the report in the same commit.
// `notices` gets what the save had to tell.
Status SaveAndReport(const CategoryFiles& files, const fs::path& folder, const InputLists& lists,
                     PreferenceTable& table, bool reloadPending,
                     std::vector<std::string>* notices = nullptr) {
  SaveRequest request{
      .reloadPending = reloadPending, .replacesReport = true, .flag = 1, .confirmed = false, .renames = {}};
  request.report = [&](const PreferenceTable&) -> Result<std::optional<std::string>> {
    return std::optional<std::string>(FormatDistributionReport(*files.profile, lists, NobodyPlaced(lists)));
  };
  auto saved = SaveCategory(*files.profile, folder, lists, table, request);
  if (!saved.ok()) return saved.error();
  if (notices != nullptr) *notices = *saved;
  return Status::Ok();
}

bool InHistory(const fs::path& file) { return file.generic_string().find("Historial") != std::string::npos; }

// ---- Fault injection

using testing::FaultyFileOps;
using testing::FileStep;
using testing::FileStepName;
using testing::FileStepRecord;
using Step = FileStep;

// The new contents of each file and the steps a save and report take, from a run without
// faults on a copy of the department.
struct CleanRun {
  std::vector<FileStepRecord> steps;
  std::vector<fs::path> targets;  // per step, relative to the data folder
  std::map<fs::path, std::string> newBytes;
};

PreferenceTable ChangedTable(const PreferenceTable& saved) {
  auto table = saved;
  table.cell(0, kTurnsField) = 7;
  table.cell(0, kFirstOptionField) = 2;
  table.cell(table.rows() - 1, kTurnsField) = std::nullopt;
  return table;
}

// The table to save: the store's own when nothing was recorded (it reloads), else changed.
PreferenceTable TableToSave(const CategoryFiles& files, const SampleDepartment& department, int rows,
                            bool reloadPending) {
  if (reloadPending) return {};
  auto stored = testing::StoredTable(*files.profile, department.path(), rows);
  EXPECT_TRUE(stored.ok());
  return ChangedTable(*stored);
}

CleanRun RunWithoutFaults(const CategoryFiles& files, bool reloadPending) {
  SampleDepartment department(files);
  const auto lists = department.lists();
  auto table = TableToSave(files, department, lists.staffCount(), reloadPending);
  FaultyFileOps recorder;
  {
    ScopedFileOps scope(recorder);
    const auto status = SaveAndReport(files, department.path(), lists, table, reloadPending);
    EXPECT_TRUE(status.ok()) << status.error().message();
  }
  CleanRun run;
  run.steps = recorder.steps();
  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    run.targets.push_back(recorder.targetOf(i).lexically_relative(department.path()));
  }
  for (const auto& file : {files.listing, files.store, files.flag, files.report}) {
    run.newBytes[file] = department.read(file);
  }
  return run;
}

// The cause that the message gives for `error`.
const char* CauseOf(std::errc error) {
  return error == std::errc::no_space_on_device ? "disco lleno" : "sin permiso";
}

// Fails each step in turn and checks what is left.
void FailEveryStep(const CategoryFiles& files, bool reloadPending) {
  const auto clean = RunWithoutFaults(files, reloadPending);
  ASSERT_GE(clean.steps.size(), 25u) << "a save and a report replace five files in five steps each";
  for (std::size_t n = 1; n <= clean.steps.size(); ++n) {
    const Step step = clean.steps[n - 1].step;
    const auto failing = clean.targets[n - 1];
    for (const auto error : {std::errc::no_space_on_device, std::errc::permission_denied}) {
      // A step of the history stops the save as any other: one cause is enough there.
      if (InHistory(failing) && error != std::errc::no_space_on_device) continue;
      SCOPED_TRACE(NameOf(files) + (reloadPending ? " reloading" : " recorded") + ", step " +
                   std::to_string(n) + " (" + FileStepName(step) + " of " + failing.generic_string() + "), " +
                   CauseOf(error));
      SampleDepartment department(files);
      const auto lists = department.lists();
      auto table = TableToSave(files, department, lists.staffCount(), reloadPending);
      FaultyFileOps faulty;
      faulty.failNthStep(static_cast<int>(n), error);
      Status status;
      std::vector<std::string> notices;
      {
        ScopedFileOps scope(faulty);
        status = SaveAndReport(files, department.path(), lists, table, reloadPending, &notices);
      }
      if (status.ok()) {
        // Only a best-effort step failed: removing a temporary left by an earlier save, or a
        // hard link into the history, which a copy then stands in for.
        EXPECT_TRUE(step == Step::Remove || step == Step::Link) << FileStepName(step) << " " << failing;
        for (const auto& [file, newBytes] : clean.newBytes)
          EXPECT_EQ(department.read(file), newBytes) << file;
        department.expectSameEntries();
        continue;
      }

      // The error names the file whose step failed (in the history, a copy whose folder is
      // named at the moment), and says why.
      if (InHistory(failing)) {
        EXPECT_THAT(status.error().file, HasSubstr(department.text("DatosAux/Historial")));
      } else {
        EXPECT_EQ(status.error().file, department.text(failing));
      }
      EXPECT_THAT(status.error().reason, HasSubstr(std::string("(") + CauseOf(error) + ")"));

      // One save, one commit, the report in it: the files are all as they were, or all new
      // once the commit's names file was renamed (the last rename of a names file: it is
      // renamed once before, too, when it first records fingerprints of data saved without).
      std::size_t commitDone = clean.steps.size();
      for (std::size_t i = 0; i < clean.steps.size(); ++i) {
        if (clean.steps[i].step == Step::Rename && !InHistory(clean.targets[i]) &&
            clean.targets[i].filename().string().rfind("Nombres", 0) == 0) {
          commitDone = i;
        }
      }
      const bool saveDone = commitDone + 1 < n;
      for (const auto& [file, newBytes] : clean.newBytes) {
        const bool isNew = saveDone;
        std::string oldBytes(file == files.listing  ? kOldListing
                             : file == files.flag   ? kOldFlag
                             : file == files.report ? kOldReport
                                                    : std::string_view(department.oldStore()));
        EXPECT_EQ(department.read(file), isNew ? newBytes : oldBytes) << file;
      }
      department.expectSameEntries();

      // What is left can be read back: the store as a table, the flag as its number.
      EXPECT_TRUE(testing::StoredTable(*files.profile, department.path(), lists.staffCount()).ok());
      const auto flag = ReadSavedDataFlag(*files.profile, department.path());
      ASSERT_TRUE(flag.ok()) << flag.error().message();
      EXPECT_TRUE(*flag == 1 || *flag == -1);
    }
  }
}

TEST(SaveFaults, EveryFailingStepOfASaveAndReportLeavesWholeFiles) {
  for (const auto& files : kCategories) FailEveryStep(files, /*reloadPending=*/false);
}

TEST(SaveFaults, EveryFailingStepOfASaveThatReloadsLeavesWholeFiles) {
  for (const auto& files : kCategories) FailEveryStep(files, /*reloadPending=*/true);
}

// The steps themselves: the store, the flag, the listing, the report and the names file
// written whole to temporaries, then synced, then renamed over their files in that order,
// the names file last. Reading the files and keeping the history come first (for data saved
// without a names file, after the record of their fingerprints).
TEST(SaveFaults, ASaveReplacesEachFileThroughATemporary) {
  for (const bool reloadPending : {false, true}) {
    const auto clean = RunWithoutFaults(kCategories[0], reloadPending);
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < clean.steps.size(); ++i) {
      if (clean.steps[i].step == Step::Read || InHistory(clean.targets[i])) continue;
      steps.push_back(std::string(FileStepName(clean.steps[i].step)) + " " +
                      clean.targets[i].generic_string());
    }
    std::vector<std::string> expected;
    const auto written = [&](const char* file) {
      for (const char* step : {"create ", "write ", "flush ", "close "})
        expected.push_back(step + std::string(file));
    };
    // The sample was saved without a names file: its fingerprints are recorded first.
    written("DatosAux/NombresProf.txt");
    expected.push_back("rename DatosAux/NombresProf.txt");
    // The report in the same commit, the names file last.
    const std::vector<std::string> saved = {"DatosAux/PrefProf.txt", "DatosAux/claveprof.txt", "PrefProf.txt",
                                            "DistProf.txt", "DatosAux/NombresProf.txt"};
    // Written together, then synced together, then renamed.
    for (const auto& file : saved) {
      for (const char* step : {"create ", "write "}) expected.push_back(step + file);
    }
    for (const auto& file : saved) {
      for (const char* step : {"flush ", "close "}) expected.push_back(step + file);
    }
    for (const auto& file : saved) expected.push_back("rename " + file);

    EXPECT_EQ(steps, expected);
  }
}

// ---- Folders that go wrong

// True when permission bits stop this process (they do not stop root).
bool PermissionsAreEnforced(const TempFolder& folder) {
  const auto probe = folder.write("probe", "x");
  fs::permissions(probe, fs::perms::none);
  const bool enforced = testing::ReadFileBytes(probe).empty();
  fs::permissions(probe, fs::perms::owner_all);
  fs::remove(probe);
  return enforced;
}

void ExpectReadOnlyFolderRefusesEverything(const SampleDepartment& department, const CategoryFiles& files) {
  const auto lists = department.lists();
  for (const bool reloadPending : {false, true}) {
    auto table = TableToSave(files, department, lists.staffCount(), reloadPending);
    const auto saved = testing::SaveTable(*files.profile, department.path(), lists, table, reloadPending);
    ASSERT_FALSE(saved.ok());
    EXPECT_THAT(saved.error().reason, HasSubstr("(sin permiso)"));
  }
  const auto report = WriteDistributionReport(*files.profile, department.path(), lists, NobodyPlaced(lists));
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(report.error().file, department.text(files.report));
  EXPECT_THAT(report.error().reason, HasSubstr("(sin permiso)"));
  department.expectUntouched();
}

TEST(SaveFaults, AReadOnlyDataFolderIsReportedAndNothingChanges) {
  for (const auto& files : kCategories) {
    SCOPED_TRACE(NameOf(files));
    SampleDepartment department(files);
    // Creating any file fails as it does in a read-only folder, even for root.
    FaultyFileOps readOnly;
    readOnly.failNthOf(FileStep::Create, 0, std::errc::read_only_file_system);
    ScopedFileOps scope(readOnly);
    ExpectReadOnlyFolderRefusesEverything(department, files);
  }
}

TEST(SaveFaults, AReadOnlyDataFolderOnDiskIsReportedAndNothingChanges) {
  {
    TempFolder probe;
    if (!PermissionsAreEnforced(probe)) GTEST_SKIP() << "running with permissions that ignore file modes";
  }
  const auto& files = kCategories[0];
  SampleDepartment department(files);
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  fs::permissions(department.path() / "DatosAux", readOnly);
  fs::permissions(department.path(), readOnly);
  ExpectReadOnlyFolderRefusesEverything(department, files);
  fs::permissions(department.path(), fs::perms::owner_all);
  fs::permissions(department.path() / "DatosAux", fs::perms::owner_all);
}

TEST(SaveFaults, AMissingDatosAuxIsNamedAndNothingIsWritten) {
  for (const auto& files : kCategories) {
    SCOPED_TRACE(NameOf(files));
    SampleDepartment department(files);
    const auto lists = department.lists();
    fs::remove_all(department.path() / "DatosAux");
    const auto expected = "Archivo " + department.text(files.store) + ": no existe la carpeta \xC2\xAB" +
                          department.text("DatosAux") + "\xC2\xBB";
    for (const bool reloadPending : {false, true}) {
      PreferenceTable table = reloadPending
                                  ? PreferenceTable()
                                  : PreferenceTable(lists.staffCount(), files.profile->fieldsPerRow);
      const auto saved = testing::SaveTable(*files.profile, department.path(), lists, table, reloadPending);
      ASSERT_FALSE(saved.ok());
      EXPECT_EQ(saved.error().message(), expected);
      EXPECT_EQ(department.read(files.listing), kOldListing);
      EXPECT_FALSE(fs::exists(department.path() / "DatosAux"));
    }
  }
}

// A file that cannot be replaced, found before anything is written: the save refuses at
// once instead of leaving a new listing beside the old store.
TEST(SaveFaults, AFileThatCannotBeReplacedStopsTheSaveBeforeAnyWrite) {
  enum class Obstacle { FolderInItsPlace, ReadOnlyFile };
  const struct {
    fs::path CategoryFiles::*file;
    Obstacle obstacle;
    const char* reason;
  } cases[] = {
      {&CategoryFiles::store, Obstacle::FolderInItsPlace, "es una carpeta, no un archivo"},
      {&CategoryFiles::flag, Obstacle::FolderInItsPlace, "es una carpeta, no un archivo"},
      {&CategoryFiles::listing, Obstacle::FolderInItsPlace, "es una carpeta, no un archivo"},
      {&CategoryFiles::store, Obstacle::ReadOnlyFile, "no se pudo escribir (el archivo es de solo lectura)"},
      {&CategoryFiles::flag, Obstacle::ReadOnlyFile, "no se pudo escribir (el archivo es de solo lectura)"},
  };
  for (const auto& files : kCategories) {
    for (const auto& c : cases) {
      const auto& file = files.*c.file;
      SCOPED_TRACE(NameOf(files) + " " + file.generic_string() + ": " + c.reason);
      SampleDepartment department(files);
      const auto lists = department.lists();
      auto table = TableToSave(files, department, lists.staffCount(), /*reloadPending=*/false);
      const auto full = department.path() / file;
      std::string before;
      if (c.obstacle == Obstacle::FolderInItsPlace) {
        fs::remove(full);
        fs::create_directory(full);
      } else {
        before = department.read(file);
        fs::permissions(full, fs::perms::owner_read);
      }
      const auto saved =
          testing::SaveTable(*files.profile, department.path(), lists, table, /*reloadPending=*/false);
      ASSERT_FALSE(saved.ok());
      EXPECT_EQ(saved.error().file, department.text(file));
      EXPECT_EQ(saved.error().reason, c.reason);
      for (const auto& [other, old] :
           std::map<fs::path, std::string>{{files.listing, std::string(kOldListing)},
                                           {files.store, department.oldStore()},
                                           {files.flag, std::string(kOldFlag)}}) {
        if (other == file && c.obstacle == Obstacle::FolderInItsPlace) {
          EXPECT_TRUE(fs::is_directory(department.path() / other));
        } else {
          EXPECT_EQ(department.read(other), old) << other;
        }
      }
      department.expectSameEntries();
    }
  }
}

TEST(SaveFaults, AStoreReplacedByAFolderStopsASaveThatReloads) {
  for (const auto& files : kCategories) {
    SCOPED_TRACE(NameOf(files));
    SampleDepartment department(files);
    const auto lists = department.lists();
    fs::remove(department.path() / files.store);
    fs::create_directory(department.path() / files.store);
    PreferenceTable table;
    const auto saved =
        testing::SaveTable(*files.profile, department.path(), lists, table, /*reloadPending=*/true);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message(),
              "Archivo " + department.text(files.store) + ": es una carpeta, no un archivo");
    EXPECT_EQ(department.read(files.listing), kOldListing);
    EXPECT_EQ(department.read(files.flag), kOldFlag);
    EXPECT_TRUE(fs::is_directory(department.path() / files.store));
    department.expectSameEntries();
  }
}

}  // namespace
}  // namespace tarvelo
