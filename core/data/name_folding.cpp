#include "data/name_folding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "data/text_lines.h"
#include "data/windows1252.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

constexpr std::size_t kMaxSuggestions = 5;

// Base letters of U+00C0 … U+00FF; empty where the character is kept (×, ÷, Þ, þ).
constexpr std::array<std::string_view, 64> kLatin1Folds = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // À … Ï
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "ss",  // Ð … ß
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // à … ï
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "y",   // ð … ÿ
};

// The fold of one code point beyond ASCII, or empty to keep it.
std::string_view FoldOf(std::uint32_t codePoint) {
  if (codePoint >= 0xC0 && codePoint <= 0xFF) return kLatin1Folds[codePoint - 0xC0];
  switch (codePoint) {
    case 0x152:
    case 0x153:
      return "oe";  // Œ œ
    case 0x160:
    case 0x161:
      return "s";  // Š š
    case 0x17D:
    case 0x17E:
      return "z";  // Ž ž
    case 0x178:
      return "y";  // Ÿ
    default:
      return {};
  }
}

// The length of the UTF-8 sequence at `text[at]` and its code point; length 1 and the byte
// itself for anything that is not a well-formed sequence.
std::pair<std::size_t, std::uint32_t> DecodeAt(std::string_view text, std::size_t at) {
  std::size_t next = at;
  if (const auto codePoint = DecodeUtf8At(text, next))
    return {next - at, static_cast<std::uint32_t>(*codePoint)};
  return {1, static_cast<unsigned char>(text[at])};
}

