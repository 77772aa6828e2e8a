#include "data/name_folding.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "data/windows1252.h"

namespace tarvelo {
namespace {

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
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length <= 1 || at + length > text.size()) return {1, lead};
  std::uint32_t codePoint = lead & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {1, lead};
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
  }
  return {length, codePoint};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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
  bool pendingSpace = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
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

std::vector<int> StaffNamesResembling(const InputLists& lists, std::string_view typed) {
  const std::string typedFolded = FoldName(typed);
  const std::vector<std::string> words = Words(typedFolded);
  std::vector<int> found;
  if (words.empty()) return found;
  for (int i = 0; i < lists.staffCount(); ++i) {
    const std::string folded = SameNameKey(lists.staff[static_cast<std::size_t>(i)]);
    if (folded == typedFolded) continue;  // the typed name itself, which FindStaffByName finds
    const std::string name = WithoutPunctuation(folded);
    const auto inName = [&name](const std::string& word) { return name.find(word) != std::string::npos; };
    if (std::all_of(words.begin(), words.end(), inName)) found.push_back(i);
  }
  return found;
}

}  // namespace tarvelo
