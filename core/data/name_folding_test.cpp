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

// The program's one rule for "did you mean", for staff, courses and commands alike: the
// names holding every word typed, else the nearest by typing mistakes.
TEST(NamesResembling, WordsFirstThenTheNearestByTypingMistakes) {
  const std::vector<std::string> staff = {"Acosta Natalia", "Acosta Mariano",
                                          "N\xFA\xF1"
                                          "ez, Ana Bel\xE9n",
                                          "Paz Eva"};
  const std::vector<std::string> commands = {"generar", "revisar", "resumen", "explicar", "exportar"};
  const struct {
    const std::vector<std::string>* names;
    const char* typed;
    std::vector<int> found;
  } cases[] = {
      {&staff, "acosta", {0, 1}},        // every word in the name
      {&staff, "Acosta Natalai", {0}},   // two letters swapped: two mistakes
      {&staff, "Acsota Natalia", {0}},   //
      {&staff, "nunez ana belen", {2}},  // folded, without punctuation: its words
      {&staff, "Paz Evaa", {3}},         // one letter too many
      {&staff, "Paz Eduardo", {}},       // too far from every name
      {&staff, "Acosta Natalia", {}},    // the typed name itself is no suggestion
      {&commands, "generat", {0}},       // one mistake
      {&commands, "explian", {3}},       // two
      {&commands, "ex", {3, 4}},         // the start of two names
      {&commands, "distribuir", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesResembling(*c.names, c.typed), c.found) << c.typed;
}

// The bounded count is the count itself up to the bound, whatever the strings' lengths and
// wherever the changes fall: compared with the whole table on strings of a few letters.
TEST(EditDistanceAtMost, IsTheEditDistanceUpToTheBound) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  const auto word = [&] {
    std::string text(next() % 9, 'a');
    for (auto& c : text) c = static_cast<char>('a' + next() % 3);
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const auto a = word();
    const auto b = word();
    const int most = static_cast<int>(next() % 5);
    EXPECT_EQ(EditDistanceAtMost(a, b, most), std::min(EditDistance(a, b), most + 1))
        << a << " " << b << " " << most;
  }
}

TEST(DidYouMean, NamesOneToFiveSuggestions) {
  const std::vector<std::string> names = {"Ana",     "Ana Paz",  "Ana Ruiz",
                                          "Ana Sol", "Ana Vera", "Ana Z\xFA\xF1iga"};
  EXPECT_EQ(DidYouMean(names, "Ana Zuniga x"), "¿Quiso decir «Ana Zúñiga»?");
  EXPECT_EQ(DidYouMean(names, "paz"), "¿Quiso decir «Ana Paz»?");
  EXPECT_EQ(DidYouMean({"Sol Paz", "Sol Ruiz"}, "sol"), "¿Quiso decir «Sol Paz» o «Sol Ruiz»?");
  EXPECT_EQ(DidYouMean(names, "an"), "") << "six names are too many to be a suggestion";
  EXPECT_EQ(DidYouMean(names, "Beto"), "");
}

}  // namespace
}  // namespace tarvelo
