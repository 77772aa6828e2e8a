#include "saved/saved_data.h"

#include "data/preference_store.h"
#include "saved/row_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/windows1252.h"
#include "testing/faulty_file_ops.h"
#include "testing/save_table.h"
#include "testing/small_lists.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Professors' rows have 6 fields and the two assistant categories' rows have 5, so the tables
// below are 2x6 with ProfLists and 3x5 with AssistantLists.
const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);
const CategoryProfile& kAySeg = ProfileOf(CategoryKey::AySeg);

using testing::AssistantLists;
using testing::kEmpty;
using testing::ProfLists;
using testing::Table;

// ---- Files in the data folder

class SaveTest : public ::testing::Test {
 protected:
  // A data folder whose auxiliary folder is spelled in lower case, as some copies have it.
  SaveTest() { fs::create_directory(folder.path() / "datosaux"); }

  std::string store(const CategoryProfile& profile) const { return read(profile.storeFile); }
  // The profile spells the flag file's path one way for writing and another for reading; this
  // takes the written spelling, and ReadSavedDataFlag covers the other.
  std::string flag(const CategoryProfile& profile) const { return read(profile.flagFileWritten); }
  std::string listing(const CategoryProfile& profile) const { return read(profile.listingFile); }
  // The literals have backslashes and a folder called DatosAux, while the fixture's folder is
  // datosaux; ResolveDataPath bridges the two, so a test must not join the literal to the folder
  // by hand.
  std::string read(std::string_view literal) const {
    return testing::ReadFileBytes(ResolveDataPath(folder.path(), literal));
  }
  std::vector<std::string> auxFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path() / "datosaux")) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, so the names are sorted before comparing. The
    // order is by character value: capitals come before small letters, which puts claveprof.txt
    // after PrefProf.txt. Subfolders are listed too.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
};

TEST_F(SaveTest, NothingRecordedSavesEmptyRowsAndTheFlagOne) {
  auto table = PreferenceTable(2, 6);
  const auto status = testing::SaveTable(kProf, folder.path(), ProfLists(), table, false);
  ASSERT_TRUE(status.ok()) << status.error().message();
  // Six empty fields are written as five commas, with CR LF after the last row as well.
  EXPECT_EQ(store(kProf), ",,,,,\r\n,,,,,\r\n");
  // The bytes are " 1 " and CR LF: a positive flag has a blank where -1 has its sign.
  EXPECT_EQ(flag(kProf), "\x20\x31\x20\x0D\x0A");
  // The listing goes in the data folder itself, not the auxiliary one. A name is written without
  // quotes, so the comma in the second member's name gives that line one more comma than the
  // first.
  EXPECT_EQ(folder.read("PrefProf.txt"),
            "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa\r\n"
            "Ana, , NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Mu\xF1oz, Jos\xE9, , NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n");
  // Beside the store, whose row is whose: the names as read from the list, one per line.
  EXPECT_EQ(testing::SavedNames(read("\\DatosAux\\NombresProf.txt")), "Ana\r\nMu\xF1oz, Jos\xE9\r\n");
  // The match is exact, so a temporary left behind would fail it. There is no Historial folder
  // either: a first save finds no earlier files to keep.
  EXPECT_THAT(auxFiles(), ::testing::ElementsAre("NombresProf.txt", "PrefProf.txt", "claveprof.txt"));
}

