#include "saved/store_history.h"
#include "saved/saved_data.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "saved/store_findings.h"
#include "testing/faulty_file_ops.h"
#include "testing/history_fixture.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);

using testing::HistoryTest;
using testing::WriteBytes;

TEST_F(HistoryTest, EachSaveKeepsThePreviousFilesAndTheNewestThirtyStay) {
  for (int turns = 1; turns <= kHistoryGenerations + 2; ++turns)
    EXPECT_THAT(saveAna(turns), ::testing::IsEmpty());
  const auto generations = ListGenerations(kProf, folder.path());
  ASSERT_EQ(generations.size(), static_cast<std::size_t>(kHistoryGenerations));
  // Newest first: the one before the last save holds the save before it.
  const auto newest = ReadGeneration(generations.front());
  ASSERT_TRUE(newest.ok());
  EXPECT_EQ(*newest->store, std::to_string(kHistoryGenerations + 1) + ",,,,,\r\n,,,,,\r\n");
  EXPECT_EQ(*newest->flag, " 1 \r\n");
  EXPECT_EQ(testing::SavedNames(*newest->names), "Ana\r\nBeto\r\n");
  EXPECT_THAT(*newest->listing, HasSubstr("Ana, " + std::to_string(kHistoryGenerations + 1) + ", NINGUNA"));
  // Saving the same again replaces nothing, so it keeps nothing: a state is kept once, by
  // the save that replaces it.
  saveAna(kHistoryGenerations + 2);
  EXPECT_EQ(ListGenerations(kProf, folder.path()).front().id, generations.front().id);
  saveAna(kHistoryGenerations + 3);
  const auto kept = ListGenerations(kProf, folder.path()).front().id;
  EXPECT_NE(kept, generations.front().id);
  saveAna(kHistoryGenerations + 3);
  EXPECT_EQ(ListGenerations(kProf, folder.path()).front().id, kept);
}

// A flag that is not 1 over recorded rows: the next save starts from an empty table and
// replaces them, and the history still has them.
TEST_F(HistoryTest, RowsReplacedUnderAFlagThatIsNotOneStayInTheHistory) {
  folder.write("DatosAux/claveprof.txt", "-1 \r\n");
  saveAna(4);
  const auto generations = ListGenerations(kProf, folder.path());
  ASSERT_EQ(generations.size(), 1u);
  const auto kept = ReadGeneration(generations.front());
  EXPECT_EQ(*kept->store, "1,1,0,0,0,0\r\n2,2,1,0,0,0\r\n");
  EXPECT_EQ(*kept->flag, "-1 \r\n");
  const auto change = CompareGenerations(kProf, *kept, *ReadCurrentFiles(kProf, folder.path(), false));
  EXPECT_EQ(change.membersWithData, 2);
  EXPECT_EQ(change.changed, 1);
  EXPECT_EQ(change.cleared, 1);
}

// A copy saved before the names files (store and listing only) against a save made after
// a new hire came first in the list: matched through its listing, nobody's row changed.
TEST_F(HistoryTest, CopiesWithoutNamesAreComparedThroughTheirListings) {
  auto table = PreferenceTable(2, 6);
  table.cell(0, kTurnsField) = 1;
  table.cell(1, kTurnsField) = 2;
  CategorySnapshot older;
  older.store = FormatPreferenceStore(table);
  older.listing = FormatPreferenceListing(kProf, lists, table);
  folder.write("Profes.txt", "Aaron\r\nAna\r\nBeto\r\n");
  const auto longer = *LoadInputLists(kProf, folder.path());
  auto shifted = PreferenceTable(3, 6);
  shifted.cell(1, kTurnsField) = 1;
  shifted.cell(2, kTurnsField) = 2;
  CategorySnapshot newer;
  newer.store = FormatPreferenceStore(shifted);
  newer.names = "Aaron\r\nAna\r\nBeto\r\n";
  const auto byName = CompareGenerations(kProf, older, newer, &longer);
  EXPECT_EQ(byName.membersWithData, 2);
  EXPECT_EQ(byName.added + byName.changed + byName.cleared, 0);
  const auto byPosition = CompareGenerations(kProf, older, newer);
  EXPECT_EQ(byPosition.changed + byPosition.added + byPosition.cleared, 3) << "without the lists, positions";
}

