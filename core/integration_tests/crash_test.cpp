// A save cut short at any instant leaves the category as it was before or as the command
// left it, never a mix. Each saving command runs in a child process that is killed (SIGKILL)
// just before its N-th rename, flush or folder sync, for every N until the command finishes
// untouched; afterwards the next reading places every member's row by name, all from the
// same state, and the command then works.
//
// The staff list changed before each command by the same length (a name inserted at the
// top, the last one removed), so that rows kept at their positions would be one off.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "data/input_lists.h"
#include "data/preference_store.h"
#include "entry/bulk_entry.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "entry/fixed_placement_edits.h"
#include "saved/saved_data.h"
#include "saved/store_history.h"
#include "testing/faulty_file_ops.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

#ifndef _WIN32

namespace fs = std::filesystem;
using testing::TempFolder;

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);

// Each member's row, by name.
using RowsByName = std::map<std::string, std::vector<PreferenceCell>>;

RowsByName ByName(const InputLists& lists, const PreferenceTable& table) {
  RowsByName rows;
  for (int r = 0; r < table.rows(); ++r) {
    std::vector<PreferenceCell> cells;
    for (int f = 0; f < table.fields(); ++f) cells.push_back(table.cell(r, f));
    rows[lists.staff[static_cast<std::size_t>(r)]] = cells;
  }
  return rows;
}

// The sample department with the staff list changed by the same length.
class ChangedDepartment {
 public:
  ChangedDepartment() {
    fs::copy(testing::SourceDir() / "examples", path(), fs::copy_options::recursive);
    auto staff = m_folder.read("Profes.txt");
    staff = "Aaron Nuevo\r\n" + staff.substr(0, staff.rfind("\r\n", staff.size() - 3) + 2);
    m_folder.write("Profes.txt", staff);
  }
  [[nodiscard]] const fs::path& path() const { return m_folder.path(); }
  [[nodiscard]] InputLists lists() const { return *LoadInputLists(kProf, path()); }
  [[nodiscard]] RowsByName rows() const {
    const auto lists = this->lists();
    auto saved = LoadSavedRows(kProf, path(), lists);
    EXPECT_TRUE(saved.ok()) << saved.error().message();
    return saved.ok() ? ByName(lists, saved->table) : RowsByName{};
  }
  [[nodiscard]] std::int16_t flag() const { return *ReadSavedDataFlag(kProf, path()); }
  [[nodiscard]] std::vector<FixedPlacementRecord> fixed() const {
    auto saved = LoadSavedRows(kProf, path(), lists());
    return saved.ok() ? saved->fixed : std::vector<FixedPlacementRecord>{};
  }

 private:
  TempFolder m_folder;
};

// The commands that save, run as they run in the window and the command line.
using SavingCommand = std::function<bool(const fs::path& folder)>;

bool Session(const fs::path& folder, const std::function<CommandOutcome(EntrySession&)>& command) {
  CollectingToolkit toolkit;
  EntrySession session(kProf, folder, toolkit, "prueba");
  session.setSavingChoices({.confirmDrops = true, .renames = {}});
  if (session.open() != CommandOutcome::Done) return false;
  return command(session) == CommandOutcome::Done;
}

bool Fix(const fs::path& folder) {
  return FixMember(kProf, folder,
                   {"Acosta Natalia", "F\xC3\xADsica I", 1, "coordina la materia", "01/03/2027"},
                   {.program = "prueba", .confirmed = true})
      .ok();
}

// Releasing what is no longer there is no failure: the state after a release is one.
bool Release(const fs::path& folder) {
  auto released = UnfixMember(kProf, folder, "Acosta Natalia", "", {.program = "prueba", .confirmed = true});
  return released.ok() || released.error().reason.find("no tiene ninguna asignaci") != std::string::npos;
}

bool Generate(const fs::path& folder) {
  return Session(folder, [](EntrySession& s) { return s.generate(); });
}

