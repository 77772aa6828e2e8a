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

// What the generate command does with the files: save, then write the report.
Status SaveAndReport(const CategoryFiles& files, const fs::path& folder, const InputLists& lists,
                     PreferenceTable& table, bool reloadPending) {
  if (auto saved = SalvarDatos(*files.profile, folder, lists, table, reloadPending); !saved.ok())
    return saved;
  return WriteDistributionReport(*files.profile, folder, lists, NobodyPlaced(lists));
}

// ---- Fault injection

enum class Step { Read, Create, Write, Flush, Close, Rename };

const char* StepName(Step step) {
  static const char* const kNames[] = {"read", "create", "write", "flush", "close", "rename"};
  return kNames[static_cast<int>(step)];
}

struct StepRecord {
  Step step;
  fs::path file;  // the file the operation acts on: the temporary, the renamed-to target, the file read
};

// The real operations, recording every step and failing the `failAt`-th one (1-based; 0
// never) with `error`. A failing write first writes half of its bytes, as a full disk does.
class FaultInjectingOps final : public FileOps {
 public:
  FaultInjectingOps(int failAt, std::errc error) : m_failAt(failAt), m_error(error) {}

  [[nodiscard]] const std::vector<StepRecord>& steps() const { return m_steps; }

  std::error_code readAll(const fs::path& file, std::string& bytes) override {
    if (fails(Step::Read, file)) return std::make_error_code(m_error);
    return RealFileOps().readAll(file, bytes);
  }
  std::error_code createNew(const fs::path& file, std::unique_ptr<OutputFile>& out) override {
    if (fails(Step::Create, file)) return std::make_error_code(m_error);
    std::unique_ptr<OutputFile> real;
    if (auto error = RealFileOps().createNew(file, real)) return error;
    out = std::make_unique<File>(*this, file, std::move(real));
    return {};
  }
  std::error_code rename(const fs::path& from, const fs::path& to) override {
    m_temporaryTarget[from] = to;
    if (fails(Step::Rename, to)) return std::make_error_code(m_error);
    return RealFileOps().rename(from, to);
  }
  std::error_code remove(const fs::path& file) override { return RealFileOps().remove(file); }
  void syncFolder(const fs::path& folder) override { RealFileOps().syncFolder(folder); }

  // The file that step `index` (0-based) was working towards: a temporary's target, or the
  // file itself. Known for temporaries that reached their rename.
  [[nodiscard]] fs::path targetOf(std::size_t index) const {
    const auto& file = m_steps[index].file;
    const auto found = m_temporaryTarget.find(file);
    return found == m_temporaryTarget.end() ? file : found->second;
  }

 private:
  class File final : public OutputFile {
   public:
    File(FaultInjectingOps& owner, fs::path path, std::unique_ptr<OutputFile> real)
        : m_owner(owner), m_path(std::move(path)), m_real(std::move(real)) {}
    std::error_code write(std::string_view bytes) override {
      if (m_owner.fails(Step::Write, m_path)) {
        (void)m_real->write(bytes.substr(0, bytes.size() / 2));
        return std::make_error_code(m_owner.m_error);
      }
      return m_real->write(bytes);
    }
    std::error_code flush() override {
      return m_owner.fails(Step::Flush, m_path) ? std::make_error_code(m_owner.m_error) : m_real->flush();
    }
    std::error_code close() override {
      auto error = m_real->close();
      return m_owner.fails(Step::Close, m_path) ? std::make_error_code(m_owner.m_error) : error;
    }

   private:
    FaultInjectingOps& m_owner;
    fs::path m_path;
    std::unique_ptr<OutputFile> m_real;
  };

  bool fails(Step step, const fs::path& file) {
    m_steps.push_back({step, file});
    return static_cast<int>(m_steps.size()) == m_failAt;
  }

  int m_failAt;
  std::errc m_error;
  std::vector<StepRecord> m_steps;
  std::map<fs::path, fs::path> m_temporaryTarget;
};

// The new contents of each file and the steps a save and report take, from a run without
// faults on a copy of the department.
struct CleanRun {
  std::vector<StepRecord> steps;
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
  auto stored = LoadPreferenceStore(*files.profile, department.path(), rows);
  EXPECT_TRUE(stored.ok());
  return ChangedTable(*stored);
}

