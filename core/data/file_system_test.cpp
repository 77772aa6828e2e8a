/*
 * Exercises the file layer against real temporary folders: whole-file reads, atomic replacement of
 * one or several files, special files, leftover temporaries, the check that a folder takes writes,
 * and the processor count. The replacement tests check both the exact Spanish reason and what the
 * folder holds afterwards, so a stray temporary fails them as surely as a wrong text. Faults that
 * a disk will not give on demand come from a FaultyFileOps, which also records the steps it is
 * asked for and takes effect while a ScopedFileOps is alive. Tests that rely on file modes first
 * probe whether those bind this process, and some tests exist on one platform only.
 */
#include "data/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <thread>
#include <vector>

#include "data/data_paths.h"
#include "testing/faulty_file_ops.h"
#include "testing/held_open_file.h"
#include "testing/temp_folder.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef ReplaceFile
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A directory iterator gives names in no set order, so they are sorted for comparison with a fixed
// list. The order is bytewise: ".PrefJtpAy1.txt.5-1.tmp" comes before "PrefProf.txt", and that
// before "claveprof.txt", as expected lists must be written.
std::vector<std::string> EntriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// True when permission bits stop this process (they do not stop root).
bool PermissionsAreEnforced(const TempFolder& folder) {
  // The probe must hold at least one byte: an empty read is taken as the sign that the mode
  // stopped it, and an empty probe would look the same either way.
  const auto probe = folder.write("probe", "x");
  fs::permissions(probe, fs::perms::none);
  const bool enforced = testing::ReadFileBytes(probe).empty();
  fs::permissions(probe, fs::perms::owner_all);
  fs::remove(probe);
  return enforced;
}

// ---- Reading

TEST(ReadWholeFile, GivesEveryByteAsStored) {
  TempFolder folder;
  const std::string bytes("Ana\r\nJos\xE9\rX\n\0\x1A\xFF", 14);
  const auto file = folder.write("Profes.txt", bytes);
  const auto read = ReadWholeFile(file);
  ASSERT_TRUE(read.ok()) << read.error().message();
  EXPECT_EQ(*read, bytes);
  // An empty file is a successful read of zero bytes, not an error.
  EXPECT_EQ(*ReadWholeFile(folder.write("vacio.txt", "")), "");
}

// Covers a missing file in a folder that exists, a file whose folder is missing too, and a folder
// in the file's place. In the second case the reason names the folder, while Error::file is still
// the path that was asked for.
TEST(ReadWholeFile, ErrorsNameTheFileOrTheMissingFolder) {
  TempFolder folder;
  fs::create_directory(folder.path() / "Carpeta.txt");
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {
      {folder.path() / "Profes.txt", "no existe"},
      {folder.path() / "DatosAux" / "claveprof.txt",
       "no existe la carpeta \xC2\xAB" + PathText(folder.path() / "DatosAux") + "\xC2\xBB"},
      {folder.path() / "Carpeta.txt", "es una carpeta, no un archivo"},
  };
  for (const auto& c : cases) {
    const auto read = ReadWholeFile(c.file);
    ASSERT_FALSE(read.ok()) << c.file;
    EXPECT_EQ(read.error().file, PathText(c.file));
    EXPECT_EQ(read.error().line, 0);
    EXPECT_EQ(read.error().reason, c.reason);
  }
}

TEST(ReadWholeFile, UnreadableFileSaysSo) {
  TempFolder folder;
  if (!PermissionsAreEnforced(folder)) GTEST_SKIP() << "running with permissions that ignore file modes";
  const auto file = folder.write("Profes.txt", "Ana\r\n");
  fs::permissions(file, fs::perms::none);
  const auto read = ReadWholeFile(file);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().reason, "no se pudo abrir (sin permiso)");
}

// ---- Replacing

