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

#include <functional>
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
// was killed there; false when the command finished before reaching it.
bool KilledAt(const SavingCommand& command, const fs::path& folder, int nth) {
  const pid_t child = fork();
  if (child == 0) {
    testing::FaultyFileOps ops;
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

#endif

}  // namespace
}  // namespace tarvelo