// The copy in the history is what a save cut short is repaired from, and what brings back
// rows a save takes out of the store: without it, nothing is saved, whatever the table.
TEST_F(HistoryTest, AHistoryThatCannotBeWrittenStopsTheSaveBeforeAnyFileChanges) {
  for (const bool memberLeft : {false, true}) {
    SCOPED_TRACE(memberLeft ? "Beto left the list" : "the same list");
    folder.write("DatosAux/NombresProf.txt", "Ana\r\nBeto\r\n");
    folder.write("Profes.txt", memberLeft ? "Ana\r\n" : "Ana\r\nBeto\r\n");
    lists = *LoadInputLists(kProf, folder.path());
    testing::FaultyFileOps full;
    full.failNthOf(testing::FileStep::CreateFolder, 0, std::errc::no_space_on_device)
        .onlyFilesContaining("Historial");
    Result<std::vector<std::string>> saved = std::vector<std::string>{};
    {
      ScopedFileOps scope(full);
      auto table = PreferenceTable(lists.staffCount(), 6);
      table.cell(0, kTurnsField) = 5;
      SaveRequest request;
      request.confirmed = true;
      saved = SaveCategory(kProf, folder.path(), lists, table, request);
    }
    ASSERT_FALSE(saved.ok());
    EXPECT_THAT(saved.error().reason,
                HasSubstr("; no se guardó nada: sin la copia de los datos anteriores en el historial"));
    EXPECT_THAT(saved.error().reason, HasSubstr("disco lleno"));
    EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "1,1,0,0,0,0\r\n2,2,1,0,0,0\r\n");
    EXPECT_EQ(testing::SavedNames(folder.read("DatosAux/NombresProf.txt")), "Ana\r\nBeto\r\n");
    EXPECT_TRUE(ListGenerations(kProf, folder.path()).empty());
    EXPECT_THAT(FolderEntries(folder.path() / "DatosAux" / "Historial" / "Prof"), ::testing::IsEmpty())
        << "no half-written copy is left";
  }
}

// Beto left the list: his row leaves the store only when the clerk agrees, and stays in the
// history then.
TEST_F(HistoryTest, ASaveThatWouldDropRowsAsksAndTheHistoryKeepsThem) {
  folder.write("DatosAux/NombresProf.txt", "Ana\r\nBeto\r\n");
  folder.write("Profes.txt", "Ana\r\n");
  lists = *LoadInputLists(kProf, folder.path());
  auto table = PreferenceTable(1, 6);
  SaveRequest request;
  auto refused = SaveCategory(kProf, folder.path(), lists, table, request);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(
      refused.error().reason,
      std::string(kConfirmationNeededPrefix) +
          "Al guardar, sale de los datos guardados la fila de «Beto», que ya no figura en la lista. Los "
          "datos anteriores quedan en el historial («tarvelo-cli historial Prof»). ¿Continuar?");
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "1,1,0,0,0,0\r\n2,2,1,0,0,0\r\n");
  EXPECT_TRUE(ListGenerations(kProf, folder.path()).empty());

  request.confirmed = true;
  ASSERT_TRUE(SaveCategory(kProf, folder.path(), lists, table, request).ok());
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), ",,,,,\r\n");
  const auto generations = ListGenerations(kProf, folder.path());
  ASSERT_EQ(generations.size(), 1u);
  EXPECT_EQ(*ReadGeneration(generations.front())->store, "1,1,0,0,0,0\r\n2,2,1,0,0,0\r\n");
}

// The refusal is a typed outcome: the question and what would leave the saved data travel
// beside the message, so that the window and --confirmar answer it without reading text.
TEST_F(HistoryTest, ASaveThatWouldDropRowsSaysWhatWouldBeLost) {
  folder.write("DatosAux/NombresProf.txt", "Ana\r\nBeto\r\nCarla\r\n");
  folder.write("DatosAux/PrefProf.txt", "1,1,0,0,0,0\r\n2,2,1,0,0,0\r\n3,1,0,0,0,0\r\n");
  folder.write("Profes.txt", "Ana\r\n");
  lists = *LoadInputLists(kProf, folder.path());
  auto table = PreferenceTable(1, 6);
  const auto refused = SaveCategory(kProf, folder.path(), lists, table, SaveRequest{});
  ASSERT_FALSE(refused.ok());
  ASSERT_TRUE(refused.error().needsConfirmation());
  const auto& confirmation = *refused.error().confirmation;
  EXPECT_EQ(refused.error().reason, std::string(kConfirmationNeededPrefix) + confirmation.question);
  EXPECT_THAT(confirmation.question, ::testing::HasSubstr("«Beto»; «Carla»"));
  EXPECT_EQ(confirmation.droppedMembers.size(), 2u);
  EXPECT_TRUE(confirmation.droppedOptions.empty());

  // Any other refusal asks nothing.
  folder.write("DatosAux/PrefProf.txt", "1,x\r\n");
  const auto unreadable = SaveCategory(kProf, folder.path(), lists, table, SaveRequest{});
  ASSERT_FALSE(unreadable.ok());
  EXPECT_FALSE(unreadable.error().needsConfirmation());
}

