#pragma once

// The names of a list (staff or courses) as a sheet's cells are matched against them: the
// same name as FoldName folds it, or the names that resemble what was typed, for a «¿Quiso
// decir …?». Built once per list, so that reading a sheet takes time in proportion to its
// rows rather than rows times names: the folded names are kept in a table, and the
// resemblances are looked for only among the names that share letters with the text typed
// (an index of their pairs and triples of letters), then decided by the same rules as
// comparing every name would.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvelo {

class NameIndex {
 public:
  // `names` as the lists hold them (Windows-1252).
  explicit NameIndex(const std::vector<std::string>& names);

  // The positions of the names that fold as `typed` (UTF-8) does, in list order; empty for
  // a text that folds to nothing.
  [[nodiscard]] std::vector<int> find(std::string_view typed) const;

  // The positions of the names that resemble `typed` (UTF-8), in list order: those holding
  // every word of it (StaffNamesResembling's rule), or failing that the nearest ones by
  // edit distance of the folded names, at most one change per six letters (at least one)
  // and one more.
  [[nodiscard]] std::vector<int> resembling(std::string_view typed) const;

  [[nodiscard]] int size() const { return static_cast<int>(m_names.size()); }
  // The name at `position`, as given. \pre 0 <= position < size()
  [[nodiscard]] const std::string& name(int position) const {
    return m_names[static_cast<std::size_t>(position)];
  }

 private:
  [[nodiscard]] std::vector<int> holdingEveryWord(const std::string& folded, std::string_view typed) const;
  [[nodiscard]] std::vector<int> nearest(const std::string& folded) const;
  [[nodiscard]] std::vector<int> withinDistance(const std::string& folded, int distance) const;

  std::vector<std::string> m_names;   // as given
  std::vector<std::string> m_folded;  // FoldName of each, UTF-8
  std::unordered_map<std::string, std::vector<int>> m_byFolded;
  // Positions of the names holding each pair of letters (unpadded), and each triple of the
  // name padded at both ends, with the number of times it occurs there.
  std::unordered_map<std::uint32_t, std::vector<int>> m_pairs;
  std::vector<std::vector<std::uint32_t>> m_namePairs;  // per name, sorted
  std::unordered_map<std::uint32_t, std::vector<std::pair<int, int>>> m_triples;
  std::unordered_map<std::size_t, std::vector<int>> m_byLength;  // of the folded names
};

}  // namespace tarvelo