TEST(ReplaceFile, CreatesAndReplacesLeavingNoTemporaryBehind) {
  TempFolder folder;
  const auto file = folder.path() / "PrefProf.txt";
  ASSERT_TRUE(ReplaceFile(file, "uno\r\n").ok());
  EXPECT_EQ(folder.read("PrefProf.txt"), "uno\r\n");
  // Replacing with no bytes must leave an existing file of size zero; it does not count as a
  // removal.
  ASSERT_TRUE(ReplaceFile(file, "").ok());
  EXPECT_EQ(folder.read("PrefProf.txt"), "");
  ASSERT_TRUE(ReplaceFile(file, std::string(3'000'000, 'x')).ok());  // more than one write chunk
  EXPECT_EQ(folder.read("PrefProf.txt").size(), 3'000'000u);
  EXPECT_THAT(EntriesOf(folder.path()), ::testing::ElementsAre("PrefProf.txt"));
}

#ifdef _WIN32
// Windows keeps no permission bits; a file's read-only attribute refuses the replacement
// and stays as it was.
TEST(ReplaceFile, AReadOnlyAttributeRefusesAndStays) {
  TempFolder folder;
  const auto file = folder.write("DistProf.txt", "viejo");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  const auto status = ReplaceFile(file, "nuevo");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().reason, "no se pudo escribir (el archivo es de solo lectura)");
  EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(folder.read("DistProf.txt"), "viejo");
  EXPECT_THAT(EntriesOf(folder.path()), ::testing::ElementsAre("DistProf.txt"));
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can be removed
}

// Windows renames nothing over a file that another program holds open (a report shown in a
// spreadsheet): the clerk is told which file to close, nothing changes, and once it is closed
// the replacement goes through.
TEST(ReplaceFile, AFileHeldOpenByAnotherProgramIsNamedAndLeftWhole) {
  TempFolder folder;
  const auto file = folder.write("DistProf.txt", "viejo");
  const std::string reason =
      "no se pudo reemplazar (est\xC3\xA1 abierto en otro programa; ci\xC3\xA9rrelo y vuelva a intentarlo)";
  {
    // The file is held only until the end of this block, so the replacement after it runs with
    // nothing in the way.
    const testing::HeldOpenFile spreadsheet(file);
    // The check made beforehand must give the same reason as the replacement itself, since callers
    // with several files rely on it to stop before they write any.
    const auto checked = CheckReplaceable(file);
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().reason, reason);
    const auto status = ReplaceFile(file, "nuevo");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().file, PathText(file));
    EXPECT_EQ(status.error().reason, reason);
    EXPECT_EQ(folder.read("DistProf.txt"), "viejo");
    EXPECT_THAT(EntriesOf(folder.path()), ::testing::ElementsAre("DistProf.txt"));
  }
  ASSERT_TRUE(ReplaceFile(file, "nuevo").ok());
  EXPECT_EQ(folder.read("DistProf.txt"), "nuevo");
}
#else
TEST(ReplaceFile, KeepsThePermissionsOfTheFileItReplaces) {
  TempFolder folder;
  const auto file = folder.write("DistProf.txt", "viejo");
  // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
  // replacement that kept the temporary's default mode would show up here.
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file, mode);
  ASSERT_TRUE(ReplaceFile(file, "nuevo").ok());
  EXPECT_EQ(fs::status(file).permissions(), mode);
}

