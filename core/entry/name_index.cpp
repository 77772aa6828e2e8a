#include "entry/name_index.h"

#include <algorithm>
#include <map>

#include "data/name_folding.h"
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

std::uint32_t PairKey(char a, char b) {
  return (std::uint32_t{static_cast<unsigned char>(a)} << 8) | static_cast<unsigned char>(b);
}

std::uint32_t TripleKey(std::string_view text, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(text[at])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(text[at + 1])} << 8) |
         static_cast<unsigned char>(text[at + 2]);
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

// The triples of `folded` padded at both ends, with how often each occurs.
std::map<std::uint32_t, int> Triples(std::string_view folded) {
  std::string padded;
  padded.reserve(folded.size() + 4);
  padded.append(2, kStartPad).append(folded).append(2, kEndPad);
  std::map<std::uint32_t, int> triples;
  for (std::size_t i = 0; i + 2 < padded.size(); ++i) ++triples[TripleKey(padded, i)];
  return triples;
}

std::size_t LengthGap(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

NameIndex::NameIndex(const std::vector<std::string>& names) : m_names(names) {
  m_folded.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int position = static_cast<int>(i);
    auto folded = FoldName(Windows1252ToUtf8(names[i]));
    m_byFolded[folded].push_back(position);
    m_byLength[folded.size()].push_back(position);
    auto pairs = WordPairs(folded);
    for (const auto pair : pairs) m_pairs[pair].push_back(position);
    m_namePairs.push_back(std::move(pairs));
    for (const auto& [triple, count] : Triples(folded)) m_triples[triple].emplace_back(position, count);
    m_folded.push_back(std::move(folded));
  }
}

std::vector<int> NameIndex::find(std::string_view typed) const {
  const auto folded = FoldName(typed);
  if (folded.empty()) return {};
  const auto found = m_byFolded.find(folded);
  return found == m_byFolded.end() ? std::vector<int>{} : found->second;
}

std::vector<int> NameIndex::resembling(std::string_view typed) const {
  const auto folded = FoldName(typed);
  auto found = holdingEveryWord(folded, typed);
  if (!found.empty()) return found;
  return nearest(folded);
}

// A name holding every word typed holds every pair of word bytes typed, so only the names
// holding them all are asked (every name when the words are single letters).
std::vector<int> NameIndex::holdingEveryWord(const std::string& folded, std::string_view typed) const {
  const auto typedPairs = WordPairs(folded);
  const std::vector<int>* rarest = nullptr;
  for (const auto pair : typedPairs) {
    const auto postings = m_pairs.find(pair);
    if (postings == m_pairs.end()) return {};
    if (rarest == nullptr || postings->second.size() < rarest->size()) rarest = &postings->second;
  }
  InputLists candidates;
  std::vector<int> positions;
  if (rarest == nullptr) {
    candidates.staff = m_names;
  } else {
    for (const int position : *rarest) {
      const auto& pairs = m_namePairs[static_cast<std::size_t>(position)];
      const auto held = [&pairs](std::uint32_t pair) {
        return std::binary_search(pairs.begin(), pairs.end(), pair);
      };
      if (!std::all_of(typedPairs.begin(), typedPairs.end(), held)) continue;
      positions.push_back(position);
      candidates.staff.push_back(m_names[static_cast<std::size_t>(position)]);
    }
  }
  auto found = NamesHoldingEveryWord(candidates.staff, typed);
  if (rarest != nullptr) {
    for (auto& index : found) index = positions[static_cast<std::size_t>(index)];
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
// order. A name within `distance` edits shares all but 3 × `distance` of the padded triples of
// `folded`, so it holds one of its 3 × `distance` + 1 rarest: only their names are compared.
std::vector<int> NameIndex::withinDistance(const std::string& folded, int distance) const {
  const auto gap = static_cast<std::size_t>(distance);
  std::vector<int> candidates;
  const auto triples = Triples(folded);
  const int tripleCount = static_cast<int>(folded.size()) + 2;
  const int needed = tripleCount - 3 * distance;
  if (needed <= 0) {
    // Too short for the triples to tell: every name of a length within reach.
    const auto shortest = folded.size() > gap ? folded.size() - gap : 0;
    for (auto length = shortest; length <= folded.size() + gap; ++length) {
      const auto bucket = m_byLength.find(length);
      if (bucket != m_byLength.end())
        candidates.insert(candidates.end(), bucket->second.begin(), bucket->second.end());
    }
  } else {
    struct Occurrences {
      const std::vector<std::pair<int, int>>* postings;
      int count;
    };
    std::vector<Occurrences> occurrences;
    for (const auto& [triple, count] : triples) {
      const auto postings = m_triples.find(triple);
      if (postings == m_triples.end()) {
        occurrences.push_back({nullptr, count});
      } else {
        occurrences.push_back({&postings->second, count});
      }
    }
    const auto size = [](const Occurrences& o) {
      return o.postings == nullptr ? std::size_t{0} : o.postings->size();
    };
    std::sort(occurrences.begin(), occurrences.end(),
              [&size](const Occurrences& a, const Occurrences& b) { return size(a) < size(b); });
    int probed = 0;
    for (const auto& occurrence : occurrences) {
      if (probed >= 3 * distance + 1) break;
      probed += occurrence.count;
      if (occurrence.postings == nullptr) continue;
      for (const auto& posting : *occurrence.postings) candidates.push_back(posting.first);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  int best = distance + 1;
  std::vector<int> found;
  for (const int candidate : candidates) {
    const auto& name = m_folded[static_cast<std::size_t>(candidate)];
    if (LengthGap(name.size(), folded.size()) > gap) continue;
    const int edits = EditDistance(folded, name);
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
