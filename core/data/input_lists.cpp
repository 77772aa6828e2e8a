#include "data/input_lists.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/list_reader.h"
#include "data/name_folding.h"
#include "data/parallel_for.h"
#include "data/text_decoding.h"
#include "data/windows1252.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

const std::string kTooManyEntries =
    "tiene más de " + std::to_string(kMaxListEntries) + " elementos, el máximo que admite el programa";
constexpr std::string_view kMissingTurns = "faltan los números de turnos (deben ser dos)";

std::string CourseWhat(const std::string& name) {
  if (name.empty()) return "la materia sin nombre";
  return "la materia " + Quoted(name);
}

// What is wrong with an item that should be a course's number of turns.
std::string TurnsProblem(const std::string& text, std::optional<std::int16_t> value, bool outOfRange) {
  if (value) return "la cantidad de turnos no puede ser negativa (" + std::to_string(*value) + ")";
  if (text.empty()) return "falta la cantidad de turnos";
  if (outOfRange) return Quoted(text) + " está fuera del rango de 0 a 32767";
  return Quoted(text) + " no es un número entero";
}

// A list file's text as the lists read it: decoded, and without the blank lines at its end,
// which editors add unseen (one line end after the last item is kept: it adds nothing).
struct ListFile {
  ListText text;
  int blankTail = 0;  // the line of the first blank line dropped from the end; 0 when none
};

// The place after the line end (CR LF, LF or CR) at `pos`; `pos` when there is none.
std::size_t PastLineEnd(std::string_view text, std::size_t pos) {
  if (pos < text.size() && text[pos] == '\r')
    ++pos;
  else if (pos < text.size() && text[pos] == '\n')
    return pos + 1;
  else
    return pos;
  return pos < text.size() && text[pos] == '\n' ? pos + 1 : pos;
}

// The line that starts at `pos` of `text`.
int LineOf(std::string_view text, std::size_t pos) {
  int line = 1;
  for (std::size_t i = 0; i < pos; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

Result<ListFile> DecodeListFile(std::string_view bytes, const std::string& label) {
  auto decoded = DecodeText(bytes, label);
  if (!decoded.ok()) return decoded.error();
  ListFile file{std::move(decoded.value()), 0};
  auto& text = file.text.text;
  const auto last = text.find_last_not_of(" \t\r\n");
  if (last == std::string::npos) {
    text.clear();  // nothing but blank lines: a list without items
    return file;
  }
  auto end = last + 1;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  end = PastLineEnd(text, end);
  if (end < text.size()) {
    file.blankTail = LineOf(text, end);
    text.resize(end);
  }
  return file;
}

// A list file's text, decoded once, and the name to give it in messages.
struct DecodedList {
  const ListText& text;
  const std::string& label;
  int blankTail = 0;  // ListFile::blankTail
};

// The items of a list grouped by the line they start on (an item never spans lines).
struct ListLine {
  int line = 0;
  std::vector<ListItem> items;
};

Result<std::vector<ListLine>> ReadLines(const DecodedList& list, char separator) {
  ListReader reader(list.text, list.label, separator);
  std::vector<ListLine> lines;
  while (!reader.atEnd()) {
    auto item = reader.next();
    if (!item.ok()) return item.error();
    if (lines.empty() || lines.back().line != item->line) lines.push_back({item->line, {}});
    lines.back().items.push_back(std::move(item.value()));
  }
  return lines;
}

bool HoldsNothing(const ListLine& line) { return line.items.size() == 1 && line.items.front().text.empty(); }

// The first line on which `separator` separates two items; 0 when none does.
int FirstSeparatorLine(const std::vector<ListLine>& lines) {
  for (const auto& line : lines) {
    for (const auto& item : line.items) {
      if (item.separatorFollows) return line.line;
    }
  }
  return 0;
}

// «a», «b» y «c»
std::string ShownNames(const std::vector<ListItem>& items, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += i + 1 == count ? " y " : ", ";
    out += Quoted(items[i].text);
  }
  return out;
}

// A line's items written as one quoted name, as the hint asks: "Núñez, Ana Belén".
std::string AsQuotedName(const std::vector<ListItem>& items, std::size_t count, char separator) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) quoted += std::string(1, separator) + " ";
    for (const char c : items[i].text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return Windows1252ToUtf8(quoted + "\"");
}

constexpr std::string_view kSeparatorRule =
    "el programa separa los datos con «,» (o con «;» cuando todas las líneas tienen el nombre y los dos "
    "números separados con «;»)";