TEST_F(SaveTest, AResetLeavesRowsOfZerosAndTheFlagMinusOne) {
  // Zeros are not empty fields: this table must come out as "0,0,0,0,0" per row, where an empty
  // one gives ",,,,".
  auto table = PreferenceTable::Filled(3, 5, 0);
  ASSERT_TRUE(
      SaveCategory(
          kAySeg, folder.path(), AssistantLists(), table,
          SaveRequest{
              .reloadPending = false, .replacesReport = false, .flag = -1, .confirmed = false, .renames = {}})
          .ok());
  EXPECT_EQ(store(kAySeg), "0,0,0,0,0\r\n0,0,0,0,0\r\n0,0,0,0,0\r\n");
  EXPECT_EQ(flag(kAySeg), "\x2D\x31\x20\x0D\x0A");
  // Written as "\datosaux\claveay2.txt", read as "\DatosAux\claveay2.txt": one file.
  EXPECT_EQ(*ReadSavedDataFlag(kAySeg, folder.path()), -1);
  EXPECT_THAT(auxFiles(), ::testing::ElementsAre("NombresAySeg.txt", "PrefAySeg.txt", "claveay2.txt"));
}

TEST_F(SaveTest, WhileReloadIsPendingTheStoreIsCopiedThroughByteForByte) {
  // Three rows for three members, with no names file or listing: the counts agree, so the save
  // goes through without confirmation.
  const std::string saved = "2,1,2,0,0\r\n,,,,\r\n1,2,0,0,0\r\n";
  folder.write("datosaux/PrefJtpAy1.txt", saved);
  auto table = PreferenceTable::Filled(3, 5, 9);  // whatever the window holds is replaced
  ASSERT_TRUE(testing::SaveTable(kJtpAy1, folder.path(), AssistantLists(), table, true).ok());
  EXPECT_EQ(store(kJtpAy1), saved);
  // The caller's table must hold the saved rows too, not only the file; a 9 left here would mean
  // the reload was skipped.
  EXPECT_EQ(FormatPreferenceStore(table), saved);
  // Course numbers become names, and both 0 and an empty field become NINGUNA: "2,1,2,0,0" reads
  // as 2, the first course, the second course, then two NINGUNA. The number of turns stays blank
  // when its field is empty.
  EXPECT_EQ(listing(kJtpAy1),
            "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4\r\n"
            "Ana, 2, F\xEDsica I, F\xEDsica II, NINGUNA, NINGUNA\r\n"
            "Beto, , NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Carla, 1, F\xEDsica II, NINGUNA, NINGUNA, NINGUNA\r\n");
  EXPECT_EQ(flag(kJtpAy1), " 1 \r\n");
}

TEST_F(SaveTest, SaveReloadSaveGivesTheSameBytes) {
  const auto table = Table({{3, 1, 2, 0, 0, 2}, {-1, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}});
  // The save takes its table by reference and may replace its contents, so it gets a copy and the
  // original stays as the expected value.
  auto saved = table;
  ASSERT_TRUE(testing::SaveTable(kProf, folder.path(), ProfLists(), saved, false).ok());
  const auto firstStore = store(kProf);
  const auto firstListing = listing(kProf);
  // -1 followed by empty fields must survive as it is; turning the empties into zeros would change
  // the second row.
  EXPECT_EQ(firstStore, "3,1,2,0,0,2\r\n-1,,,,,\r\n");

  auto reloaded = testing::StoredTable(kProf, folder.path(), 2);
  ASSERT_TRUE(reloaded.ok());
  EXPECT_EQ(*reloaded, table);
  ASSERT_TRUE(testing::SaveTable(kProf, folder.path(), ProfLists(), *reloaded, false).ok());
  EXPECT_EQ(store(kProf), firstStore);
  EXPECT_EQ(listing(kProf), firstListing);
}

