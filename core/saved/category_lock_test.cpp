/*
 * Checks the category lock against real files in a temporary folder, first through CategoryLock
 * itself and then through EntrySession. Some tests take the lock and read its file back; others
 * plant a lock file naming a chosen holder and look at what Acquire makes of it. The session tests
 * show how a refusal, or a lock file that cannot be made, reaches the user through the toolkit.
 * Each test works on the Prof category in its own folder, so rival writers inside a test meet at
 * the same lock file.
 */
#include "saved/category_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "testing/faulty_file_ops.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempFolder;

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);

// DatosAux is made before any test body runs, because the lock file is created inside it.
class LockTest : public ::testing::Test {
 protected:
  LockTest() { fs::create_directory(folder.path() / "DatosAux"); }
  [[nodiscard]] fs::path lockFile() const { return folder.path() / "DatosAux" / "EnUsoProf.txt"; }
  // One name in each list and a flag file, written by the tests that open an EntrySession. Those
  // that call Acquire directly do without them.
  void writeOneMemberLists() {
    folder.write("Profes.txt", "Ana\r\n");
    folder.write("Teoricas.txt", "Algebra\r\n");
    folder.write("OptNoReg.txt", "Logica\r\n");
    folder.write("DatosAux/claveprof.txt", "-1 \r\n");
  }
  // Puts a lock in place without Acquire, so that a test can choose any computer, process number
  // and time.
  void writeLock(const LockHolder& holder) const {
    folder.write("DatosAux/EnUsoProf.txt", FormatLockHolder(holder));
  }
  TempFolder folder;
};

TEST_F(LockTest, ASecondWriterIsRefusedNamingTheHolderUntilTheFirstLetsGo) {
  auto first = CategoryLock::Acquire(kProf, folder.path(), "ventana");
  ASSERT_TRUE(first.ok()) << first.error().message();
  const auto holder = ParseLockHolder(folder.read("DatosAux/EnUsoProf.txt"));
  ASSERT_TRUE(holder.has_value());
  EXPECT_EQ(holder->host, ThisProcess().host);
  EXPECT_EQ(holder->pid, ThisProcess().pid);

  // Both calls come from this same process, so the refusal also shows that a matching computer and
  // process number do not let a second taker in.
  const auto second = CategoryLock::Acquire(kProf, folder.path(), "tarvelo-cli generate");
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error().message(), HeldMessage(kProf, *holder));
  EXPECT_THAT(second.error().message(),
              ::testing::StartsWith("Los datos de Profesores están abiertos en otra ventana (equipo " +
                                    holder->host + ", usuario " + holder->user + ", desde las "));

  first->release();
  EXPECT_FALSE(fs::exists(lockFile()));
  // The lock taken here is a temporary, dropped again at the end of the statement.
  EXPECT_TRUE(CategoryLock::Acquire(kProf, folder.path(), "tarvelo-cli generate").ok());
}

