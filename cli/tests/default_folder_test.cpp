// Which data folder tarvelo-cli works on without --folder: the program's own when it holds
// the lists, else the one last chosen in the window program (read from the user's settings
// file, here a temporary one), else none, with a message.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_runner.h"
#include "data/remembered_folder.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;

// A copy of the program in `beside`, another department in `remembered`, a third in `given`.
class DataFolderRule : public ::testing::Test {
 protected:
  TempFolder config, beside, remembered, given;
  fs::path program = beside.path() / CliProgram().filename();

  void SetUp() override {
#ifdef _WIN32
    _putenv_s("APPDATA", config.path().string().c_str());
#else
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
#endif
    fs::copy_file(CliProgram(), program);
    CopySampleDepartment(remembered.path());
    CopySampleDepartment(given.path());
  }
  void remember(const fs::path& folder) const {
    const auto file = UserSettingsFile();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->parent_path().parent_path(), config.path());
    fs::create_directories(file->parent_path());
    // As the window program's settings write it: a backslash (Windows' separator) doubled.
    std::ofstream(*file) << "[General]\n"
                         << kRememberedFolderKey << "=" << ReplaceAll(folder.string(), "\\", "\\\\") << "\n";
  }
  [[nodiscard]] std::vector<std::pair<std::string, fs::path>> folders() const {
    return {{"beside", beside.path()}, {"remembered", remembered.path()}, {"given", given.path()}};
  }
  // Which of the three folders got the report of a generate run; empty when none did.
  [[nodiscard]] std::string reportWrittenIn() const {
    std::string where;
    for (const auto& [name, folder] : folders()) {
      if (fs::exists(folder / "DistJtpAy1.txt")) where += name;
    }
    return where;
  }
};

TEST_F(DataFolderRule, TakesTheFirstThatApplies) {
  struct Case {
    const char* name;
    bool listsBeside, rememberSomething, giveFolder;
    const char* usedFolder;
  };
  const Case cases[] = {
      {"--folder wins over the lists beside the program", true, true, true, "given"},
      {"the program's folder when it holds the lists", true, true, false, "beside"},
      {"the remembered folder otherwise", false, true, false, "remembered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.listsBeside) CopySampleDepartment(beside.path());
    if (c.rememberSomething) remember(remembered.path());
    std::vector<std::string> arguments{"generate", "JtpAy1"};
    if (c.giveFolder) arguments.insert(arguments.end(), {"--folder", given.path().string()});

    const auto run = RunProgram(program, arguments);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(reportWrittenIn(), c.usedFolder);
    for (const auto& [name, folder] : folders()) {
      if (name == c.usedFolder) {
        EXPECT_EQ(ReadFileBytes(folder / "DistJtpAy1.txt"),
                  ReadFileBytes(ExpectedDataFolder() / "DistJtpAy1.txt"));
      }
      fs::remove(folder / "DistJtpAy1.txt");
    }
    for (const auto& entry : fs::directory_iterator(beside.path())) {
      if (entry.path() != program) fs::remove_all(entry.path());
    }
  }
}

TEST_F(DataFolderRule, WithNoListsAndNothingRememberedItSaysToGiveAFolder) {
  for (const bool rememberAFolderWithoutLists : {false, true}) {
    const TempFolder empty;
    if (rememberAFolderWithoutLists) remember(empty.path());

    const auto run = RunProgram(program, {"generate", "JtpAy1"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "No se encontraron las listas del departamento junto al programa ni en una carpeta elegida en "
              "Tarvelo; indique la carpeta de datos con --carpeta.\n");
    EXPECT_EQ(reportWrittenIn(), "");
  }
}

// The sample that an installed program ships is never a data folder, for any command, in
// either layout (beside the program as the Windows installer puts it, or in share/ as the
// Linux package does): each refuses it, says how to copy it, and leaves it as it is.
TEST(InstalledSample, EveryCommandRefusesItAndLeavesItAsItIs) {
  const struct {
    const char* layout;
    fs::path programFolder, sample;  // relative to the installation
  } layouts[] = {{"Windows", ".", "ejemplo"}, {"Linux", "bin", "share/tarvelo/ejemplo"}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.layout);
    const TempFolder installation;
    const auto programFolder = installation.path() / layout.programFolder;
    fs::create_directories(programFolder);
    const auto program = programFolder / CliProgram().filename();
    fs::copy_file(CliProgram(), program);
    const auto sample = installation.path() / layout.sample;
    fs::create_directories(sample);
    CopySampleDepartment(sample);
    const auto shipped = FolderContents(sample);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"generar", "Prof"}, {"revisar", "JtpAy1"}, {"historial", "AySeg"}}) {
      SCOPED_TRACE(command.front());
      auto arguments = command;
      arguments.insert(arguments.end(), {"--folder", sample.string()});
      const auto run = RunProgram(program, arguments);
      EXPECT_NE(run.exitCode, 0);
      EXPECT_NE(run.err.find("es el ejemplo que trae el programa: se deja como está"), std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find("Cópielo en una carpeta suya"), std::string::npos) << run.err;
      EXPECT_EQ(FolderContents(sample), shipped);
    }
  }
}

}  // namespace
}  // namespace tarvelo::cli::testing
