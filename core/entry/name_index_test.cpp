/*
 * Checks NameIndex against a plain comparison of the typed text with each name. EveryNameCompared
 * applies the matching rule without any index, and the random test requires resembling to return
 * the same positions in the same order. A change to the rule in NameIndex must therefore be made
 * in EveryNameCompared too. Exact lookups through find have a small test of their own.
 */
#include "entry/name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/name_folding.h"
#include "data/windows1252.h"

namespace tarvelo {
namespace {

// What the index must give, by comparing every name: the rule it stands for.
std::vector<int> EveryNameCompared(const std::vector<std::string>& names, std::string_view typed) {
  // Names holding every typed word win outright; edit distance is consulted only when there are
  // none.
  auto found = NamesHoldingEveryWord(names, typed);
  if (!found.empty()) return found;
  const auto wanted = FoldName(typed);
  // Starts at the largest distance allowed, as in NameIndex::nearest: 5 bytes give max(1, 0) + 1 =
  // 2, and 12 give 3. A name exactly at that limit is still taken, by the equality test below.
  int best = std::max(1, static_cast<int>(wanted.size()) / 6) + 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto name = FoldName(Windows1252ToUtf8(names[i]));
    // Two rows of the edit distance table are enough: previous[b] is the cost of turning the typed
    // bytes handled so far into the first b bytes of the name.
    std::vector<int> previous(name.size() + 1);
    std::vector<int> current(name.size() + 1);
    for (std::size_t j = 0; j <= name.size(); ++j) previous[j] = static_cast<int>(j);
    for (std::size_t a = 1; a <= wanted.size(); ++a) {
      current[0] = static_cast<int>(a);
      for (std::size_t b = 1; b <= name.size(); ++b) {
        current[b] = std::min(
            {previous[b] + 1, current[b - 1] + 1, previous[b - 1] + (wanted[a - 1] == name[b - 1] ? 0 : 1)});
      }
      // After the swap the finished row is in previous, which is why the result is read from
      // there, even when wanted is empty and the loop never runs.
      std::swap(previous, current);
    }
    const int distance = previous[name.size()];
    // A nearer name discards those found before; ties are added in list order, the order the index
    // must return.
    if (distance < best) {
      best = distance;
      found.clear();
    }
    if (distance == best) found.push_back(static_cast<int>(i));
  }
  return found;
}

TEST(NameIndex, FindsTheNamesThatFoldAsTyped) {
  // Names 0 and 2 differ in case and spacing but fold alike, so both positions are expected.
  const NameIndex index(
      {"N\xFA\xF1"
       "ez, Ana",
       "Perez Juan",
       "N\xFA\xF1"
       "ez,  ana",
       "Otro"});
  EXPECT_EQ(index.find("nunez, ANA"), (std::vector<int>{0, 2}));
  EXPECT_EQ(index.find("  perez   juan "), std::vector<int>{1});
  EXPECT_EQ(index.find("Perez, Juan"), std::vector<int>{});  // punctuation must match
  EXPECT_EQ(index.find("  "), std::vector<int>{});
}

// The index only narrows down which names are compared: on lists made to be alike (shared
// words and letters, typing mistakes of one to four letters, short names, single letters)
// it finds exactly what comparing every name finds.
TEST(NameIndex, ResemblesWhatComparingEveryNameResembles) {
  // With a fixed seed and the engine's numbers used directly, each run builds the same names and
  // texts, so a failure can be repeated.
  std::mt19937 random(23);
  const std::vector<std::string> words = {"ana",
                                          "perez",
                                          "p\xE9rez",
                                          "juan",
                                          "maria",
                                          "garcia",
                                          "l",
                                          "de",
                                          "la",
                                          "nunez",
                                          "ib\xE1\xF1"
                                          "ez",
                                          "jos\xE9",
                                          "x",
                                          "rodriguez",
                                          "ana-laura"};
  const auto pick = [&](std::size_t count) {
    std::string name;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) name += random() % 5 == 0 ? ", " : " ";
      name += words[random() % words.size()];
    }
    return name;
  };
  std::vector<std::string> names;
  // Up to four words from a list of fifteen make many repeated and nearly equal names, which puts
  // ties to the test.
  for (int i = 0; i < 300; ++i) names.push_back(pick(1 + random() % 4));
  const NameIndex index(names);
  for (int i = 0; i < 600; ++i) {
    auto typed = Windows1252ToUtf8(names[random() % names.size()]);
    // Zero to four mistakes; with none, the name itself is typed and the every-word rule should
    // answer.
    const auto mistakes = random() % 5;
    // Erasing can empty the text, and the remainder by its size would then divide by zero.
    for (std::size_t m = 0; m < mistakes && !typed.empty(); ++m) {
      // Positions count bytes, so a mistake can hit half of a two-byte accented letter.
      const auto at = random() % typed.size();
      switch (random() % 3) {
        case 0:
          typed.erase(at, 1);
          break;
        case 1:
          typed.insert(at, 1, static_cast<char>('a' + random() % 26));
          break;
        default:
          typed[at] = static_cast<char>('a' + random() % 26);
          break;
      }
    }
    if (random() % 7 == 0) typed = pick(1 + random() % 2);
    if (!Utf8ToWindows1252(typed)) continue;  // a cut through an accented letter
    EXPECT_EQ(index.resembling(typed), EveryNameCompared(names, typed)) << typed;
  }
}

}  // namespace
}  // namespace tarvelo
