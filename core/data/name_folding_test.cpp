#include "data/name_folding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/windows1252.h"

namespace tarvelo {
namespace {

TEST(FoldName, IgnoresCaseAccentsAndExtraBlanks) {
  struct Case {
    const char* typed;
    const char* folded;
  };
  const Case cases[] = {
      {"Núñez, Ana", "nunez, ana"},
      {"  NÚÑEZ,   ANA  ", "nunez, ana"},
      {"Agüero Débora", "aguero debora"},
      {"Françoise Læticia Groß", "francoise laeticia gross"},
      {"Šimić Žofia", "simić zofia"},  // Š and Ž are Windows-1252 letters; ć is not, and is kept
      {"Ørsted × 2", "orsted × 2"},
      {"", ""},
      {"\xFF\xC3", "\xFF\xC3"},                                // invalid UTF-8 is kept byte for byte
      {"García\u00A0Celeste", "garcia celeste"},               // no-break space
      {"\u00A0 Ana \u00A0\u202F Luz\u00A0", "ana luz"},        // runs of spaces of every kind, trimmed
      {"Gar\u00ADcía\u200B Celeste\uFEFF", "garcia celeste"},  // soft hyphen and zero-width characters
  };
  for (const Case& c : cases) EXPECT_EQ(FoldName(c.typed), c.folded) << c.typed;
}

TEST(FindStaffByName, MatchesTheWholeNameAsTheListHoldsIt) {
  InputLists lists;
  lists.staff = {
      "N\xFA\xF1"
      "ez, Ana",
      "Nu\xF1"
      "ez Ana",
      "P\xE9rez Luis",
      "N\xFA\xF1"
      "ez, Ana"};
  EXPECT_EQ(FindStaffByName(lists, "nunez, ana"), (std::vector<int>{0, 3}));  // two rows share the name
  EXPECT_EQ(FindStaffByName(lists, "NUÑEZ ANA"), (std::vector<int>{1}));      // the comma counts
  EXPECT_EQ(FindStaffByName(lists, "perez"), std::vector<int>{});             // no partial matches
  EXPECT_EQ(FindStaffByName(lists, "   "), std::vector<int>{});
  EXPECT_EQ(NamesResembling(lists.staff, "perez"), std::vector<int>{2});
  EXPECT_EQ(NamesResembling(lists.staff, "ANA nunez"), (std::vector<int>{0, 1, 3}));  // any order, no comma
  EXPECT_EQ(NamesResembling(lists.staff, "ana luis"), std::vector<int>{});
  EXPECT_EQ(NamesResembling(lists.staff, " , "), std::vector<int>{});
}

// A name that holds a no-break space (byte A0) looks like one with a space, so it is found as
// typed, and no suggestion repeats what was typed.
TEST(FindStaffByName, NamesThatLookTheSameMatch) {
  InputLists lists;
  lists.staff = {
      "Garc\xED"
      "a\xA0"
      "Celeste",
      "Garc\xED"
      "a  Celeste Ruiz",
      "Ana\xA0\xA0L\xF3pez"};
  const struct {
    const char* typed;
    std::vector<int> found;
  } cases[] = {
      {"garcía celeste", {0}}, {"García  Celeste", {0}}, {"garcia celeste ruiz", {1}},
      {"Ana López", {2}},      {"Ana\u00A0López", {2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindStaffByName(lists, c.typed), c.found) << c.typed;
    for (const int suggested : NamesResembling(lists.staff, c.typed)) {
      EXPECT_NE(FoldName(Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(suggested)])),
                FoldName(c.typed))
          << c.typed;
    }
  }
  EXPECT_EQ(NamesResembling(lists.staff, "garcía celeste"), std::vector<int>{1});
}

}  // namespace
}  // namespace tarvelo