// The saved files read ahead (while the lists load) give the reading LoadSavedRows makes by
// itself, its problems too; a save that came in between shows as a reading no longer current.
TEST_F(SaveTest, ARowsReadingFromFilesReadAheadIsTheSameAndKnowsWhenASaveCameBetween) {
  auto first = Table({{2, 1, 2, 0, 0}, {1, 2, 0, 0, 0}, {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}});
  ASSERT_TRUE(testing::SaveTable(kAySeg, folder.path(), AssistantLists(), first, false).ok());
  const auto category = OpenCategoryFolder(kAySeg, folder.path());

  const auto direct = LoadSavedRows(category, AssistantLists());
  const auto ahead = LoadSavedRows(category, AssistantLists(), ReadSavedFilesAhead(category));
  ASSERT_TRUE(direct.ok() && ahead.ok());
  EXPECT_EQ(ahead->table, direct->table);
  EXPECT_EQ(ahead->snapshot, direct->snapshot);
  EXPECT_TRUE(ReadingIsCurrent(*ahead, category));

  auto readBefore = ReadSavedFilesAhead(category);
  auto second = Table({{1, 2, 0, 0, 0}, {2, 1, 2, 0, 0}, {1, 1, 0, 0, 0}});
  ASSERT_TRUE(testing::SaveTable(kAySeg, folder.path(), AssistantLists(), second, false).ok());
  const auto stale = LoadSavedRows(category, AssistantLists(), std::move(readBefore));
  ASSERT_TRUE(stale.ok());
  EXPECT_EQ(stale->table, first);
  EXPECT_FALSE(ReadingIsCurrent(*stale, category));

  folder.write("datosaux/PrefAySeg.txt", "2,1,2,0,0\r\n1,x,0,0,0\r\n,,,,\r\n");
  const auto refused = LoadSavedRows(category, AssistantLists(), ReadSavedFilesAhead(category));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), LoadSavedRows(category, AssistantLists()).error().message());
}

// A store of tens of thousands of rows is read in pieces on several threads: the rows, their
// line ends of every kind, and the line a problem is found on are those of one reading.
TEST_F(SaveTest, ALargeStoreReadsRowByRowWithItsLineNumbers) {
  constexpr int kRows = 24000;
  InputLists lists = AssistantLists();
  lists.staff.clear();
  std::string bytes;
  PreferenceTable expected(kRows, 5);
  for (int r = 0; r < kRows; ++r) {
    lists.staff.push_back("Docente " + std::to_string(r));
    const int turns = r % 3;
    bytes += std::to_string(turns) + ",1, 2 ,0,0";
    bytes += r % 7 == 0 ? "\n" : r % 11 == 0 ? "\r" : "\r\n";
    expected.cell(r, 0) = static_cast<std::int16_t>(turns);
    expected.cell(r, 1) = 1;
    expected.cell(r, 2) = 2;
    expected.cell(r, 3) = 0;
    expected.cell(r, 4) = 0;
  }
  folder.write("datosaux/PrefAySeg.txt", bytes);
  folder.write("datosaux/claveay2.txt", " 1 \r\n");
  const auto read = LoadSavedRows(kAySeg, folder.path(), lists);
  ASSERT_TRUE(read.ok()) << read.error().message();
  EXPECT_EQ(read->table, expected);

  // Row 20001, on line 20001, holds a letter.
  std::string damaged;
  for (int r = 0; r < kRows; ++r) {
    damaged += r == 20000 ? "1,x,0,0,0" : "1,1,2,0,0";
    damaged += r % 7 == 0 ? "\n" : r % 11 == 0 ? "\r" : "\r\n";
  }
  folder.write("datosaux/PrefAySeg.txt", damaged);
  const auto refused = LoadSavedRows(kAySeg, folder.path(), lists);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().line, 20001) << refused.error().message();
}

