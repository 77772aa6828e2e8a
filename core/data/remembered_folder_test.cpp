/*
 * Checks how the remembered data folder is found and read: the text of an INI key, then the folder
 * taken from a settings file on disk, then the path of that settings file. The INI cases form a
 * table run through one parameterised test and touch no file. The last test, built only outside
 * Windows, changes the environment of the whole process and so has to put the old values back at
 * its end.
 */
#include "data/remembered_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// One INI text and what reading it must give; nullopt stands for a missing or refused value, which
// is not the same as an empty text.
struct IniCase {
  const char* name;
  std::string file;
  std::optional<std::string> value;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw contents.
void PrintTo(const IniCase& c, std::ostream* out) { *out << c.name; }

class ReadIniTextTest : public ::testing::TestWithParam<IniCase> {};

TEST_P(ReadIniTextTest, GivesTheTextQtWrote) {
  EXPECT_EQ(ReadIniText(GetParam().file, "carpetaDeDatos"), GetParam().value);
}

// The values as Qt 6 writes them (the window program's tests check the same against Qt).
INSTANTIATE_TEST_SUITE_P(
    RememberedFolder, ReadIniTextTest,
    ::testing::Values(
        IniCase{"Plain", "[General]\ncarpetaDeDatos=/home/ana/Mi Carpeta\n", "/home/ana/Mi Carpeta"},
        IniCase{"Utf8",
                "[General]\ncarpetaDeDatos=/home/\xC3\xB1"
                "and\xC3\xBA/Datos\n",
                "/home/\xC3\xB1"
                "and\xC3\xBA/Datos"},
        IniCase{"Backslashes", "[General]\r\ncarpetaDeDatos=C:\\\\Datos\\\\Depto\r\n", "C:\\Datos\\Depto"},
        IniCase{"QuotedForSeparators", "[General]\ncarpetaDeDatos=\"/a;b,c=d\"\n", "/a;b,c=d"},
        IniCase{"QuotedForOuterBlanks", "[General]\ncarpetaDeDatos=\" lead \"\n", " lead "},
        IniCase{"EscapedQuoteAndTab", "[General]\ncarpetaDeDatos=q\\\"uo\\tte\n", "q\"uo\tte"},
        IniCase{"HexEscape", "[General]\ncarpetaDeDatos=a\\x1b\n", "a\x1b"},
        IniCase{"LeadingAt", "[General]\ncarpetaDeDatos=@@at\n", "@at"},
        IniCase{"SpacesAroundTheEqualsSign", "[General]\ncarpetaDeDatos = /datos  \n", "/datos"},
        IniCase{"NoSectionIsGeneral", "carpetaDeDatos=/datos\n", "/datos"},
        IniCase{
            "OtherSectionsAndKeysSkipped",
            "[General]\ncarpeta=/no\n\n[Ventana]\ncarpetaDeDatos=/tampoco\n[General]\ncarpetaDeDatos=/si\n",
            "/si"},
        IniCase{"UnquotedCommaIsAList", "[General]\ncarpetaDeDatos=/a, /b\n", std::nullopt},
        IniCase{"OtherTypes", "[General]\ncarpetaDeDatos=@ByteArray(/datos)\n", std::nullopt},
        IniCase{"Missing", "[General]\notraClave=/datos\n", std::nullopt},
        IniCase{"OnlyInAnotherSection", "[Datos]\ncarpetaDeDatos=/datos\n", std::nullopt},
        IniCase{"EmptyFile", "", std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// The first path is never written, so the file itself is missing; the second file has the key with
// nothing after the equals sign. Both must give nullopt, not an empty path.
TEST(RememberedFolder, EmptyOrMissingGivesNone) {
  const testing::TempFolder folder;
  EXPECT_FALSE(ReadRememberedFolder(folder.path() / "Tarvelo.ini"));
  EXPECT_FALSE(ReadRememberedFolder(folder.write("vacio.ini", "[General]\ncarpetaDeDatos=\n")));
  EXPECT_EQ(ReadRememberedFolder(folder.write("lleno.ini", "[General]\ncarpetaDeDatos=/datos/Depto\n")),
            fs::path("/datos/Depto"));
}

#ifndef _WIN32
TEST(RememberedFolder, SettingsFileFollowsTheConfigurationFolder) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // The text is copied because a later setenv or unsetenv may invalidate what getenv returned;
  // from here on the pointers only tell whether each variable was set.
  const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

  setenv("XDG_CONFIG_HOME", "/config", 1);
  setenv("HOME", "/home/ana", 1);
  EXPECT_EQ(UserSettingsFile(), fs::path("/config/Tarvelo/Tarvelo.ini"));
  setenv("XDG_CONFIG_HOME", "relativa", 1);  // not absolute: ignored, as the XDG rules say
  EXPECT_EQ(UserSettingsFile(), fs::path("/home/ana/.config/Tarvelo/Tarvelo.ini"));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserSettingsFile(), fs::path("/home/ana/.config/Tarvelo/Tarvelo.ini"));
  unsetenv("HOME");
  EXPECT_FALSE(UserSettingsFile());

  // A variable that was unset at the start needs no step here: both are already unset at this
  // point.
  if (savedXdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  if (savedHome) setenv("HOME", home.c_str(), 1);
}
#endif

}  // namespace
}  // namespace tarvelo
