/*
 * Runs the data path functions against real files in temporary folders, from resolving one literal
 * to copying a whole sample. A fixture or the test itself lays out a small tree, makes the call,
 * and compares the returned path, status or file bytes. Where a result depends on whether the file
 * system tells letter case apart, the test asks the file system, skips the rest or branches by
 * platform.
 */
#include "data/data_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// `at` gives the expected path from the same root the code under test is handed, so a comparison
// turns only on the spelling of what follows.
class DataPathsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  fs::path at(const fs::path& relative) const { return folder.path() / relative; }
};

TEST_F(DataPathsTest, ExistingFolderAndFileAreFoundWhateverTheirCase) {
  folder.write("DatosAux/claveay2.txt", " 1 \r\n");
  folder.write("PROFES.TXT", "Ana\r\n");
  // Where the file system tells case apart, only the file is spelled exactly here and the folder
  // is found by listing. In the third check neither is exact, so both components are matched by
  // folding, and the result is still spelled as on disk.
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\datosaux\\claveay2.txt"), at("DatosAux/claveay2.txt"));
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DatosAux\\claveay2.txt"), at("DatosAux/claveay2.txt"));
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DATOSAUX\\CLAVEAY2.TXT"), at("DatosAux/claveay2.txt"));
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\Profes.txt"), at("PROFES.TXT"));
}

TEST_F(DataPathsTest, NewFileGoesIntoTheExistingFolderUnderTheLiteralName) {
  fs::create_directory(at("datosaux"));
  // The first component is found as "datosaux"; the second is not there, so it is appended as the
  // literal writes it.
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DatosAux\\PrefProf.txt"), at("datosaux/PrefProf.txt"));
}

TEST_F(DataPathsTest, MissingFolderKeepsTheLiteralSpellingFromThereOn) {
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DatosAux\\PrefProf.txt"), at("DatosAux/PrefProf.txt"));
  // A file that happens to match below a missing folder cannot be there; nothing is guessed.
  folder.write("prefprof.txt", "");
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DatosAux\\PrefProf.txt"), at("DatosAux/PrefProf.txt"));
}

TEST_F(DataPathsTest, ExactSpellingWinsAndOtherwiseTheFirstInNameOrder) {
  folder.write("datosaux/a.txt", "");
  // With case ignored, "DATOSAUX" reaches the folder just made, and "datosaux" and "DatosAux"
  // could not exist side by side, so the rest has nothing to tell apart.
  if (folder.exists("DATOSAUX/a.txt")) GTEST_SKIP() << "the file system ignores case";
  folder.write("DatosAux/b.txt", "");
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\datosaux\\a.txt"), at("datosaux/a.txt"));
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DatosAux\\B.txt"), at("DatosAux/b.txt"));
  // Neither spelled exactly: "DatosAux" sorts before "datosaux".
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DATOSAUX\\b.txt"), at("DatosAux/b.txt"));
}

TEST_F(DataPathsTest, DoubledSeparatorOfARootFolderIsAccepted) {
  folder.write("Profes.txt", "");
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\\\Profes.txt"), at("Profes.txt"));
  // A literal of separators alone has no components, so the folder comes back as given.
  EXPECT_EQ(ResolveDataPath(fs::path("/"), "\\"), fs::path("/"));
}

TEST_F(DataPathsTest, NonAsciiNamesAreMatchedByteForByte) {
  // The string is broken after \xED because a hex escape takes every hex digit that follows, and
  // "a" is one.
  folder.write(
      "Mar\xED"
      "a.txt",
      "");  // a Windows-1252 byte in the file name
  EXPECT_EQ(ResolveDataPath(folder.path(),
                            "\\MAR\xED"
                            "A.TXT"),
            at("Mar\xED"
               "a.txt"));
  // Only ASCII letters are folded: "Í" does not find "í". Where the file system itself
  // ignores case (Windows) it does find it, and the name given is the folder's own.
#ifdef _WIN32
  const auto expected =
      at("Mar\xED"
         "a.txt");
#else
  const auto expected =
      at("MAR\xCD"
         "A.TXT");
#endif
  // 0xCD and 0xED differ and neither is an ASCII letter, so folding finds no match and the
  // literal's spelling is kept, except on Windows.
  EXPECT_EQ(ResolveDataPath(folder.path(),
                            "\\MAR\xCD"
                            "A.TXT"),
            expected);
}