// The link and its target lie in different folders. A rename over the link itself would turn it
// into a regular file and leave "viejo" in Compartida, so the test checks that the link is still a
// link, that the target has the new text, and that no temporary stays beside the target.
TEST(ReplaceFile, WritesThroughASymbolicLink) {
  TempFolder folder;
  const auto shared = folder.write("Compartida/PrefProf.txt", "viejo");
  fs::create_directory(folder.path() / "DatosAux");
  const auto link = folder.path() / "DatosAux" / "PrefProf.txt";
  fs::create_symlink(shared, link);
  ASSERT_TRUE(ReplaceFile(link, "nuevo").ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(folder.read("Compartida/PrefProf.txt"), "nuevo");
  EXPECT_THAT(EntriesOf(folder.path() / "Compartida"), ::testing::ElementsAre("PrefProf.txt"));
}
#endif

TEST(ReplaceFile, RefusesWithoutTouchingAnything) {
  TempFolder folder;
  const auto readOnly = folder.write("claveprof.txt", " 1 \r\n");
  // On POSIX a rename needs write permission on the folder, not on the file it replaces, so a
  // read-only file is kept only because ReplaceFile refuses it explicitly.
  fs::permissions(readOnly, fs::perms::owner_read);
  fs::create_directory(folder.path() / "PrefProf.txt");
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {
      {folder.path() / "DatosAux" / "PrefProf.txt",
       "no existe la carpeta \xC2\xAB" + PathText(folder.path() / "DatosAux") + "\xC2\xBB"},
      {folder.path() / "PrefProf.txt", "es una carpeta, no un archivo"},
      {readOnly, "no se pudo escribir (el archivo es de solo lectura)"},
  };
  for (const auto& c : cases) {
    const auto status = ReplaceFile(c.file, "nuevo\r\n");
    ASSERT_FALSE(status.ok()) << c.file;
    EXPECT_EQ(status.error().file, PathText(c.file));
    EXPECT_EQ(status.error().reason, c.reason);
  }
  EXPECT_EQ(folder.read("claveprof.txt"), " 1 \r\n");
  EXPECT_TRUE(fs::is_directory(folder.path() / "PrefProf.txt"));
  EXPECT_THAT(EntriesOf(folder.path()), ::testing::ElementsAre("PrefProf.txt", "claveprof.txt"));
}

TEST(ReplaceFile, FolderWithoutWritePermissionIsReported) {
  TempFolder folder;
  if (!PermissionsAreEnforced(folder)) GTEST_SKIP() << "running with permissions that ignore file modes";
  const auto file = folder.write("Sub/DistProf.txt", "viejo");
  // Read and execute without write: the file inside can still be reached and read, but no new
  // entry can be made, so the replacement stops at its temporary.
  fs::permissions(folder.path() / "Sub", fs::perms::owner_read | fs::perms::owner_exec);
  const auto status = ReplaceFile(file, "nuevo");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().reason, "no se pudo crear el archivo temporal en la carpeta \xC2\xAB" +
                                       PathText(folder.path() / "Sub") + "\xC2\xBB (sin permiso)");
  EXPECT_EQ(folder.read("Sub/DistProf.txt"), "viejo");
}

// ---- Faults in the middle of a replacement

using testing::FaultyFileOps;
using testing::FileStep;
using testing::FileStepName;

