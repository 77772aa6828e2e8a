/*
 * Tests the lock that keeps two writers off one category's data, using real files in a temporary
 * folder. The lock is a text file in DatosAux that names its holder; a test obtains it through
 * CategoryLock::Acquire or plants one by hand, then looks at the result, the Spanish message and
 * the file left on disk. The last tests go through EntrySession, which takes the lock as it opens.
 * FaultyFileOps imitates file errors and file systems without hard links while a ScopedFileOps is
 * alive.
 */
#include "saved/category_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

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
using ::testing::IsEmpty;
using ::testing::Not;
using testing::TempFolder;

// The paths written out below belong to this one category, so a change to its lock file name must
// be made in lockFile() and in the literal paths alike.
const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);

// GoogleTest builds a new fixture for each test, so each has a folder of its own and no lock
// carries over. The folder member is declared last but exists before the constructor body makes
// DatosAux in it.
class LockTest : public ::testing::Test {
 protected:
  LockTest() { fs::create_directory(folder.path() / "DatosAux"); }
  [[nodiscard]] fs::path lockFile() const { return folder.path() / "DatosAux" / "EnUsoProf.txt"; }
  void writeOneMemberLists() {
    folder.write("Profes.txt", "Ana\r\n");
    folder.write("Teoricas.txt", "Algebra\r\n");
    folder.write("OptNoReg.txt", "Logica\r\n");
    folder.write("DatosAux/claveprof.txt", "-1 \r\n");
  }
  // Plants a lock without going through Acquire but in the format of FormatLockHolder, so a test
  // can pose as any holder at any time.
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
  ASSERT_TRUE(holder->user.has_value());

  // Both writers are this same process, so a matching host and process number must not count as
  // permission to take the lock over.
  const auto second = CategoryLock::Acquire(kProf, folder.path(), "tarvelo-cli generate");
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error().message(), HeldMessage(kProf, *holder));
  EXPECT_THAT(second.error().message(),
              ::testing::StartsWith("Los datos de Profesores están abiertos en otra ventana (equipo " +
                                    *holder->host + ", usuario " + *holder->user + ", desde las "));

  first->release();
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_TRUE(CategoryLock::Acquire(kProf, folder.path(), "tarvelo-cli generate").ok());
}