// A store with neither a names file nor a listing, whose list has grown: the rows cannot
// be placed for sure (a member may have been inserted anywhere), so nothing is saved over
// them without the clerk's word; confirmed, they keep their positions.
TEST_F(SaveTest, RowsThatNothingPlacesForSureAreSavedOverOnlyWhenConfirmed) {
  folder.write("datosaux/PrefJtpAy1.txt", "2,1,2,0,0\r\n");
  // A table with no rows is allowed here because the reload is pending: the save gives it its size
  // from the staff list.
  auto table = PreferenceTable();
  const auto refused = testing::SaveTable(kJtpAy1, folder.path(), AssistantLists(), table, true);
  ASSERT_FALSE(refused.ok());
  EXPECT_THAT(refused.error().reason,
              ::testing::HasSubstr("No se puede saber con certeza a qué docente corresponde cada fila"));
  EXPECT_EQ(store(kJtpAy1), "2,1,2,0,0\r\n");

  // Reading accepts these rows and only marks them uncertain; it is the save that refuses.
  const auto saved = LoadSavedRows(kJtpAy1, folder.path(), AssistantLists());
  ASSERT_TRUE(saved.ok());
  EXPECT_TRUE(saved->uncertain);
  EXPECT_THAT(testing::Notices(*saved), ::testing::HasSubstr("las filas se asignaron por posición"));

  ASSERT_TRUE(
      testing::SaveTable(kJtpAy1, folder.path(), AssistantLists(), table, true, /*confirmed=*/true).ok());
  // The one stored row stays with the first member, and the two members after it get empty rows.
  EXPECT_EQ(store(kJtpAy1), "2,1,2,0,0\r\n,,,,\r\n,,,,\r\n");
}

TEST_F(SaveTest, FirstSaveOfACategoryWithoutAStoreStartsEmpty) {
  auto table = PreferenceTable();
  ASSERT_TRUE(testing::SaveTable(kAySeg, folder.path(), AssistantLists(), table, true).ok());
  EXPECT_EQ(table, PreferenceTable(3, 5));
  EXPECT_EQ(store(kAySeg), ",,,,\r\n,,,,\r\n,,,,\r\n");
}

TEST_F(SaveTest, AFailingReadComesBeforeAnyWrite) {
  folder.write("datosaux/PrefProf.txt", "1,1,0,0,0,0\r\nx,,,,,\r\n");
  folder.write("datosaux/claveprof.txt", "-1 \r\n");
  auto table = PreferenceTable(2, 6);
  const auto status = testing::SaveTable(kProf, folder.path(), ProfLists(), table, true);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "Archivo " + PathText(folder.path() / "datosaux" / "PrefProf.txt") +
                                          ", línea 2: los turnos: «x» no es un número entero");
  // Neither check could pass by chance: the listing did not exist before, and a save that went
  // ahead would have turned the flag from -1 into 1.
  EXPECT_FALSE(folder.exists("PrefProf.txt"));
  EXPECT_EQ(flag(kProf), "-1 \r\n");
}

// Uses no fixture, since SaveTest would create the auxiliary folder whose absence is tested. With
// no folder on disk to match, the message has the profile's spelling, DatosAux.
TEST(SalvarDatos, AMissingAuxiliaryFolderIsNamedAndNothingIsWritten) {
  TempFolder folder;
  auto table = PreferenceTable(2, 6);
  for (bool reloadPending : {false, true}) {
    const auto status = testing::SaveTable(kProf, folder.path(), ProfLists(), table, reloadPending);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().reason, "no existe la carpeta «" + PathText(folder.path() / "DatosAux") + "»");
    EXPECT_FALSE(folder.exists("PrefProf.txt"));
  }
}

TEST(SalvarDatos, ATableThatDoesNotFitTheStaffIsRefused) {
  TempFolder folder;
  fs::create_directory(folder.path() / "DatosAux");
  // One row for two members. The reload must not be pending, or the table would be replaced by the
  // saved rows and its size would not matter.
  auto table = PreferenceTable(1, 6);
  EXPECT_FALSE(testing::SaveTable(kProf, folder.path(), ProfLists(), table, false).ok());
  EXPECT_FALSE(folder.exists("PrefProf.txt"));
}