// Each row makes one step of a replacement fail and gives the reason expected. Known causes get
// their own words, such as "disco lleno" for no_space_on_device; bad_file_descriptor while writing
// and invalid_argument while renaming show the general wording used for the rest. Whatever the
// step, the old bytes must survive and the folder must hold just the one file.
TEST(ReplaceFile, AFailingStepLeavesTheOldFileWholeAndNoTemporary) {
  const struct {
    FileStep step;
    std::errc error;
    const char* reason;
  } cases[] = {
      {FileStep::Create, std::errc::permission_denied, "(sin permiso)"},
      {FileStep::Write, std::errc::no_space_on_device, "no se pudo escribir (disco lleno)"},
      {FileStep::Write, std::errc::permission_denied, "no se pudo escribir (sin permiso)"},
      {FileStep::Write, std::errc::bad_file_descriptor, "no se pudo escribir (disco lleno o sin permiso)"},
      {FileStep::Flush, std::errc::io_error, "no se pudo escribir (error de lectura o escritura del disco)"},
      {FileStep::Close, std::errc::no_space_on_device, "no se pudo escribir (disco lleno)"},
      {FileStep::Rename, std::errc::permission_denied, "no se pudo reemplazar (sin permiso)"},
      {FileStep::Rename, std::errc::device_or_resource_busy,
       "no se pudo reemplazar (est\xC3\xA1 abierto en otro programa; ci\xC3\xA9rrelo y vuelva a intentarlo)"},
      {FileStep::Rename, std::errc::invalid_argument, "no se pudo reemplazar (error del sistema)"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const auto file = folder.write("PrefProf.txt", "viejo\r\n");
    FaultyFileOps faulty;
    faulty.failNthOf(c.step, 1, c.error);
    // Declared after the object it installs, so it is destroyed first and the previous operations
    // are back before `faulty` goes away.
    ScopedFileOps scope(faulty);
    const auto status = ReplaceFile(file, "nuevo contenido\r\n");
    ASSERT_FALSE(status.ok()) << static_cast<int>(c.step);
    EXPECT_EQ(status.error().file, PathText(file));
    // The reason for a failed creation includes the folder, whose path is known only at run time,
    // so the table holds just its ending and the rest is put together here.
    if (c.step == FileStep::Create) {
      EXPECT_EQ(status.error().reason, "no se pudo crear el archivo temporal en la carpeta \xC2\xAB" +
                                           PathText(folder.path()) + "\xC2\xBB " + c.reason);
    } else {
      EXPECT_EQ(status.error().reason, c.reason);
    }
    EXPECT_EQ(folder.read("PrefProf.txt"), "viejo\r\n");
    EXPECT_THAT(EntriesOf(folder.path()), ::testing::ElementsAre("PrefProf.txt"));
  }
}

// Several files written first and renamed together: a failure while writing leaves them all
// as they were; a failing rename leaves those before it new. Never a temporary left.
TEST(ReplaceFiles, WritesEveryFileBeforeRenamingAny) {
  // `first` and `second` are the contents expected after the failure. With the second write
  // failing, the first temporary is already complete, yet both files stay old. With the second
  // rename failing, the first file has already been replaced and is not rolled back: "nuevo 1"
  // beside "viejo 2".
  const struct {
    FileStep step;
    int nth;
    const char* first;
    const char* second;
  } cases[] = {
      {FileStep::Write, 2, "viejo 1", "viejo 2"},
      {FileStep::Flush, 1, "viejo 1", "viejo 2"},
      {FileStep::Rename, 1, "viejo 1", "viejo 2"},
      {FileStep::Rename, 2, "nuevo 1", "viejo 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FileStepName(c.step)) + " " + std::to_string(c.nth));
    TempFolder folder;
    const auto first = folder.write("NombresProf.txt", "viejo 1");
    const auto second = folder.write("PrefProf.txt", "viejo 2");
    FaultyFileOps faulty;
    faulty.failNthOf(c.step, c.nth, std::errc::no_space_on_device);
    // Declared outside the block so that the result outlives the faulty operations; the checks
    // below then run with the real ones installed again.
    Status status;
    {
      ScopedFileOps scope(faulty);
      status = ReplaceFiles({{first, "nuevo 1"}, {second, "nuevo 2"}});
    }
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(folder.read("NombresProf.txt"), c.first);
    EXPECT_EQ(folder.read("PrefProf.txt"), c.second);
    EXPECT_THAT(EntriesOf(folder.path()), ::testing::ElementsAre("NombresProf.txt", "PrefProf.txt"));
    if (c.step == FileStep::Rename) {
      // After a failed rename the last thing done must be a removal: the temporaries not yet
      // renamed are cleaned up, and no further rename is tried.
      EXPECT_EQ(faulty.steps().back().step, FileStep::Remove);
    }
  }
  TempFolder folder;
  ASSERT_TRUE(ReplaceFiles({{folder.path() / "a.txt", "1"}, {folder.path() / "b.txt", "2"}}).ok());
  EXPECT_EQ(folder.read("a.txt") + folder.read("b.txt"), "12");
}

// Scopes nest like a stack. When the inner one ends, the outer operations must come back, not the
// real ones, which return only with the end of the outermost. Addresses are compared because what
// matters is which object is in use.
TEST(ScopedFileOps, InstallsForItsScopeAndRestoresThePrevious) {
  FaultyFileOps outer;
  FaultyFileOps inner;
  EXPECT_EQ(&CurrentFileOps(), &RealFileOps());
  {
    ScopedFileOps first(outer);
    {
      ScopedFileOps second(inner);
      EXPECT_EQ(&CurrentFileOps(), &inner);
    }
    EXPECT_EQ(&CurrentFileOps(), &outer);
  }
  EXPECT_EQ(&CurrentFileOps(), &RealFileOps());
}

// ---- Special files and leftovers

// A FIFO, a device and a folder in a data file's place: reading and replacing refuse at
// once (a FIFO would otherwise wait for a writer forever) and name what stands there.
TEST(SpecialFiles, AreRefusedAtOnceByReadersAndWriters) {
#ifndef _WIN32
  TempFolder folder;
  const auto fifo = folder.path() / "Profes.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto device = folder.path() / "claveprof.txt";
  // A link to a device rather than a device itself, which needs no special rights to make and
  // shows that the check follows symbolic links.
  fs::create_symlink("/dev/null", device);
  const auto directory = folder.path() / "PrefProf.txt";
  fs::create_directory(directory);
  const struct {
    fs::path file;
    const char* reason;
  } cases[] = {
      {fifo, "es una tubería (FIFO), no un archivo"},
      {device, "es un dispositivo, no un archivo"},
      {directory, "es una carpeta, no un archivo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    const auto read = ReadWholeFile(c.file);
    ASSERT_FALSE(read.ok());
    // Compares the full message once, to fix its form: the path, then the reason, with no line
    // number for an error about the whole file.
    EXPECT_EQ(read.error().message(), "Archivo " + PathText(c.file) + ": " + c.reason);
    const auto replaced = ReplaceFile(c.file, "1\r\n");
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().reason, c.reason);
  }
  // The refused replacement must not have put a regular file in the FIFO's place.
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(SpecialFileReason(folder.write("Teoricas.txt", "x")), "");
  // A missing file gives no reason either; otherwise ReplaceFile could not create new files.
  EXPECT_EQ(SpecialFileReason(folder.path() / "falta.txt"), "");
#else
  GTEST_SKIP() << "no FIFOs";
#endif
}

// Both temporaries of PrefProf.txt go, whatever their token. One made for another file stays, and
// so does "PrefProf.txt.tmp", which lacks the leading dot and the token and may belong to someone
// else.
TEST(RemoveLeftoverTemporaries, RemovesOnlyTheTemporariesOfThatFile) {
  TempFolder folder;
  const auto store = folder.write("PrefProf.txt", "1,1,0,0,0,0\r\n");
  folder.write(".PrefProf.txt.123-0.tmp", "cortado");
  folder.write(".PrefProf.txt.99-7.tmp", "cortado");
  folder.write(".PrefJtpAy1.txt.5-1.tmp", "de otra categoría");
  folder.write("PrefProf.txt.tmp", "no es un temporal del programa");
  RemoveLeftoverTemporaries(store);
  EXPECT_THAT(EntriesOf(folder.path()),
              ::testing::ElementsAre(".PrefJtpAy1.txt.5-1.tmp", "PrefProf.txt", "PrefProf.txt.tmp"));
}

// ---- Whether a folder takes writes at all

TEST(FolderAcceptsWrites, MakesAndRemovesOneFileWhereFilesCanBeMade) {
  TempFolder folder;
  folder.write("Profes.txt", "Ana\r\n");
  // No failure is set, so the operations do their work and are merely recorded.
  testing::FaultyFileOps recording;
  {
    ScopedFileOps scope(recording);
    EXPECT_TRUE(FolderAcceptsWrites(folder.path()).ok());
  }
  EXPECT_EQ(EntriesOf(folder.path()), std::vector<std::string>{"Profes.txt"}) << "nothing left behind";
  // Must be an ASSERT: the lines below index the steps, and a shorter list would be read out of
  // bounds. The first step has to create a file directly in the folder asked about, and the last
  // to remove it.
  ASSERT_EQ(recording.steps().size(), 3u);
  EXPECT_EQ(recording.steps()[0].step, FileStep::Create);
  EXPECT_EQ(recording.steps()[0].file.parent_path(), folder.path());
  EXPECT_EQ(recording.steps()[2].step, FileStep::Remove);
}

TEST(FolderAcceptsWrites, AFolderThatRefusesSaysWhyAndNamesTheFolder) {
  TempFolder folder;
  const struct {
    std::errc error;
    const char* reason;
  } cases[] = {
      {std::errc::permission_denied, "no se puede escribir en la carpeta (sin permiso)"},
      {std::errc::read_only_file_system,
       "no se puede escribir en la carpeta (el disco o la carpeta compartida es de solo lectura)"},
      {std::errc::no_space_on_device, "no se puede escribir en la carpeta (disco lleno)"},
  };
  for (const auto& c : cases) {
    testing::FaultyFileOps refusing;
    refusing.failNthOf(FileStep::Create, 0, c.error);
    ScopedFileOps scope(refusing);
    const auto status = FolderAcceptsWrites(folder.path());
    ASSERT_FALSE(status.ok()) << c.reason;
    // The error names the folder, not the temporary file that could not be made, as the caller
    // never hears of that name.
    EXPECT_EQ(status.error().file, PathText(folder.path()));
    EXPECT_EQ(status.error().reason, c.reason);
  }
  // The refusing operations ended with the loop, so this missing folder is met by the real ones.
  // The reason does not repeat the path, which is already in Error::file.
  const auto missing = FolderAcceptsWrites(folder.path() / "Otra");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().reason, "no existe la carpeta");
}

TEST(FolderAcceptsWrites, AFolderWithoutWritePermissionRefuses) {
  TempFolder folder;
  if (!PermissionsAreEnforced(folder)) GTEST_SKIP() << "running with permissions that ignore file modes";
  folder.write("Sub/Profes.txt", "Ana\r\n");
  fs::permissions(folder.path() / "Sub", fs::perms::owner_read | fs::perms::owner_exec);
  const auto status = FolderAcceptsWrites(folder.path() / "Sub");
  // Put back before the checks, because a failing ASSERT leaves the test at once and would leave
  // behind a folder whose contents cannot be deleted.
  fs::permissions(folder.path() / "Sub", fs::perms::owner_all);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().reason, "no se puede escribir en la carpeta (sin permiso)");
}