CleanRun RunWithoutFaults(const CategoryFiles& files, bool reloadPending) {
  SampleDepartment department(files);
  const auto lists = department.lists();
  auto table = TableToSave(files, department, lists.staffCount(), reloadPending);
  FaultInjectingOps recorder(0, std::errc::io_error);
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
  ASSERT_GE(clean.steps.size(), 20u) << "a save and a report replace four files in five steps each";
  for (std::size_t n = 1; n <= clean.steps.size(); ++n) {
    const Step step = clean.steps[n - 1].step;
    const auto failing = clean.targets[n - 1];
    for (const auto error : {std::errc::no_space_on_device, std::errc::permission_denied}) {
      SCOPED_TRACE(NameOf(files) + (reloadPending ? " reloading" : " recorded") + ", step " +
                   std::to_string(n) + " (" + StepName(step) + " of " + failing.generic_string() + "), " +
                   CauseOf(error));
      SampleDepartment department(files);
      const auto lists = department.lists();
      auto table = TableToSave(files, department, lists.staffCount(), reloadPending);
      FaultInjectingOps faulty(static_cast<int>(n), error);
      Status status;
      {
        ScopedFileOps scope(faulty);
        status = SaveAndReport(files, department.path(), lists, table, reloadPending);
      }
      // After the failing step only the temporary being written may still be closed.
      for (std::size_t later = n; later < faulty.steps().size(); ++later) {
        EXPECT_EQ(faulty.steps()[later].step, Step::Close);
        EXPECT_EQ(faulty.targetOf(later), faulty.targetOf(n - 1));
      }

      // The error names the file whose replacement failed, and says why.
      ASSERT_FALSE(status.ok());
      EXPECT_EQ(status.error().file, department.text(failing));
      EXPECT_THAT(status.error().reason, HasSubstr(std::string("(") + CauseOf(error) + ")"));

      // Files replaced before the failing step are new, the others as they were; all whole.
      for (const auto& [file, newBytes] : clean.newBytes) {
        bool replaced = false;
        for (std::size_t earlier = 0; earlier + 1 < n; ++earlier) {
          replaced =
              replaced || (clean.steps[earlier].step == Step::Rename && clean.targets[earlier] == file);
        }
        std::string oldBytes(file == files.listing  ? kOldListing
                             : file == files.flag   ? kOldFlag
                             : file == files.report ? kOldReport
                                                    : std::string_view(department.oldStore()));
        EXPECT_EQ(department.read(file), replaced ? newBytes : oldBytes) << file;
      }
      department.expectSameEntries();

      // What is left can be read back: the store as a table, the flag as its number.
      EXPECT_TRUE(LoadPreferenceStore(*files.profile, department.path(), lists.staffCount()).ok());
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

// The steps themselves: the listing, the store, the flag and the report, in that order, each
// written whole to a temporary and renamed over its file; a reload reads the store first.
TEST(SaveFaults, ASaveReplacesEachFileThroughATemporary) {
  for (const bool reloadPending : {false, true}) {
    const auto clean = RunWithoutFaults(kCategories[0], reloadPending);
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < clean.steps.size(); ++i) {
      steps.push_back(std::string(StepName(clean.steps[i].step)) + " " + clean.targets[i].generic_string());
    }
    std::vector<std::string> expected;
    if (reloadPending) expected.push_back("read DatosAux/PrefProf.txt");
    for (const char* file :
         {"PrefProf.txt", "DatosAux/PrefProf.txt", "DatosAux/claveprof.txt", "DistProf.txt"}) {
      for (const char* step : {"create ", "write ", "flush ", "close ", "rename "}) {
        expected.push_back(step + std::string(file));
      }
    }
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

// Creating any file fails as it does in a read-only folder, even for root.
class ReadOnlyFolderOps final : public FileOps {
 public:
  std::error_code readAll(const fs::path& file, std::string& bytes) override {
    return RealFileOps().readAll(file, bytes);
  }
  std::error_code createNew(const fs::path&, std::unique_ptr<OutputFile>&) override {
    return std::make_error_code(std::errc::read_only_file_system);
  }
  std::error_code rename(const fs::path& from, const fs::path& to) override {
    return RealFileOps().rename(from, to);
  }
  std::error_code remove(const fs::path& file) override { return RealFileOps().remove(file); }
  void syncFolder(const fs::path& folder) override { RealFileOps().syncFolder(folder); }
};

void ExpectReadOnlyFolderRefusesEverything(const SampleDepartment& department, const CategoryFiles& files) {
  const auto lists = department.lists();
  for (const bool reloadPending : {false, true}) {
    auto table = TableToSave(files, department, lists.staffCount(), reloadPending);
    const auto saved = SalvarDatos(*files.profile, department.path(), lists, table, reloadPending);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().file, department.text(files.listing));
    EXPECT_EQ(saved.error().reason, "no se pudo crear el archivo temporal en la carpeta \xC2\xAB" +
                                        PathText(department.path()) + "\xC2\xBB (sin permiso)");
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
    ReadOnlyFolderOps readOnly;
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
      const auto saved = SalvarDatos(*files.profile, department.path(), lists, table, reloadPending);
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
          SalvarDatos(*files.profile, department.path(), lists, table, /*reloadPending=*/false);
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
    const auto saved = SalvarDatos(*files.profile, department.path(), lists, table, /*reloadPending=*/true);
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
