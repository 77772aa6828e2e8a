#include "entry/entry_session.h"

#include "data/data_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "saved/store_history.h"
#include "testing/faulty_file_ops.h"
#include "testing/held_open_file.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using testing::TempFolder;

// Records what the session asks of the window, in order.
class FakeToolkit : public EntryToolkit {
 public:
  void showMessage(std::string_view text) override {
    messages.emplace_back(text);
    if (onMessage) onMessage();
  }
  void setProgress(int value) override {
    progress.push_back(value);
    if (onProgress) onProgress();
  }
  void clearEntries() override { ++clears; }
  void endProgram() override { ++ends; }
  bool confirm(Question question, std::string_view text) override {
    questions.emplace_back(text);
    return question == Question::DropSavedData ? agreeToDrops : agreeToRenames;
  }

  std::vector<std::string> messages;
  std::vector<int> progress;
  int clears = 0;
  int ends = 0;
  std::vector<std::string> questions;
  bool agreeToDrops = false;
  bool agreeToRenames = false;
  std::function<void()> onMessage;
  std::function<void()> onProgress;
};

constexpr std::string_view kProfesorMissing = "Debe seleccionar un Profesor";
constexpr std::string_view kDocenteMissing = "Debe seleccionar un Docente";
constexpr std::string_view kDuplicate = "Revise las opciones, hay dos que coinciden";
constexpr std::string_view kTurnsMissing = "Falta completar la carga docente";
constexpr std::string_view kTurnsInvalid =
    "La cantidad de turnos debe ser un n\xC3\xBAmero entero entre 0 y 32767";

// A small department: three staff members per category, three regular courses, two
// optional courses for the professors; DatosAux with the flag files and no store yet.
class EntrySessionTest : public ::testing::Test {
 protected:
  EntrySessionTest() {
    folder.write("Profes.txt", "Ana\r\nBeto\r\nCarla\r\n");
    folder.write("Teoricas.txt", "Algebra\r\nFisica\r\nQuimica\r\n");
    folder.write("OptNoReg.txt", "Logica\r\nEtica\r\n");
    folder.write("JtpAy1.txt", "Dora\r\nEmilio\r\nFelisa\r\n");
    folder.write("AySeg.txt", "Gael\r\nHugo\r\nIris\r\n");
    folder.write("Practicas.txt", "Laboratorio,2,1\r\nTaller,1,3\r\n");
    setFlag("claveprof.txt", "-1 \r\n");
    setFlag("clavejtpay1.txt", "-1 \r\n");
    setFlag("claveay2.txt", "-1 \r\n");
  }

  void setFlag(std::string_view file, std::string_view bytes) const {
    folder.write(std::filesystem::path("DatosAux") / file, bytes);
  }

  EntrySession& openSession(CategoryKey key) {
    session.reset();  // the category's lock goes with the session before the next one opens
    session = std::make_unique<EntrySession>(ProfileOf(key), folder.path(), toolkit);
    EXPECT_EQ(session->open(), CommandOutcome::Done);
    return *session;
  }

  TempFolder folder;
  FakeToolkit toolkit;
  std::unique_ptr<EntrySession> session;
};

RecordingEntries Entries(int staff, std::string turns, std::array<int, 4> options, int optional = 0) {
  return RecordingEntries{
      .staff = staff, .turnsText = std::move(turns), .options = options, .optionalCourse = optional};
}

std::vector<std::optional<int>> Row(const PreferenceTable& table, int row) {
  std::vector<std::optional<int>> cells;
  for (int field = 0; field < table.fields(); ++field) {
    const auto& cell = table.cell(row, field);
    cells.push_back(cell ? std::optional<int>(*cell) : std::nullopt);
  }
  return cells;
}

TEST(ParseTurns, AcceptsOnlyWholeNumbersFrom0To32767) {
  struct Case {
    std::string_view text;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"3", 3},
      {"007", 7},
      {"32767", 32767},
      {"32768", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"-1", std::nullopt},
      {"+3", std::nullopt},
      {"2.5", std::nullopt},
      {"2,5", std::nullopt},
      {"tres", std::nullopt},
      {"3a", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"\xD9\xA3", std::nullopt},  // ARABIC-INDIC DIGIT THREE: a digit, but not one of ours
  };
  for (const auto& c : cases) {
    const auto parsed = ParseTurns(c.text);
    EXPECT_EQ(parsed ? std::optional<int>(*parsed) : std::nullopt, c.expected)
        << "text: \"" << c.text << "\"";
  }
}

TEST(NextProgressValue, ClimbsByTenAndWrapsAbove4980) {
  EXPECT_EQ(NextProgressValue(0), 10);
  EXPECT_EQ(NextProgressValue(4970), 4980);
  EXPECT_EQ(NextProgressValue(4980), 4990);
  EXPECT_EQ(NextProgressValue(4990), 0);
  EXPECT_EQ(NextProgressValue(4985), 0);
  int value = 0;
  for (int tick = 0; tick < 500; ++tick) value = NextProgressValue(value);
  EXPECT_EQ(value, 0) << "499 steps up to 4990, then back to 0";
}

TEST_F(EntrySessionTest, OpeningProfessorsReadsTheFlagAndSizesTheTable) {
  setFlag("claveprof.txt", " 1 \r\n");
  const auto& opened = openSession(CategoryKey::Prof);
  EXPECT_THAT(toolkit.progress, ElementsAre(0));
  EXPECT_TRUE(opened.reloadPending());
  EXPECT_EQ(opened.savedDataFlag(), 1);
  EXPECT_EQ(opened.table().rows(), 3);
  EXPECT_EQ(opened.table().fields(), 6);
  EXPECT_THAT(Row(opened.table(), 0), ElementsAreArray(std::vector<std::optional<int>>(6)));
  EXPECT_THAT(opened.lists().courses,
              ElementsAre("NINGUNA", "Algebra", "Fisica", "Quimica", "Logica", "Etica"));
  EXPECT_THAT(toolkit.messages, IsEmpty());
}

TEST_F(EntrySessionTest, OpeningAssistantsLeavesTheFlagForTheFirstPress) {
  std::filesystem::remove(folder.path() / "DatosAux" / "clavejtpay1.txt");
  const auto& opened = openSession(CategoryKey::JtpAy1);
  EXPECT_TRUE(opened.reloadPending());
  EXPECT_EQ(opened.table().rows(), 0);
  EXPECT_THAT(toolkit.messages, IsEmpty());
  EXPECT_EQ(toolkit.ends, 0);
}

// A file the category cannot do without, missing or empty: one message naming the file
// where it was looked for, and the program ends; nothing else runs afterwards.
struct FatalInputCase {
  const char* name;
  CategoryKey category;
  const char* file;  // in the data folder
  bool emptied;      // written empty instead of removed
};

void PrintTo(const FatalInputCase& c, std::ostream* os) { *os << c.name; }

class FatalInput : public EntrySessionTest, public ::testing::WithParamInterface<FatalInputCase> {};