// ---- The processors

TEST(UsableProcessors, AtLeastOneAndNoMoreThanTheMachineHas) {
  const unsigned usable = UsableProcessors();
  EXPECT_GE(usable, 1U);
  // hardware_concurrency may give 0 when the count is unknown, and there is then no upper limit to
  // compare with.
  if (std::thread::hardware_concurrency() > 0) {
    EXPECT_LE(usable, std::thread::hardware_concurrency());
  }
}

#ifdef __linux__
// A thread allowed on one processor (as a program started with `taskset -c 0`) counts one,
// however many the machine has. Only the test's own thread is limited.
TEST(UsableProcessors, FollowTheAffinityOfTheCaller) {
  unsigned seen = 0;
  // On Linux, pid 0 in the sched calls means the calling thread, so the limit ends with this
  // thread. If either call fails, `seen` stays 0 and the check at the end fails.
  std::thread limited([&seen] {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    // Looks for a processor this thread may already use instead of assuming number 0, which a
    // container or a taskset may have excluded; asking for an excluded one alone would be refused.
    std::size_t first = 0;
    while (first < std::size_t{CPU_SETSIZE} && !CPU_ISSET(first, &allowed)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;
    seen = UsableProcessors();
  });
  limited.join();
  EXPECT_EQ(seen, 1U);
}
#endif

}  // namespace
}  // namespace tarvelo
