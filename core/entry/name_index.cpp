#include "entry/name_index.h"

#include <algorithm>
#include <iterator>

#include "data/name_folding.h"
#include "data/parallel_for.h"
#include "data/windows1252.h"

namespace tarvelo {
namespace {

constexpr char kStartPad = '\x01';  // no name holds a control character
constexpr char kEndPad = '\x02';

// A byte that belongs to a word of a folded name whatever the punctuation rule: a letter, a
// digit or part of a letter beyond ASCII.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || byte >= 0x80;
}

constexpr std::uint32_t kPairKeys = 1U << 16;  // two bytes

std::uint32_t PairKey(char a, char b) {
  return (std::uint32_t{static_cast<unsigned char>(a)} << 8) | static_cast<unsigned char>(b);
}

// Runs of this many bytes index the names for the edit distance: one edit changes at most
// kGram of them, and runs this long are rare enough in a list of similar names (a number, a
// surname) that a typing mistake leaves few names to compare.
constexpr std::size_t kGram = 5;
constexpr int kGramLength = static_cast<int>(kGram);

std::uint64_t GramKey(std::string_view text, std::size_t at) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < kGram; ++i) key = (key << 8) | static_cast<unsigned char>(text[at + i]);
  return key;
}

// The pairs of word bytes of `folded`, each once.
std::vector<std::uint32_t> WordPairs(std::string_view folded) {
  std::vector<std::uint32_t> pairs;
  for (std::size_t i = 0; i + 1 < folded.size(); ++i) {
    if (IsWordByte(folded[i]) && IsWordByte(folded[i + 1]))
      pairs.push_back(PairKey(folded[i], folded[i + 1]));
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

// The grams of `folded` padded at both ends, each with how often it occurs, by key.
std::vector<std::pair<std::uint64_t, int>> Grams(std::string_view folded) {
  std::string padded;
  padded.reserve(folded.size() + 2 * (kGram - 1));
  padded.append(kGram - 1, kStartPad).append(folded).append(kGram - 1, kEndPad);
  std::vector<std::uint64_t> keys;
  keys.reserve(padded.size());
  for (std::size_t i = 0; i + kGram <= padded.size(); ++i) keys.push_back(GramKey(padded, i));
  std::sort(keys.begin(), keys.end());
  std::vector<std::pair<std::uint64_t, int>> grams;
  for (const auto key : keys) {
    if (!grams.empty() && grams.back().first == key) {
      ++grams.back().second;
    } else {
      grams.emplace_back(key, 1);
    }
  }
  return grams;
}

std::size_t LengthGap(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

NameIndex::NameIndex(const std::vector<std::string>& names) : m_names(names), m_folded(names.size()) {
  // The names folded on the processors at hand (a list of tens of thousands is indexed
  // whenever a sheet is read), then filed in list order.
  constexpr std::size_t kNamesPerThread = 4096;  // fewer are not worth a thread's start
  constexpr std::size_t kMostThreads = 16;
  ParallelFor(
      names.size(), [&](std::size_t i) { m_folded[i] = FoldName(Windows1252ToUtf8(names[i])); },
      static_cast<unsigned>(std::min(kMostThreads, names.size() / kNamesPerThread)));
  m_byFolded.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) m_byFolded[m_folded[i]].push_back(static_cast<int>(i));
}

const NameIndex::Resemblance& NameIndex::resemblance() const {
  std::call_once(m_resemblanceBuilt, [this] {
    // Built at the first near miss, while the other lookups wait for it: each name's pairs and
    // grams on the processors at hand, then the grams' postings shard by shard likewise.
    constexpr unsigned kMostThreads = 16;
    auto built = std::make_unique<Resemblance>();
    const std::size_t count = m_folded.size();
    std::vector<std::vector<std::uint32_t>> pairsOf(count);
    std::vector<std::vector<std::pair<std::uint64_t, int>>> gramsOf(count);
    ParallelFor(
        count,
        [&](std::size_t i) {
          pairsOf[i] = WordPairs(m_folded[i]);
          gramsOf[i] = Grams(m_folded[i]);
        },
        kMostThreads);
    std::size_t bytes = 0;
    for (const auto& folded : m_folded) bytes += folded.size();
    built->namePairs.reserve(bytes);
    built->namePairsStart.reserve(count + 1);
    built->namePairsStart.push_back(0);
    built->pairNamesStart.assign(kPairKeys + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
      built->byLength[m_folded[i].size()].push_back(static_cast<int>(i));
      const auto& pairs = pairsOf[i];
      for (const auto pair : pairs) ++built->pairNamesStart[pair + 1];
      built->namePairs.insert(built->namePairs.end(), pairs.begin(), pairs.end());
      built->namePairsStart.push_back(built->namePairs.size());
    }
    ParallelFor(
        Resemblance::Grams::kShards,
        [&](std::size_t s) {
          struct Entry {
            std::uint64_t gram;
            int name;
            int times;
          };
          std::vector<Entry> entries;
          entries.reserve(bytes / Resemblance::Grams::kShards + 64);
          for (std::size_t i = 0; i < count; ++i) {
            for (const auto& [gram, times] : gramsOf[i]) {
              if (Resemblance::Grams::shardOf(gram) == s)
                entries.push_back({gram, static_cast<int>(i), times});
            }
          }
          // By gram, each gram's names in list order as they were met.
          std::stable_sort(entries.begin(), entries.end(),
                           [](const Entry& a, const Entry& b) { return a.gram < b.gram; });
          auto& shard = built->grams.shards[s];
          shard.postings.reserve(entries.size());
          for (const auto& entry : entries) {
            if (shard.keys.empty() || shard.keys.back() != entry.gram) {
              shard.keys.push_back(entry.gram);
              shard.starts.push_back(static_cast<std::uint32_t>(shard.postings.size()));
            }
            shard.postings.emplace_back(entry.name, entry.times);
          }
          shard.starts.push_back(static_cast<std::uint32_t>(shard.postings.size()));
        },
        kMostThreads);
    // Each pair's names after those of the pairs before it, in list order.
    for (std::uint32_t pair = 0; pair < kPairKeys; ++pair)
      built->pairNamesStart[pair + 1] += built->pairNamesStart[pair];
    built->pairNames.resize(built->pairNamesStart[kPairKeys]);
    std::vector<std::uint32_t> next(built->pairNamesStart.begin(), built->pairNamesStart.end() - 1);
    for (std::size_t i = 0; i < m_folded.size(); ++i) {
      for (auto at = built->namePairsStart[i]; at < built->namePairsStart[i + 1]; ++at)
        built->pairNames[next[built->namePairs[at]]++] = static_cast<int>(i);
    }
    m_resemblance = std::move(built);
  });
  return *m_resemblance;
}

std::vector<int> NameIndex::find(std::string_view typed) const {
  const auto folded = FoldName(typed);
  if (folded.empty()) return {};
  const auto found = m_byFolded.find(folded);
  return found == m_byFolded.end() ? std::vector<int>{} : found->second;
}

std::vector<int> NameIndex::resembling(std::string_view typed, std::size_t most) const {
  const auto folded = FoldName(typed);
  auto found = holdingEveryWord(folded, typed, most);
  if (!found.empty()) return found;
  return nearest(folded);
}

// A name holding every word typed holds every pair of word bytes typed, so only the names
// holding them all are asked (every name when the words are single letters).
std::vector<int> NameIndex::holdingEveryWord(const std::string& folded, std::string_view typed,
                                             std::size_t most) const {
  const auto& index = resemblance();
  auto typedPairs = WordPairs(folded);
  std::vector<std::pair<std::size_t, std::uint32_t>> byRarity;  // (names holding it, pair)
  for (const auto pair : typedPairs) {
    const auto holders = index.holding(pair).size();
    if (holders == 0) return {};
    byRarity.emplace_back(holders, pair);
  }
  // The rarest first, so that a name lacking one is told at once.
  std::sort(byRarity.begin(), byRarity.end());
  for (std::size_t i = 0; i < byRarity.size(); ++i) typedPairs[i] = byRarity[i].second;
  bool askEveryName = typedPairs.empty();
  std::span<const int> rarest;  // the names to ask, unless every name is
  if (!askEveryName) rarest = index.holding(typedPairs.front());
  // A run of kGram word bytes typed lies within one word, so a name holding every word holds
  // it too; the rarest such run (a number, a surname) often leaves far fewer names to ask.
  std::span<const std::pair<int, int>> rarestRun;  // empty until a run is met
  for (std::size_t start = 0; start < folded.size();) {
    std::size_t end = start;
    while (end < folded.size() && IsWordByte(folded[end])) ++end;
    for (std::size_t at = start; at + kGram <= end; ++at) {
      const auto postings = index.grams.find(GramKey(folded, at));
      if (postings.empty()) return {};
      if (rarestRun.empty() || postings.size() < rarestRun.size()) rarestRun = postings;
    }
    start = end + 1;
  }
  std::vector<int> runHolders;
  if (!rarestRun.empty() && (askEveryName || rarestRun.size() < rarest.size())) {
    for (const auto& posting : rarestRun) runHolders.push_back(posting.first);
    rarest = runHolders;
    askEveryName = false;
  } else if (typedPairs.size() > 1 && index.holding(typedPairs[1]).size() <= 4 * rarest.size()) {
    // The names holding the two rarest pairs, read off their lists side by side when the
    // second is about as rare as the first.
    const auto second = index.holding(typedPairs[1]);
    std::set_intersection(rarest.begin(), rarest.end(), second.begin(), second.end(),
                          std::back_inserter(runHolders));
    rarest = runHolders;
  }
  // The names holding every typed pair, then every word, in list order, until more than
  // `most` are found.
  const TypedWords words(typed);
  std::vector<int> found;
  const std::size_t count = askEveryName ? m_names.size() : rarest.size();
  for (std::size_t i = 0; i < count && found.size() <= most && !words.empty(); ++i) {
    const int position = askEveryName ? static_cast<int>(i) : rarest[i];
    const auto* first = index.namePairs.data() + index.namePairsStart[static_cast<std::size_t>(position)];
    const auto* last = index.namePairs.data() + index.namePairsStart[static_cast<std::size_t>(position) + 1];
    const auto held = [first, last](std::uint32_t pair) { return std::binary_search(first, last, pair); };
    if (!std::all_of(typedPairs.begin(), typedPairs.end(), held)) continue;
    if (words.heldBy(m_folded[static_cast<std::size_t>(position)])) found.push_back(position);
  }
  return found;
}

// The names at the smallest edit distance from `folded`, when it is at most one change per
// six letters (at least one) and one more.
// The nearest within one change are looked for first, then within two, and so on, so that
// a single typing mistake (the common case) asks the fewest names.
std::vector<int> NameIndex::nearest(const std::string& folded) const {
  const int allowed = std::max(1, static_cast<int>(folded.size()) / 6) + 1;
  for (int distance = 1; distance <= allowed; ++distance) {
    auto found = withinDistance(folded, distance);
    if (!found.empty()) return found;
  }
  return {};
}

// The names at the smallest edit distance from `folded` if it is at most `distance`, in list
// order. A name within `distance` edits shares all but kGram × `distance` of the padded grams
// of `folded`, so it holds one of its kGram × `distance` + 1 rarest: only their names are
// compared.
std::vector<int> NameIndex::withinDistance(const std::string& folded, int distance) const {
  const auto& index = resemblance();
  const auto gap = static_cast<std::size_t>(distance);
  std::vector<int> candidates;
  const auto grams = Grams(folded);
  const int gramCount = static_cast<int>(folded.size()) + kGramLength - 1;
  const int needed = gramCount - kGramLength * distance;
  if (needed <= 0) {
    // Too short for the grams to tell: every name of a length within reach.
    const auto shortest = folded.size() > gap ? folded.size() - gap : 0;
    for (auto length = shortest; length <= folded.size() + gap; ++length) {
      const auto bucket = index.byLength.find(length);
      if (bucket != index.byLength.end())
        candidates.insert(candidates.end(), bucket->second.begin(), bucket->second.end());
    }
  } else {
    struct Occurrences {
      std::span<const std::pair<int, int>> postings;  // empty: no name holds the gram
      int count;
    };
    std::vector<Occurrences> occurrences;
    for (const auto& [gram, count] : grams) {
      occurrences.push_back({index.grams.find(gram), count});
    }
    const auto size = [](const Occurrences& o) { return o.postings.size(); };
    std::sort(occurrences.begin(), occurrences.end(),
              [&size](const Occurrences& a, const Occurrences& b) { return size(a) < size(b); });
    int probed = 0;
    for (const auto& occurrence : occurrences) {
      if (probed >= kGramLength * distance + 1) break;
      probed += occurrence.count;
      if (occurrence.postings.empty()) continue;
      for (const auto& posting : occurrence.postings) candidates.push_back(posting.first);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  int best = distance + 1;
  std::vector<int> found;
  for (const int candidate : candidates) {
    const auto& name = m_folded[static_cast<std::size_t>(candidate)];
    if (LengthGap(name.size(), folded.size()) > gap) continue;
    const int edits = EditDistanceAtMost(folded, name, distance);
    if (edits > distance) continue;
    if (edits < best) {
      best = edits;
      found.clear();
    }
    if (edits == best) found.push_back(candidate);
  }
  return found;
}

}  // namespace tarvelo
