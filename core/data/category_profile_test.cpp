/*
 * Pins the parts of the category table that an edit could change unnoticed: row order, trailing
 * blanks, the fields in which the categories differ and the spelling of a flag file. The expected
 * texts are written out again here, so a deliberate change to the table has to be made in both
 * places.
 */
#include "data/category_profile.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(CategoryProfile, MenuOrderAndLookUp) {
  const auto profiles = AllProfiles();
  EXPECT_EQ(profiles[0].keyName, "Prof");
  EXPECT_EQ(profiles[1].keyName, "JtpAy1");
  EXPECT_EQ(profiles[2].keyName, "AySeg");
  for (const auto& profile : profiles) {
    // Comparing addresses shows that the look-ups return the table's own row and not an equal
    // copy; two rows with the same key would fail here too.
    EXPECT_EQ(&ProfileOf(profile.key), &profile);
    EXPECT_EQ(FindProfile(profile.keyName), &profile);
  }
  EXPECT_EQ(FindProfile("prof"), nullptr);
}

// Texts that end with a blank are easy to lose in an edit; the bytes matter.
TEST(CategoryProfile, TextsKeepTheirTrailingBlanks) {
  // The ó is given as its UTF-8 bytes C3 B3, so the check also fails if the profile's literal was
  // compiled in another encoding.
  EXPECT_EQ(ProfileOf(CategoryKey::JtpAy1).heading, "Distribuci\xC3\xB3n de JTP y Ayudantes de Primera ");
  EXPECT_EQ(ProfileOf(CategoryKey::Prof).resetLabel,
            "Haga click aqui si desea borrar TODOS los datos que se encuentran cargados ");
  EXPECT_EQ(ProfileOf(CategoryKey::AySeg).resetLabel,
            "Haga click aqui si desea borrar TODOS los datos que se encuentran cargados");
  EXPECT_EQ(ProfileOf(CategoryKey::Prof).menuText, "  Distribuci\xC3\xB3n de Profesores");
}

TEST(CategoryProfile, OnlyProfessorsHaveTheOptionalCourse) {
  const auto& prof = ProfileOf(CategoryKey::Prof);
  EXPECT_TRUE(prof.hasOptionalCourse);
  EXPECT_EQ(prof.fieldsPerRow, 6);
  EXPECT_EQ(prof.listingHeader, "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa");
  for (auto key : {CategoryKey::JtpAy1, CategoryKey::AySeg}) {
    const auto& profile = ProfileOf(key);
    EXPECT_FALSE(profile.hasOptionalCourse);
    EXPECT_EQ(profile.fieldsPerRow, 5);
    EXPECT_EQ(profile.courseFile, "\\Practicas.txt");
    EXPECT_EQ(profile.listingHeader, "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4");
  }
  // An empty optional equals no number, so these two checks also prove that the value is set.
  EXPECT_EQ(ProfileOf(CategoryKey::JtpAy1).ownTurnsItem, 0);
  EXPECT_EQ(ProfileOf(CategoryKey::AySeg).ownTurnsItem, 1);
}

TEST(CategoryProfile, FlagFileOfSecondClassAssistantsIsSpelledTwoWays) {
  const auto& profile = ProfileOf(CategoryKey::AySeg);
  EXPECT_EQ(profile.flagFileRead, "\\DatosAux\\claveay2.txt");
  EXPECT_EQ(profile.flagFileWritten, "\\datosaux\\claveay2.txt");
}

}  // namespace
}  // namespace tarvelo