constexpr std::string_view kOneNameHint = "si es un solo nombre, escríbalo entre comillas";

// The staff list's lines that hold more than one item: a line with an empty item (ending
// in the separator, starting with it, or holding two in a row) stops the loading, since
// each empty item is a member without a name; a line with several names is a warning.
struct LineFindings {
  std::vector<Error> stops;
  std::vector<Error> warnings;
};

// Why a staff line with an empty item before its last one stops the loading.
std::string EmptyItemReason(bool atTheStart, char separator) {
  const bool semicolon = separator == ';';
  if (atTheStart) {
    return std::string("la línea empieza con ") + (semicolon ? "un punto y coma" : "una coma") +
           ", que agrega un docente sin nombre y pasa a los siguientes a otra fila de los datos guardados "
           "(suele ser una columna vacía en la planilla): borre esa columna o " +
           (semicolon ? "el punto y coma inicial" : "la coma inicial");
  }
  return std::string("la línea tiene ") + (semicolon ? "dos puntos y coma seguidos" : "dos comas seguidas") +
         ", que agregan un docente sin nombre y pasan a los siguientes a otra fila de los datos guardados: "
         "borre " +
         (semicolon ? "uno de los dos" : "una de las dos");
}

LineFindings StaffLineFindings(const std::vector<ListLine>& lines, const std::string& label, char separator) {
  const std::string separatorName = separator == ';' ? "un punto y coma" : "una coma";
  const std::string finalSeparator = separator == ';' ? "el punto y coma final" : "la coma final";
  LineFindings findings;
  for (const auto& line : lines) {
    const auto& items = line.items;
    if (items.size() < 2) continue;
    if (items.back().text.empty()) {
      auto reason = "la línea termina en " + separatorName +
                    ", que agrega un docente sin nombre y pasa a los siguientes a otra fila de los datos "
                    "guardados (suele ser una columna de más en la planilla): borre esa columna o " +
                    finalSeparator;
      if (items.size() > 2)
        reason += "; " + std::string(kOneNameHint) + ": " + AsQuotedName(items, items.size() - 1, separator);
      findings.stops.push_back(Error{label, line.line, std::move(reason)});
      continue;
    }
    const auto empty =
        std::find_if(items.begin(), items.end() - 1, [](const ListItem& item) { return item.text.empty(); });
    if (empty != items.end() - 1) {
      findings.stops.push_back(Error{label, line.line, EmptyItemReason(empty == items.begin(), separator)});
      continue;
    }
    const auto count = std::to_string(items.size());
    findings.warnings.push_back(Error{label, line.line,
                                      "hay " + count + " nombres en la misma línea (" +
                                          ShownNames(items, items.size()) + "), que se leen como " + count +
                                          " docentes: " + std::string(kOneNameHint) + ": " +
                                          AsQuotedName(items, items.size(), separator)});
  }
  return findings;
}

// Whether the practical course file reads with `separator` without a problem.
bool ReadsAsPracticalCourses(const DecodedList& list, char separator);

// A staff list read with ',' in which some lines, not all, hold a ';' outside quotes: the
// name keeps the ';', which may have been the spreadsheet's separator.
std::vector<Error> SemicolonsInNames(const DecodedList& list, const std::vector<ListLine>& lines) {
  std::vector<Error> warnings;
  auto semicolonLines = ReadLines(list, ';');
  if (!semicolonLines.ok()) return warnings;
  auto line = lines.begin();
  for (const auto& semicolonLine : *semicolonLines) {
    if (semicolonLine.items.size() < 2) continue;
    while (line != lines.end() && line->line < semicolonLine.line) ++line;
    if (line == lines.end() || line->line != semicolonLine.line) continue;
    const auto named = std::find_if(line->items.begin(), line->items.end(), [](const ListItem& item) {
      return item.text.find(';') != std::string::npos;
    });
    if (named == line->items.end()) continue;
    warnings.push_back(Error{list.label, line->line,
                             "el nombre " + Quoted(named->text) +
                                 " tiene «;», que el programa lee como parte del nombre: si la planilla lo "
                                 "usó como separador, guárdela con «,» (una lista se lee con «;» solo cuando "
                                 "todas sus líneas lo tienen)"});
  }
  return warnings;
}

// A finding of a list that loading does not see in its items: one that stops it, or a
// warning that the entry window shows once and the check lists.
struct ListFinding {
  Error error;
  bool stops = false;
};

