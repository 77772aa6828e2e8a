// `tarvelo-cli generate` on copies of the sample department: the report of each category
// byte for byte, the same files as the window's generate (the entry session driven through
// a fake toolkit), and the exit statuses and messages of data errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "data/category_profile.h"
#include "data/data_paths.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "testing/assistants_oracle.h"
#include "testing/professors_oracle.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;

// Opening the category's window and pressing "GENERAR DISTRIBUCION" at once.
CollectingToolkit GenerateLikeTheWindow(const CategoryProfile& profile, const fs::path& folder) {
  CollectingToolkit toolkit;
  EntrySession session(profile, folder, toolkit);
  EXPECT_EQ(session.open(), CommandOutcome::Done);
  EXPECT_EQ(session.generate(), CommandOutcome::Done);
  EXPECT_TRUE(toolkit.ended);
  return toolkit;
}

struct ReportCase {
  const char* category;
  const char* reportFile;
  const char* completionMessage;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.category; }

class SampleReport : public ::testing::TestWithParam<ReportCase> {};

// The references under cli/tests/data/ were produced by the product on the sample department
// and checked by eye against the report layout.
TEST_P(SampleReport, MatchesTheReferenceByteForByte) {
  const auto& expected = GetParam();
  const TempFolder data;
  CopySampleDepartment(data.path());

  const auto run = RunCli({"generate", expected.category, "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::string(expected.completionMessage) + "\n");
  EXPECT_EQ(run.err, "") << "progress is drawn only on a terminal";
  EXPECT_EQ(ReadFileBytes(data.path() / expected.reportFile),
            ReadFileBytes(ExpectedDataFolder() / expected.reportFile));
}

// The references are what the literal, dense loop of the tests' oracles writes for the
// sample department, so they are the deliberate result and not just today's output.
TEST_P(SampleReport, ReferenceIsTheLiteralLoopsReport) {
  const auto& expected = GetParam();
  const auto& profile = *FindProfile(expected.category);
  const auto examples = fs::path(TARVELO_SOURCE_DIR) / "examples";
  const auto lists = LoadInputLists(profile, examples);
  ASSERT_TRUE(lists.ok()) << lists.error().message();
  const auto table = tarvelo::testing::StoredTable(profile, examples, lists->staffCount());
  ASSERT_TRUE(table.ok()) << table.error().message();

  std::string literal;
  if (profile.solver == SolverKind::Professors) {
    literal = tarvelo::testing::ProfessorsOracleReport(*lists,
                                                       tarvelo::testing::RunProfessorsOracle(*lists, *table));
  } else {
    tarvelo::testing::AssistantsOracle oracle(*lists, *table);
    oracle.MinCostFlow();
    literal = tarvelo::testing::OracleReport(profile.key, *lists, oracle);
  }
  EXPECT_EQ(ReadFileBytes(ExpectedDataFolder() / expected.reportFile), literal);
}

INSTANTIATE_TEST_SUITE_P(
    GenerateCommand, SampleReport,
    ::testing::Values(
        ReportCase{"Prof", "DistProf.txt",
                   "La Distribución de Profesores se encuentra en el archivo DistProf.txt"},
        ReportCase{"JtpAy1", "DistJtpAy1.txt",
                   "La Distribución de JTP y Ayudantes de Primera se encuentra en el archivo DistJtpAy1.txt"},
        ReportCase{"AySeg", "DistAySeg.txt",
                   "La Distribución de Ayudantes de Segunda se encuentra en el archivo DistAySeg.txt"}),
    [](const auto& param) { return std::string(param.param.category); });

struct SameAsWindowCase {
  const char* name;
  const char* category;
  std::function<void(const fs::path&)> prepare;  // applied to both copies
};

void PrintTo(const SameAsWindowCase& c, std::ostream* os) { *os << c.name; }

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SameAsWindow : public ::testing::TestWithParam<SameAsWindowCase> {};

TEST_P(SameAsWindow, WritesTheSameFilesByteForByte) {
  const auto& testCase = GetParam();
  const auto* profile = FindProfile(testCase.category);
  ASSERT_NE(profile, nullptr);
  const TempFolder byCommand, byWindow;
  for (const auto* data : {&byCommand, &byWindow}) {
    CopySampleDepartment(data->path());
    testCase.prepare(data->path());
  }
  const auto before = FolderContents(byCommand.path());

  const auto run = RunCli({"generate", testCase.category, "--folder", byCommand.path().string()});
  const auto shown = GenerateLikeTheWindow(*profile, byWindow.path());

  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The window's message boxes: what it says about the saved data, then the completion.
  ASSERT_EQ(shown.messages.size(), 1u);
  EXPECT_EQ(run.out, shown.messages.back() + "\n");
  std::string notices;
  for (const auto& notice : shown.notices) notices += notice + "\n";
  EXPECT_EQ(run.err, notices);
  const auto written = FolderContents(byCommand.path());
  EXPECT_EQ(written, FolderContents(byWindow.path()));
  EXPECT_NE(written, before);
}

const SameAsWindowCase kSameAsWindowCases[] = {
    {"ProfSample", "Prof", [](const fs::path&) {}},
    {"JtpAy1Sample", "JtpAy1", [](const fs::path&) {}},
    {"AySegSample", "AySeg", [](const fs::path&) {}},
    // Generating without a recording reloads the store whatever the flag says.
    {"ProfAfterReset", "Prof", [](const fs::path& d) { Write(d / "DatosAux/claveprof.txt", "-1 \r\n"); }},
    // Staff added at the end of the list: the store has fewer rows than members.
    {"JtpAy1WithNewMembers", "JtpAy1",
     [](const fs::path& d) {
       std::ofstream(d / "JtpAy1.txt", std::ios::binary | std::ios::app)
           << "Nuevo Docente\r\n\"Otra, Docente\"\r\n";
     }},
    // The category's first use: nothing saved yet, and no listing.
    {"AySegNothingSavedYet", "AySeg",
     [](const fs::path& d) {
       fs::remove(d / "DatosAux/PrefAySeg.txt");
       fs::remove(d / "PrefAySeg.txt");
     }},
};

INSTANTIATE_TEST_SUITE_P(GenerateCommand, SameAsWindow, ::testing::ValuesIn(kSameAsWindowCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct DataErrorCase {
  const char* name;
  const char* category;
  std::function<void(const fs::path&)> breakIt;
  const char* message;  // the whole of standard error, the data folder written as <carpeta>
};

void PrintTo(const DataErrorCase& c, std::ostream* os) { *os << c.name; }

class DataError : public ::testing::TestWithParam<DataErrorCase> {};

TEST_P(DataError, ExitsWithOneAndNamesTheFileWritingNothing) {
  const auto& broken = GetParam();
  const TempFolder data;
  CopySampleDepartment(data.path());
  broken.breakIt(data.path());
  const auto before = FolderContents(data.path());

  const auto run = RunCli({"generate", broken.category, "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReplaceAll(run.err, data.path().string(), "<carpeta>"), NativePaths(broken.message));
  EXPECT_EQ(FolderContents(data.path()), before);
}

const DataErrorCase kDataErrorCases[] = {
    {"MissingCourseFile", "Prof", [](const fs::path& d) { fs::remove(d / "Teoricas.txt"); },
     "Archivo <carpeta>/Teoricas.txt: no existe\n"},
    {"PracticalCourseWithoutNumbers", "AySeg",
     [](const fs::path& d) {
       ReplaceLine(d / "Practicas.txt", 3,
                   "\xC1lgebra y Geometr\xED"
                   "a Anal\xED"
                   "tica");
     },
     "Archivo <carpeta>/Practicas.txt, línea 3: la materia «Álgebra y Geometría Analítica»: faltan los "
     "números de turnos (deben ser dos)\n"},
    {"MissingFlagFile", "Prof", [](const fs::path& d) { fs::remove(d / "DatosAux/claveprof.txt"); },
     "Archivo <carpeta>/DatosAux/claveprof.txt: no existe\n"},
    {"MissingDataFolder", "JtpAy1", [](const fs::path& d) { fs::remove_all(d / "DatosAux"); },
     "Archivo <carpeta>/DatosAux/PrefJtpAy1.txt: no existe la carpeta «<carpeta>/DatosAux»\n"},
};

INSTANTIATE_TEST_SUITE_P(GenerateCommand, DataError, ::testing::ValuesIn(kDataErrorCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GenerateCommand, StoredRowTheSolverCannotTakeIsRefusedAfterTheSave) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  ReplaceLine(data.path() / "DatosAux/PrefProf.txt", 2, "-3,4,5,0,0,0");
  const TempFolder byWindow;
  CopySampleDepartment(byWindow.path());
  ReplaceLine(byWindow.path() / "DatosAux/PrefProf.txt", 2, "-3,4,5,0,0,0");

  const auto run = RunCli({"generate", "Prof", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  const auto err = ReplaceAll(run.err, data.path().string(), "<carpeta>");
  EXPECT_NE(err.find("No se puede calcular la distribución"), std::string::npos) << err;
  EXPECT_NE(err.find("Aguirre Héctor"), std::string::npos) << err;
  EXPECT_NE(err.find(NativePaths("Corrija esa fila en <carpeta>/DatosAux/PrefProf.txt")), std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(data.path() / "DistProf.txt"));
  // The window saves before it solves, and so does the command.
  {
    CollectingToolkit toolkit;
    EntrySession session(ProfileOf(CategoryKey::Prof), byWindow.path(), toolkit);
    ASSERT_EQ(session.open(), CommandOutcome::Done);
    EXPECT_EQ(session.generate(), CommandOutcome::Refused);
  }  // the window closed: its lock is gone
  EXPECT_EQ(FolderContents(data.path()), FolderContents(byWindow.path()));
}

// A folder whose name the Windows ANSI code page cannot spell (Polish, Greek letters) is
// reached as typed, and messages name it in UTF-8.
TEST(GenerateCommand, DataFolderNamedBeyondTheAnsiCodePage) {
  const TempFolder data;
  const auto folder = data.path() / fs::path(u8"\u0141\u00F3d\u017A \u03A9mega");
  fs::create_directory(folder);
  CopySampleDepartment(folder);
  const auto generated = RunCli({"generate", "Prof", "--folder", PathText(folder)});
  EXPECT_EQ(generated.exitCode, 0) << generated.err;
  EXPECT_TRUE(fs::exists(folder / "DistProf.txt"));

  fs::remove(folder / "Teoricas.txt");
  const auto failed = RunCli({"generate", "Prof", "--folder", PathText(folder)});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.err, "Archivo " + PathText(folder / "Teoricas.txt") + ": no existe\n");
}

TEST(GenerateCommand, WithoutFolderUsesTheProgramsFolder) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  const auto program = data.path() / CliProgram().filename();
  fs::copy_file(CliProgram(), program);

  const auto run = RunProgram(program, {"generate", "JtpAy1"});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(data.path() / "DistJtpAy1.txt"),
            ReadFileBytes(ExpectedDataFolder() / "DistJtpAy1.txt"));
}

}  // namespace
}  // namespace tarvelo::cli::testing

#ifndef _WIN32
namespace tarvelo::cli::testing {
namespace {

// A FIFO where a list or the flag should be would make a reader wait for a writer forever:
// both commands refuse it at once and name it.
TEST(SpecialFiles, AFifoInPlaceOfAListOrTheFlagIsRefusedAtOnce) {
  for (const char* file : {"Profes.txt", "DatosAux/claveprof.txt"}) {
    SCOPED_TRACE(file);
    const TempFolder data;
    CopySampleDepartment(data.path());
    fs::remove(data.path() / file);
    ASSERT_EQ(::mkfifo((data.path() / file).c_str(), 0600), 0);
    const auto expected =
        "Archivo " + (data.path() / file).string() + ": es una tubería (FIFO), no un archivo";
    const auto generated = RunCli({"generate", "Prof", "--folder", data.path().string()});
    EXPECT_EQ(generated.exitCode, 1);
    EXPECT_THAT(generated.err, ::testing::HasSubstr(expected));
    const auto checked = RunCli({"check", "Prof", "--folder", data.path().string()});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_THAT(checked.out, ::testing::HasSubstr(expected));
  }
}

}  // namespace
}  // namespace tarvelo::cli::testing
#endif
