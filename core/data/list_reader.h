#pragma once

// Reads the item sequence of the department's list files and of the preference store.
//
// The bytes are first decoded as data/text_decoding.h says (a UTF-8 mark dropped, UTF-8
// converted to Windows-1252, UTF-16 refused); the items are then read from that text.
//
// Item rules:
// - Items are separated by commas (or by semicolons, for the lists that spreadsheets with
//   Spanish regional settings export, when the caller asks for them) and by line ends. A line end is CR LF, a
//   bare LF or a bare CR (files saved by other editors load as their authors see them).
// - Blanks (space, tab) before an item are skipped; blanks at the end of an unquoted item
//   are dropped too, so "Pérez , Ana" gives "Pérez" and "Ana".
// - An item that starts with a double quote runs to the next double quote that is not
//   doubled; a separator inside belongs to the item, and "" inside stands for one ". Text after the closing
//   quote, up to the separator, is appended (without its trailing blanks), and the item says so
//   (ListItem::textAfterQuote). A quote left open at the end of its line is an error. A double quote that is
//   not the first character of an item is an ordinary character.
// - A line with nothing (or only blanks) on it is one empty item; a comma followed by a
//   line end gives an empty item before that line end.
// - The separator after an item is consumed with it, so a line end after the last item
//   adds nothing, while any further blank line at the end adds an empty item.
// - A control character (a byte below 0x20 other than tab and the line ends, or 0x7F) cannot
//   be part of an item: it is an error on its line.
// Windows-1252 bytes are kept exactly as read (names are never re-encoded).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/preference_table.h"
#include "data/result.h"
#include "data/text_decoding.h"

namespace tarvelo {

struct ListItem {
  std::string text;
  int line = 1;                   // 1-based line on which the item starts
  bool separatorFollows = false;  // it ended at a separator (not at a line end or the file's end)
  // Text followed the closing quote of a quoted item ("Ana "la Negra" Paz"): most likely a
  // quote inside the item that was not written twice. `source` is then the item as written.
  bool textAfterQuote = false;
  std::string source;
};

class ListReader {
 public:
  // `fileLabel` names the file in error messages; `separator` is ',' or ';'.
  ListReader(std::string_view bytes, std::string fileLabel, char separator = ',');
  // The items of a text DecodeText already gave (decoding is not repeated: the Windows-1252
  // text of a UTF-8 file could read as other letters if decoded again).
  ListReader(const ListText& text, std::string fileLabel, char separator = ',');
  ListReader(const ListReader&) = delete;  // the reader views its own copy of the text
  ListReader& operator=(const ListReader&) = delete;

  // True when no byte is left: reading now would give no item.
  [[nodiscard]] bool atEnd() const { return !m_decodingError && m_pos >= m_bytes.size(); }
  // Line on which the next item starts (before skipping blanks).
  [[nodiscard]] int line() const { return m_line; }
  [[nodiscard]] const std::string& fileLabel() const { return m_fileLabel; }
  // The decoded text the items are read from (empty when it could not be decoded).
  [[nodiscard]] std::string_view text() const { return m_bytes; }

  // The next item. Errors: the file cannot be decoded (given by the first call), a quote
  // left open, a control character. \pre !atEnd()
  [[nodiscard]] Result<ListItem> next();

 private:
  [[nodiscard]] bool atLineEnd() const;
  void consumeLineEnd();
  void skipBlanks();
  [[nodiscard]] Result<std::string> quotedText(int startLine);
  [[nodiscard]] std::string unquotedText();
  void consumeSeparator();

  [[nodiscard]] Result<ListItem> checkedItem(ListItem item) const;

  std::string m_text;        // the decoded bytes
  std::string_view m_bytes;  // m_text
  std::string m_fileLabel;
  char m_separator = ',';
  std::optional<Error> m_decodingError;
  std::size_t m_pos = 0;
  int m_line = 1;          // line at m_pos
  int m_lastItemLine = 1;  // line of the last item returned, for errors at the end of the file
};

// Parses a whole item as a 16-bit number: optional leading "-", then decimal digits only.
// nullopt when it is empty, has any other character, or does not fit.
// `outOfRange` (if given) is set when the text is a whole number that does not fit.
[[nodiscard]] std::optional<std::int16_t> ParseInt16(std::string_view text, bool* outOfRange = nullptr);

// What is wrong with an item that ParseInt16 refused: "«x» no es un número entero" or
// "«x» está fuera del rango de -32768 a 32767" (the item shown decoded from Windows-1252).
[[nodiscard]] std::string BadNumberReason(std::string_view item, bool outOfRange);

}  // namespace tarvelo