TEST_P(FatalInput, EndsTheProgramWithOneMessageNamingTheFile) {
  const FatalInputCase& c = GetParam();
  const std::filesystem::path file = folder.path() / std::filesystem::path(c.file).make_preferred();
  if (c.emptied) {
    folder.write(c.file, "");
  } else {
    std::filesystem::remove(file);
  }
  EntrySession opened(ProfileOf(c.category), folder.path(), toolkit);
  EXPECT_EQ(opened.open(), CommandOutcome::Failed);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_THAT(toolkit.messages[0], StartsWith("Archivo "));
  EXPECT_THAT(toolkit.messages[0], HasSubstr(file.string()));
  EXPECT_THAT(toolkit.messages[0], EndsWith("\n\nEl programa se cerrar\xC3\xA1."));
  EXPECT_EQ(toolkit.ends, 1);
  EXPECT_EQ(toolkit.clears, 0);
  EXPECT_TRUE(opened.ended());
  EXPECT_EQ(opened.record(Entries(0, "1", {0, 0, 0, 0})), CommandOutcome::NotRun);
  EXPECT_EQ(opened.saveAndExit(), CommandOutcome::NotRun);
  EXPECT_EQ(toolkit.messages.size(), 1u);
  EXPECT_EQ(toolkit.ends, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FatalInput,
    ::testing::Values(FatalInputCase{"MissingStaffList", CategoryKey::AySeg, "AySeg.txt", false},
                      FatalInputCase{"EmptyStaffList", CategoryKey::Prof, "Profes.txt", true},
                      FatalInputCase{"MissingTheoreticalCourses", CategoryKey::Prof, "Teoricas.txt", false},
                      FatalInputCase{"MissingOptionalCourses", CategoryKey::Prof, "OptNoReg.txt", false},
                      FatalInputCase{"MissingPracticalCourses", CategoryKey::JtpAy1, "Practicas.txt", false},
                      FatalInputCase{"MissingProfessorsFlag", CategoryKey::Prof, "DatosAux/claveprof.txt",
                                     false}),
    [](const ::testing::TestParamInfo<FatalInputCase>& row) { return std::string(row.param.name); });

TEST_F(EntrySessionTest, ListWarningsAreShownOnceWhenTheWindowOpens) {
  folder.write("Profes.txt", "Ana\r\nP\xE9rez, Beto\r\nCarla\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_EQ(opened.lists().staffCount(), 4);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_THAT(toolkit.messages[0],
              StartsWith("Las listas se cargaron, pero conviene revisarlas:\n\nArchivo "));
  EXPECT_THAT(toolkit.messages[0],
              EndsWith("Profes.txt, l\xC3\xADnea 2: hay 2 nombres en la misma l\xC3\xADnea "
                       "(\xC2\xABP\xC3\xA9rez\xC2\xBB y \xC2\xAB"
                       "Beto\xC2\xBB), que se "
                       "leen como 2 docentes: si es un solo nombre, escr\xC3\xAD"
                       "balo entre "
                       "comillas: \"P\xC3\xA9rez, Beto\""));
  EXPECT_EQ(opened.record(Entries(0, "1", {1, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_EQ(toolkit.messages.size(), 1u);
}

TEST_F(EntrySessionTest, ManyListWarningsShowTheFirstTenAndCountTheRest) {
  std::string staff;
  for (int i = 0; i < 12; ++i)
    staff += "Apellido" + std::to_string(i) + ",Nombre" + std::to_string(i) + "\r\n";
  folder.write("Profes.txt", staff);
  openSession(CategoryKey::Prof);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_THAT(toolkit.messages[0], HasSubstr("l\xC3\xADnea 10: hay 2 nombres"));
  EXPECT_THAT(toolkit.messages[0], Not(HasSubstr("l\xC3\xADnea 11:")));
  EXPECT_THAT(toolkit.messages[0], EndsWith("\n\n(y 2 m\xC3\xA1s)"));
}

TEST_F(EntrySessionTest, AStaffListLineEndingInACommaIsFatal) {
  folder.write("Profes.txt", "Ana,\r\nBeto,licencia\r\n");
  EntrySession opened(ProfileOf(CategoryKey::Prof), folder.path(), toolkit);
  EXPECT_EQ(opened.open(), CommandOutcome::Failed);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_THAT(toolkit.messages[0],
              HasSubstr("Profes.txt, l\xC3\xADnea 1: la l\xC3\xADnea termina en una coma"));
  EXPECT_EQ(toolkit.ends, 1);
}

// Every failed check shows its own message, in the order of the checks.
TEST_F(EntrySessionTest, ChecksRefuseInOrderAndRecordNothing) {
  struct Case {
    RecordingEntries entries;
    std::vector<std::string_view> messages;
  };
  const Case cases[] = {
      {Entries(-1, "", {1, 0, 1, 0}), {kProfesorMissing, kDuplicate, kTurnsMissing}},
      {Entries(-1, "2", {0, 0, 0, 0}), {kProfesorMissing}},
      {Entries(0, "2", {1, 0, 1, 0}), {kDuplicate}},
      {Entries(0, "2", {0, 2, 0, 2}), {kDuplicate}},
      {Entries(0, "2", {0, 0, 3, 3}), {kDuplicate}},
      {Entries(0, "", {1, 2, 0, 0}), {kTurnsMissing}},
      {Entries(-1, "x", {2, 2, 0, 0}), {kProfesorMissing, kDuplicate, kTurnsInvalid}},
      {Entries(1, " ", {0, 0, 0, 0}), {kTurnsInvalid}},
      {Entries(1, "-1", {0, 0, 0, 0}), {kTurnsInvalid}},
      {Entries(1, "1.5", {0, 0, 0, 0}), {kTurnsInvalid}},
      {Entries(1, "40000", {0, 0, 0, 0}), {kTurnsInvalid}},
  };
  auto& opened = openSession(CategoryKey::Prof);
  for (const auto& c : cases) {
    toolkit.messages.clear();
    EXPECT_EQ(opened.record(c.entries), CommandOutcome::Refused) << "turns \"" << c.entries.turnsText << "\"";
    EXPECT_THAT(toolkit.messages, ElementsAreArray(c.messages)) << "turns \"" << c.entries.turnsText << "\"";
  }
  EXPECT_EQ(toolkit.clears, 0);
  EXPECT_FALSE(opened.reloadPending()) << "the first press clears it even when refused";
  for (int row = 0; row < 3; ++row) {
    EXPECT_THAT(Row(opened.table(), row), ElementsAreArray(std::vector<std::optional<int>>(6)));
  }
}

TEST_F(EntrySessionTest, AssistantsNameTheirStaffAsDocente) {
  auto& opened = openSession(CategoryKey::AySeg);
  EXPECT_EQ(opened.record(Entries(-1, "1", {1, 2, 0, 0})), CommandOutcome::Refused);
  EXPECT_THAT(toolkit.messages, ElementsAre(kDocenteMissing));
}

TEST_F(EntrySessionTest, RecordingStoresTheRowAndClearsTheEntries) {
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_EQ(opened.record(Entries(1, "3", {2, 1, 0, 0}, 2)), CommandOutcome::Done);
  EXPECT_EQ(toolkit.clears, 1);
  EXPECT_THAT(Row(opened.table(), 1), ElementsAre(3, 2, 1, 0, 0, 2));
  EXPECT_THAT(Row(opened.table(), 0), ElementsAreArray(std::vector<std::optional<int>>(6)));

  // "NINGUNA" four times and 0 turns are a valid row.
  EXPECT_EQ(opened.record(Entries(0, "0", {0, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_THAT(Row(opened.table(), 0), ElementsAre(0, 0, 0, 0, 0, 0));

  // A second recording replaces the first, field by field, with nothing merged.
  EXPECT_EQ(opened.record(Entries(1, "1", {3, 0, 0, 0}, 0)), CommandOutcome::Done);
  EXPECT_THAT(Row(opened.table(), 1), ElementsAre(1, 3, 0, 0, 0, 0));
  EXPECT_EQ(toolkit.clears, 3);
  EXPECT_THAT(toolkit.messages, IsEmpty());
}

TEST_F(EntrySessionTest, AssistantsRecordFiveFields) {
  auto& opened = openSession(CategoryKey::JtpAy1);
  EXPECT_EQ(opened.record(Entries(2, "2", {2, 1, 0, 0}, 1)), CommandOutcome::Done);
  EXPECT_EQ(opened.table().rows(), 3);
  EXPECT_THAT(Row(opened.table(), 2), ElementsAre(2, 2, 1, 0, 0));
}

TEST_F(EntrySessionTest, FirstPressBringsBackTheSavedRowsWhenTheFlagIs1EvenIfRefused) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_EQ(opened.record(Entries(-1, "", {0, 0, 0, 0})), CommandOutcome::Refused);
  EXPECT_FALSE(opened.reloadPending());
  EXPECT_THAT(Row(opened.table(), 0), ElementsAre(2, 1, 0, 0, 0, 1));
  EXPECT_THAT(Row(opened.table(), 2), ElementsAre(1, 3, 2, 0, 0, 0));

  // A later recording of another member adds to the reloaded rows; no second reload.
  folder.write("DatosAux/PrefProf.txt", "9,9,9,9,9,9\r\n9,9,9,9,9,9\r\n9,9,9,9,9,9\r\n");
  EXPECT_EQ(opened.record(Entries(1, "4", {2, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_THAT(Row(opened.table(), 0), ElementsAre(2, 1, 0, 0, 0, 1));
  EXPECT_THAT(Row(opened.table(), 1), ElementsAre(4, 2, 0, 0, 0, 0));
}

TEST_F(EntrySessionTest, FirstPressStartsFromAnEmptyTableWhenTheFlagIsNot1) {
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);  // flag -1
  EXPECT_EQ(opened.record(Entries(1, "4", {2, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_THAT(Row(opened.table(), 0), ElementsAreArray(std::vector<std::optional<int>>(6)));
  EXPECT_THAT(Row(opened.table(), 1), ElementsAre(4, 2, 0, 0, 0, 0));
}

// The professors' window reads the flag when it opens, the assistants' at the first press:
// a flag changed in between shows which value each one used.
TEST_F(EntrySessionTest, TheFlagIsReadAtOpeningForProfessorsAndAtTheFirstPressForAssistants) {
  folder.write("DatosAux/PrefProf.txt", "5,1,0,0,0,0\r\n,,,,,\r\n,,,,,\r\n");
  folder.write("DatosAux/PrefAySeg.txt", "5,1,0,0,0\r\n,,,,\r\n,,,,\r\n");

  auto& professors = openSession(CategoryKey::Prof);
  setFlag("claveprof.txt", " 1 \r\n");
  EXPECT_EQ(professors.record(Entries(2, "1", {0, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_THAT(Row(professors.table(), 0), ElementsAreArray(std::vector<std::optional<int>>(6)));

  auto& assistants = openSession(CategoryKey::AySeg);
  setFlag("claveay2.txt", " 1 \r\n");
  EXPECT_EQ(assistants.record(Entries(2, "1", {0, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_EQ(assistants.savedDataFlag(), 1);
  EXPECT_THAT(Row(assistants.table(), 0), ElementsAre(5, 1, 0, 0, 0));
}

// The assistants read their flag at the first press: a missing one is shown there, and the
// window stays with what the clerk typed (the AySeg flag is read through "\DatosAux\").
struct AssistantsFlagCase {
  CategoryKey category;
  const char* flagFile;
};

void PrintTo(const AssistantsFlagCase& c, std::ostream* os) { *os << c.flagFile; }

class MissingAssistantsFlag : public EntrySessionTest,
                              public ::testing::WithParamInterface<AssistantsFlagCase> {};

TEST_P(MissingAssistantsFlag, IsShownAtTheFirstPressAndTheWindowStays) {
  const auto& c = GetParam();
  std::filesystem::remove(folder.path() / "DatosAux" / c.flagFile);
  auto& opened = openSession(c.category);
  EXPECT_EQ(opened.record(Entries(0, "1", {0, 0, 0, 0})), CommandOutcome::Failed);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_THAT(toolkit.messages[0], HasSubstr(c.flagFile));
  EXPECT_EQ(toolkit.ends, 0);
  EXPECT_EQ(toolkit.clears, 0);
  EXPECT_TRUE(opened.reloadPending()) << "the next press tries the reload again";
  // The flag put back, the press goes through.
  setFlag(c.flagFile, "-1 \r\n");
  EXPECT_EQ(opened.record(Entries(0, "1", {0, 0, 0, 0})), CommandOutcome::Done);
}

INSTANTIATE_TEST_SUITE_P(Categories, MissingAssistantsFlag,
                         ::testing::Values(AssistantsFlagCase{CategoryKey::JtpAy1, "clavejtpay1.txt"},
                                           AssistantsFlagCase{CategoryKey::AySeg, "claveay2.txt"}));

TEST_F(EntrySessionTest, ResetSavesZeroRowsAndLeavesTheFlagAtMinus1) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_EQ(opened.reset(), CommandOutcome::Done);
  EXPECT_FALSE(opened.reloadPending());
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n");
  EXPECT_EQ(folder.read("DatosAux/claveprof.txt"), "-1 \r\n");
  EXPECT_EQ(folder.read("PrefProf.txt"),
            "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa\r\n"
            "Ana, 0, NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Beto, 0, NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Carla, 0, NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n");
  EXPECT_THAT(toolkit.messages, IsEmpty());
  EXPECT_EQ(toolkit.ends, 0);

  // Recording after a reset adds to the cleared table: nothing is reloaded.
  EXPECT_EQ(opened.record(Entries(1, "2", {3, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_THAT(Row(opened.table(), 0), ElementsAre(0, 0, 0, 0, 0, 0));
  EXPECT_THAT(Row(opened.table(), 1), ElementsAre(2, 3, 0, 0, 0, 0));
}

// What the window held when RESET was pressed, recordings not yet saved included, is one
// of the history's copies: restoring it brings back everything the clerk had typed.
TEST_F(EntrySessionTest, ResetKeepsWhatTheWindowHeldInTheHistory) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(opened.record(Entries(1, "4", {2, 3, 0, 0})), CommandOutcome::Done);  // not saved
  ASSERT_EQ(opened.reset(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n");

  const auto generations = ListGenerations(ProfileOf(CategoryKey::Prof), folder.path());
  ASSERT_GE(generations.size(), 1u);
  session.reset();
  ASSERT_TRUE(RestoreGeneration(ProfileOf(CategoryKey::Prof), folder.path(), generations.front()).ok());
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n4,2,3,0,0,0\r\n1,3,2,0,0,0\r\n");
  EXPECT_EQ(folder.read("DatosAux/claveprof.txt"), " 1 \r\n");
}

// «Deshacer» after RESET puts back, in one commit, every file the reset's own commit found:
// saved by an earlier window (store, flag, listing, names record, fixed placements) they come
// back byte for byte; with recordings not yet saved they come back as saved just before the
// reset. The window's table, ReloadPending and flag are as they were.
TEST_F(EntrySessionTest, UndoingAResetBringsBackEveryFileAndTheWindowAsTheResetFoundThem) {
  const struct {
    CategoryKey key;
    const char* store;
    const char* flagFile;
    const char* listing;
    const char* names;
    std::string saved;  // by the earlier window
    bool recordFirst;   // a recording not yet saved when RESET is pressed
    std::string afterUndo;
  } cases[] = {
      {CategoryKey::Prof, "DatosAux/PrefProf.txt", "DatosAux/claveprof.txt", "PrefProf.txt",
       "DatosAux/NombresProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n", false,
       "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n"},
      {CategoryKey::Prof, "DatosAux/PrefProf.txt", "DatosAux/claveprof.txt", "PrefProf.txt",
       "DatosAux/NombresProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n", true,
       "2,1,0,0,0,1\r\n4,2,3,0,0,0\r\n1,3,2,0,0,0\r\n"},
      {CategoryKey::JtpAy1, "DatosAux/PrefJtpAy1.txt", "DatosAux/clavejtpay1.txt", "PrefJtpAy1.txt",
       "DatosAux/NombresJtpAy1.txt", "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n", false,
       "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n"},
      {CategoryKey::AySeg, "DatosAux/PrefAySeg.txt", "DatosAux/claveay2.txt", "PrefAySeg.txt",
       "DatosAux/NombresAySeg.txt", "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n", true,
       "2,1,0,0,0\r\n4,2,0,0,0\r\n1,2,0,0,0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ProfileOf(c.key).keyName) + (c.recordFirst ? ", with a recording" : ""));
    // An earlier window saved the rows (with their names record) and fixed a member.
    folder.write(c.store, c.saved);
    folder.write(c.flagFile, " 1 \r\n");
    ASSERT_EQ(openSession(c.key).saveAndExit(), CommandOutcome::Done);
    const auto files = [&] {
      return std::vector<std::string>{folder.read(c.store), folder.read(c.flagFile), folder.read(c.listing),
                                      folder.read(c.names)};
    };
    const auto before = files();

    auto& opened = openSession(c.key);
    const auto listingBefore = opened.memberListing();
    if (c.recordFirst) {
      const auto options = c.key == CategoryKey::Prof ? std::array{2, 3, 0, 0} : std::array{2, 0, 0, 0};
      ASSERT_EQ(opened.record(Entries(1, "4", options)), CommandOutcome::Done);
    }
    const PreferenceTable tableBefore = opened.table();
    const bool reloadPendingBefore = opened.reloadPending();
    EXPECT_EQ(opened.undoableReset(), std::nullopt);
    EXPECT_EQ(opened.undoReset(), CommandOutcome::NotRun) << "nothing to undo yet";

    ASSERT_EQ(opened.reset(), CommandOutcome::Done);
    EXPECT_EQ(opened.undoableReset(),
              std::optional<std::string>(c.recordFirst ? "Se borraron los datos de 3 docentes."
                                                       : "Se borraron los datos de 2 docentes."));
    EXPECT_NE(folder.read(c.store), c.afterUndo);
    ASSERT_EQ(opened.undoReset(), CommandOutcome::Done);
    EXPECT_THAT(toolkit.messages, IsEmpty());
    EXPECT_EQ(folder.read(c.store), c.afterUndo);
    if (!c.recordFirst) {
      EXPECT_EQ(files(), before) << "store, flag, listing and names record byte for byte";
      EXPECT_EQ(opened.memberListing().count, listingBefore.count);
    }
    EXPECT_EQ(folder.read(c.flagFile), " 1 \r\n");
    EXPECT_EQ(opened.table(), tableBefore);
    EXPECT_EQ(opened.reloadPending(), reloadPendingBefore);
    EXPECT_EQ(opened.undoableReset(), std::nullopt) << "one undo";
    EXPECT_EQ(opened.undoReset(), CommandOutcome::NotRun);

    // What the window does next starts from the rows that came back.
    ASSERT_EQ(opened.record(Entries(0, "1", {1, 0, 0, 0})), CommandOutcome::Done);
    EXPECT_EQ(opened.table().value(2, 0), 1) << "the third member's saved row is there";
    session.reset();
  }
}

// An undo is offered until the next change: a recording or a save.
TEST_F(EntrySessionTest, AResetCanNoLongerBeUndoneOnceTheWindowMovesOn) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  const std::function<CommandOutcome(EntrySession&)> nextCommands[] = {
      [](EntrySession& s) {
        return s.record(Entries(1, "2", {3, 0, 0, 0}));
      },
      [](EntrySession& s) { return s.saveAndExit(); },
  };
  for (const auto& next : nextCommands) {
    auto& opened = openSession(CategoryKey::Prof);
    ASSERT_EQ(opened.reset(), CommandOutcome::Done);
    ASSERT_TRUE(opened.undoableReset().has_value());
    ASSERT_EQ(next(opened), CommandOutcome::Done);
    EXPECT_EQ(opened.undoableReset(), std::nullopt);
    EXPECT_EQ(opened.undoReset(), CommandOutcome::NotRun);
    toolkit.messages.clear();
  }
  // A refused press records nothing: the undo stays.
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(opened.reset(), CommandOutcome::Done);
  EXPECT_EQ(opened.record(Entries(-1, "", {0, 0, 0, 0})), CommandOutcome::Refused);
  EXPECT_TRUE(opened.undoableReset().has_value());
  // A second reset is undone on its own: back to the zeros of the first.
  ASSERT_EQ(opened.reset(), CommandOutcome::Done);
  EXPECT_EQ(opened.undoableReset(), std::optional<std::string>("Se borraron los datos de 0 docentes."));
}

// Saved rows of a member who left the list leave the store only once the clerk agrees: a
// no keeps the window open with nothing written and the recordings in memory; a yes saves,
// and the history keeps the rows.
TEST_F(EntrySessionTest, ASaveThatDropsSavedRowsAsksFirst) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n3,2,0,0,0,0\r\n1,3,2,0,0,0\r\n");
  folder.write("DatosAux/NombresProf.txt", "Ana\r\nBeto\r\nCarla\r\n");
  folder.write("Profes.txt", "Ana\r\nCarla\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(opened.record(Entries(0, "5", {1, 0, 0, 0})), CommandOutcome::Done);

  EXPECT_EQ(opened.saveAndExit(), CommandOutcome::Refused);
  ASSERT_EQ(toolkit.questions.size(), 1u);
  EXPECT_EQ(
      toolkit.questions.front(),
      "Al guardar, sale de los datos guardados la fila de «Beto», que ya no figura en la lista. Los datos "
      "anteriores quedan en el historial («tarvelo-cli historial Prof»). ¿Continuar?");
  EXPECT_EQ(toolkit.ends, 0);
  // Only the notice of the first recording: a no is an answer, not an error.
  EXPECT_THAT(toolkit.messages,
              ElementsAre(::testing::HasSubstr("Ya no figuran (sus datos se conservan en el "
                                               "historial): Beto.")));
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n3,2,0,0,0,0\r\n1,3,2,0,0,0\r\n");
  EXPECT_THAT(Row(opened.table(), 0), ElementsAre(5, 1, 0, 0, 0, 0));

  toolkit.agreeToDrops = true;
  EXPECT_EQ(opened.saveAndExit(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "5,1,0,0,0,0\r\n1,3,2,0,0,0\r\n");
  const auto generations = ListGenerations(ProfileOf(CategoryKey::Prof), folder.path());
  ASSERT_EQ(generations.size(), 1u);
  EXPECT_EQ(*ReadGeneration(generations.front())->store, "2,1,0,0,0,1\r\n3,2,0,0,0,0\r\n1,3,2,0,0,0\r\n");
}

// A name that left and one that arrived a letter apart: asked once, when the window opens;
// a yes gives the old row to the new name.
TEST_F(EntrySessionTest, ALikelyRenameIsAskedAndAYesKeepsTheRow) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n3,2,0,0,0,0\r\n1,3,2,0,0,0\r\n");
  folder.write("DatosAux/NombresProf.txt", "Ana\r\nBeto\r\nCarla\r\n");
  folder.write("Profes.txt", "Ana\r\nBeta\r\nCarla\r\n");
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    toolkit.questions.clear();
    toolkit.agreeToRenames = yes;
    auto& opened = openSession(CategoryKey::Prof);
    EXPECT_EQ(toolkit.questions.size(), 1u) << "asked as the window opens";
    ASSERT_EQ(opened.useTable(), CommandOutcome::Done);
    ASSERT_EQ(toolkit.questions.size(), 1u) << "and not again";
    EXPECT_EQ(toolkit.questions.front(), "¿«Beta» es «Beto», con otro nombre?");
    if (yes) {
      EXPECT_THAT(Row(opened.table(), 1), ElementsAre(3, 2, 0, 0, 0, 0));
    } else {
      EXPECT_THAT(Row(opened.table(), 1), ::testing::Each(std::optional<std::int16_t>()));
    }
  }
}

TEST_F(EntrySessionTest, AssistantsResetBeforeAnyRecording) {
  auto& opened = openSession(CategoryKey::JtpAy1);
  EXPECT_EQ(opened.reset(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefJtpAy1.txt"), "0,0,0,0,0\r\n0,0,0,0,0\r\n0,0,0,0,0\r\n");
  EXPECT_EQ(folder.read("DatosAux/clavejtpay1.txt"), "-1 \r\n");
}

TEST_F(EntrySessionTest, SaveAndExitRightAfterOpeningCopiesTheStoreThroughAndSetsTheFlag) {
  const std::string stored = "2,1,0,0,0\r\n,,,,\r\n1,2,1,0,0\r\n";
  folder.write("DatosAux/PrefJtpAy1.txt", stored);
  auto& opened = openSession(CategoryKey::JtpAy1);  // flag -1: the save reloads anyway
  EXPECT_EQ(opened.saveAndExit(), CommandOutcome::Done);
  EXPECT_EQ(toolkit.ends, 1);
  EXPECT_TRUE(opened.ended());
  EXPECT_THAT(toolkit.messages, IsEmpty());
  EXPECT_EQ(folder.read("DatosAux/PrefJtpAy1.txt"), stored);
  EXPECT_EQ(folder.read("DatosAux/clavejtpay1.txt"), " 1 \r\n");
  EXPECT_EQ(folder.read("PrefJtpAy1.txt"),
            "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4\r\n"
            "Dora, 2, Laboratorio, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Emilio, , NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Felisa, 1, Taller, Laboratorio, NINGUNA, NINGUNA\r\n");
  EXPECT_EQ(opened.record(Entries(0, "1", {0, 0, 0, 0})), CommandOutcome::NotRun);
}

TEST_F(EntrySessionTest, SaveAndExitWritesTheRecordedRows) {
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(opened.record(Entries(0, "3", {1, 2, 0, 0}, 1)), CommandOutcome::Done);
  EXPECT_EQ(opened.saveAndExit(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "3,1,2,0,0,1\r\n,,,,,\r\n,,,,,\r\n");
  EXPECT_EQ(folder.read("DatosAux/claveprof.txt"), " 1 \r\n");
  EXPECT_EQ(folder.read("PrefProf.txt"),
            "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa\r\n"
            "Ana, 3, Algebra, Fisica, NINGUNA, NINGUNA, Logica\r\n"
            "Beto, , NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n"
            "Carla, , NINGUNA, NINGUNA, NINGUNA, NINGUNA, NINGUNA\r\n");
}

// A save, reset or generate that fails on a file keeps the window open with every recording
// in memory; once the cause is gone, pressing again saves them.
TEST_F(EntrySessionTest, AFailingCommandKeepsTheWindowOpenWithEverythingRecorded) {
  enum class Command { SaveAndExit, Reset, Generate };
  const struct {
    const char* name;
    Command command;
    const char* blocked;  // what a folder stands in place of
  } cases[] = {
      {"save and exit, listing blocked", Command::SaveAndExit, "PrefProf.txt"},
      {"reset, store blocked", Command::Reset, "DatosAux/PrefProf.txt"},
      {"generate, listing blocked", Command::Generate, "PrefProf.txt"},
      {"generate, report blocked", Command::Generate, "DistProf.txt"},
  };
  const std::string stored = "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    testing::CopyFolderInto(folder.path(), data.path());
    data.write("DatosAux/claveprof.txt", " 1 \r\n");
    data.write("DatosAux/PrefProf.txt", stored);
    FakeToolkit seen;
    EntrySession kept(ProfileOf(CategoryKey::Prof), data.path(), seen);
    ASSERT_EQ(kept.open(), CommandOutcome::Done);
    ASSERT_EQ(kept.record(Entries(1, "3", {1, 2, 0, 0})), CommandOutcome::Done);
    const auto table = kept.table();
    const auto blocked = (data.path() / c.blocked).make_preferred();
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    const auto run = [&] {
      switch (c.command) {
        case Command::SaveAndExit:
          return kept.saveAndExit();
        case Command::Reset:
          return kept.reset();
        case Command::Generate:
          return kept.generate();
      }
      return CommandOutcome::NotRun;
    };
    EXPECT_EQ(run(), CommandOutcome::Failed);
    ASSERT_FALSE(seen.messages.empty());
    EXPECT_THAT(seen.messages.back(), HasSubstr(PathText(blocked)));
    EXPECT_THAT(seen.messages.back(), HasSubstr("sigue en ella"));
    EXPECT_EQ(seen.ends, 0);
    EXPECT_FALSE(kept.ended());
    EXPECT_EQ(kept.table(), table) << "nothing recorded is lost, a failed reset clears nothing";
    if (std::string(c.blocked) == "PrefProf.txt") {
      EXPECT_EQ(data.read("DatosAux/PrefProf.txt"), stored);
    }

    // The cause removed, the same command goes through.
    std::filesystem::remove(blocked);
    if (std::string(c.blocked) == "DatosAux/PrefProf.txt") data.write(c.blocked, stored);
    EXPECT_EQ(run(), CommandOutcome::Done);
    if (c.command != Command::Reset) {
      EXPECT_EQ(data.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n3,1,2,0,0,0\r\n1,3,2,0,0,0\r\n");
    }
  }
}

TEST_F(EntrySessionTest, AStopRequestedBeforeACommandRunsNothing) {
  auto& opened = openSession(CategoryKey::Prof);
  opened.requestStop();
  EXPECT_TRUE(opened.ended());
  EXPECT_EQ(opened.record(Entries(0, "1", {0, 0, 0, 0})), CommandOutcome::NotRun);
  EXPECT_EQ(opened.reset(), CommandOutcome::NotRun);
  EXPECT_EQ(opened.generate(), CommandOutcome::NotRun);
  EXPECT_FALSE(folder.exists("DatosAux/PrefProf.txt"));
  EXPECT_THAT(toolkit.messages, IsEmpty());
}

TEST_F(EntrySessionTest, AStopDuringTheMessagesShowsNoMore) {
  auto& opened = openSession(CategoryKey::Prof);
  toolkit.onMessage = [&] { opened.requestStop(); };
  EXPECT_EQ(opened.record(Entries(-1, "", {1, 1, 0, 0})), CommandOutcome::Refused);
  EXPECT_THAT(toolkit.messages, ElementsAre(kProfesorMissing));
}

TEST_F(EntrySessionTest, GenerateSavesSolvesWritesTheReportAndEnds) {
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(opened.record(Entries(0, "1", {1, 0, 0, 0})), CommandOutcome::Done);
  ASSERT_EQ(opened.record(Entries(1, "1", {2, 1, 0, 0})), CommandOutcome::Done);
  ASSERT_EQ(opened.record(Entries(2, "2", {1, 0, 0, 0}, 2)), CommandOutcome::Done);
  toolkit.progress.clear();
  EXPECT_EQ(opened.generate(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "1,1,0,0,0,0\r\n1,2,1,0,0,0\r\n2,1,0,0,0,2\r\n");
  EXPECT_EQ(folder.read("DatosAux/claveprof.txt"), " 1 \r\n");
  // Ana and Carla both want Algebra first: Ana comes first in the scan order; Carla covers
  // her optional course with one turn and is left with the other.
  EXPECT_EQ(folder.read("DistProf.txt"),
            "Algebra ..... Ana\r\n"
            "Fisica ..... Beto\r\n"
            "Quimica ..... Nadie\r\n"
            "Logica ..... Nadie\r\n"
            "Etica ..... Carla\r\n"
            "\r\n"
            "\r\n"
            "Falta asignar alguna materia a:\r\n"
            "\r\n"
            "Carla\r\n");
  EXPECT_THAT(toolkit.messages,
              ElementsAre("La Distribuci\xC3\xB3n de Profesores se encuentra en el archivo DistProf.txt"));
  EXPECT_EQ(toolkit.ends, 1);
  ASSERT_FALSE(toolkit.progress.empty());
  for (std::size_t i = 0; i < toolkit.progress.size(); ++i) {
    EXPECT_EQ(toolkit.progress[i], static_cast<int>(10 * (i + 1))) << "one step of 10 per pass";
  }
}

// Nothing recorded since the window opened: the save reloads the store whatever the flag
// says (here -1, as a reset leaves it), so the solver works on the saved rows.
TEST_F(EntrySessionTest, GenerateRightAfterOpeningSolvesTheSavedRows) {
  folder.write("DatosAux/PrefProf.txt", "0,0,0,0,0,0\r\n1,3,0,0,0,0\r\n0,0,0,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_EQ(opened.generate(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "0,0,0,0,0,0\r\n1,3,0,0,0,0\r\n0,0,0,0,0,0\r\n");
  EXPECT_EQ(folder.read("DistProf.txt"),
            "Algebra ..... Nadie\r\n"
            "Fisica ..... Nadie\r\n"
            "Quimica ..... Beto\r\n"
            "Logica ..... Nadie\r\n"
            "Etica ..... Nadie\r\n"
            "\r\n"
            "\r\n"
            "Falta asignar alguna materia a:\r\n"
            "\r\n"
            "----\r\n");
  EXPECT_TRUE(opened.reloadPending()) << "saving and generating never change it";
}

// The opening's reading is handed on to the commands only while the files are still those
// it was read from: a store changed on disk in between (by hand, or by a program that
// ignores the lock) is what the next command reads, saves and solves.
TEST_F(EntrySessionTest, ACommandReadsTheSavedRowsAgainWhenTheFilesChangedSinceTheOpening) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "1,1,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_THAT(opened.entriesOf(0).options, ElementsAre(1, 0, 0, 0));
  folder.write("DatosAux/PrefProf.txt", "0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n1,2,0,0,0,0\r\n");
  EXPECT_EQ(opened.generate(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n1,2,0,0,0,0\r\n");
  EXPECT_THAT(folder.read("DistProf.txt"), StartsWith("Algebra ..... Nadie\r\nFisica ..... Carla\r\n"));
}

// A hand-edited store can hold values the network has no meaning for: the solver refuses,
// the clerk is told who is wrong, and the window stays open to record the row again.
TEST_F(EntrySessionTest, GenerateRefusedByTheSolverKeepsTheWindowOpen) {
  folder.write("DatosAux/PrefProf.txt", "1,1,0,0,0,0\r\n-2,2,0,0,0,0\r\n,,,,,\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_EQ(opened.generate(), CommandOutcome::Refused);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_EQ(toolkit.messages[0], "No se puede calcular la distribuci\xC3\xB3n.\n\nArchivo " +
                                     PathText(folder.path() / "DatosAux" / "PrefProf.txt") +
                                     ", l\xC3\xADnea 2: el profesor \xC2\xAB"
                                     "Beto\xC2\xBB tiene una cantidad de turnos "
                                     "negativa (-2).");
  EXPECT_EQ(toolkit.ends, 0);
  EXPECT_FALSE(folder.exists("DistProf.txt"));
  EXPECT_EQ(folder.read("DatosAux/claveprof.txt"), " 1 \r\n") << "the save came first";

  toolkit.messages.clear();
  EXPECT_EQ(opened.record(Entries(1, "1", {2, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_EQ(opened.generate(), CommandOutcome::Done);
  EXPECT_THAT(folder.read("DistProf.txt"), StartsWith("Algebra ..... Ana\r\nFisica ..... Beto\r\n"));
}

// A report that cannot be replaced stops the generation before the save changes any file;
// the window stays with what was recorded, so the clerk closes the report (or makes it
// writable) and generates again, with nothing half done.
TEST_F(EntrySessionTest, AReportThatCannotBeReplacedStopsTheGenerationBeforeTheSave) {
  const auto report = folder.path() / "DistProf.txt";
  auto generateRefused = [&](std::string_view obstacle) {
    SCOPED_TRACE(obstacle);
    toolkit.messages.clear();
    auto& opened = openSession(CategoryKey::Prof);
    ASSERT_EQ(opened.record(Entries(0, "1", {1, 0, 0, 0})), CommandOutcome::Done);
    EXPECT_EQ(opened.generate(), CommandOutcome::Failed);
    ASSERT_EQ(toolkit.messages.size(), 1u) << "no completion message";
    EXPECT_THAT(toolkit.messages[0], HasSubstr("DistProf.txt"));
    EXPECT_EQ(toolkit.ends, 0) << "the window stays open";
    EXPECT_FALSE(folder.exists("DatosAux/PrefProf.txt")) << "nothing saved";
    EXPECT_FALSE(folder.exists("PrefProf.txt"));
    EXPECT_EQ(folder.read("DatosAux/claveprof.txt"), "-1 \r\n");
  };
  std::filesystem::create_directory(report);
  generateRefused("a folder in its place");
  std::filesystem::remove(report);
  folder.write("DistProf.txt", "viejo");
  std::filesystem::permissions(report, std::filesystem::perms::owner_read);
  generateRefused("read-only");
  std::filesystem::permissions(report, std::filesystem::perms::owner_all);
#ifdef _WIN32
  {
    const testing::HeldOpenFile spreadsheet(report);
    generateRefused("held open by another program");
  }
#endif
  EXPECT_EQ(folder.read("DistProf.txt"), "viejo");
}

// Closing the window while the solver runs: the report is not written, nothing is shown.
TEST_F(EntrySessionTest, AStopDuringTheSolveWritesNoReport) {
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(opened.record(Entries(0, "1", {1, 0, 0, 0})), CommandOutcome::Done);
  toolkit.onProgress = [&] { opened.requestStop(); };
  EXPECT_EQ(opened.generate(), CommandOutcome::NotRun);
  EXPECT_FALSE(folder.exists("DistProf.txt"));
  EXPECT_THAT(toolkit.messages, IsEmpty());
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "1,1,0,0,0,0\r\n,,,,,\r\n,,,,,\r\n") << "the save is whole";
}

// Ctrl+C on the largest lists acts at once: the solver does not run on to the optimum once a
// stop was asked for, but ends at its next pass.
TEST_F(EntrySessionTest, AStopEndsTheSolveAtTheNextPass) {
  auto& opened = openSession(CategoryKey::AySeg);
  ASSERT_EQ(opened.record(Entries(0, "1", {2, 1, 0, 0})), CommandOutcome::Done);
  ASSERT_EQ(opened.record(Entries(1, "2", {2, 1, 0, 0})), CommandOutcome::Done);
  int progressAfterStop = -1;
  toolkit.onProgress = [&] {
    ++progressAfterStop;
    opened.requestStop();
  };
  EXPECT_EQ(opened.generate(), CommandOutcome::NotRun);
  EXPECT_EQ(progressAfterStop, 0);
  EXPECT_FALSE(folder.exists("DistAySeg.txt"));
}

// AySeg keeps the second number of each practical course: Laboratorio needs 1 turn, Taller 3.
TEST_F(EntrySessionTest, AssistantsGenerateTheirReportWithTheirOwnTurns) {
  auto& opened = openSession(CategoryKey::AySeg);
  ASSERT_EQ(opened.record(Entries(0, "1", {2, 0, 0, 0})), CommandOutcome::Done);
  ASSERT_EQ(opened.record(Entries(1, "2", {2, 1, 0, 0})), CommandOutcome::Done);
  toolkit.progress.clear();
  EXPECT_EQ(opened.generate(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DistAySeg.txt"),
            "Laboratorio......Hugo\r\n"
            "Taller......Hugo, Gael, faltan asignar 1 ayudantes\r\n"
            "\r\n"
            "\r\n"
            "Falta asignar alguna materia a:\r\n"
            "\r\n"
            "----\r\n");
  EXPECT_THAT(
      toolkit.messages,
      ElementsAre("La Distribuci\xC3\xB3n de Ayudantes de Segunda se encuentra en el archivo DistAySeg.txt"));
  EXPECT_EQ(toolkit.ends, 1);
  // Two steps per pivot, and one for the last pass, which finds no arc.
  EXPECT_EQ(toolkit.progress.size() % 2, 1u);
  EXPECT_EQ(toolkit.progress.back(), static_cast<int>(10 * toolkit.progress.size()));
}

// ---- The member list, the notices of the opening, unsaved recordings, a read-only folder

// The saved data's notices (here: the staff list changed, so the rows were placed by name)
// show when the window opens, once: the first recording and the save read the rows again
// and say nothing more.
TEST_F(EntrySessionTest, NoticesAboutTheSavedDataShowWhenTheWindowOpensOnce) {
  const struct {
    CategoryKey category;
    const char* staffList;
    const char* flag;
    const char* store;
    const char* names;
    const char* notice;
  } cases[] = {
      {CategoryKey::Prof, "Profes.txt", "claveprof.txt", "DatosAux/PrefProf.txt", "DatosAux/NombresProf.txt",
       "La lista Profes.txt cambió desde el último guardado"},
      {CategoryKey::AySeg, "AySeg.txt", "claveay2.txt", "DatosAux/PrefAySeg.txt", "DatosAux/NombresAySeg.txt",
       "La lista AySeg.txt cambió desde el último guardado"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.staffList);
    const bool professors = c.category == CategoryKey::Prof;
    setFlag(c.flag, " 1 \r\n");
    folder.write(c.store, professors ? "2,1,0,0,0,1\r\n3,2,0,0,0,0\r\n" : "2,1,0,0,0\r\n3,2,0,0,0\r\n");
    folder.write(c.names, professors ? "Ana\r\nCarla\r\n" : "Gael\r\nIris\r\n");
    toolkit.messages.clear();
    auto& opened = openSession(c.category);
    ASSERT_EQ(toolkit.messages.size(), 1u);
    EXPECT_THAT(toolkit.messages[0], HasSubstr(c.notice));
    EXPECT_TRUE(opened.reloadPending()) << "the reading leaves the table to the first recording";

    EXPECT_EQ(opened.record(Entries(0, "4", {1, 0, 0, 0})), CommandOutcome::Done);
    EXPECT_EQ(opened.saveAndExit(), CommandOutcome::Done);
    EXPECT_EQ(toolkit.messages.size(), 1u) << "no notice twice";
    EXPECT_EQ(folder.read(c.store),
              professors ? "4,1,0,0,0,0\r\n,,,,,\r\n3,2,0,0,0,0\r\n" : "4,1,0,0,0\r\n,,,,\r\n3,2,0,0,0\r\n");
  }
}

// The same for a save right after the opening, which takes the saved rows without a
// recording: the command line's "generar" shows the notice once too.
TEST_F(EntrySessionTest, ASaveRightAfterTheOpeningRepeatsNoNotice) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n3,2,0,0,0,0\r\n");
  folder.write("DatosAux/NombresProf.txt", "Ana\r\nCarla\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_EQ(opened.saveAndExit(), CommandOutcome::Done);
  EXPECT_EQ(toolkit.messages.size(), 1u);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n,,,,,\r\n3,2,0,0,0,0\r\n");
}

TEST_F(EntrySessionTest, TheMemberListingFollowsEveryRecordingAndTheReset) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  auto listing = opened.memberListing();
  EXPECT_EQ(listing.count, "2 de 3 docentes con datos");
  ASSERT_EQ(listing.members.size(), 3u);
  EXPECT_EQ(listing.members[0].recorded, "2 turnos: Algebra; optativa: Logica");
  EXPECT_EQ(listing.members[1].recorded, "sin datos");
  EXPECT_EQ(listing.members[2].recorded, "1 turno: Quimica, Fisica");

  ASSERT_EQ(opened.record(Entries(1, "3", {2, 0, 0, 0})), CommandOutcome::Done);
  listing = opened.memberListing();
  EXPECT_EQ(listing.count, "3 de 3 docentes con datos");
  EXPECT_EQ(listing.members[1].recorded, "3 turnos: Fisica");
  EXPECT_EQ(listing.members[0].recorded, "2 turnos: Algebra; optativa: Logica") << "the reloaded rows stay";

  ASSERT_EQ(opened.reset(), CommandOutcome::Done);
  listing = opened.memberListing();
  EXPECT_EQ(listing.count, "0 de 3 docentes con datos");
  for (const auto& member : listing.members) EXPECT_EQ(member.recorded, "sin datos");
}

// Before the first recording the list shows what it will start from: nothing when the flag
// is not 1 (after a RESET the store holds zeros and the flag -1), whatever the store holds.
TEST_F(EntrySessionTest, TheMemberListingStartsEmptyWhenTheFlagIsNot1) {
  for (const auto key : {CategoryKey::Prof, CategoryKey::JtpAy1}) {
    const bool professors = key == CategoryKey::Prof;
    folder.write(
        professors ? "DatosAux/PrefProf.txt" : "DatosAux/PrefJtpAy1.txt",
        professors ? "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n" : "2,1,0,0,0\r\n,,,,\r\n1,2,0,0,0\r\n");
    auto& opened = openSession(key);  // flag -1
    EXPECT_EQ(opened.memberListing().count, "0 de 3 docentes con datos");
    EXPECT_EQ(opened.entriesOf(0).turnsText, "");
  }
}

// Saved rows that cannot be read: the window opens all the same, the list says why, and the
// first recording reports it as before.
TEST_F(EntrySessionTest, UnreadableSavedRowsAreSaidInTheListAndReportedAtTheFirstRecording) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\nesto no es una fila\r\n1,3,2,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_THAT(toolkit.messages, IsEmpty());
  const auto listing = opened.memberListing();
  EXPECT_THAT(listing.count, StartsWith("No se pudieron leer los datos guardados: "));
  EXPECT_THAT(listing.count, HasSubstr("PrefProf.txt"));
  EXPECT_EQ(listing.members[0].recorded, "datos guardados sin leer");
  EXPECT_EQ(opened.entriesOf(2).staff, 2);
  EXPECT_EQ(opened.entriesOf(2).turnsText, "");
  EXPECT_EQ(opened.record(Entries(1, "3", {2, 0, 0, 0})), CommandOutcome::Failed);
  ASSERT_EQ(toolkit.messages.size(), 1u);
  EXPECT_THAT(toolkit.messages[0], HasSubstr("PrefProf.txt"));
}

// Choosing a member gives their current row as the form's entries: the saved one before the
// first recording, the recorded one after it.
TEST_F(EntrySessionTest, EntriesOfAMemberAreTheirCurrentRow) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  auto& opened = openSession(CategoryKey::Prof);
  auto entries = opened.entriesOf(2);
  EXPECT_EQ(entries.staff, 2);
  EXPECT_EQ(entries.turnsText, "1");
  EXPECT_THAT(entries.options, ElementsAre(3, 2, 0, 0));
  EXPECT_EQ(entries.optionalCourse, 0);

  // Correcting one entry: its row as given, one option changed, recorded again.
  entries.options[1] = 1;
  ASSERT_EQ(opened.record(entries), CommandOutcome::Done);
  EXPECT_THAT(opened.entriesOf(2).options, ElementsAre(3, 1, 0, 0));
  EXPECT_EQ(opened.saveAndExit(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n,,,,,\r\n1,3,1,0,0,0\r\n");
}

TEST_F(EntrySessionTest, RecordingsAreUnsavedUntilASaveGoesThrough) {
  auto& opened = openSession(CategoryKey::Prof);
  EXPECT_FALSE(opened.hasUnsavedRecordings());
  EXPECT_EQ(opened.closingQuestion(), "");
  ASSERT_EQ(opened.record(Entries(-1, "", {0, 0, 0, 0})), CommandOutcome::Refused);
  EXPECT_FALSE(opened.hasUnsavedRecordings()) << "a refused recording records nothing";
  ASSERT_EQ(opened.record(Entries(2, "1", {0, 0, 0, 0})), CommandOutcome::Done);
  ASSERT_EQ(opened.record(Entries(0, "1", {0, 0, 0, 0})), CommandOutcome::Done);
  ASSERT_EQ(opened.record(Entries(2, "2", {0, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_TRUE(opened.hasUnsavedRecordings());
  EXPECT_EQ(opened.closingQuestion(),
            "¿Guardar lo cargado?\n\nLo cargado para Ana y Carla todavía no se guardó. «No guardar» cierra "
            "la ventana sin guardarlo.");

  // A save that fails keeps them unsaved; a reset saves them (into the history) first.
  std::filesystem::create_directory(folder.path() / "PrefProf.txt");
  EXPECT_EQ(opened.reset(), CommandOutcome::Failed);
  EXPECT_TRUE(opened.hasUnsavedRecordings());
  std::filesystem::remove(folder.path() / "PrefProf.txt");
  EXPECT_EQ(opened.reset(), CommandOutcome::Done);
  EXPECT_FALSE(opened.hasUnsavedRecordings());
}

TEST_F(EntrySessionTest, TheClosingQuestionNamesFiveAndCountsTheRest) {
  std::string staff;
  for (int i = 1; i <= 8; ++i) staff += "Docente " + std::to_string(i) + "\r\n";
  folder.write("Profes.txt", staff);
  auto& opened = openSession(CategoryKey::Prof);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(opened.record(Entries(i, "1", {0, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_THAT(opened.closingQuestion(),
              HasSubstr("para Docente 1, Docente 2, Docente 3, Docente 4, Docente 5 y 3 más todavía"));
}

// A folder where no file can be made, in the data folder or in DatosAux (faked: the tests
// may run with permissions that ignore file modes): the window's session reads only and
// says so once, without the lock's notice, and writes nothing, not even the lock.
TEST_F(EntrySessionTest, AFolderThatTakesNoWritesOpensTheWindowsSessionReadOnly) {
  setFlag("claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
  const auto root = PathText(folder.path());
  const auto kept = PathText(folder.path() / "DatosAux");
  const struct {
    const char* name;
    std::string refusing;  // the paths of the files whose creation fails hold this
    std::string folder;    // the folder the notice names
    std::errc error;
    const char* reason;
  } cases[] = {
      {"DatosAux", PathText(folder.path() / "DatosAux" / "."), kept, std::errc::permission_denied,
       "(sin permiso)"},
      {"the data folder", PathText(folder.path() / "."), root, std::errc::permission_denied, "(sin permiso)"},
      {"a read-only disc", root, kept, std::errc::read_only_file_system,
       "(el disco o la carpeta compartida es de solo lectura)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FaultyFileOps readOnly;
    readOnly.failNthOf(testing::FileStep::Create, 0, c.error).onlyFilesContaining(c.refusing);
    ScopedFileOps scope(readOnly);
    FakeToolkit seen;
    EntrySession window(ProfileOf(CategoryKey::Prof), folder.path(), seen, "ventana",
                        SessionAccess::WritesWhereAllowed);
    ASSERT_EQ(window.open(), CommandOutcome::Done);
    ASSERT_TRUE(window.readOnlyBecause());
    EXPECT_FALSE(window.writes());
    EXPECT_EQ(window.readOnlyBecause()->file, c.folder);
    ASSERT_EQ(seen.messages.size(), 1u) << "one notice, not the lock's too";
    EXPECT_THAT(seen.messages[0], StartsWith("Los datos de Profesores se abren solo para consulta"));
    EXPECT_THAT(seen.messages[0], HasSubstr(c.folder + ": no se puede escribir en la carpeta " + c.reason));
    EXPECT_THAT(seen.messages[0], HasSubstr("quedan desactivados"));
    EXPECT_FALSE(folder.exists("DatosAux/EnUsoProf.txt"));
    EXPECT_EQ(window.memberListing().count, "2 de 3 docentes con datos") << "what is saved can be seen";

    // Whatever a command tries, it writes nothing and says why.
    EXPECT_EQ(window.saveAndExit(), CommandOutcome::Failed);
    EXPECT_THAT(seen.messages.back(), HasSubstr("no se puede escribir en la carpeta"));
    EXPECT_EQ(window.reset(), CommandOutcome::Failed);
    EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "2,1,0,0,0,1\r\n,,,,,\r\n1,3,2,0,0,0\r\n");
    EXPECT_FALSE(folder.exists("PrefProf.txt"));
    EXPECT_FALSE(window.ended());
  }
}

// Where files can be made, the window's session writes as any other: it takes the lock,
// and the probe leaves nothing behind.
TEST_F(EntrySessionTest, AFolderThatTakesWritesOpensTheWindowsSessionForWriting) {
  EntrySession window(ProfileOf(CategoryKey::Prof), folder.path(), toolkit, "ventana",
                      SessionAccess::WritesWhereAllowed);
  ASSERT_EQ(window.open(), CommandOutcome::Done);
  EXPECT_FALSE(window.readOnlyBecause());
  EXPECT_TRUE(window.writes());
  EXPECT_THAT(toolkit.messages, IsEmpty());
  EXPECT_TRUE(folder.exists("DatosAux/EnUsoProf.txt"));
  for (const auto* sub : {"", "DatosAux"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / sub)) {
      EXPECT_THAT(entry.path().filename().string(), Not(StartsWith(".tarvelo-prueba")));
    }
  }
  ASSERT_EQ(window.record(Entries(0, "1", {1, 0, 0, 0})), CommandOutcome::Done);
  EXPECT_EQ(window.saveAndExit(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "1,1,0,0,0,0\r\n,,,,,\r\n,,,,,\r\n");
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

// The window's «Fijar en una materia…» and «Quitar fijación»: judged with what the window
// holds, saved with it in one commit, and honoured by the next generate.
TEST_F(EntrySessionTest, AMemberFixedInTheWindowIsSavedWithItsRecordingsAndHonouredByGenerate) {
  auto& opened = openSession(CategoryKey::Prof);
  ASSERT_EQ(opened.record(Entries(0, "1", {1, 0, 0, 0})), CommandOutcome::Done);
  ASSERT_EQ(opened.record(Entries(1, "0", {2, 1, 0, 0})), CommandOutcome::Done);
  // Beto has no turns in the window: fixing him is refused with the reason, nothing written.
  toolkit.messages.clear();
  EXPECT_EQ(opened.fixMember({"beto", "quimica", 1, "coordina la materia", "12/03/2027"}),
            CommandOutcome::Refused);
  EXPECT_THAT(toolkit.messages, ElementsAre("No se puede fijar: \xC2\xAB"
                                            "Beto\xC2\xBB tiene 0 turnos a cubrir y tendr\xC3\xAD"
                                            "a 1 turno fijados."));
  EXPECT_FALSE(folder.exists("DatosAux/FijadosProf.txt"));
  EXPECT_FALSE(folder.exists("DatosAux/PrefProf.txt"));

  // Ana, fixed on Química though she chose Algebra: the rows recorded are saved with it.
  toolkit.messages.clear();
  EXPECT_EQ(opened.fixMember({"ana", "quimica", 1, "coordina la materia", "12/03/2027"}),
            CommandOutcome::Done);
  EXPECT_THAT(toolkit.messages, ElementsAre("Se fij\xC3\xB3 a \xC2\xAB"
                                            "Ana\xC2\xBB en \xC2\xAB"
                                            "Quimica\xC2\xBB (1 turno): coordina "
                                            "la materia."));
  EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), "1,1,0,0,0,0\r\n0,2,1,0,0,0\r\n,,,,,\r\n");
  EXPECT_EQ(folder.read("DatosAux/FijadosProf.txt"),
            "Tarvelo, asignaciones fijas, 1\r\nDocente, Ana\r\nMateria, Quimica\r\nTurnos, 1\r\nDesde, "
            "12/03/2027\r\nMotivo, coordina la materia\r\n");
  auto lines = opened.fixedPlacementLines();
  ASSERT_TRUE(lines.ok());
  EXPECT_THAT(*lines, ElementsAre("\xC2\xAB"
                                  "Ana\xC2\xBB en \xC2\xAB"
                                  "Quimica\xC2\xBB, 1 turno, desde el "
                                  "12/03/2027: coordina la materia"));

  EXPECT_EQ(opened.generate(), CommandOutcome::Done);
  EXPECT_EQ(folder.read("DistProf.txt"),
            "Algebra ..... Nadie\r\nFisica ..... Nadie\r\nQuimica ..... Ana\r\nLogica ..... Nadie\r\n"
            "Etica ..... Nadie\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n");
  ASSERT_TRUE(opened.generated().has_value());
  EXPECT_EQ(opened.generated()->fixed.size(), 1u);

  // Taken back in a new window, the next generate is what it would have been.
  auto& again = openSession(CategoryKey::Prof);
  toolkit.messages.clear();
  EXPECT_EQ(again.unfixMember("Ana"), CommandOutcome::Done);
  EXPECT_THAT(toolkit.messages, ElementsAre("Se quit\xC3\xB3 la asignaci\xC3\xB3n fija de \xC2\xAB"
                                            "Ana\xC2\xBB en \xC2\xAB"
                                            "Quimica\xC2\xBB."));
  EXPECT_EQ(again.generate(), CommandOutcome::Done);
  EXPECT_THAT(folder.read("DistProf.txt"), StartsWith("Algebra ..... Ana\r\n"));
}

}  // namespace
}  // namespace tarvelo