// One save, one commit: whichever rename fails, the files renamed before it are put back,
// so a failed save changes no file, the listing included.
TEST_F(SaveTest, ASaveWhoseRenameFailsLeavesEveryFileAsItWas) {
  // The old names file gives the second row to Viejo, who is not in ProfLists. Saving would drop
  // that member's data, so the save below has to be confirmed or it would be refused before
  // reaching any rename.
  const std::string oldListing = "viejo\r\n", oldStore = "1,1,0,0,0,0\r\n1,2,0,0,0,0\r\n",
                    oldFlag = "-1 \r\n", oldNames = "Ana\r\nViejo\r\n";
  auto table = PreferenceTable::Filled(2, 6, 0);
  // Listed in the order of the commit, so each round has one more renamed file to put back than
  // the round before; in the last, the store, the flag and the listing have all been replaced.
  for (const char* failing :
       {"datosaux/PrefProf.txt", "datosaux/claveprof.txt", "PrefProf.txt", "datosaux/NombresProf.txt"}) {
    SCOPED_TRACE(failing);
    folder.write("PrefProf.txt", oldListing);
    folder.write("datosaux/PrefProf.txt", oldStore);
    folder.write("datosaux/claveprof.txt", oldFlag);
    folder.write("datosaux/NombresProf.txt", oldNames);
    // The whole path is needed: the store and the listing are both called PrefProf.txt, and the
    // bare name would match either. make_preferred gives it the platform's separators, because the
    // filter compares text.
    const auto failingPath = (folder.path() / failing).make_preferred();
    testing::FaultyFileOps ops;
    ops.failNthOf(testing::FileStep::Rename, 0, std::errc::no_space_on_device)
        .onlyFilesContaining(failingPath.string());
    Status status;
    {
      // The faulty operations last only for this block, so the checks after it and the next
      // round's writes use the ordinary ones. The status is declared outside to outlive it.
      ScopedFileOps scope(ops);
      status = testing::SaveTable(kProf, folder.path(), ProfLists(), table, false, /*confirmed=*/true);
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().file, PathText(failingPath));
    EXPECT_EQ(status.error().reason, "no se pudo reemplazar (disco lleno)");
    EXPECT_EQ(listing(kProf), oldListing);
    EXPECT_EQ(store(kProf), oldStore);
    EXPECT_EQ(flag(kProf), oldFlag);
    // Saved before the names file recorded fingerprints: it may now record them (a seal),
    // with the same names.
    EXPECT_EQ(testing::SavedNames(read("\\DatosAux\\NombresProf.txt")), oldNames);
    // Historial is there although the save failed, because the old files are kept before the first
    // rename. No temporaries may remain.
    EXPECT_THAT(auxFiles(),
                ::testing::ElementsAre("Historial", "NombresProf.txt", "PrefProf.txt", "claveprof.txt"));
  }
}

TEST(SavedDataFlag, MissingOrBadFlagFileIsAnError) {
  TempFolder folder;
  fs::create_directory(folder.path() / "DatosAux");
  const auto missing = ReadSavedDataFlag(kProf, folder.path());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message(),
            "Archivo " + PathText(folder.path() / "DatosAux" / "claveprof.txt") + ": no existe");
  // The file is found whatever the case of its name, and the error gives the name as it is on
  // disk, not as the profile spells it.
  folder.write("DatosAux/CLAVEPROF.TXT", "uno\r\n");
  const auto bad = ReadSavedDataFlag(kProf, folder.path());
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message(), "Archivo " + PathText(folder.path() / "DatosAux" / "CLAVEPROF.TXT") +
                                       ", línea 1: «uno» no es un número entero");
}

