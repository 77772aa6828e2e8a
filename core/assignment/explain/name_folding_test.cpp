#include "assignment/explain/name_folding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvelo {
namespace {

TEST(FoldName, IgnoresCaseAccentsAndExtraBlanks) {
  struct Case {
    const char* typed;
    const char* folded;
  };
  const Case cases[] = {
      {"Núñez, Ana", "nunez, ana"},       {"  NÚÑEZ,   ANA  ", "nunez, ana"},
      {"Agüero Débora", "aguero debora"}, {"Françoise Læticia Groß", "francoise laeticia gross"},
      {"Šimić Žofia", "simić zofia"},  // Š and Ž are Windows-1252 letters; ć is not, and is kept
      {"Ørsted × 2", "orsted × 2"},       {"", ""},
      {"\xFF\xC3", "\xFF\xC3"},  // invalid UTF-8 is kept byte for byte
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
  EXPECT_EQ(StaffNamesResembling(lists, "perez"), std::vector<int>{2});
  EXPECT_EQ(StaffNamesResembling(lists, "ANA nunez"), (std::vector<int>{0, 1, 3}));  // any order, no comma
  EXPECT_EQ(StaffNamesResembling(lists, "ana luis"), std::vector<int>{});
  EXPECT_EQ(StaffNamesResembling(lists, " , "), std::vector<int>{});
}

}  // namespace
}  // namespace tarvelo