// One rule for a blank line in every list: it is no item. Between items it stops the
// loading (it would be a member or a course without a name and move every later one to
// another row or number of the saved data); at the end of the file, where editors add them
// unseen, it was dropped when the file was decoded, and it is a warning.
std::vector<ListFinding> BlankLineFindings(const DecodedList& list, const std::vector<ListLine>& lines,
                                           ListRole role) {
  const bool staff = role == ListRole::Staff;
  std::vector<ListFinding> findings;
  for (const auto& line : lines) {
    if (!HoldsNothing(line)) continue;
    findings.push_back(
        {Error{list.label, line.line,
               staff
                   ? "la línea está en blanco: sería un docente sin nombre y pasaría a los siguientes a otra "
                     "fila de los datos guardados: bórrela"
                   : "la línea está en blanco: sería una materia sin nombre y cambiaría el número de las "
                     "siguientes, con el que se guardan las opciones elegidas: bórrela"},
         true});
  }
  if (list.blankTail > 0) {
    findings.push_back(
        {Error{list.label, list.blankTail,
               std::string("las líneas en blanco del final del archivo no se leen (no agregan ") +
                   (staff ? "ningún docente" : "ninguna materia") + "): puede borrarlas"},
         false});
  }
  return findings;
}

// The lines of `text` (without their line ends) with their numbers.
std::vector<std::pair<int, std::string_view>> TextLines(std::string_view text) {
  std::vector<std::pair<int, std::string_view>> lines;
  int number = 1;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(number++, text.substr(start, end - start));
    start = PastLineEnd(text, end);
  }
  return lines;
}

// Whether the first line is Excel's "sep=," or "sep=;" (a hint to itself of the separator of
// the file that follows), alone or followed by empty cells.
bool StartsWithSeparatorHint(std::string_view text) {
  if (!text.starts_with("sep=") || text.size() < 5 || (text[4] != ',' && text[4] != ';')) return false;
  const auto end = text.find_first_of("\r\n");
  return text.substr(5, end == std::string_view::npos ? std::string_view::npos : end - 5)
             .find_first_not_of(",; \t") == std::string_view::npos;
}

// `text` (Windows-1252) between double quotes, each quote inside written twice, as UTF-8.
std::string QuotedAsWritten(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return Windows1252ToUtf8(quoted + "\"");
}

constexpr char kOpeningCurlyQuote = '\x93';  // “ in Windows-1252
constexpr char kClosingCurlyQuote = '\x94';  // ”

// Quotes that the clerk meant as quotes and the list does not read so, each a warning with
// the line written as it reads as meant:
// - a quote inside a quoted name that is not written twice ("Ana "la Negra" Paz" reads as
//   «Ana la Negra" Paz"»);
// - the curly quotes of word processors (“ ”), which are letters of the name to the list.
std::vector<Error> QuoteFindings(const DecodedList& list, const std::vector<ListLine>& lines) {
  std::vector<Error> warnings;
  for (const auto& line : lines) {
    for (const auto& item : line.items) {
      if (!item.textAfterQuote) continue;
      auto inside = std::string_view(item.source).substr(1);
      if (!inside.empty() && inside.back() == '"') inside.remove_suffix(1);
      warnings.push_back(
          Error{list.label, line.line,
                "el nombre " + Windows1252ToUtf8(item.source) +
                    " tiene comillas adentro que no están escritas dos veces, y se lee " + Quoted(item.text) +
                    ": escriba cada comilla de adentro dos veces: " + QuotedAsWritten(inside)});
    }
  }
  for (const auto& [number, text] : TextLines(list.text.text)) {
    if (text.find_first_of(std::string{kOpeningCurlyQuote, kClosingCurlyQuote}) == std::string_view::npos)
      continue;
    std::string straight(text);
    std::replace_if(
        straight.begin(), straight.end(),
        [](char c) { return c == kOpeningCurlyQuote || c == kClosingCurlyQuote; }, '"');
    warnings.push_back(
        Error{list.label, number,
              "tiene comillas tipográficas (“ ”), que el programa lee como letras del nombre y no "
              "como comillas: escriba comillas rectas: " +
                  Windows1252ToUtf8(straight)});
  }
  return warnings;
}