TEST(PathText, GivesThePathAsText) {
  EXPECT_EQ(PathText(fs::path("/datos/DatosAux/PrefProf.txt")), "/datos/DatosAux/PrefProf.txt");
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempFolder;

// Three folders: one with the lists, one with none, and a path that is not there.
class ChooseDataFolderTest : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order and the three paths below are built
  // under it.
  TempFolder root;
  // The mixed case of "teoricas.TXT" makes the tests that need lists depend on the case-blind
  // match too.
  fs::path withLists = root.write("conListas/teoricas.TXT", "Algebra\r\n").parent_path();
  fs::path withoutLists = root.write("sinListas/notas.txt", "").parent_path();
  fs::path missing = root.path() / "noExiste";
};

// Each row gives the three candidates, then the expected folder and source. The rows fix both the
// order of the candidates and their treatment: the command line is taken unchecked, the other two
// only while they hold lists.
TEST_F(ChooseDataFolderTest, TakesTheFirstCandidateThatApplies) {
  struct Case {
    const char* name;
    std::optional<fs::path> commandLine, programFolder, remembered;
    std::optional<fs::path> folder;
    // Rows that expect no folder leave this at its default; it is not compared for them.
    DataFolderSource source = DataFolderSource::CommandLine;
  };
  const Case cases[] = {
      {"a command-line folder wins, even without lists", withoutLists, withLists, withLists, withoutLists,
       DataFolderSource::CommandLine},
      {"a missing command-line folder is still the choice (the caller reports it)", missing, withLists,
       std::nullopt, missing, DataFolderSource::CommandLine},
      {"the program's folder with lists", std::nullopt, withLists, withoutLists, withLists,
       DataFolderSource::ProgramFolder},
      {"the remembered folder when the program's has no lists", std::nullopt, withoutLists, withLists,
       withLists, DataFolderSource::Remembered},
      {"a remembered folder that lost its lists is not used", std::nullopt, withoutLists, withoutLists,
       std::nullopt},
      {"a remembered folder that is gone is not used", std::nullopt, withoutLists, missing, std::nullopt},
      {"nothing known", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto chosen = ChooseDataFolder({c.commandLine, c.programFolder, c.remembered});
    // Stops the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(chosen.has_value(), c.folder.has_value()) << c.name;
    if (!chosen) continue;
    EXPECT_EQ(chosen->folder, *c.folder) << c.name;
    EXPECT_EQ(chosen->source, c.source) << c.name;
  }
}

TEST(DepartmentListFiles, NamesEveryListOnce) {
  // The vector comparison covers order as well: names come out in profile order, and a repeated
  // one keeps its first place.
  EXPECT_EQ(DepartmentListFiles(),
            (std::vector<std::string_view>{"Profes.txt", "Teoricas.txt", "OptNoReg.txt", "JtpAy1.txt",
                                           "Practicas.txt", "AySeg.txt"}));
}

TEST_F(ChooseDataFolderTest, AnyOneListOfAnyCategoryMakesADataFolder) {
  for (const char* list : {"Profes.txt", "JtpAy1.txt", "AySeg.txt", "Teoricas.txt", "Practicas.txt",
                           "OptNoReg.txt", "PROFES.TXT"}) {
    // A new folder for each name, checked before and after the write, so that this one list must
    // be what turns the answer.
    const TempFolder folder;
    EXPECT_FALSE(HoldsDepartmentLists(folder.path())) << list;
    folder.write(list, "");
    EXPECT_TRUE(HoldsDepartmentLists(folder.path())) << list;
  }
  // The saved work alone, or a report, is not a department's lists.
  const TempFolder folder;
  folder.write("DatosAux/PrefProf.txt", "");
  folder.write("DistProf.txt", "");
  EXPECT_FALSE(HoldsDepartmentLists(folder.path()));
  // A path that names a file is refused before any list is looked for.
  EXPECT_FALSE(HoldsDepartmentLists(folder.path() / "DistProf.txt"));
}

TEST_F(ChooseDataFolderTest, CheckSaysWhatIsWrongWithTheFolder) {
  EXPECT_TRUE(CheckDataFolder(withoutLists).ok());
  const auto gone = CheckDataFolder(missing);
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().message(), "Carpeta de datos " + PathText(missing) + ": no existe.");
  const auto file = root.write("archivo.txt", "");
  const auto notFolder = CheckDataFolder(file);
  ASSERT_FALSE(notFolder.ok());
  EXPECT_EQ(notFolder.error().message(), "Carpeta de datos " + PathText(file) + ": no es una carpeta.");
}

