// Two writers on one data folder at the same moment, many times over: the window's logic
// recording a member and saving while tarvelo-cli generates, and two tarvelo-cli generates
// together. One of them may be refused, and is then told so; a member recorded and saved
// is never lost.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "data/category_profile.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;
using ::testing::HasSubstr;

constexpr std::string_view kHeld = "Los datos de Profesores están abiertos en ";

// Three professors and two courses: each generate takes a few milliseconds.
void SmallDepartment(const TempFolder& folder) {
  folder.write("Profes.txt", "Ana\r\nBeto\r\nCarla\r\n");
  folder.write("Teoricas.txt", "Algebra\r\nFisica\r\n");
  folder.write("OptNoReg.txt", "Logica\r\n");
  folder.write("DatosAux/claveprof.txt", " 1 \r\n");
  folder.write("DatosAux/PrefProf.txt", "1,1,0,0,0,0\r\n1,2,0,0,0,0\r\n1,1,2,0,0,0\r\n");
}

std::string StoreLine(const TempFolder& folder, int row) {
  const auto store = ReadFileBytes(folder.path() / "DatosAux" / "PrefProf.txt");
  std::size_t start = 0;
  for (int r = 0; r < row; ++r) start = store.find("\r\n", start) + 2;
  return store.substr(start, store.find("\r\n", start) - start);
}

TEST(TwoWriters, TheWindowAndGenerateNeverLoseARecordedMemberSilently) {
  const TempFolder folder;
  SmallDepartment(folder);
  int saved = 0, windowRefused = 0, commandRefused = 0;
  for (int round = 0; round < 150; ++round) {
    const int member = round % 3;
    const auto turns = std::to_string(round % 9 + 1);
    auto command = std::async(std::launch::async, [&] {
      return RunCli({"generate", "Prof", "--folder", folder.path().string()});
    });
    // The window opens a little later each round, so that either may come first.
    std::this_thread::sleep_for(std::chrono::microseconds(round % 20 * 500));
    CollectingToolkit toolkit;
    CommandOutcome outcome = CommandOutcome::NotRun;
    {
      EntrySession window(ProfileOf(CategoryKey::Prof), folder.path(), toolkit);
      outcome = window.open();
      if (outcome == CommandOutcome::Done) {
        RecordingEntries entries;
        entries.staff = member;
        entries.turnsText = turns;
        entries.options = {2, 0, 0, 0};
        outcome =
            window.record(entries) == CommandOutcome::Done ? window.saveAndExit() : CommandOutcome::Failed;
      }
    }
    const auto run = command.get();
    SCOPED_TRACE("round " + std::to_string(round));
    if (outcome == CommandOutcome::Done) {
      ++saved;
      // Whatever the command did meanwhile, the recorded row is in the store.
      EXPECT_EQ(StoreLine(folder, member), turns + ",2,0,0,0,0");
    } else {
      ++windowRefused;
      ASSERT_FALSE(toolkit.messages.empty());
      EXPECT_THAT(toolkit.messages.front(), HasSubstr(std::string(kHeld)));
    }
    if (run.exitCode != 0) {
      ++commandRefused;
      EXPECT_THAT(run.err, HasSubstr(std::string(kHeld))) << "exit status " << run.exitCode;
    }
    EXPECT_TRUE(outcome == CommandOutcome::Done || run.exitCode == 0) << "one of the two always works";
  }
  EXPECT_GT(saved, 0);
  RecordProperty("saved", saved);
  RecordProperty("windowRefused", windowRefused);
  RecordProperty("commandRefused", commandRefused);
}

TEST(TwoWriters, TwoGeneratesEitherWorkOrAreTold) {
  const TempFolder folder;
  SmallDepartment(folder);
  const auto store = ReadFileBytes(folder.path() / "DatosAux" / "PrefProf.txt");
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto first = std::async(std::launch::async, [&] {
      return RunCli({"generate", "Prof", "--folder", folder.path().string()});
    });
    const auto second = RunCli({"generate", "Prof", "--folder", folder.path().string()});
    const auto other = first.get();
    for (const auto* run : {&other, &second}) {
      if (run->exitCode != 0) {
        EXPECT_THAT(run->err, HasSubstr(std::string(kHeld))) << "exit status " << run->exitCode;
      }
    }
    EXPECT_TRUE(other.exitCode == 0 || second.exitCode == 0);
    EXPECT_EQ(ReadFileBytes(folder.path() / "DatosAux" / "PrefProf.txt"), store);
  }
  EXPECT_FALSE(fs::exists(folder.path() / "DatosAux" / "EnUsoProf.txt")) << "every lock released";
}

// A lock that cannot be made (a folder stands in its place): writers that come together all
// stop before writing, each saying why, and nothing they would have written is there.
TEST(TwoWriters, WritersThatCannotLockAllRefuseTogether) {
  const TempFolder folder;
  SmallDepartment(folder);
  ASSERT_EQ(RunCli({"generar", "Prof", "--folder", folder.path().string()}).exitCode, 0)
      << "a copy to restore";
  fs::create_directory(folder.path() / "DatosAux" / "EnUsoProf.txt");
  const auto before = FolderContents(folder.path());
  const TempFolder sheets;
  std::vector<std::future<RunResult>> runs;
  for (const char* command :
       {"generar", "importar", "importar", "importar", "importar", "fijar", "restaurar"}) {
    const std::string_view name = command;
    std::vector<std::string> arguments = {command, "Prof", "--folder", folder.path().string()};
    if (name == "fijar") arguments.insert(arguments.end(), {"Ana", "Algebra", "--motivo", "coordina"});
    if (name == "restaurar") arguments.emplace_back("1");
    if (name == "importar") {
      // Imports of different members, as several clerks would run them at once.
      const char* members[] = {"Ana", "Beto", "Carla"};
      const auto sheet = sheets.write(
          "hoja" + std::to_string(runs.size()) + ".csv",
          "Docente;Turnos;Opci\xC3\xB3n 1\r\n" + std::string(members[runs.size() % 3]) + ";2;Fisica\r\n");
      arguments.insert(arguments.end(), {sheet.string(), "--aplicar"});
    }
    runs.push_back(std::async(std::launch::async, [arguments] { return RunCli(arguments); }));
  }
  for (auto& pending : runs) {
    const auto run = pending.get();
    EXPECT_NE(run.exitCode, 0) << run.out;
    EXPECT_THAT(run.err, HasSubstr("EnUsoProf.txt: es una carpeta, no un archivo"));
  }
  EXPECT_EQ(FolderContents(folder.path()), before);
}

}  // namespace
}  // namespace tarvelo::cli::testing