TEST(SalvarDatos, TheSampleDepartmentIsCopiedThroughUnchanged) {
  for (const auto& profile : AllProfiles()) {
    // A fresh copy for each category, so that no save sees files another one changed.
    TempFolder folder;
    fs::copy(testing::SourceDir() / "examples", folder.path(), fs::copy_options::recursive);
    const auto lists = LoadInputLists(profile, folder.path());
    ASSERT_TRUE(lists.ok()) << lists.error().message();
    const auto before = testing::ReadFileBytes(ResolveDataPath(folder.path(), profile.storeFile));
    const auto listingBefore = testing::ReadFileBytes(ResolveDataPath(folder.path(), profile.listingFile));
    PreferenceTable table;
    const auto status = testing::SaveTable(profile, folder.path(), *lists, table, true);
    ASSERT_TRUE(status.ok()) << status.error().message();
    EXPECT_EQ(testing::ReadFileBytes(ResolveDataPath(folder.path(), profile.storeFile)), before)
        << profile.keyName;
    // The listing is built anew from the rows and lists rather than copied, so this also checks
    // that the sample's store and listing agree.
    EXPECT_EQ(testing::ReadFileBytes(ResolveDataPath(folder.path(), profile.listingFile)), listingBefore)
        << profile.keyName;
    EXPECT_EQ(*ReadSavedDataFlag(profile, folder.path()), 1);
  }
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

// ---- Fixed placements: part of the saved data, its commit and its history.

class FixedPlacementsSaveTest : public SaveTest {
 protected:
  // Saves the given table without confirmation, so a save that would drop something fails here.
  // For `fixed`, nullopt keeps the saved placements, while an empty vector takes them all out.
  Status save(PreferenceTable& table, std::optional<std::vector<FixedPlacementRecord>> fixed) {
    SaveRequest request;
    request.reloadPending = false;
    request.fixed = std::move(fixed);
    auto saved = SaveCategory(kProf, folder.path(), ProfLists(), table, request);
    if (!saved.ok()) return saved.error();
    return Status::Ok();
  }
  std::string fixedFile() const { return read("\\DatosAux\\FijadosProf.txt"); }
  // Asked apart from the contents, because a file that lists no placements is still a file.
  bool fixedFileExists() const {
    return fs::exists(ResolveDataPath(folder.path(), "\\DatosAux\\FijadosProf.txt"));
  }
};

// The escape \xED ends at the s, which is not a hexadecimal digit. A name with a digit or a letter
// from a to f right after the escape would need its literal split in two.
const FixedPlacementRecord kAnaOnFisica{"Ana", "F\xEDsica", 1, "12/03/2027", "coordina la materia", 2};

TEST_F(FixedPlacementsSaveTest, AreWrittenByTheOneCommitReadBackAndKeptAsTheyAre) {
  auto table = Table({{1, 2, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}});
  ASSERT_TRUE(save(table, std::vector{kAnaOnFisica}).ok());
  EXPECT_EQ(fixedFile(), FormatFixedPlacements({kAnaOnFisica}));
  // The names file records them with the rest, so a save cut short among them is told apart.
  EXPECT_NE(read("\\DatosAux\\NombresProf.txt").find("Fijados, "), std::string::npos);
  auto loaded = LoadSavedRows(kProf, folder.path(), ProfLists());
  ASSERT_TRUE(loaded.ok()) << loaded.error().message();
  // Not repaired means the files matched their names file, so the rows come from the current files
  // and not from the history.
  EXPECT_FALSE(loaded->repaired);
  EXPECT_EQ(loaded->fixed, std::vector{kAnaOnFisica});

  // A save that does not touch them writes them as they are; one that takes the last one out
  // leaves the file with none, and the history keeps the one before.
  ASSERT_TRUE(save(table, std::nullopt).ok());
  EXPECT_EQ(fixedFile(), FormatFixedPlacements({kAnaOnFisica}));
  ASSERT_TRUE(save(table, std::vector<FixedPlacementRecord>{}).ok());
  EXPECT_EQ(fixedFile(), FormatFixedPlacements({}));
  EXPECT_TRUE(LoadSavedRows(kProf, folder.path(), ProfLists())->fixed.empty());
  const auto generations = ListGenerations(kProf, folder.path());
  ASSERT_FALSE(generations.empty());
  // The first save had nothing to keep, and the two after it both found the placement on disk, so
  // the generation read here holds it.
  EXPECT_EQ(ReadGeneration(generations.front())->fixed, FormatFixedPlacements({kAnaOnFisica}));
  ASSERT_TRUE(RestoreGeneration(kProf, folder.path(), generations.front()).ok());
  EXPECT_EQ(LoadSavedRows(kProf, folder.path(), ProfLists())->fixed, std::vector{kAnaOnFisica});
}

TEST_F(FixedPlacementsSaveTest, ACategoryWithoutThemGetsNoFileAndRestoringACopyWithoutThemRemovesIt) {
  auto table = Table({{1, 2, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}});
  ASSERT_TRUE(save(table, std::vector<FixedPlacementRecord>{}).ok());
  // Unlike the test above, where emptying an existing file leaves one with no placements, an empty
  // list creates no file when there was none.
  EXPECT_FALSE(fixedFileExists());
  EXPECT_EQ(read("\\DatosAux\\NombresProf.txt").find("Fijados"), std::string::npos);
  ASSERT_TRUE(save(table, std::vector{kAnaOnFisica}).ok());
  ASSERT_TRUE(fixedFileExists());
  // Only the second save found files to keep, so the generation is the state after the first one,
  // without placements.
  const auto generations = ListGenerations(kProf, folder.path());
  ASSERT_FALSE(generations.empty());
  ASSERT_TRUE(RestoreGeneration(kProf, folder.path(), generations.front()).ok());
  EXPECT_FALSE(fixedFileExists());
  auto loaded = LoadSavedRows(kProf, folder.path(), ProfLists());
  ASSERT_TRUE(loaded.ok());
  // The restored names file must not expect the removed file; if it did, this reading would take
  // the state for a save cut short.
  EXPECT_FALSE(loaded->repaired);
  EXPECT_TRUE(loaded->fixed.empty());
}

TEST_F(FixedPlacementsSaveTest, AFileThatCannotBeReadStopsTheReadingAtItsLine) {
  auto table = Table({{1, 2, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}});
  ASSERT_TRUE(save(table, std::vector{kAnaOnFisica}).ok());
  auto bytes = fixedFile();
  // Replaces exactly the 9 characters of "Turnos, 1". If the format stopped containing them, find
  // would give npos and replace would throw, so the test could not pass with an unspoilt file.
  bytes.replace(bytes.find("Turnos, 1"), 9, "Turnos, x");
  folder.write("datosaux/FijadosProf.txt", bytes);
  auto loaded = LoadSavedRows(kProf, folder.path(), ProfLists());
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().line, 4);
  // Nothing is saved over it.
  EXPECT_FALSE(testing::SaveTable(kProf, folder.path(), ProfLists(), table, true).ok());
}