TEST_F(LockTest, StaleLocksAreTakenOverWithAMessageAndLiveOnesAreNot) {
  const auto me = ThisProcess();
  const auto now = std::time(nullptr);
  // The first case needs this computer's own name, since a process can be looked up only where it
  // runs, and a process number that is not in use. The second is 172800 seconds old, past the
  // 86400 of kStaleAfterSeconds. The third is fresh and from another computer, so neither reason
  // applies and it must be refused.
  const struct {
    const char* name;
    LockHolder holder;
    const char* told;  // empty: refused
  } cases[] = {
      {"a process of this computer that has ended",
       {me.host, "ana", 999999999, "ventana", now},
       "que figuraban abiertos por un programa que ya terminó"},
      {"older than a day, elsewhere",
       {"otra-pc", "beto", 1, "ventana", now - 2 * 24 * 3600},
       "que figuraban abiertos desde hace más de un día"},
      {"fresh, on another computer", {"otra-pc", "beto", 1, "tarvelo-cli generate", now}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeLock(c.holder);
    std::string notice;
    auto lock = CategoryLock::Acquire(kProf, folder.path(), "ventana", &notice);
    if (std::string(c.told).empty()) {
      ASSERT_FALSE(lock.ok());
      EXPECT_THAT(lock.error().reason, HasSubstr("están abiertos en tarvelo-cli generate (equipo otra-pc, "
                                                 "usuario beto, desde las "));
      EXPECT_EQ(ParseLockHolder(folder.read("DatosAux/EnUsoProf.txt"))->host, "otra-pc") << "left alone";
      continue;
    }
    ASSERT_TRUE(lock.ok()) << lock.error().message();
    EXPECT_THAT(notice, HasSubstr(c.told));
    // The takeover has to rewrite the file with this process as holder; otherwise the next writer
    // would judge the lock by the old, stale one.
    EXPECT_EQ(ParseLockHolder(folder.read("DatosAux/EnUsoProf.txt"))->pid, me.pid);
  }
}

TEST_F(LockTest, ALockBeingWrittenIsNotTakenForStale) {
  // An exclusively created file is empty until its holder's text is written. Taking it for stale
  // would let two writers in, so it is refused, in general words because no holder can be read.
  folder.write("DatosAux/EnUsoProf.txt", "");
  const auto lock = CategoryLock::Acquire(kProf, folder.path(), "ventana");
  ASSERT_FALSE(lock.ok());
  EXPECT_THAT(lock.error().reason, HasSubstr("están abiertos en otro programa"));
}

TEST_F(LockTest, ReleaseLeavesAnotherWritersLockAlone) {
  auto lock = CategoryLock::Acquire(kProf, folder.path(), "ventana");
  ASSERT_TRUE(lock.ok());
  // The file now names someone else, as after a takeover. Deleting it would open the category to a
  // third writer while that one is still at work.
  writeLock({"otra-pc", "beto", 1, "ventana", std::time(nullptr)});
  lock->release();
  EXPECT_TRUE(fs::exists(lockFile()));
}

// Another writer reading the lock file at the moment it is let go (Windows refuses to delete
// a file that is open): the lock is released all the same, not left behind for ever.
TEST_F(LockTest, ReleaseWaitsForAWriterReadingTheLockFile) {
  auto lock = CategoryLock::Acquire(kProf, folder.path(), "ventana");
  ASSERT_TRUE(lock.ok());
  auto reader = std::make_unique<std::ifstream>(lockFile(), std::ios::binary);
  ASSERT_TRUE(reader->is_open());
  // The file is closed about 20 ms later, while release() may already be trying to delete it. The
  // thread uses `reader` by reference, so it must be joined before the test leaves this scope.
  std::thread closer([&reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    reader.reset();
  });
  lock->release();
  closer.join();
  EXPECT_FALSE(fs::exists(lockFile()));
}

// Two windows on one category: the second says who has it and opens no further.
TEST_F(LockTest, ASecondWindowOfTheCategoryIsRefusedAtTheOpening) {
  writeOneMemberLists();
  CollectingToolkit firstSeen;
  CollectingToolkit secondSeen;
  EntrySession first(kProf, folder.path(), firstSeen);
  ASSERT_EQ(first.open(), CommandOutcome::Done);
  EntrySession second(kProf, folder.path(), secondSeen);
  EXPECT_EQ(second.open(), CommandOutcome::Failed);
  ASSERT_EQ(secondSeen.messages.size(), 1u);
  EXPECT_THAT(secondSeen.messages[0], HasSubstr("Los datos de Profesores están abiertos en otra ventana"));
  EXPECT_TRUE(secondSeen.ended);
  // `first` is still alive at the check below, so it is saveAndExit() that lets the lock go, not
  // the destructor.
  EXPECT_EQ(first.saveAndExit(), CommandOutcome::Done);
  EXPECT_FALSE(fs::exists(lockFile())) << "released when the program ends";
}

// A folder where the lock file cannot be made (read-only for this user): the window says so
// and opens all the same; its saves will say what stops them.
TEST_F(LockTest, ALockFileThatCannotBeMadeIsShownAndTheWindowOpens) {
  writeOneMemberLists();
  CollectingToolkit seen;
  testing::FaultyFileOps readOnly;
  // The fault is limited to the lock file by its name; other files are created as usual. The scope
  // is declared before the session and so outlasts it.
  readOnly.failNthOf(testing::FileStep::Create, 0, std::errc::permission_denied).onlyFilesContaining("EnUso");
  ScopedFileOps scope(readOnly);
  EntrySession window(kProf, folder.path(), seen);
  EXPECT_EQ(window.open(), CommandOutcome::Done);
  // The failure comes as a notice, not as a message like the refusal of a second window, and the
  // session goes on.
  ASSERT_EQ(seen.notices.size(), 1u);
  EXPECT_THAT(seen.notices[0], HasSubstr(PathText(lockFile()) + ": no se pudo crear (sin permiso)"));
  EXPECT_THAT(seen.notices[0], HasSubstr("Otro programa podría guardar estos mismos datos a la vez"));
  EXPECT_TRUE(seen.messages.empty());
  EXPECT_FALSE(window.ended());
}

}  // namespace
}  // namespace tarvelo