// The separator a decoded list is read with (ListSeparator).
char Separator(const DecodedList& list, ListRole role) {
  if (role == ListRole::CourseNames) return ',';
  auto lines = ReadLines(list, ';');
  if (!lines.ok() || FirstSeparatorLine(*lines) == 0) return ',';
  if (role == ListRole::Staff) {
    std::size_t itemsPerLine = 0;
    for (const auto& line : *lines) {
      if (HoldsNothing(line)) continue;
      if (itemsPerLine == 0) itemsPerLine = line.items.size();
      if (line.items.size() != itemsPerLine) return ',';
    }
    return itemsPerLine >= 2 ? ';' : ',';
  }
  if (ReadsAsPracticalCourses(list, ',')) return ',';
  for (const auto& line : *lines) {
    if (line.items.size() != 3) return ',';
  }
  return ReadsAsPracticalCourses(list, ';') ? ';' : ',';
}

// Every finding of a list read with `separator`, in line order: blank lines, quotes that do
// not delimit what they seem to, its line shapes (staff list) and the code page 850 look.
// Empty when the file does not read as items at all.
std::vector<ListFinding> Findings(const DecodedList& list, ListRole role, char separator) {
  std::vector<ListFinding> findings;
  auto lines = ReadLines(list, separator);
  if (!lines.ok()) return findings;
  const bool hint = StartsWithSeparatorHint(list.text.text);
  if (hint) {
    findings.push_back({Error{list.label, 1,
                              "la primera línea, " + Quoted(TextLines(list.text.text).front().second) +
                                  ", es una indicación que Excel agrega para sí mismo, no " +
                                  (role == ListRole::Staff ? "un nombre" : "una materia") + ": bórrela"},
                        true});
    if (!lines->empty() && lines->front().line == 1) lines->erase(lines->begin());
  }
  for (auto& finding : BlankLineFindings(list, *lines, role)) findings.push_back(std::move(finding));
  for (auto& warning : QuoteFindings(list, *lines)) findings.push_back({std::move(warning), false});
  if (role == ListRole::Staff) {
    auto shapes = StaffLineFindings(*lines, list.label, separator);
    for (auto& stop : shapes.stops) findings.push_back({std::move(stop), true});
    for (auto& warning : shapes.warnings) findings.push_back({std::move(warning), false});
    if (separator == ',') {
      for (auto& warning : SemicolonsInNames(list, *lines)) findings.push_back({std::move(warning), false});
    }
  }
  if (auto finding = CodePage850Finding(list.text.text, list.label)) findings.push_back({*finding, false});
  std::stable_sort(findings.begin(), findings.end(),
                   [](const ListFinding& a, const ListFinding& b) { return a.error.line < b.error.line; });
  return findings;
}

// What a practical course file read with ',' adds to its first refusal when it holds ';'
// that did not make it a semicolon list; empty otherwise.
std::string SemicolonHint(const DecodedList& list, char separator) {
  if (separator == ';') return {};
  auto lines = ReadLines(list, ';');
  const int line = lines.ok() ? FirstSeparatorLine(*lines) : 0;
  if (line == 0) return {};
  return ". Puede deberse al «;» de la línea " + std::to_string(line) + ": " + std::string(kSeparatorRule);
}

enum class ListKind { Staff, Courses };

// Reads the lists of one category with one log, so that a course name is compared with
// every course name read before it, in whichever course file.
class ListsReader {
 public:
  explicit ListsReader(ProblemLog& log) : m_log(log) {}

  // One name per item. nullopt when the file cannot be read to its end, or for a staff list
  // without a name; after more than kMaxListEntries items, the names up to there.
  std::optional<std::vector<std::string>> names(const DecodedList& source, ListKind kind, char separator) {
    std::vector<ListItem> items;
    ListReader reader(source.text, source.label, separator);
    while (!reader.atEnd()) {
      auto item = reader.next();
      if (!item.ok()) {
        m_log.refuse(item.error());
        return std::nullopt;
      }
      items.push_back(std::move(item.value()));
    }
    if (kind == ListKind::Staff &&
        std::all_of(items.begin(), items.end(), [](const ListItem& item) { return item.text.empty(); })) {
      m_log.refuse(Error{source.label, 0, "no contiene ningún nombre"});
      return std::nullopt;  // no window can open on it
    }
    std::vector<std::string> names;
    std::map<std::string, const ListItem*> members;  // by the one rule's key: the first of each name
    for (auto& item : items) {
      if (names.size() == static_cast<std::size_t>(kMaxListEntries)) {
        m_log.refuse(Error{source.label, item.line, kTooManyEntries});
        break;
      }
      if (kind == ListKind::Staff && !item.text.empty()) {
        const auto [first, inserted] = members.try_emplace(SameNameKey(item.text), &item);
        if (!inserted && !m_log.refuse(SameMemberTwice(source.label, *first->second, item)))
          return std::nullopt;
      } else {
        noteName(source.label, kind, item);
      }
      names.push_back(item.text);
    }
    return names;
  }