const struct {
  const char* name;
  SavingCommand run;
  SavingCommand prepare = nullptr;  // what the department holds before the command
} kCommands[] = {
    {"generate", [](const fs::path& f) { return Session(f, [](EntrySession& s) { return s.generate(); }); }},
    {"reset", [](const fs::path& f) { return Session(f, [](EntrySession& s) { return s.reset(); }); }},
    {"save after a recording",
     [](const fs::path& f) {
       return Session(f, [](EntrySession& s) {
         RecordingEntries entries;
         entries.staff = 3;
         entries.turnsText = "4";
         entries.options = {1, 2, 0, 0};
         if (s.record(entries) != CommandOutcome::Done) return CommandOutcome::Failed;
         return s.saveAndExit();
       });
     }},
    {"import applied",
     [](const fs::path& f) {
       const std::string sheet = "Docente;Turnos;Opción 1\r\nAaron Nuevo;3;Física I\r\n";
       auto imported = ImportPreferences(kProf, f, sheet, "hoja.csv", /*apply=*/true,
                                         {.confirmDrops = true, .renames = {}});
       return imported.ok() && imported->problems.empty() &&
              (imported->saved || !imported->changesSomething());
     }},
    {"restore",
     [](const fs::path& f) {
       const auto generations = ListGenerations(kProf, f);
       return !generations.empty() && RestoreGeneration(kProf, f, generations.back()).ok();
     },
     Generate},
    {"fix a member", Fix},
    {"release a member", Release, Fix},
    {"generate with a member fixed", Generate, Fix},
    {"restore the copy before a member was fixed",
     [](const fs::path& f) {
       const auto generations = ListGenerations(kProf, f);
       return !generations.empty() && RestoreGeneration(kProf, f, generations.front()).ok();
     },
     [](const fs::path& f) { return Generate(f) && Fix(f); }},
};

