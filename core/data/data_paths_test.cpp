#include "data/data_paths.h"

#include <gtest/gtest.h>

#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

class DataPathsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  fs::path at(const fs::path& relative) const { return folder.path() / relative; }
};

TEST_F(DataPathsTest, ExistingFolderAndFileAreFoundWhateverTheirCase) {
  folder.write("DatosAux/claveay2.txt", " 1 \r\n");
  folder.write("PROFES.TXT", "Ana\r\n");
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\datosaux\\claveay2.txt"), at("DatosAux/claveay2.txt"));
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DatosAux\\claveay2.txt"), at("DatosAux/claveay2.txt"));
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\DATOSAUX\\CLAVEAY2.TXT"), at("DatosAux/claveay2.txt"));
  EXPECT_EQ(ResolveDataPath(folder.path(), "\\Profes.txt"), at("PROFES.TXT"));
}

TEST_F(DataPathsTest, NewFileGoesIntoTheExistingFolderUnderTheLiteralName) {
  fs::create_directory(at("datosaux"));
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
  EXPECT_EQ(ResolveDataPath(fs::path("/"), "\\"), fs::path("/"));
}

TEST_F(DataPathsTest, NonAsciiNamesAreMatchedByteForByte) {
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