// The program lives in "bin"; each case lays out files around it.
struct SampleLayoutCase {
  const char* name;
  std::vector<const char*> files;  // relative to the folder that holds "bin"
  std::optional<const char*> sample;
};
// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of as
// raw bytes.
void PrintTo(const SampleLayoutCase& c, std::ostream* out) { *out << c.name; }

class InstalledSampleDepartmentTest : public ::testing::TestWithParam<SampleLayoutCase> {};

TEST_P(InstalledSampleDepartmentTest, IsFoundWhereAnInstalledProgramKeepsIt) {
  const TempFolder prefix;
  fs::create_directories(prefix.path() / "bin");
  for (const char* file : GetParam().files) prefix.write(file, "Ana\r\n");
  const auto found = InstalledSampleDepartment(prefix.path() / "bin");
  if (!GetParam().sample) {
    EXPECT_EQ(found, std::nullopt);
  } else {
    // For the system layout this holds only because the ".." has been removed from the searched
    // path: paths are compared by their components, not by what they reach on disk.
    EXPECT_EQ(found, prefix.path() / *GetParam().sample);
  }
}

// The lambda makes the row's name part of the test's name, so names must be unique and hold only
// characters GoogleTest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, InstalledSampleDepartmentTest,
    ::testing::Values(
        SampleLayoutCase{"Nothing", {}, std::nullopt},
        SampleLayoutCase{"SystemLayout", {"share/tarvelo/ejemplo/Profes.txt"}, "share/tarvelo/ejemplo"},
        SampleLayoutCase{"WindowsInstaller", {"bin/ejemplo/Teoricas.txt"}, "bin/ejemplo"},
        SampleLayoutCase{"SystemLayoutFirst",
                         {"share/tarvelo/ejemplo/Profes.txt", "bin/ejemplo/Profes.txt"},
                         "share/tarvelo/ejemplo"},
        // A folder of that name that holds no lists is no sample, and the lists beside the
        // program are a portable copy's data, never a sample to copy.
        SampleLayoutCase{"FoldersWithoutLists",
                         {"share/tarvelo/ejemplo/notas.txt", "bin/ejemplo/DatosAux/PrefProf.txt"},
                         std::nullopt},
        SampleLayoutCase{"ListsBesideTheProgram", {"bin/Profes.txt"}, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

class CopySampleDepartmentTest : public ::testing::Test {
 protected:
  TempFolder sample, target;
  // Files at the top and in a subfolder, so a copy has to create "DatosAux" before it can fill it.
  void SetUp() override {
    sample.write("Profes.txt", "Ana\r\n");
    sample.write("Teoricas.txt", "Algebra\r\n");
    sample.write("DatosAux/PrefProf.txt", " 1 ,1\r\n");
    sample.write("DatosAux/claveprof.txt", " 1 \r\n");
  }
};

TEST_F(CopySampleDepartmentTest, CopiesEverythingIntoANewFolder) {
  const auto folder = target.path() / "Departamento" / "2027";
  ASSERT_TRUE(CopySampleDepartment(sample.path(), folder).ok());
  for (const char* file : {"Profes.txt", "Teoricas.txt", "DatosAux/PrefProf.txt", "DatosAux/claveprof.txt"}) {
    EXPECT_EQ(ReadFileBytes(folder / file), sample.read(file)) << file;
  }
}

TEST_F(CopySampleDepartmentTest, NeverOverwritesTheClerksFilesWhateverTheirCase) {
  target.write("profes.txt", "Beto\r\n");
  target.write("datosaux/PREFPROF.TXT", " 2 ,3\r\n");
  // The sample's "Profes.txt" resolves to "profes.txt" and is skipped; "DatosAux" resolves to
  // "datosaux", where "PREFPROF.TXT" is kept and the missing "claveprof.txt" is added under the
  // sample's spelling.
  ASSERT_TRUE(CopySampleDepartment(sample.path(), target.path()).ok());
  EXPECT_EQ(target.read("profes.txt"), "Beto\r\n");
  EXPECT_EQ(target.read("datosaux/PREFPROF.TXT"), " 2 ,3\r\n");
  EXPECT_EQ(target.read("Teoricas.txt"), "Algebra\r\n");
  EXPECT_EQ(target.read("datosaux/claveprof.txt"), " 1 \r\n");
  // On a case-blind file system "PROFES.TXT" reaches "profes.txt", and the two checks below would
  // find the existing entries and fail.
  if (!target.exists("PROFES.TXT")) {  // a file system that tells letter case apart
    EXPECT_FALSE(target.exists("Profes.txt"));
    EXPECT_FALSE(target.exists("DatosAux"));
  }
}

TEST_F(CopySampleDepartmentTest, AFileInTheWayOfTheFolderIsReported) {
  // A file where the folder should be stops the copy before the sample is read.
  const auto file = target.write("ocupado", "");
  const auto copied = CopySampleDepartment(sample.path(), file);
  ASSERT_FALSE(copied.ok());
  EXPECT_EQ(copied.error().message(), "No se pudo crear la carpeta «" + PathText(file) + "».");
}

TEST(ClassifySampleTarget, CopiesOnlyIntoANewOrEmptyFolderAndUsesADepartmentAsItIs) {
  const TempFolder root;
  fs::create_directories(root.path() / "vacia");
  root.write("depto/profes.txt", "Ana\r\n");
  root.write("otra/notas.txt", "");
  // Holds only an empty subfolder: no lists, but one entry is enough to make it Occupied rather
  // than Empty.
  fs::create_directories(root.path() / "solo-datosaux" / "DatosAux");
  root.write("archivo", "");
  // "nueva/dentro" lacks its parent as well, and that too counts as not found, hence New.
  const struct {
    const char* name;
    SampleTarget expected;
  } cases[] = {
      {"nueva", SampleTarget::New},        {"nueva/dentro", SampleTarget::New},
      {"vacia", SampleTarget::Empty},      {"depto", SampleTarget::Department},
      {"otra", SampleTarget::Occupied},    {"solo-datosaux", SampleTarget::Occupied},
      {"archivo", SampleTarget::Occupied},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifySampleTarget(root.path() / c.name), c.expected) << c.name;
}

TEST(IsSameFolder, TellsOneFolderReachedTwoWays) {
  const TempFolder root;
  fs::create_directories(root.path() / "a" / "b");
  EXPECT_TRUE(IsSameFolder(root.path() / "a", root.path() / "a"));
  // The paths differ as text, so this one reaches the file system; "b" has to exist for its ".."
  // to lead back to "a".
  EXPECT_TRUE(IsSameFolder(root.path() / "a", root.path() / "a" / "b" / ".."));
  EXPECT_FALSE(IsSameFolder(root.path() / "a", root.path() / "a" / "b"));
  EXPECT_FALSE(IsSameFolder(root.path() / "a", root.path() / "no-existe"));
}

TEST(InstalledUserGuide, IsLookedForInstalledFirstThenBesideTheProgram) {
  const TempFolder prefix;
  const auto program = prefix.path() / "bin";
  fs::create_directories(program);
  EXPECT_EQ(UserGuidePlaces(program), (std::vector<fs::path>{prefix.path() / "share/tarvelo/guia/index.html",
                                                             program / "guia/index.html"}));
  EXPECT_FALSE(InstalledUserGuide(program));
  fs::create_directories(program / "guia" / "index.html");  // a folder by that name is no guide
  EXPECT_FALSE(InstalledUserGuide(program));
  fs::remove(program / "guia" / "index.html");
  prefix.write("bin/guia/index.html", "<html></html>");
  EXPECT_EQ(InstalledUserGuide(program), program / "guia/index.html");
  // The guide beside the program is still there, so the result shows that the installed place
  // comes first.
  prefix.write("share/tarvelo/guia/index.html", "<html></html>");
  EXPECT_EQ(InstalledUserGuide(program), prefix.path() / "share/tarvelo/guia/index.html");
}

}  // namespace
}  // namespace tarvelo