// Characters that show as a space: the no-break space (which Windows-1252 names hold) and
// the other spaces of Unicode that a pasted name may bring.
bool IsSpaceCharacter(std::uint32_t c) {
  return c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters that show as nothing: the soft hyphen, the zero-width ones, a stray byte order mark.
bool IsInvisible(std::uint32_t c) {
  return c == 0xAD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

bool IsPunctuation(char c) { return std::string_view(",.;:-'\"()").find(c) != std::string_view::npos; }

std::string WithoutPunctuation(std::string text) {
  std::replace_if(text.begin(), text.end(), IsPunctuation, ' ');
  return text;
}

// The words of a folded text, punctuation taken for blanks.
std::vector<std::string> Words(const std::string& folded) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : WithoutPunctuation(folded) + " ") {
    if (!IsBlank(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

}  // namespace

std::string FoldName(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  bool pendingSpace = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
    if (static_cast<unsigned char>(c) < 0x80 && !IsBlank(c)) {
      // ASCII, the most of every name: only its case changes.
      if (pendingSpace) folded += ' ';
      pendingSpace = false;
      folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      ++at;
      continue;
    }
    const auto [length, codePoint] = DecodeAt(utf8, at);
    if (IsBlank(c) || (length > 1 && IsSpaceCharacter(codePoint))) {
      pendingSpace = pendingSpace || !folded.empty();
      at += length;
      continue;
    }
    if (length > 1 && IsInvisible(codePoint)) {
      at += length;
      continue;
    }
    if (pendingSpace) folded += ' ';
    pendingSpace = false;
    const std::string_view fold = length > 1 ? FoldOf(codePoint) : std::string_view{};
    if (length == 1 && c >= 'A' && c <= 'Z') {
      folded += static_cast<char>(c - 'A' + 'a');
    } else if (!fold.empty()) {
      folded += fold;
    } else {
      folded += utf8.substr(at, length);
    }
    at += length;
  }
  return folded;
}

std::string SameNameKey(std::string_view windows1252) { return FoldName(Windows1252ToUtf8(windows1252)); }

std::vector<int> FindStaffByName(const InputLists& lists, std::string_view typed) {
  const std::string wanted = FoldName(typed);
  std::vector<int> found;
  if (wanted.empty()) return found;
  for (int i = 0; i < lists.staffCount(); ++i) {
    if (SameNameKey(lists.staff[static_cast<std::size_t>(i)]) == wanted) found.push_back(i);
  }
  return found;
}

TypedWords::TypedWords(std::string_view typed) : m_folded(FoldName(typed)), m_words(Words(m_folded)) {}

bool TypedWords::heldBy(const std::string& foldedName) const {
  if (m_words.empty() || foldedName == m_folded)
    return false;  // the typed name itself, which
                   // FindStaffByName finds
  const std::string name = WithoutPunctuation(foldedName);
  const auto inName = [&name](const std::string& word) { return name.find(word) != std::string::npos; };
  return std::all_of(m_words.begin(), m_words.end(), inName);
}

std::vector<int> NamesHoldingEveryWord(const std::vector<std::string>& names, std::string_view typed) {
  const TypedWords words(typed);
  std::vector<int> found;
  for (std::size_t i = 0; i < names.size() && !words.empty(); ++i) {
    if (words.heldBy(FoldName(Windows1252ToUtf8(names[i])))) found.push_back(static_cast<int>(i));
  }
  return found;
}

std::vector<int> NamesResembling(const std::vector<std::string>& names, std::string_view typed) {
  const std::string typedFolded = FoldName(typed);
  std::vector<std::string> folded;
  folded.reserve(names.size());
  for (const auto& name : names) folded.push_back(FoldName(Windows1252ToUtf8(name)));

  // Every word typed found in the name.
  std::vector<int> found;
  const std::vector<std::string> words = Words(typedFolded);
  for (std::size_t i = 0; i < names.size() && !words.empty(); ++i) {
    if (folded[i] == typedFolded) continue;  // the typed name itself, which FindStaffByName finds
    const std::string name = WithoutPunctuation(folded[i]);
    const auto inName = [&name](const std::string& word) { return name.find(word) != std::string::npos; };
    if (std::all_of(words.begin(), words.end(), inName)) found.push_back(static_cast<int>(i));
  }
  if (!found.empty()) return found;

  // Failing that, the nearest names, at most two typing mistakes away, and one more for
  // every six letters typed from the twelfth on.
  const int mostMistakes = std::max(1, static_cast<int>(typedFolded.size()) / 6) + 1;
  int best = mostMistakes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (folded[i] == typedFolded) continue;
    const int distance = EditDistance(typedFolded, folded[i]);
    if (distance < best) {
      best = distance;
      found.clear();
    }
    if (distance == best) found.push_back(static_cast<int>(i));
  }
  return found;
}

std::string DidYouMean(const std::vector<std::string>& names, std::string_view typed) {
  const auto similar = NamesResembling(names, typed);
  if (similar.empty() || similar.size() > kMaxSuggestions) return {};
  std::string text = "¿Quiso decir ";
  for (std::size_t i = 0; i < similar.size(); ++i) {
    if (i > 0) text += i + 1 < similar.size() ? ", " : " o ";
    text += Quoted(names[static_cast<std::size_t>(similar[i])]);
  }
  return text + "?";
}

int EditDistance(std::string_view a, std::string_view b) {
  // One row of the table, updated in place; on the stack for the names of a list.
  constexpr std::size_t kOnStack = 128;
  std::array<int, kOnStack> stackRow{};
  std::vector<int> heapRow;
  int* row = stackRow.data();
  if (b.size() + 1 > kOnStack) {
    heapRow.resize(b.size() + 1);
    row = heapRow.data();
  }
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];  // the previous row's value at j - 1
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      const int replace = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

int EditDistanceAtMost(std::string_view a, std::string_view b, int most) {
  const int over = most + 1;
  const auto rows = static_cast<int>(a.size());
  const auto columns = static_cast<int>(b.size());
  if (std::abs(rows - columns) > most) return over;
  // Two rows of the table, their values capped at `over`: a cell further than `most` from
  // the diagonal counts more than `most` changes, and so does any path through it.
  std::vector<int> previous(b.size() + 1, over);
  std::vector<int> current(b.size() + 1, over);
  for (int j = 0; j <= std::min(columns, most); ++j) previous[static_cast<std::size_t>(j)] = j;
  for (int i = 1; i <= rows; ++i) {
    const int from = std::max(1, i - most);
    const int to = std::min(columns, i + most);
    current[static_cast<std::size_t>(from - 1)] = from == 1 ? std::min(i, over) : over;
    int best = current[static_cast<std::size_t>(from - 1)];
    for (int j = from; j <= to; ++j) {
      const auto at = static_cast<std::size_t>(j);
      const int replace = previous[at - 1] + (a[static_cast<std::size_t>(i - 1)] == b[at - 1] ? 0 : 1);
      current[at] = std::min({previous[at] + 1, current[at - 1] + 1, replace, over});
      best = std::min(best, current[at]);
    }
    if (to < columns) current[static_cast<std::size_t>(to + 1)] = over;
    if (best > most) return over;
    std::swap(previous, current);
  }
  return std::min(previous[b.size()], over);
}

}  // namespace tarvelo
