#include "data/list_reader.h"

#include <cassert>
#include <utility>

#include "data/wording.h"

namespace tarvelo {
namespace {

constexpr char kQuote = '"';

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Reason(std::string_view what, std::string_view problem) {
  if (what.empty()) return std::string(problem);
  return std::string(what) + ": " + std::string(problem);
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

ListReader::ListReader(std::string_view bytes, std::string fileLabel)
    : m_bytes(bytes), m_fileLabel(std::move(fileLabel)) {}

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

Result<std::string> ListReader::quotedText(int startLine) {
  assert(m_bytes[m_pos] == kQuote);
  const auto start = m_pos + 1;
  const auto end = m_bytes.find_first_of("\"\r\n", start);
  if (end == std::string_view::npos || m_bytes[end] != kQuote) {
    return Error{m_fileLabel, startLine, "hay unas comillas sin cerrar"};
  }
  m_pos = end + 1;
  return std::string(m_bytes.substr(start, end - start));
}

std::string ListReader::unquotedText() {
  const auto start = m_pos;
  while (m_pos < m_bytes.size() && m_bytes[m_pos] != ',' && !atLineEnd()) ++m_pos;
  return std::string(TrimTrailingBlanks(m_bytes.substr(start, m_pos - start)));
}

void ListReader::consumeSeparator() {
  if (m_pos >= m_bytes.size()) return;
  if (m_bytes[m_pos] == ',') {
    ++m_pos;
  } else {
    consumeLineEnd();
  }
}

Result<ListItem> ListReader::next() {
  assert(!atEnd());
  skipBlanks();
  ListItem item;
  item.line = m_line;
  if (m_pos < m_bytes.size() && m_bytes[m_pos] == kQuote) {
    auto quoted = quotedText(item.line);
    if (!quoted.ok()) return quoted.error();
    item.text = std::move(quoted.value());
  }
  item.text += unquotedText();
  consumeSeparator();
  m_lastItemLine = item.line;
  return item;
}

Result<std::int16_t> ListReader::toNumber(const ListItem& item, std::string_view what) const {
  if (item.text.empty()) return Error{m_fileLabel, item.line, Reason(what, "falta un número")};
  bool outOfRange = false;
  if (auto value = ParseInt16(item.text, &outOfRange)) return *value;
  return Error{m_fileLabel, item.line, Reason(what, BadNumberReason(item.text, outOfRange))};
}

Result<std::int16_t> ListReader::nextNumber(std::string_view what) {
  if (atEnd()) {
    return Error{m_fileLabel, m_lastItemLine, Reason(what, "falta un número: el archivo termina antes")};
  }
  auto item = next();
  if (!item.ok()) return item.error();
  return toNumber(*item, what);
}

Result<PreferenceCell> ListReader::nextCell() {
  if (atEnd()) return PreferenceCell{};
  auto item = next();
  if (!item.ok()) return item.error();
  if (item->text.empty()) return PreferenceCell{};
  auto number = toNumber(*item, {});
  if (!number.ok()) return number.error();
  return PreferenceCell{*number};
}

}  // namespace tarvelo
