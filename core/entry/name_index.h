#pragma once

// The names of a list (staff or courses) as a sheet's cells are matched against them: the
// same name as FoldName folds it, or the names that resemble what was typed, for a «¿Quiso
// decir …?». Built once per list, so that reading a sheet takes time in proportion to its
// rows rather than rows times names: the folded names are kept in a table, and the
// resemblances are looked for only among the names that share letters with the text typed
// (an index of their pairs of letters and their runs of five), then decided by the same rules
// as comparing every name would. That index is made at the first resemblance asked for.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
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
  // and one more. With `most`, the names holding every word stop at `most` + 1: enough to say
  // that there are more than `most`.
  [[nodiscard]] std::vector<int> resembling(std::string_view typed,
                                            std::size_t most = std::numeric_limits<std::size_t>::max()) const;

  [[nodiscard]] int size() const { return static_cast<int>(m_names.size()); }
  // The name at `position`, as given. \pre 0 <= position < size()
  [[nodiscard]] const std::string& name(int position) const {
    return m_names[static_cast<std::size_t>(position)];
  }

 private:
  // What resembling() searches, built at its first call: most sheets name everyone exactly.
  struct Resemblance {
    // Positions of the names holding each pair of letters (unpadded), in list order: a pair
    // is two bytes, so its names are read off one array at once (pair k's from
    // pairNamesStart[k] to pairNamesStart[k + 1]), without hashing.
    std::vector<int> pairNames;
    std::vector<std::uint32_t> pairNamesStart;
    [[nodiscard]] std::span<const int> holding(std::uint32_t pair) const {
      return {pairNames.data() + pairNamesStart[pair], pairNames.data() + pairNamesStart[pair + 1]};
    }
    // Each name's pairs, sorted, one name after the other (name p's from namePairsStart[p]
    // to namePairsStart[p + 1]): the names asked in list order are read in memory order.
    std::vector<std::uint32_t> namePairs;
    std::vector<std::size_t> namePairsStart;
    // Each gram of kGram letters of the name padded at both ends, with the positions of the
    // names holding it and the number of times it occurs there.
    // In shards by the gram's value, so that they are built side by side; each shard's grams
    // sorted, their postings in one array (a few large arrays to build and to free, not a
    // container a gram).
    struct Grams {
      static constexpr std::size_t kShards = 8;
      [[nodiscard]] static std::size_t shardOf(std::uint64_t gram) {
        return static_cast<std::size_t>((gram * 0x9E3779B97F4A7C15ULL) >> 61);  // the top 3 bits: 8 shards
      }
      struct Shard {
        std::vector<std::uint64_t> keys;            // sorted
        std::vector<std::uint32_t> starts;          // key k's postings: starts[k] .. starts[k + 1]
        std::vector<std::pair<int, int>> postings;  // (name, times), by key, then name
      };
      // The names holding `gram` and how many times each does, in list order; empty when none.
      [[nodiscard]] std::span<const std::pair<int, int>> find(std::uint64_t gram) const {
        const auto& shard = shards[shardOf(gram)];
        const auto found = std::lower_bound(shard.keys.begin(), shard.keys.end(), gram);
        if (found == shard.keys.end() || *found != gram) return {};
        const auto k = static_cast<std::size_t>(found - shard.keys.begin());
        return {shard.postings.data() + shard.starts[k], shard.postings.data() + shard.starts[k + 1]};
      }
      std::array<Shard, kShards> shards;
    } grams;
    std::unordered_map<std::size_t, std::vector<int>> byLength;  // of the folded names
  };
  [[nodiscard]] const Resemblance& resemblance() const;
  [[nodiscard]] std::vector<int> holdingEveryWord(const std::string& folded, std::string_view typed,
                                                  std::size_t most) const;
  [[nodiscard]] std::vector<int> nearest(const std::string& folded) const;
  [[nodiscard]] std::vector<int> withinDistance(const std::string& folded, int distance) const;

  std::vector<std::string> m_names;   // as given
  std::vector<std::string> m_folded;  // FoldName of each, UTF-8
  std::unordered_map<std::string, std::vector<int>> m_byFolded;
  mutable std::once_flag m_resemblanceBuilt;
  mutable std::unique_ptr<Resemblance> m_resemblance;
};

}  // namespace tarvelo