TEST_F(HistoryTest, TemporariesOfAnInterruptedSaveGoWithTheNextSave) {
  folder.write("DatosAux/.PrefProf.txt.77-3.tmp", "1,1,0");
  folder.write(".PrefProf.txt.77-4.tmp", "Docente, Cant");
  folder.write(".DistProf.txt.77-7.tmp", "Algebra....");
  folder.write("DatosAux/.claveprof.txt.77-5.tmp", "");
  folder.write("DatosAux/.PrefJtpAy1.txt.77-6.tmp", "otra categoría");
  saveAna(1);
  EXPECT_THAT(FolderEntries(folder.path() / "DatosAux"),
              ::testing::ElementsAre(".PrefJtpAy1.txt.77-6.tmp", "Historial", "NombresProf.txt",
                                     "PrefProf.txt", "claveprof.txt"));
  EXPECT_FALSE(folder.exists(".PrefProf.txt.77-4.tmp"));
  EXPECT_FALSE(folder.exists(".DistProf.txt.77-7.tmp"));
}

// Whatever else lies in the history folder is no copy: never listed, never used to name the
// next copy, left where it is, and named by the data check.
TEST_F(HistoryTest, StrayEntriesInTheHistoryAreLeftAloneAndNamedByTheCheck) {
  saveAna(3);
  const auto history = HistoryFolder(kProf, folder.path());
  const std::vector<std::string> strays = {"99999999 leeme.txt", "29991231-235959.txt", "notas",
                                           "2026122-1042055"};
  folder.write("DatosAux/Historial/Prof/99999999 leeme.txt", "apuntes\r\n");
  folder.write("DatosAux/Historial/Prof/29991231-235959.txt", "un archivo, no una copia\r\n");
  fs::create_directory(history / "notas");
  fs::create_directory(history / "2026122-1042055");
  const auto real = ListGenerations(kProf, folder.path());
  ASSERT_EQ(real.size(), 1u);

  saveAna(4);
  saveAna(5);
  const auto generations = ListGenerations(kProf, folder.path());
  ASSERT_EQ(generations.size(), 3u);
  for (const auto& generation : generations) {
    SCOPED_TRACE(generation.id);
    EXPECT_EQ(generation.id.size(), 15u + (generation.id.size() > 15 ? 5u : 0u));
    EXPECT_TRUE(ReadGeneration(generation).ok());
  }
  EXPECT_EQ(*ReadGeneration(generations.front())->store, "4,,,,,\r\n,,,,,\r\n");
  for (const auto& stray : strays) EXPECT_TRUE(fs::exists(history / stray)) << stray;

  EXPECT_EQ(
      StrayHistoryEntries(kProf, folder.path()),
      (std::vector<std::string>{"2026122-1042055", "29991231-235959.txt", "99999999 leeme.txt", "notas"}));
  const auto rows = LoadSavedRows(kProf, folder.path(), lists);
  ASSERT_TRUE(rows.ok());
  const auto findings = SavedDataFindings(kProf, folder.path(), *rows);
  std::vector<std::string> named;
  for (const auto& finding : findings) {
    if (finding.reason.find("no es una copia guardada por Tarvelo") != std::string::npos)
      named.push_back(fs::path(finding.file).filename().string());
  }
  EXPECT_EQ(named.size(), strays.size());
}

// A save cut short after the history kept the files it found: the reading takes that copy,
// the newest whole one, even when a damaged copy or stray entries look newer.
TEST_F(HistoryTest, ASaveCutShortIsRecoveredFromTheNewestWholeCopyOnly) {
  saveAna(3);
  saveAna(4);  // keeps the files of the save of 3
  // The save of 5 cut short before its names file was renamed: the names still say 4.
  const auto namesOf4 = folder.read("DatosAux/NombresProf.txt");
  saveAna(5);
  folder.write("DatosAux/NombresProf.txt", namesOf4);
  folder.write("DatosAux/Historial/Prof/99999999 leeme.txt", "apuntes\r\n");
  folder.write("DatosAux/Historial/Prof/29991231-235959/Datos.txt", "9,,,,,\r\n,,,,,\r\n");

  const auto rows = LoadSavedRows(kProf, folder.path(), lists);
  ASSERT_TRUE(rows.ok()) << rows.error().message();
  EXPECT_TRUE(rows->repaired);
  EXPECT_EQ(rows->table.cell(0, kTurnsField), PreferenceCell{4});
  ASSERT_FALSE(rows->notices.empty());
  EXPECT_THAT(rows->notices.front(), HasSubstr("no llegó a terminar"));
}

}  // namespace
}  // namespace tarvelo
