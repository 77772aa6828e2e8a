#pragma once

// Staff names as a clerk types them: without regard to letter case, accents or spacing, so
// that "nunez,  ana" finds "Núñez, Ana". Folding removes nothing but case, diacritics and
// extra blanks, so punctuation must still match.

#include <string>
#include <string_view>
#include <vector>

#include "data/input_lists.h"

namespace tarvelo {

// `utf8` in lower case, with the accented Latin letters of Windows-1252 reduced to their
// base letter (ñ to n, ç to c, æ to ae, ß to ss), blanks trimmed and inner runs of blanks
// made one space. A no-break space (and any other Unicode space) is a blank; a soft hyphen
// and the zero-width characters are dropped: two names that look the same fold the same.
// Anything else, invalid bytes included, is kept as it is.
[[nodiscard]] std::string FoldName(std::string_view utf8);

// The one rule for "the same name", wherever two names are compared (saved rows and the
// staff list, an imported sheet, a name typed for an explanation, the window): the
// Windows-1252 bytes of a list folded as FoldName folds. Two names are the same person's
// when their keys are equal.
[[nodiscard]] std::string SameNameKey(std::string_view windows1252);

// The Levenshtein distance: the fewest bytes inserted, removed or replaced from `a` to `b`
// (of folded names, keys or titles: what "a typing mistake away" counts).
[[nodiscard]] int EditDistance(std::string_view a, std::string_view b);
// EditDistance(a, b) when it is at most `most`, and `most` + 1 otherwise: the same count,
// with the work of the changes allowed only (a band of the table `most` wide either side).
[[nodiscard]] int EditDistanceAtMost(std::string_view a, std::string_view b, int most);

// The staff indices whose name (Windows-1252 bytes, as in the list) folds to the same text
// as `typed` (UTF-8), in StaffList order. Two members may share a name.
[[nodiscard]] std::vector<int> FindStaffByName(const InputLists& lists, std::string_view typed);

// The positions in `names` (Windows-1252, as in the lists) of the names that resemble
// `typed` (UTF-8), for a "did you mean": those holding every word of it, folded and without
// punctuation ("perez juan" resembles "Pérez, Juan Ignacio"), or failing that the nearest
// ones, two typing mistakes away at most ("Acosta Natalai"), one more per six letters
// typed from the twelfth on. A name that folds as `typed` does is
// left out, so that no suggestion is the typed name itself. The one rule of the program for
// staff, course and command names alike.
[[nodiscard]] std::vector<int> NamesResembling(const std::vector<std::string>& names, std::string_view typed);
// The first half of that rule alone: the names holding every word of `typed`.
[[nodiscard]] std::vector<int> NamesHoldingEveryWord(const std::vector<std::string>& names,
                                                     std::string_view typed);
// That test for one name at a time, for a caller that keeps the names folded: the words of
// `typed` (UTF-8), folded once.
class TypedWords {
 public:
  explicit TypedWords(std::string_view typed);
  [[nodiscard]] bool empty() const { return m_words.empty(); }
  // Whether the name, folded as FoldName folds, holds every word (the typed name itself does not).
  [[nodiscard]] bool heldBy(const std::string& foldedName) const;

 private:
  std::string m_folded;
  std::vector<std::string> m_words;
};

// "¿Quiso decir «A» o «B»?" for the names of `names` that resemble `typed`, when there are
// one to five of them; empty otherwise.
[[nodiscard]] std::string DidYouMean(const std::vector<std::string>& names, std::string_view typed);

}  // namespace tarvelo