  // Three items per course. nullopt when the file cannot be read to its end or (stopping at
  // the first problem) a course is refused. A course whose numbers are refused counts 0
  // turns; reading goes on at the next line, or at the item that starts the next course.
  std::optional<std::vector<PracticalCourse>> practicalCourses(const DecodedList& source, char separator) {
    ListReader reader(source.text, source.label, separator);
    // The first refusal of the file says when a ';' is the likely cause.
    std::string hint = SemicolonHint(source, separator);
    const auto refuse = [&](Error error) {
      error.reason += hint;
      hint.clear();
      return m_log.refuse(std::move(error));
    };
    const auto stop = [&](const Error& error) -> std::nullopt_t {
      refuse(error);
      return std::nullopt;
    };
    std::vector<PracticalCourse> courses;
    std::optional<ListItem> nextName;  // an item already read that starts the next course
    while (nextName || !reader.atEnd()) {
      ListItem name;
      if (nextName) {
        name = std::move(*nextName);
        nextName.reset();
      } else {
        auto item = reader.next();
        if (!item.ok()) return stop(item.error());
        name = std::move(item.value());
      }
      // A blank line between the courses is refused by its finding: no course starts there.
      if (name.text.empty() && m_stoppedLines.count({source.label, name.line}) != 0) continue;
      if (courses.size() == static_cast<std::size_t>(kMaxListEntries)) {
        refuse(Error{source.label, name.line, kTooManyEntries});
        break;
      }
      noteName(source.label, ListKind::Courses, name);
      const auto what = CourseWhat(name.text);
      std::int16_t turns[2] = {0, 0};
      for (auto& number : turns) {
        if (reader.atEnd()) {
          if (!refuse(Error{source.label, name.line, what + ": " + std::string(kMissingTurns)}))
            return std::nullopt;
          break;
        }
        auto item = reader.next();
        if (!item.ok()) return stop(item.error());
        bool outOfRange = false;
        const auto value = ParseInt16(item->text, &outOfRange);
        if (value && *value >= 0) {
          number = *value;
          continue;
        }
        if (!value && !outOfRange && item->line > name.line) {
          // The course's line ended early: this item is the next course's name.
          if (!refuse(Error{source.label, name.line, what + ": " + std::string(kMissingTurns)}))
            return std::nullopt;
          nextName = std::move(item.value());
        } else {
          if (!refuse(
                  Error{source.label, item->line, what + ": " + TurnsProblem(item->text, value, outOfRange)}))
            return std::nullopt;
          SkipRestOfLine(reader, item->line);
        }
        break;
      }
      courses.push_back({std::move(name.text), turns[0], turns[1]});
    }
    return courses;
  }

  // The findings of `source` into the log (stops refused, warnings noted) and the
  // warnings into `warnings`. False when loading stops here.
  bool findings(const DecodedList& source, ListRole role, char separator, std::vector<Error>& warnings) {
    bool goesOn = true;
    for (auto& finding : Findings(source, role, separator)) {
      if (finding.stops) {
        m_stoppedLines.emplace(finding.error.file, finding.error.line);
        goesOn = m_log.refuse(finding.error) && goesOn;
        if (!goesOn) return false;
      } else {
        m_log.note(finding.error);
        warnings.push_back(std::move(finding.error));
      }
    }
    return goesOn;
  }

 private:
  // Where a name was first seen, to point at it when it comes again.
  struct FirstSeen {
    std::string label;
    int line = 0;
  };

  // A saved row follows its member's name (saved/row_names.h), so two members whose names
  // are one under the one rule could not both keep theirs.
  static Error SameMemberTwice(const std::string& label, const ListItem& first, const ListItem& second) {
    const auto said = first.text == second.text
                          ? Quoted(second.text) + " figura dos veces (también en la línea " +
                                std::to_string(first.line) + ")"
                          : Quoted(second.text) + " es el mismo nombre que " + Quoted(first.text) +
                                " de la línea " + std::to_string(first.line) +
                                " (el programa no distingue mayúsculas, acentos ni espacios)";
    return Error{label, second.line,
                 said +
                     ": cada fila de los datos guardados sigue al nombre de su docente, así que dos docentes "
                     "no pueden tener el mismo; distíngalos, por ejemplo con el segundo nombre"};
  }

