/*
 * Cuts a decoded text into items, one per call, with a cursor (m_pos) that only moves forward and
 * a line count that rises as line ends are consumed. next() skips blanks, takes a quoted part if
 * there is one, appends the rest up to the separator, consumes that separator and checks the
 * finished item. Each helper leaves the cursor where the following one expects it, so their order
 * matters. Number parsing stands apart: the flag ParseInt16 sets is what BadNumberReason needs to
 * choose its wording.
 */
#include "data/list_reader.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "data/text_lines.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

constexpr char kQuote = '"';

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Compared as unsigned: where char is signed, a letter such as 0xF1 would be negative and pass for
// a byte below 0x20.
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F;
}

std::string ByteName(char c) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  return std::string("0x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

}  // namespace

std::optional<std::int16_t> ParseInt16(std::string_view text, bool* outOfRange) {
  if (outOfRange != nullptr) *outOfRange = false;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const long limit = negative ? 32768 : 32767;
  long value = 0;
  bool tooLarge = false;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Once past the limit the value stops growing, so it cannot overflow, but the scan goes on:
    // "40000" is out of range, while "40000x" is still not a number.
    if (!tooLarge) value = value * 10 + (c - '0');
    tooLarge = tooLarge || value > limit;
  }
  if (tooLarge) {
    if (outOfRange != nullptr) *outOfRange = true;
    return std::nullopt;
  }
  return static_cast<std::int16_t>(negative ? -value : value);
}

std::string BadNumberReason(std::string_view item, bool outOfRange) {
  return Quoted(item) + (outOfRange ? " está fuera del rango de -32768 a 32767" : " no es un número entero");
}

ListReader::ListReader(std::string_view bytes, std::string fileLabel, char separator)
    : m_fileLabel(std::move(fileLabel)), m_separator(separator) {
  assert(separator == ',' || separator == ';');
  auto decoded = DecodeText(bytes, m_fileLabel);
  if (decoded.ok()) {
    m_text = std::move(decoded->text);
  } else {
    m_decodingError = decoded.error();
  }
  // Set only after m_text has its final content, since the view would not follow a later
  // assignment.
  m_bytes = m_text;
}

// m_bytes views the member m_text, not the parameter, which relies on m_text being declared first
// in the class.
ListReader::ListReader(const ListText& text, std::string fileLabel, char separator)
    : m_text(text.text), m_bytes(m_text), m_fileLabel(std::move(fileLabel)), m_separator(separator) {
  assert(separator == ',' || separator == ';');
}

bool ListReader::atLineEnd() const {
  return m_pos < m_bytes.size() && (m_bytes[m_pos] == '\r' || m_bytes[m_pos] == '\n');
}

void ListReader::consumeLineEnd() {
  assert(atLineEnd());
  const bool carriageReturn = m_bytes[m_pos] == '\r';
  ++m_pos;
  if (carriageReturn && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') ++m_pos;
  ++m_line;
}

void ListReader::skipBlanks() {
  while (m_pos < m_bytes.size() && IsBlank(m_bytes[m_pos])) ++m_pos;
}

// On an unclosed quote m_pos stays at the opening quote, so another next() would give the same
// error again.
Result<std::string> ListReader::quotedText(int startLine) {
  assert(m_bytes[m_pos] == kQuote);
  std::string text;
  auto start = m_pos + 1;
  while (true) {
    const auto end = m_bytes.find_first_of("\"\r\n", start);
    if (end == std::string_view::npos || m_bytes[end] != kQuote) {
      return Error{m_fileLabel, startLine, "hay unas comillas sin cerrar"};
    }
    text += m_bytes.substr(start, end - start);
    if (end + 1 < m_bytes.size() && m_bytes[end + 1] == kQuote) {
      text += kQuote;  // "" inside quotes: one quote of the item
      // With "a""b" the first pass adds a and one quote and resumes at index 4; the second adds b
      // and leaves m_pos at 6.
      start = end + 2;
      continue;
    }
    m_pos = end + 1;
    return text;
  }
}

std::string ListReader::unquotedText() {
  const auto start = m_pos;
  while (m_pos < m_bytes.size() && m_bytes[m_pos] != m_separator && !atLineEnd()) ++m_pos;
  return std::string(TrimTrailingBlanks(m_bytes.substr(start, m_pos - start)));
}

void ListReader::consumeSeparator() {
  if (m_pos >= m_bytes.size()) return;
  if (m_bytes[m_pos] == m_separator) {
    ++m_pos;
  } else {
    consumeLineEnd();
  }
}

Result<ListItem> ListReader::next() {
  assert(!atEnd());
  if (m_decodingError) {
    Error error = std::move(*m_decodingError);
    // With the error gone and the text empty, atEnd() turns true and a reading loop ends.
    m_decodingError.reset();
    return error;
  }
  skipBlanks();
  ListItem item;
  item.line = m_line;
  const auto start = m_pos;
  const bool quoted = m_pos < m_bytes.size() && m_bytes[m_pos] == kQuote;
  if (quoted) {
    auto inQuotes = quotedText(item.line);
    if (!inQuotes.ok()) return inQuotes.error();
    item.text = std::move(inQuotes.value());
  }
  const auto rest = unquotedText();
  if (quoted && !rest.empty()) {
    item.textAfterQuote = true;
    item.source = std::string(TrimTrailingBlanks(m_bytes.substr(start, m_pos - start)));
  }
  // For "Ana "la Negra" Paz the quoted part is "Ana " and the rest is la Negra" Paz, joined as
  // they stand.
  item.text += rest;
  // Looked up before consumeSeparator moves past the character.
  item.separatorFollows = m_pos < m_bytes.size() && m_bytes[m_pos] == m_separator;
  consumeSeparator();
  m_lastItemLine = item.line;
  return checkedItem(std::move(item));
}

Result<ListItem> ListReader::checkedItem(ListItem item) const {
  const auto control = std::find_if(item.text.begin(), item.text.end(), IsControl);
  if (control == item.text.end()) return item;
  return Error{m_fileLabel, item.line,
               "hay un carácter de control (el byte " + ByteName(*control) +
                   "), que no puede ser parte de un nombre ni de un número: bórrelo, o guarde el archivo "
                   "de nuevo como \"Texto (Windows-1252)\" si no lo escribió usted"};
}

}  // namespace tarvelo