// What stands in the lock's place, and what a writer that finds it does: takes it over
// (and says so), or is refused naming the holder or the file.
TEST_F(LockTest, EachKindOfLockFoundIsTakenOverOrRefusedWithItsOwnMessage) {
  const auto me = ThisProcess();
  const auto now = std::time(nullptr);
  const auto lockText = PathText(lockFile());
  const auto dayAndAHalfAgo = fs::file_time_type::clock::now() - std::chrono::hours(36);
  // The loop tells them apart by what Acquire returns: TakenOver gives a lock and fills the
  // notice, Held gives an error with no file in it, and CannotLock gives an error that names the
  // lock's path.
  enum class Found { TakenOver, Held, CannotLock };
  struct Case {
    const char* name;
    std::function<void()> place;
    Found found;
    std::vector<std::string> told;  // in the notice (taken over) or the error
  };
  const auto lockOf = [this](const LockHolder& holder) { return [this, holder] { writeLock(holder); }; };
  const auto bytes = [this](std::string text) {
    return [this, text] { folder.write("DatosAux/EnUsoProf.txt", text); };
  };
  // On this computer the process number counts: an ended or unreadable one loses the lock, a live
  // one keeps it unless the lock is over a day old. For another computer age decides, two days
  // against just now. A time in the future gives no usable age, so the date of the file itself
  // settles those rows when the process is alive.
  const std::vector<Case> cases = {
      {"empty (a writer stopped as it began)",
       bytes(""),
       Found::TakenOver,
       {"Se tomaron los datos de Profesores: el archivo «" + lockText + "»", "estaba vacío o dañado"}},
      {"garbage", bytes("\x01\x02zz\r\nno es un candado"), Found::TakenOver, {"estaba vacío o dañado"}},
      {"a process of this computer that has ended",
       lockOf({me.host, "ana", 999999999, "ventana", now}),
       Found::TakenOver,
       {"que figuraban abiertos por un programa que ya terminó (equipo " + me.host +
        ", usuario ana, desde las "}},
      {"a process of this computer that has ended, its time in the future",
       lockOf({me.host, "ana", 999999999, "ventana", now + 400 * 24 * 3600}),
       Found::TakenOver,
       {"que figuraban abiertos por un programa que ya terminó"}},
      {"this computer, its time and its user unreadable, the process ended",
       bytes("equipo=" + me.host + "\r\nproceso=999999999\r\ndesde=ayer\r\n"),
       Found::TakenOver,
       {"(equipo " + me.host + ", usuario ilegible, desde una hora ilegible)"}},
      {"this computer, its process unreadable",
       bytes("equipo=" + me.host + "\r\nusuario=ana\r\nproceso=?\r\n"),
       Found::TakenOver,
       {"que figuraban abiertos en este equipo sin decir por qué programa (equipo " + me.host +
        ", usuario ana"}},
      {"a live process, its time in the future, written a day and a half ago",
       [&] {
         writeLock({me.host, me.user, me.pid, "ventana", now + 400 * 24 * 3600});
         // Has to follow the write, which sets the file's time to the present. At 36 hours the
         // file is past one day, although the time inside it lies 400 days ahead.
         fs::last_write_time(lockFile(), dayAndAHalfAgo);
       },
       Found::TakenOver,
       {"que figuraban abiertos desde hace más de un día"}},
      {"a live process, its time in the future, written just now",
       lockOf({me.host, me.user, me.pid, "ventana", now + 400 * 24 * 3600}),
       Found::Held,
       {"Los datos de Profesores están abiertos en otra ventana (equipo " + me.host}},
      {"another computer, older than a day",
       lockOf({"otra-pc", "beto", 1, "ventana", now - 2 * 24 * 3600}),
       Found::TakenOver,
       {"que figuraban abiertos desde hace más de un día (equipo otra-pc, usuario beto"}},
      {"another computer, fresh",
       lockOf({"otra-pc", "beto", 1, "tarvelo-cli generar", now}),
       Found::Held,
       {"Los datos de Profesores están abiertos en tarvelo-cli generar (equipo otra-pc, usuario beto, desde "
        "las "}},
      {"another computer, the rest unreadable",
       bytes("equipo=otra-pc\r\nproceso=x\r\n"),
       Found::Held,
       {"figuran abiertos en otro programa (equipo otra-pc, usuario ilegible, desde una hora ilegible)",
        "el archivo «" + lockText +
            "» no se puede leer del todo: si nadie más está usando Tarvelo, puede borrarlo"}},
      {"a folder",
       [this] { fs::create_directory(lockFile()); },
       Found::CannotLock,
       {lockText + ": es una carpeta, no un archivo", "no se escribe nada"}},
#ifndef _WIN32
      {"a broken link",
       [this] { fs::create_symlink(folder.path() / "nada.txt", lockFile()); },
       Found::CannotLock,
       {lockText + ": es un enlace, no un archivo", "no se escribe nada"}},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left, be it a file, the folder or the broken link; remove_all
    // deletes a link itself, not its target.
    fs::remove_all(lockFile());
    c.place();
    std::string notice;
    auto lock = CategoryLock::Acquire(kProf, folder.path(), "ventana", &notice);
    const auto said = lock.ok() ? notice : lock.error().message();
    for (const auto& text : c.told) EXPECT_THAT(said, HasSubstr(text));
    // Unreadable fields must be put into words, such as "usuario ilegible". One row plants
    // proceso=? and so shows that the raw text is not passed on.
    EXPECT_THAT(said, Not(HasSubstr("?")));
    switch (c.found) {
      case Found::TakenOver:
        ASSERT_TRUE(lock.ok()) << lock.error().message();
        EXPECT_EQ(ParseLockHolder(folder.read("DatosAux/EnUsoProf.txt"))->pid, me.pid);
        break;
      case Found::Held:
        ASSERT_FALSE(lock.ok());
        EXPECT_TRUE(lock.error().file.empty()) << "held, not broken";
        EXPECT_NE(ParseLockHolder(folder.read("DatosAux/EnUsoProf.txt")), std::nullopt) << "left alone";
        break;
      case Found::CannotLock:
        ASSERT_FALSE(lock.ok());
        EXPECT_EQ(lock.error().file, lockText);
        break;
    }
    if (lock.ok()) lock->release();
    // A temporary file written beside the lock must be gone whatever the outcome, refusals
    // included. The length test keeps size() - 4 from wrapping round on short names.
    std::vector<std::string> leftovers;
    for (const auto& name : FolderEntries(folder.path() / "DatosAux")) {
      if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") leftovers.push_back(name);
    }
    EXPECT_THAT(leftovers, IsEmpty());
  }
}

