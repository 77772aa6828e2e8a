/*
 * Runs the sheet import and the entry session on real data folders, then compares what they report
 * and what they leave on disk. Each test works on temporary copies of the sample department, so a
 * save in one cannot show in another. Expected results come from a second route where there is
 * one: the stored table for the rows a session brings back, and a session driven by hand for the
 * files an import writes. The import refused for a bad row is also checked by the bytes left on
 * disk.
 */
#include "entry/bulk_entry.h"
#include "saved/saved_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/preference_store.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempFolder;

// A copy of the sample department.
struct SampleDepartment {
  SampleDepartment() {
    // The folder member is built before this body runs, so its path already exists when the
    // examples are copied into it.
    fs::copy(testing::SourceDir() / "examples", data.path(), fs::copy_options::recursive);
  }
  TempFolder data;
};

const CategoryProfile& Prof() { return ProfileOf(CategoryKey::Prof); }

TEST(EntrySessionUseTable, BringsTheSavedRowsBackWithoutRecording) {
  // The flag file is read at opening or at first use depending on the profile, and both ways must
  // end with the same table.
  for (const auto& profile : AllProfiles()) {
    const SampleDepartment sample;
    CollectingToolkit toolkit;
    EntrySession session(profile, sample.data.path(), toolkit);
    EXPECT_EQ(session.useTable(), CommandOutcome::NotRun) << "not before the opening";
    ASSERT_EQ(session.open(), CommandOutcome::Done);

    EXPECT_EQ(session.useTable(), CommandOutcome::Done);

    // The stored rows are read without the session's table; the member count comes from its lists,
    // which open() has filled.
    const auto saved = testing::StoredTable(profile, sample.data.path(), session.lists().staffCount());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(session.table(), *saved) << profile.keyName;
    EXPECT_FALSE(session.reloadPending());
    EXPECT_TRUE(toolkit.messages.empty());
  }
}

// After "RESET" the flag says nothing is saved: the window's first recording starts from an
// empty table, and so does an import, which reports it.
TEST(ImportPreferences, AfterAResetStartsFromAnEmptyTableAsTheWindowDoes) {
  const SampleDepartment byImport;
  const SampleDepartment byWindow;
  // With a flag of -1 the session does not load the store's rows, although the sample's are still
  // in the files.
  for (const auto* sample : {&byImport, &byWindow}) sample->data.write("DatosAux/claveprof.txt", "-1 \r\n");

  const auto import = ImportPreferences(Prof(), byImport.data.path(),
                                        "Docente;Turnos\r\nAguirre Héctor;2\r\n", "hoja.csv", true);

  ASSERT_TRUE(import.ok()) << import.error().message();
  EXPECT_TRUE(import->startsEmpty);
  ASSERT_EQ(import->changes.size(), 1u);
  EXPECT_EQ(import->changes[0].kind, MemberChangeKind::Added);
  EXPECT_TRUE(import->saved);
  EXPECT_THAT(FormatImportReport(Prof(), *import, "hoja.csv"),
              HasSubstr("No hay datos guardados que conservar (como después de RESET)"));

  CollectingToolkit toolkit;
  EntrySession session(Prof(), byWindow.data.path(), toolkit);
  ASSERT_EQ(session.open(), CommandOutcome::Done);
  RecordingEntries entries;
  // Members count from 0 in list order, so 1 is the Aguirre Héctor of the sheet and lands in the
  // second row below.
  entries.staff = 1;
  entries.turnsText = "2";
  ASSERT_EQ(session.record(entries), CommandOutcome::Done);
  ASSERT_EQ(session.saveAndExit(), CommandOutcome::Done);
  for (const auto* file : {"DatosAux/PrefProf.txt", "PrefProf.txt", "DatosAux/claveprof.txt"}) {
    EXPECT_EQ(byImport.data.read(file), byWindow.data.read(file)) << file;
  }
  // The 25 characters are an empty row (7 with its line end), the recorded row (13) and the next
  // row's five commas. Recording writes 0 for an option left open, while an unrecorded member's
  // cells stay empty.
  EXPECT_EQ(byImport.data.read("DatosAux/PrefProf.txt").substr(0, 25), ",,,,,\r\n2,0,0,0,0,0\r\n,,,,,");
}

// A member whose last line has a problem is left out of the changes, whatever an earlier
// line said, and nothing is saved.
TEST(ImportPreferences, MemberWithAProblemIsNotShownAsAChange) {
  const SampleDepartment sample;
  const auto before = sample.data.read("DatosAux/PrefProf.txt");

  const auto import = ImportPreferences(Prof(), sample.data.path(),
                                        "Docente;Turnos;Opción 1;Opción 2\r\n"
                                        "Aguirre Héctor;2;Física I;\r\n"
                                        "Aguirre Héctor;2;Física I;Física I\r\n"
                                        "Acosta Natalia;1;Física I;\r\n",
                                        "hoja.csv", true);

  ASSERT_TRUE(import.ok()) << import.error().message();
  ASSERT_EQ(import->problems.size(), 1u);
  EXPECT_EQ(import->problems[0].line, 3);
  EXPECT_EQ(import->problems[0].member, "Aguirre Héctor");
  std::string expected(kDuplicateOptions);
  expected += ": la opción 1 y la 2 son «Física I»";
  EXPECT_EQ(import->problems[0].text, expected);
  // Only Acosta Natalia, member 0, remains as a change, and even that valid row is not saved.
  ASSERT_EQ(import->changes.size(), 1u);
  EXPECT_EQ(import->changes[0].staff, 0);
  ASSERT_EQ(import->repeated.size(), 1u);
  EXPECT_EQ(import->repeated[0].earlierLine, 2);
  EXPECT_FALSE(import->saved);
  EXPECT_EQ(sample.data.read("DatosAux/PrefProf.txt"), before);
}

TEST(ImportPreferences, UnreadableDataIsAnErrorNamingTheFile) {
  const SampleDepartment sample;
  fs::remove(sample.data.path() / "DatosAux/claveprof.txt");

  // Not applying does not spare the reading: the flag decides which rows the sheet is compared
  // with.
  const auto import = ImportPreferences(Prof(), sample.data.path(), "Docente;Turnos\r\n", "hoja.csv", false);

  ASSERT_FALSE(import.ok());
  EXPECT_THAT(import.error().message(), HasSubstr("claveprof.txt: no existe"));
}

}  // namespace
}  // namespace tarvelo