// Runs `command` in a child killed just before its `nth` crash point. True when the child
// was killed there; false when the command finished before reaching it. Without waiting
// for the disk at each sync, the same: a killed process loses nothing that it wrote.
bool KilledAt(const SavingCommand& command, const fs::path& folder, int nth, bool waitForDisk = true) {
  const pid_t child = fork();
  if (child == 0) {
    testing::FaultyFileOps ops;
    if (!waitForDisk) ops.withoutDiskSyncs();
    ops.crashBefore(nth, [] { std::raise(SIGKILL); });
    ScopedFileOps scope(ops);
    std::_Exit(command(folder) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the command failed without a crash";
  return false;
}

TEST(Crash, EverySaveCutShortLeavesTheStateBeforeOrAfterByName) {
  for (const auto& command : kCommands) {
    SCOPED_TRACE(command.name);
    // Before and after, from runs that are not cut short. Restoring needs a history: a
    // first generate makes one.
    ChangedDepartment reference;
    if (command.prepare) {
      ASSERT_TRUE(command.prepare(reference.path()));
    }
    const auto before = reference.rows();
    const auto flagBefore = reference.flag();
    const auto fixedBefore = reference.fixed();
    ASSERT_TRUE(command.run(reference.path()));
    const auto after = reference.rows();
    const auto flagAfter = reference.flag();
    const auto fixedAfter = reference.fixed();
    const std::string name = command.name;
    if (name == "fix a member" || name == "release a member" || name.rfind("restore the copy", 0) == 0) {
      EXPECT_NE(fixedBefore, fixedAfter) << "the command changes the fixed placements";
    }

    int points = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("killed before crash point " + std::to_string(nth));
      ChangedDepartment department;
      if (command.prepare) {
        ASSERT_TRUE(command.prepare(department.path()));
      }
      if (!KilledAt(command.run, department.path(), nth)) break;
      ++points;
      const auto rows = department.rows();
      const auto flag = department.flag();
      const auto fixed = department.fixed();
      const bool asBefore = rows == before && flag == flagBefore && fixed == fixedBefore;
      const bool asAfter = rows == after && flag == flagAfter && fixed == fixedAfter;
      EXPECT_TRUE(asBefore || asAfter)
          << "flag " << flag << " (before " << flagBefore << ", after " << flagAfter
          << "); rows as before: " << (rows == before) << ", as after: " << (rows == after)
          << "; fixed placements as before: " << (fixed == fixedBefore)
          << ", as after: " << (fixed == fixedAfter);
      // And the next command works, from there.
      EXPECT_TRUE(command.run(department.path()));
      EXPECT_EQ(department.rows(), after);
      if (name.rfind("restore", 0) != 0) {
        EXPECT_EQ(department.fixed(), fixedAfter);
      }
    }
    EXPECT_GE(points, 8) << "the command passed its renames and flushes";
  }
}

// ---- With a stray entry in the history and a course inserted as well

// The changed department, with a theory course inserted at the top of its list and a file
// of the clerk's own in the history folder, which no command may take for a copy.
class StrayEntryDepartment : public ChangedDepartment {
 public:
  StrayEntryDepartment() {
    const auto courses = testing::ReadFileBytes(path() / "Teoricas.txt");
    WriteBytes(path() / "Teoricas.txt", "Aaa Materia Nueva\r\n" + courses);
    fs::create_directories(HistoryFolder(kProf, path()));
    WriteBytes(HistoryFolder(kProf, path()) / "99999999 leeme.txt", "apuntes del historial\r\n");
  }
  static void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Every file outside the history, by its path, with its bytes: the live files, and any
  // temporary a command left beside them.
  [[nodiscard]] std::map<std::string, std::string> liveFiles() const {
    auto files = testing::FolderFiles(path());
    std::erase_if(files, [](const auto& file) { return file.first.find("Historial/") != std::string::npos; });
    return files;
  }
  // What a clerk can tell apart: each member's row by name, the flag, the fixed placements,
  // the report; and the history's copies, whose newest must be whole.
  struct State {
    RowsByName rows;
    std::int16_t flag = 0;
    std::vector<FixedPlacementRecord> fixed;
    std::string report;
    friend bool operator==(const State&, const State&) = default;
  };
  [[nodiscard]] State state() const {
    return {rows(), flag(), fixed(), testing::ReadFileBytes(path() / "DistProf.txt")};
  }
  // Temporaries and half-made copies anywhere in the folder.
  [[nodiscard]] std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(path())) {
      const auto name = entry.path().filename().string();
      if (name.rfind(".nueva-", 0) == 0 || (name.size() > 4 && name.substr(name.size() - 4) == ".tmp")) {
        found.push_back(fs::relative(entry.path(), path()).generic_string());
      }
    }
    return found;
  }
  [[nodiscard]] bool strayLeftAlone() const {
    return testing::ReadFileBytes(HistoryFolder(kProf, path()) / "99999999 leeme.txt") ==
           "apuntes del historial\r\n";
  }
};

struct Reference {
  StrayEntryDepartment::State before, after;
};

Reference ReferenceRun(const SavingCommand& run, const SavingCommand& prepare) {
  StrayEntryDepartment department;
  if (prepare) {
    EXPECT_TRUE(prepare(department.path()));
  }
  Reference reference;
  reference.before = department.state();
  EXPECT_TRUE(run(department.path()));
  reference.after = department.state();
  return reference;
}

// The command run again from where the cut or failed one left: the state after. A restore
// of the newest copy run again restores another one (the first run kept a copy), which
// holds the same rows.
void ExpectAfterRunningAgain(std::string_view name, const StrayEntryDepartment& department,
                             const Reference& reference) {
  if (name.rfind("restore the copy", 0) == 0) {
    EXPECT_EQ(department.rows(), reference.after.rows);
  } else {
    EXPECT_EQ(department.state(), reference.after);
  }
}