// The lock is never seen empty or half written: it is written beside its place and given
// its name whole. Where the file system has no hard links, a rename that does not replace.
TEST_F(LockTest, TheLockAppearsWhole) {
  for (const bool links : {true, false}) {
    SCOPED_TRACE(links ? "with hard links" : "without them");
    testing::FaultyFileOps ops;
    if (!links) ops.withoutLinks();
    // Declared outside the inner block so that the lock outlives the scope. The release then runs
    // on the ordinary file operations, and steps() holds only what Acquire did.
    std::optional<Result<CategoryLock>> lock;
    {
      ScopedFileOps scope(ops);
      lock.emplace(CategoryLock::Acquire(kProf, folder.path(), "ventana"));
    }
    ASSERT_TRUE(lock->ok()) << lock->error().message();
    // Creating or writing at the final path would let a reader see a partial file, so neither step
    // may name it.
    for (const auto& step : ops.steps()) {
      if (step.step == testing::FileStep::Create || step.step == testing::FileStep::Write) {
        EXPECT_NE(step.file, lockFile()) << "written in its own place: " << testing::FileStepName(step.step);
      }
    }
    EXPECT_NE(ParseLockHolder(folder.read("DatosAux/EnUsoProf.txt")), std::nullopt);
    (*lock)->release();
  }
}

TEST_F(LockTest, ReleaseLeavesAnotherWritersLockAlone) {
  auto lock = CategoryLock::Acquire(kProf, folder.path(), "ventana");
  ASSERT_TRUE(lock.ok());
  // Imitates a takeover by another computer while this object still believes it holds the lock;
  // release() must go by the holder in the file before deleting it.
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
  // Closes the file after about 20 ms. Where an open file can be deleted, release() need not wait
  // for this; on Windows it has to keep trying until the reader has gone.
  std::thread closer([&reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    reader.reset();
  });
  lock->release();
  // The thread refers to reader, so it must finish before that variable is destroyed, and
  // destroying a thread that was not joined would end the program.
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
  // The refused session must not have disturbed the first one, which can still save and then
  // removes the lock.
  EXPECT_EQ(first.saveAndExit(), CommandOutcome::Done);
  EXPECT_FALSE(fs::exists(lockFile())) << "released when the program ends";
}

// A lock file that cannot be made (a read-only folder for this user): the window says why
// and opens to consult only; a command-line writer stops before writing anything.
TEST_F(LockTest, ALockFileThatCannotBeMadeStopsEveryWrite) {
  writeOneMemberLists();
  for (const auto access : {SessionAccess::WritesWhereAllowed, SessionAccess::Writes}) {
    const bool window = access == SessionAccess::WritesWhereAllowed;
    SCOPED_TRACE(window ? "the window" : "a command");
    CollectingToolkit seen;
    testing::FaultyFileOps readOnly;
    // Only files with EnUso in their name fail. PrefProf.txt could still be written, so its
    // absence at the end shows that the session held back, not that the disk refused.
    readOnly.failNthOf(testing::FileStep::Create, 0, std::errc::permission_denied)
        .onlyFilesContaining("EnUso");
    // Declared before the session and therefore destroyed after it, so the fault also covers
    // whatever the session does as it closes.
    ScopedFileOps scope(readOnly);
    EntrySession session(kProf, folder.path(), seen, "ventana", access);
    const auto reason = PathText(lockFile()) + ": no se pudo crear (sin permiso)";
    if (window) {
      EXPECT_EQ(session.open(), CommandOutcome::Done);
      ASSERT_EQ(seen.notices.size(), 1u);
      EXPECT_THAT(seen.notices[0], HasSubstr(reason));
      EXPECT_THAT(seen.notices[0], HasSubstr("La ventana se abre solo para consultar"));
      EXPECT_FALSE(session.writes());
      EXPECT_NE(session.saveAndExit(), CommandOutcome::Done);
    } else {
      EXPECT_EQ(session.open(), CommandOutcome::Failed);
      ASSERT_EQ(seen.messages.size(), 1u);
      EXPECT_THAT(seen.messages[0], HasSubstr(reason));
    }
    EXPECT_FALSE(fs::exists(folder.path() / "DatosAux" / "PrefProf.txt")) << "nothing written";
  }
}

}  // namespace
}  // namespace tarvelo