  static void SkipRestOfLine(ListReader& reader, int line) {
    while (!reader.atEnd() && reader.line() == line) {
      if (!reader.next().ok()) return;
    }
  }

  // Names that loading accepts but that the clerk surely did not mean.
  void noteName(const std::string& label, ListKind kind, const ListItem& item) {
    if (!m_log.collecting()) return;
    if (item.text.empty()) {
      if (m_stoppedLines.count({label, item.line}) != 0) return;  // its line's refusal says so
      m_log.note(Error{label, item.line,
                       kind == ListKind::Staff ? "hay un docente sin nombre (dos comas seguidas)"
                                               : "hay una materia sin nombre (dos comas seguidas)"});
      return;
    }
    auto& seen = kind == ListKind::Staff ? m_staffNames : m_courseNames;
    const auto [first, inserted] = seen.try_emplace(item.text, FirstSeen{label, item.line});
    if (inserted) return;
    const auto where = first->second.label == label
                           ? "la línea " + std::to_string(first->second.line)
                           : first->second.label + ", línea " + std::to_string(first->second.line);
    m_log.note(Error{label, item.line, Quoted(item.text) + " figura dos veces (también en " + where + ")"});
  }

  ProblemLog& m_log;
  std::map<std::string, FirstSeen> m_staffNames;
  std::map<std::string, FirstSeen> m_courseNames;        // every course name of the category
  std::set<std::pair<std::string, int>> m_stoppedLines;  // (list, line) refused by a finding
};

bool ReadsAsPracticalCourses(const DecodedList& list, char separator) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  ListsReader(log).practicalCourses(list, separator);
  return !log.refused();
}

// The lists from `source(literal)`, which gives a file's bytes, or why it cannot.
using SourceOf = std::function<Result<ListSource>(std::string_view literal)>;

// Decodes the files `sourceOf` gives and keeps their text alive while the lists are read.
class DecodedSources {
 public:
  DecodedSources(const SourceOf& sourceOf, ProblemLog& log) : m_sourceOf(sourceOf), m_log(log) {}

  // The decoded file of `literal`, or nullopt after logging why it cannot be read.
  std::optional<DecodedList> operator()(std::string_view literal) {
    auto source = m_sourceOf(literal);
    if (!source.ok()) {
      m_log.refuse(source.error());
      return std::nullopt;
    }
    auto decoded = DecodeListFile(source->bytes, source->label);
    if (!decoded.ok()) {
      m_log.refuse(decoded.error());
      return std::nullopt;
    }
    m_texts.push_back(std::move(decoded.value()));
    m_labels.push_back(source->label);
    return DecodedList{m_texts.back().text, m_labels.back(), m_texts.back().blankTail};
  }

 private:
  const SourceOf& m_sourceOf;
  ProblemLog& m_log;
  std::deque<ListFile> m_texts;
  std::deque<std::string> m_labels;
};

// That `list` is read with ';', for the check.
void NoteSeparator(const DecodedList& list, char separator, InputListsReading& reading) {
  if (separator != ';') return;
  reading.notes.push_back(Error{list.label, 0,
                                "usa «;» como separador (una planilla con configuración regional española): "
                                "se leyó así"});
}

// `read(reader)` (a list's names or courses) after the findings of `list`, or, when
// `findingsGate`, only when they let reading go on. Loading, which stops at the first problem,
// reads the list while the findings are made (each a reading of the whole list) with a reader
// and a log of its own, put after the findings': so a finding comes before any problem of the
// reading, as in turn. The data check reads in turn: a line a finding refused has no name of
// its own to report.
template <class Read>
auto ReadWithFindings(ListsReader& reader, ProblemLog& log, const DecodedList& list, ListRole role,
                      char separator, std::vector<Error>& warnings, bool findingsGate, const Read& read)
    -> decltype(read(reader)) {
  if (log.collecting()) {
    if (!reader.findings(list, role, separator, warnings) && findingsGate) return std::nullopt;
    return read(reader);
  }
  auto ahead = Alongside([&read] {
    ProblemLog readLog(ProblemLog::Mode::StopAtFirst);
    ListsReader own(readLog);
    auto value = read(own);
    return std::pair{std::move(value), std::move(readLog)};
  });
  const bool goesOn = reader.findings(list, role, separator, warnings);
  auto [value, readLog] = ahead.get();
  if (!goesOn && findingsGate) return std::nullopt;
  log.append(readLog);
  return std::move(value);
}