TEST(Crash, EverySaveCutShortWithAStrayHistoryEntryLeavesTheStateBeforeOrAfter) {
  int total = 0;
  for (const auto& command : kCommands) {
    SCOPED_TRACE(command.name);
    const auto reference = ReferenceRun(command.run, command.prepare);
    int points = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("killed before crash point " + std::to_string(nth));
      StrayEntryDepartment department;
      if (command.prepare) {
        ASSERT_TRUE(command.prepare(department.path()));
      }
      if (!KilledAt(command.run, department.path(), nth, /*waitForDisk=*/false)) break;
      ++points;
      const auto state = department.state();
      EXPECT_TRUE(state == reference.before || state == reference.after)
          << "rows as before: " << (state.rows == reference.before.rows)
          << ", as after: " << (state.rows == reference.after.rows)
          << "; report as before: " << (state.report == reference.before.report)
          << ", as after: " << (state.report == reference.after.report);
      EXPECT_TRUE(command.run(department.path()));
      ExpectAfterRunningAgain(command.name, department, reference);
      EXPECT_THAT(department.leftovers(), ::testing::IsEmpty());
      EXPECT_TRUE(department.strayLeftAlone());
    }
    EXPECT_GE(points, 4);
    total += points;
    std::cout << command.name << ": " << points << " kill points\n";
  }
  std::cout << "kill points in all: " << total << "\n";
}

// A step that fails (a disk error, a full disk) at every write, sync, rename, link and
// removal of each saving command: the command refuses and leaves every file outside the
// history as it was, with no temporary, or (a best-effort step) it finishes.
TEST(Crash, EveryFailingStepWithAStrayHistoryEntryLeavesEveryFileAsItWas) {
  using testing::FileStep;
  const struct {
    FileStep step;
    std::errc error;
  } faults[] = {{FileStep::Write, std::errc::io_error}, {FileStep::Write, std::errc::no_space_on_device},
                {FileStep::Flush, std::errc::io_error}, {FileStep::Rename, std::errc::io_error},
                {FileStep::Link, std::errc::io_error},  {FileStep::Remove, std::errc::io_error}};
  int total = 0;
  for (const auto& command : kCommands) {
    SCOPED_TRACE(command.name);
    const auto reference = ReferenceRun(command.run, command.prepare);
    int steps = 0;
    for (const auto& fault : faults) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(std::string(testing::FileStepName(fault.step)) + " " + std::to_string(nth) + " fails, " +
                     std::make_error_code(fault.error).message());
        StrayEntryDepartment department;
        if (command.prepare) {
          ASSERT_TRUE(command.prepare(department.path()));
        }
        const auto filesBefore = department.liveFiles();
        testing::FaultyFileOps ops;
        ops.withoutDiskSyncs().failNthOf(fault.step, nth, fault.error);
        bool done = false;
        {
          ScopedFileOps scope(ops);
          done = command.run(department.path());
        }
        if (ops.failures() == 0) break;
        ++steps;
        // A lock whose removal failed stays behind, as a process that ends would leave it:
        // the next writer takes it over. In this one process it is taken away by hand.
        fs::remove(department.path() / "DatosAux" / "EnUsoProf.txt");
        EXPECT_THAT(department.leftovers(), ::testing::IsEmpty());
        EXPECT_TRUE(department.strayLeftAlone());
        if (done) {
          EXPECT_EQ(department.state(), reference.after) << "finished, as if nothing failed";
        } else {
          EXPECT_EQ(department.liveFiles(), filesBefore) << "refused: every file as it was";
        }
        EXPECT_TRUE(command.run(department.path()));
        ExpectAfterRunningAgain(command.name, department, reference);
      }
    }
    total += steps;
    std::cout << command.name << ": " << steps << " failing steps\n";
  }
  std::cout << "failing steps in all: " << total << "\n";
}

#endif

}  // namespace
}  // namespace tarvelo