// A placements file that is not the one its save recorded (cut short inside the second
// placement, say) loses no placement without a word: the history copy that holds the
// recorded ones is taken, with a notice, and the next save writes them back; without one,
// the reading stops naming the file, and nothing is saved over it.
TEST_F(FixedPlacementsSaveTest, APlacementsFileCutShortIsTakenFromTheHistoryOrStopsTheReading) {
  const FixedPlacementRecord joseOnAlgebra{"Mu\xF1oz, Jos\xE9", "Algebra",           1,
                                           "12/03/2027",        "dirige el \xE1rea", 0};
  for (const bool copyInHistory : {true, false}) {
    SCOPED_TRACE(copyInHistory ? "a copy holds them" : "no copy holds them");
    fs::remove_all(folder.path() / "datosaux");
    fs::create_directory(folder.path() / "datosaux");
    auto table = Table({{1, 2, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}});
    ASSERT_TRUE(save(table, std::vector{kAnaOnFisica}).ok());
    const std::vector both{kAnaOnFisica, joseOnAlgebra};
    ASSERT_TRUE(save(table, both).ok());
    if (copyInHistory) {
      table.cell(0, kTurnsField) = 2;  // a save that keeps them: its copy holds them
      const auto third = save(table, std::nullopt);
      ASSERT_TRUE(third.ok()) << third.error().message();
    }
    const auto whole = fixedFile();
    folder.write("datosaux/FijadosProf.txt", whole.substr(0, whole.size() - 12));
    const auto cut = fixedFile();

    auto loaded = LoadSavedRows(kProf, folder.path(), ProfLists());
    if (copyInHistory) {
      ASSERT_TRUE(loaded.ok()) << loaded.error().message();
      EXPECT_EQ(loaded->fixed, both);
      ASSERT_EQ(loaded->notices.size(), 1u);
      EXPECT_THAT(loaded->notices[0],
                  ::testing::HasSubstr("Las asignaciones fijas de FijadosProf.txt no son las "
                                       "que guardó el programa"));
      ASSERT_TRUE(save(table, std::nullopt).ok());
      EXPECT_EQ(fixedFile(), whole) << "written back";
    } else {
      ASSERT_FALSE(loaded.ok());
      EXPECT_THAT(loaded.error().file, ::testing::HasSubstr("FijadosProf.txt"));
      EXPECT_THAT(loaded.error().reason, ::testing::HasSubstr("no es el que guardó el programa"));
      EXPECT_FALSE(save(table, std::nullopt).ok());
      EXPECT_EQ(fixedFile(), cut) << "nothing saved over it";
    }
  }
}