// The course lists of the category, read as ReadLists reads them after the staff list, into
// `reading` and with `log` and `warnings` of their own.
struct CourseListsPart {
  explicit CourseListsPart(ProblemLog::Mode mode) : log(mode) {}
  ProblemLog log;
  std::vector<Error> warnings;
  InputListsReading reading;
};

CourseListsPart ReadCourseLists(const CategoryProfile& profile, const SourceOf& sourceOf,
                                ProblemLog::Mode mode) {
  CourseListsPart part(mode);
  auto& [log, warnings, reading] = part;
  DecodedSources decoded(sourceOf, log);
  ListsReader reader(log);
  if (auto courses = decoded(profile.courseFile)) {
    if (profile.itemsPerCourse == 1) {
      reading.regularCourses =
          ReadWithFindings(reader, log, *courses, ListRole::CourseNames, ',', warnings, false,
                           [&](ListsReader& names) { return names.names(*courses, ListKind::Courses, ','); });
    } else {
      const char separator = Separator(*courses, ListRole::PracticalCourses);
      NoteSeparator(*courses, separator, reading);
      reading.practicalCourses = ReadWithFindings(
          reader, log, *courses, ListRole::PracticalCourses, separator, warnings, false,
          [&](ListsReader& practical) { return practical.practicalCourses(*courses, separator); });
    }
  }
  if (!log.collecting() && log.refused()) return part;
  if (profile.hasOptionalCourse) {
    const auto optional = decoded(profile.optionalCourseFile);
    if (optional) {
      reader.findings(*optional, ListRole::CourseNames, ',', warnings);
      reading.optionalCourses = reader.names(*optional, ListKind::Courses, ',');
    }
    if (reading.regularCourses && reading.optionalCourses &&
        reading.regularCourses->size() + reading.optionalCourses->size() >
            static_cast<std::size_t>(kMaxListEntries)) {
      log.refuse(Error{optional->label, 0,
                       "con las materias regulares suma más de " + std::to_string(kMaxListEntries) +
                           " materias, el máximo que admite el programa"});
    }
  }
  return part;
}

// `sourceOf` may be called from two threads at once: the staff list and the course lists,
// which share nothing until they are joined, are read side by side (the largest lists take
// tens of milliseconds each), the course lists' findings put after the staff list's.
InputListsReading ReadLists(const CategoryProfile& profile, const SourceOf& sourceOf, ProblemLog& log) {
  auto coursesAhead = Ahead([&] { return ReadCourseLists(profile, sourceOf, log.mode()); });
  InputListsReading reading;
  std::vector<Error> warnings;
  {
    DecodedSources decoded(sourceOf, log);
    ListsReader reader(log);
    if (auto staff = decoded(profile.staffListFile)) {
      const char separator = Separator(*staff, ListRole::Staff);
      NoteSeparator(*staff, separator, reading);
      reading.staff = ReadWithFindings(
          reader, log, *staff, ListRole::Staff, separator, warnings, true,
          [&](ListsReader& names) { return names.names(*staff, ListKind::Staff, separator); });
    }
  }
  auto courses = coursesAhead.get();
  if (!log.collecting() && log.refused()) return reading;
  log.append(courses.log);
  warnings.insert(warnings.end(), courses.warnings.begin(), courses.warnings.end());
  reading.notes.insert(reading.notes.end(), courses.reading.notes.begin(), courses.reading.notes.end());
  reading.regularCourses = std::move(courses.reading.regularCourses);
  reading.practicalCourses = std::move(courses.reading.practicalCourses);
  reading.optionalCourses = std::move(courses.reading.optionalCourses);
  if (log.refused()) return reading;

  InputLists lists;
  lists.staff = *reading.staff;
  lists.courses.emplace_back(kNoCourse);
  if (profile.itemsPerCourse == 1) {
    lists.courses.insert(lists.courses.end(), reading.regularCourses->begin(), reading.regularCourses->end());
  } else {
    const bool ownIsFirst = profile.ownTurnsItem.value_or(0) == 0;
    lists.courseTurns.push_back({0, 0});
    for (const auto& course : *reading.practicalCourses) {
      lists.courses.push_back(course.name);
      lists.courseTurns.push_back(ownIsFirst ? std::array{course.firstTurns, course.secondTurns}
                                             : std::array{course.secondTurns, course.firstTurns});
    }
  }
  lists.regularCourseCount = lists.lastCourseIndex();
  if (profile.hasOptionalCourse) {
    lists.courses.insert(lists.courses.end(), reading.optionalCourses->begin(),
                         reading.optionalCourses->end());
  }
  lists.warnings = std::move(warnings);
  reading.lists = std::move(lists);
  return reading;
}

Result<InputLists> Loaded(InputListsReading reading, const ProblemLog& log) {
  if (log.refused()) return log.firstRefusal();
  return std::move(*reading.lists);
}

// `read` applied to the decoded `source` with a log that stops at the first problem; the
// first refusal, or what `read` gave.
template <class T, class Read>
Result<T> ReadOne(const ListSource& source, Read read) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  auto decoded = DecodeListFile(source.bytes, source.label);
  if (!decoded.ok()) return decoded.error();
  ListsReader reader(log);
  auto value = read(reader, DecodedList{decoded->text, source.label, decoded->blankTail});
  if (log.refused()) return log.firstRefusal();
  return std::move(*value);
}

}  // namespace

char ListSeparator(const ListSource& source, ListRole role) {
  auto decoded = DecodeListFile(source.bytes, source.label);
  return decoded.ok() ? Separator({decoded->text, source.label, decoded->blankTail}, role) : ',';
}

Result<std::vector<std::string>> ParseNameList(const ListSource& source) {
  return ReadOne<std::vector<std::string>>(source, [](ListsReader& reader, const DecodedList& list) {
    return reader.names(list, ListKind::Courses, ',');
  });
}

Result<std::vector<std::string>> ParseStaffList(const ListSource& source) {
  return ReadOne<std::vector<std::string>>(source, [](ListsReader& reader, const DecodedList& list) {
    const char separator = Separator(list, ListRole::Staff);
    std::vector<Error> warnings;
    std::optional<std::vector<std::string>> names;
    if (reader.findings(list, ListRole::Staff, separator, warnings))
      names = reader.names(list, ListKind::Staff, separator);
    return names;
  });
}

Result<std::vector<PracticalCourse>> ParsePracticalCourses(const ListSource& source) {
  // The file's findings first, as when the category's lists are read: the same first problem.
  return ReadOne<std::vector<PracticalCourse>>(source, [](ListsReader& reader, const DecodedList& list) {
    const char separator = Separator(list, ListRole::PracticalCourses);
    std::vector<Error> warnings;
    std::optional<std::vector<PracticalCourse>> courses;
    if (reader.findings(list, ListRole::PracticalCourses, separator, warnings))
      courses = reader.practicalCourses(list, separator);
    return courses;
  });
}

std::vector<Error> ListFindings(const ListSource& source, ListRole role) {
  auto decoded = DecodeListFile(source.bytes, source.label);
  if (!decoded.ok()) return {};
  const DecodedList list{decoded->text, source.label, decoded->blankTail};
  std::vector<Error> all;
  for (auto& finding : Findings(list, role, Separator(list, role))) all.push_back(std::move(finding.error));
  return all;
}

Result<InputLists> ParseInputLists(const CategoryProfile& profile, const ListSource& staff,
                                   const ListSource& courses, const ListSource& optionalCourses) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  const auto sourceOf = [&](std::string_view literal) -> Result<ListSource> {
    if (literal == profile.staffListFile) return staff;
    if (literal == profile.courseFile) return courses;
    return optionalCourses;
  };
  return Loaded(ReadLists(profile, sourceOf, log), log);
}

InputListsReading ReadInputLists(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                 ProblemLog& log) {
  std::deque<std::string> bytes;  // the files read, alive while they are parsed
  std::mutex bytesMutex;          // the staff list and the course lists are read side by side
  const auto sourceOf = [&](std::string_view literal) -> Result<ListSource> {
    const auto file = ResolveDataPath(appFolder, literal);
    auto read = ReadWholeFile(file);
    if (!read.ok()) return read.error();
    std::lock_guard lock(bytesMutex);
    bytes.push_back(std::move(read.value()));
    return ListSource{bytes.back(), PathText(file)};
  };
  return ReadLists(profile, sourceOf, log);
}

Result<InputLists> LoadInputLists(const CategoryProfile& profile, const std::filesystem::path& appFolder) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  return Loaded(ReadInputLists(profile, appFolder, log), log);
}

}  // namespace tarvelo