// A names file that cannot be read is announced, and the rows are read as without it.
TEST_F(FixedPlacementsSaveTest, ANamesFileThatCannotBeReadIsAnnounced) {
  auto table = Table({{1, 2, 0, 0, 0, 0}, {3, 1, 0, 0, 0, 0}});
  ASSERT_TRUE(save(table, std::nullopt).ok());
  for (const char* names : {"\x01\x02 basura\r\n", "Tarvelo, datos guardados, 2\r\nDatos, zz\r\n"}) {
    SCOPED_TRACE(names);
    folder.write("datosaux/NombresProf.txt", names);
    auto loaded = LoadSavedRows(kProf, folder.path(), ProfLists());
    ASSERT_TRUE(loaded.ok()) << loaded.error().message();
    ASSERT_EQ(loaded->notices.size(), 1u);
    EXPECT_THAT(loaded->notices[0], ::testing::StartsWith("No se pudo leer NombresProf.txt ("));
    EXPECT_EQ(loaded->table.cell(1, kTurnsField), PreferenceCell{3}) << "read by position";
  }
}

// A placements file saved again as UTF-8 reads as it was written; one that mixes UTF-8 and
// Windows-1252 is refused at the line where the encoding changes, as a list is.
TEST(FixedPlacementsFile, IsDecodedAsTheListsAre) {
  const auto written = FormatFixedPlacements({kAnaOnFisica});
  const auto utf8 = ParseFixedPlacements(Windows1252ToUtf8(written), "FijadosProf.txt");
  ASSERT_TRUE(utf8.ok()) << utf8.error().message();
  EXPECT_EQ(*utf8, std::vector{kAnaOnFisica});

  auto mixed = written;
  mixed.replace(mixed.find("F\xEDsica"), 7, "F\xC3\xADsica");  // the course in UTF-8, the rest not
  mixed.replace(mixed.find("coordina"), 8, "coordin\xE1");
  const auto refused = ParseFixedPlacements(mixed, "FijadosProf.txt");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().file, "FijadosProf.txt");
  EXPECT_GT(refused.error().line, 1);

  const auto withMark = ParseFixedPlacements(written + "\xEF\xBB\xBF", "FijadosProf.txt");
  ASSERT_FALSE(withMark.ok());
  EXPECT_THAT(withMark.error().reason, ::testing::HasSubstr("marca de orden de bytes"));
}

}  // namespace
}  // namespace tarvelo
