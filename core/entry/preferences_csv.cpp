#include "entry/preferences_csv.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "data/lasting.h"
#include "data/name_folding.h"
#include "data/parallel_for.h"
#include "data/preference_store.h"
#include "data/preference_table.h"
#include "data/text_decoding.h"
#include "data/windows1252.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

// Excel's "Texto Unicode" and some exports: not comma-separated text at all.
constexpr std::string_view kUtf16Sheet =
    "el archivo está en UTF-16 (como «Texto Unicode» de Excel): guárdelo como «CSV UTF-8» o «CSV (delimitado "
    "por "
    "comas)»";

// The sheet's columns; the option columns follow one another.
enum Column : int {
  kStaffColumn = 0,
  kTurnsColumn = 1,
  kFirstOptionColumn = 2,  // options 1 to 4 are columns 2 to 5
  kOptionalColumn = 6,
  kColumnCount = 7,
};

constexpr std::array<std::string_view, kColumnCount> kColumnTitles = {
    "Docente", "Turnos", "Opción 1", "Opción 2", "Opción 3", "Opción 4", "Optativa"};

std::string Utf8Name(const std::string& listName) { return Windows1252ToUtf8(listName); }

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// A cell's text between «», its line breaks shown as "↵" so that a message stays one line.
std::string QuotedCell(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      shown += "↵";
    } else {
      shown += text[i];
    }
  }
  return QuotedUtf8(shown);
}

// A header cell as a key: folded like a name, then letters and digits only.
std::string HeaderKey(std::string_view cell) {
  std::string key;
  for (const char c : FoldName(cell)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
  }
  return key;
}

// Every key a column is known by, with its column: the usual titles and synonyms («Nombre»,
// «Cantidad de turnos», «Primera opción», «Preferencia 1», «1ra opción», …).
struct ColumnKey {
  std::string key;
  int column;
  bool withinLongerTitles;  // also found inside a longer title («Opción 1 (la que más prefiere)»)
};

const std::vector<ColumnKey>& ColumnKeys() {
  static const std::vector<ColumnKey> keys = [] {
    std::vector<ColumnKey> all;
    for (const std::string_view key :
         {"docente", "profesor", "profesora", "ayudante", "apellidoynombre", "apellidoynombres",
          "apellidosynombres", "nombreyapellido", "nombresyapellidos", "nombrecompleto"})
      all.push_back({std::string(key), kStaffColumn, true});
    // «Nombre» alone is also «Nombre de usuario», «Nombre de la materia»: only as the whole title.
    all.push_back({"nombre", kStaffColumn, false});
    for (const std::string_view key :
         {"turnos", "cantturnos", "cantidadturnos", "cantidaddeturnos", "cantdeturnos", "turnosacubrir",
          "cantdeturnosacubrir", "cantidaddeturnosacubrir", "cargadocente"})
      all.push_back({std::string(key), kTurnsColumn, true});
    static constexpr std::array<std::string_view, 4> kOrdinals = {"primera", "segunda", "tercera", "cuarta"};
    static constexpr std::array<std::string_view, 4> kShort = {"1ra", "2da", "3ra", "4ta"};
    for (int k = 1; k <= 4; ++k) {
      const std::string digit = std::to_string(k);
      const auto index = static_cast<std::size_t>(k - 1);
      for (const std::string_view base : {"opcion", "preferencia", "eleccion"}) {
        for (const std::string& mark :
             {digit, digit + "a", std::string(kOrdinals[index]), std::string(kShort[index])}) {
          all.push_back({std::string(base) + mark, kFirstOptionColumn + k - 1, true});
          all.push_back({mark + std::string(base), kFirstOptionColumn + k - 1, true});
        }
      }
    }
    for (const std::string_view key : {"optativa", "optativanoregular", "materiaoptativa"})
      all.push_back({std::string(key), kOptionalColumn, true});
    return all;
  }();
  return keys;
}

std::optional<int> ColumnOfHeader(const std::string& key) {
  for (const auto& known : ColumnKeys()) {
    if (known.key == key) return known.column;
  }
  return std::nullopt;
}

// The column whose name a longer title starts with or holds («Opción 1 (la que más prefiere)»,
// «¿Cuántos turnos puede cubrir?»): the longest name found in it, when that names one column.
std::optional<int> ColumnWithinTitle(const std::string& key) {
  std::size_t longest = 0;
  std::optional<int> column;
  bool ambiguous = false;
  for (const auto& known : ColumnKeys()) {
    if (!known.withinLongerTitles || key.find(known.key) == std::string::npos) continue;
    if (known.key.size() > longest) {
      longest = known.key.size();
      column = known.column;
      ambiguous = false;
    } else if (known.key.size() == longest && known.column != column) {
      ambiguous = true;
    }
  }
  if (ambiguous) return std::nullopt;
  return column;
}

// Words that only the program's own columns hold: a title with one of them that names no
// column was meant as one («Opción uno», «Turno asignado»), so it is a problem, not a column
// to ignore.
bool LooksLikeAColumn(const std::string& key) {
  for (const std::string_view word : {"opcion", "preferencia", "eleccion", "turno", "optativa", "docente"}) {
    if (key.find(word) != std::string::npos) return true;
  }
  return false;
}

// A form's grid question exports one column per row of the grid, titled
// "Question [Row]": "Materias [Primera opción]" names the row's column.
std::optional<int> ColumnOfTitle(const std::string& title) {
  if (const auto column = ColumnOfHeader(HeaderKey(title))) return column;
  const auto open = title.rfind('[');
  if (open == std::string::npos || title.back() != ']') return std::nullopt;
  return ColumnOfHeader(HeaderKey(std::string_view(title).substr(open + 1, title.size() - open - 2)));
}

// "«X» es el nombre de 2 materias de Teoricas.txt, la 3ª y la 7ª: no se sabe cuál"
std::string AmbiguousCourse(const std::string& text, const std::vector<int>& positions,
                            std::string_view file) {
  std::string which;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) which += i + 1 < positions.size() ? ", " : " y ";
    which += "la " + std::to_string(positions[i]) + "ª";
  }
  return QuotedCell(text) + " es el nombre de " + std::to_string(positions.size()) + " materias de " +
         std::string(file) + ", " + which + ": no se sabe cuál";
}

std::vector<std::string> CourseNames(const InputLists& lists, int first, int last) {
  return {lists.courses.begin() + first, lists.courses.begin() + last + 1};
}

}  // namespace

SheetIndexes::SheetIndexes(const InputLists& lists)
    : staff(lists.staff),
      regularCourses(CourseNames(lists, 1, lists.regularCourseCount)),
      optionalCourses(CourseNames(lists, lists.regularCourseCount + 1, lists.lastCourseIndex())) {}

namespace {

// `found` (positions in a course index) as CourseList indices.
std::vector<int> Shifted(std::vector<int> found, int offset) {
  for (auto& index : found) index += offset;
  return found;
}

// The separator, other than `separator`, that would split the header's first cell into a
// docente column, when the sheet was read as a single column: saved again with the wrong one.
std::optional<char> OtherSeparator(const std::vector<std::string>& titles, char separator) {
  if (titles.empty()) return std::nullopt;
  for (const char other : {';', ',', '\t'}) {
    if (other == separator || titles.front().find(other) == std::string::npos) continue;
    auto split = ParseCsv(titles.front(), {});
    if (!split.ok() || split->records.empty()) continue;
    for (const auto& cell : split->records.front().fields) {
      if (ColumnOfTitle(Trimmed(cell)) == kStaffColumn) return other;
    }
  }
  return std::nullopt;
}

std::string DayMonthYear(long long year, long long month, long long day) {
  const auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return two(day) + "/" + two(month) + "/" + std::to_string(year);
}

// A workbook's date as a Spanish spreadsheet shows it ("01/03/2027"): from OpenDocument's
// ISO text ("2027-03-01"), or from Office Open XML's serial day number (days since
// 1899-12-30, as spreadsheets count).
std::string DateText(const std::string& stored) {
  if (stored.size() >= 10 && stored[4] == '-' && stored[7] == '-') {
    try {
      return DayMonthYear(std::stoll(stored.substr(0, 4)), std::stoll(stored.substr(5, 2)),
                          std::stoll(stored.substr(8, 2)));
    } catch (const std::exception&) {
      return stored;
    }
  }
  double serial = 0;
  try {
    serial = std::stod(stored);
  } catch (const std::exception&) {
    return stored;
  }
  if (serial < 1 || serial > 2958465) return stored;
  // Days from 1970-01-01, then the civil date (H. Hinnant's algorithm).
  long long z = static_cast<long long>(serial) - 25569 + 719468;
  const long long era = z / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return DayMonthYear(year, month, day);
}

// Reads the sheet's rows once the header is known.
class SheetReader {
 public:
  // `indexes`: made of `lists` beforehand, or null to make them here.
  SheetReader(const CategoryProfile& profile, const InputLists& lists, CsvPreferences& result,
              const SheetIndexes* indexes)
      : m_profile(profile),
        m_lists(lists),
        m_result(result),
        m_ownIndexes(indexes != nullptr ? nullptr : std::make_unique<SheetIndexes>(lists)),
        m_staff(indexes != nullptr ? indexes->staff : m_ownIndexes->staff),
        m_regular(indexes != nullptr ? indexes->regularCourses : m_ownIndexes->regularCourses),
        m_optional(indexes != nullptr ? indexes->optionalCourses : m_ownIndexes->optionalCourses) {}

  // False after a problem that leaves no row readable.
  bool readHeader(const CsvRecord& header, char separator) {
    const auto columns = static_cast<int>(m_profile.hasOptionalCourse ? kColumnCount : kOptionalColumn);
    std::vector<std::string> titles;
    for (const auto& field : header.fields) titles.push_back(Trimmed(field));
    const auto usable = [&](std::optional<int> column) { return column && *column < columns; };
    std::vector<std::optional<int>> columnOf(titles.size());
    // A title that is a column's name comes first; then one that starts with it or holds it.
    for (std::size_t i = 0; i < titles.size(); ++i) {
      if (const auto column = ColumnOfTitle(titles[i]); usable(column)) columnOf[i] = column;
    }
    const auto named = columnOf;  // a column named exactly is not also found inside another title
    for (std::size_t i = 0; i < titles.size(); ++i) {
      if (columnOf[i] || titles[i].empty()) continue;
      const auto column = ColumnWithinTitle(HeaderKey(titles[i]));
      const bool taken = std::find(named.begin(), named.end(), column) != named.end();
      if (usable(column) && !taken) columnOf[i] = column;
    }
    m_headerCells = titles.size();
    for (std::size_t i = 0; i < titles.size(); ++i) {
      if (!columnOf[i]) {
        if (!titles[i].empty()) m_result.unusedColumns.push_back(titles[i]);
        continue;
      }
      auto& position = m_positions[static_cast<std::size_t>(*columnOf[i])];
      if (position) {
        problem(header.row, {},
                "dos columnas son " + QuotedUtf8(kColumnTitles[static_cast<std::size_t>(*columnOf[i])]) +
                    ": la " + std::to_string(*position + 1) + "ª y la " + std::to_string(i + 1) + "ª");
        return false;
      }
      position = i;
    }
    if (!m_positions[kStaffColumn]) {
      if (const auto split = OtherSeparator(titles, separator)) {
        problem(
            header.row, {},
            "la primera fila se lee como una sola columna, " + QuotedCell(titles.front()) + ", con " +
                SeparatorName(*split) +
                " entre los nombres de las columnas: la planilla se guardó con otro "
                "separador que el que usó al escribirla. Ábrala eligiendo " +
                SeparatorName(*split) +
                " como separador de campos (en LibreOffice, en el diálogo que aparece al abrirla) y guárdela "
                "de nuevo");
        return false;
      }
      problem(
          header.row, {},
          "la primera fila debe nombrar las columnas y falta la columna «Docente» (las columnas son Docente, "
          "Turnos, Opción 1 a Opción 4" +
              (m_profile.hasOptionalCourse ? std::string(" y Optativa)") : std::string(")")));
      return false;
    }
    bool readable = true;
    for (const auto& title : m_result.unusedColumns) {
      const auto key = HeaderKey(title);
      if (ColumnOfTitle(title) || ColumnWithinTitle(key)) continue;  // a column of another category, or taken
      const auto nearest = NearestMissingColumn(key);
      if (!nearest || (!LooksLikeAColumn(key) && nearest->second > 2)) continue;
      problem(header.row, {},
              "la columna " + QuotedCell(title) + " no es ninguna de las que lee el programa. ¿Quiso decir " +
                  QuotedUtf8(kColumnTitles[static_cast<std::size_t>(nearest->first)]) + "?");
      readable = false;
    }
    for (int column = kTurnsColumn; column < columns; ++column) {
      if (m_positions[static_cast<std::size_t>(column)]) continue;
      m_result.missingColumns.emplace_back(kColumnTitles[static_cast<std::size_t>(column)]);
      m_result.keptFields.push_back(column - kTurnsColumn + kTurnsField);
    }
    return readable;
  }

  // The staff names of `records` (the rows after the header) looked up before the rows are
  // read, on the machine's threads: a name that is not in the list costs a search of the
  // whole list for its «¿Quiso decir …?», and a sheet may hold thousands, each on its own.
  // readRow takes what was found here.
  void lookUpStaffAhead(std::span<const CsvRecord> records) {
    std::vector<const CsvRecord*> named;
    for (const auto& record : records) {
      if (!cell(record, kStaffColumn).empty()) named.push_back(&record);
    }
    std::vector<StaffLookup> lookups(named.size());
    constexpr std::size_t kRowsPerThread = 1024;  // fewer are not worth a thread's start
    ParallelFor(
        named.size(),
        [&](std::size_t i) {
          const auto staffText = cell(*named[i], kStaffColumn);
          lookups[i].found = m_staff.find(staffText);
          if (lookups[i].found.empty())
            lookups[i].missing = MissingMemberText(staffText, DidYouMean(m_staff, staffText));
        },
        static_cast<unsigned>(std::min<std::size_t>(kMostLookUpThreads, named.size() / kRowsPerThread)));
    m_staffAhead.reserve(named.size());
    for (std::size_t i = 0; i < named.size(); ++i) m_staffAhead.emplace(named[i]->row, std::move(lookups[i]));
  }

  // `kinds`: each field's kind when the row is a workbook's, null for text.
  void readRow(const CsvRecord& record, char separator, const std::vector<CellKind>* kinds = nullptr) {
    // A row that is one cell holding the separator: the sheet was opened with another
    // separator and saved so. Said once for them all, after the rows (oneCellRows).
    if (record.fields.size() == 1 && m_headerCells > 1 && IsWholeRow(record.fields.front(), separator)) {
      m_oneCellRows.push_back(record);
      return;
    }
    CsvPreferenceRow row;
    row.line = record.row;
    const auto staffText = cell(record, kStaffColumn);
    row.entries.turnsText = cell(record, kTurnsColumn);
    row.blank = row.entries.turnsText.empty();
    for (int column = kFirstOptionColumn; column < kColumnCount; ++column) {
      if (!cell(record, column).empty()) row.blank = false;
    }
    if (staffText.empty()) {
      if (!row.blank) problem(record.row, {}, "falta el nombre del docente");
      return;
    }

    const auto ahead = m_staffAhead.find(record.row);
    const bool lookedUp = ahead != m_staffAhead.end();
    const auto found = lookedUp ? std::move(ahead->second.found) : m_staff.find(staffText);
    if (found.size() != 1) {
      if (found.empty()) {
        problem(record.row, {},
                lookedUp ? std::move(ahead->second.missing)
                         : MissingMemberText(staffText, DidYouMean(m_staff, staffText)));
      } else {
        problem(record.row, {},
                "hay " + std::to_string(found.size()) + " docentes llamados " + QuotedCell(staffText) +
                    " en " + std::string(m_profile.staffListFile.substr(1)) +
                    ": no se sabe a cuál corresponde esta fila");
      }
      return;
    }
    row.staff = found.front();
    row.entries.staff = row.staff;
    const auto member = Utf8Name(m_lists.staff[static_cast<std::size_t>(row.staff)]);
    if (kinds) row.refusedCell = !turnsCellIsANumber(record, *kinds, member);

    const std::size_t problemsBefore = m_result.problems.size();
    for (int k = 0; k < 4; ++k) {
      row.entries.options[static_cast<std::size_t>(k)] =
          option(record.row, member, k + 1, cell(record, kFirstOptionColumn + k));
    }
    if (m_profile.hasOptionalCourse) {
      row.entries.optionalCourse = optionalCourse(record.row, member, cell(record, kOptionalColumn));
    }
    row.resolved = m_result.problems.size() == problemsBefore;
    m_result.rows.push_back(std::move(row));
  }

 private:
  [[nodiscard]] std::string cell(const CsvRecord& record, int column) const {
    const auto& position = m_positions[static_cast<std::size_t>(column)];
    if (!position || *position >= record.fields.size()) return {};
    return Trimmed(record.fields[*position]);
  }

  // Whether `cell` holds as many cells as the header has, separated by `separator`: a whole
  // row kept in one cell.
  [[nodiscard]] bool IsWholeRow(const std::string& cell, char separator) const {
    if (cell.find(separator) == std::string::npos) return false;
    auto split = ParseCsv(cell, {});
    return split.ok() && split->separator == separator && split->records.size() == 1 &&
           split->records.front().fields.size() == m_headerCells;
  }

  // A workbook's turns cell that holds a date or a number with decimals: a problem that names
  // the cell (what was typed is not what the clerk meant, so it is not recorded).
  bool turnsCellIsANumber(const CsvRecord& record, const std::vector<CellKind>& kinds,
                          const std::string& member) {
    const auto& position = m_positions[kTurnsColumn];
    if (!position || *position >= kinds.size()) return true;
    const auto kind = kinds[*position];
    const auto text = cell(record, kTurnsColumn);
    const auto where = "Turnos: la celda " + CellName(*position, record.row);
    if (kind == CellKind::Date) {
      problem(record.row, member,
              where + " tiene una fecha (" + DateText(text) +
                  "), no un número de turnos: escriba el número en una celda con formato de número");
      return false;
    }
    if (kind == CellKind::Number && text.find_first_of(".eE") != std::string::npos) {
      std::string shown = text;
      std::replace(shown.begin(), shown.end(), '.', ',');
      problem(record.row, member,
              where + " tiene un número con decimales (" + shown + "), y los turnos son un número entero");
      return false;
    }
    return true;
  }

  // One problem for the rows that read as a single cell (readRow), at the first of them.
 public:
  void oneCellRows(char separator) {
    if (m_oneCellRows.empty()) return;
    const auto count = m_oneCellRows.size();
    problem(
        m_oneCellRows.front().row, {},
        (count == 1 ? std::string("la fila se lee") : std::to_string(count) + " filas se leen") +
            " como una sola celda con " + SeparatorName(separator) + " adentro (" +
            QuotedCell(m_oneCellRows.front().fields.front()) +
            "): la planilla se abrió con otro separador y se guardó así. Ábrala eligiendo " +
            SeparatorName(separator) +
            " como separador de campos (en LibreOffice, en el diálogo que aparece al abrirla) y guárdela de "
            "nuevo");
  }

 private:
  // The column of the sheet's kind not found in the header whose name is nearest `key`, and
  // how many letters apart.
  std::optional<std::pair<int, int>> NearestMissingColumn(const std::string& key) const {
    const int columns = m_profile.hasOptionalCourse ? kColumnCount : kOptionalColumn;
    std::optional<std::pair<int, int>> nearest;
    for (int column = 0; column < columns; ++column) {
      if (m_positions[static_cast<std::size_t>(column)]) continue;
      const int distance = EditDistance(key, HeaderKey(kColumnTitles[static_cast<std::size_t>(column)]));
      if (!nearest || distance < nearest->second) nearest = {column, distance};
    }
    return nearest;
  }

  void problem(int line, std::string member, std::string text) {
    m_result.problems.push_back({line, std::move(member), std::move(text)});
  }

  static bool IsNone(const std::string& text) { return text.empty() || FoldName(text) == "ninguna"; }

  // Option k's CourseList index; 0 for none, and 0 after a problem.
  int option(int line, const std::string& member, int k, const std::string& text) {
    if (IsNone(text)) return 0;
    const auto file = m_profile.courseFile.substr(1);
    const std::string where = "Opción " + std::to_string(k) + ": ";
    const auto found = Shifted(m_regular.find(text), 1);
    if (found.size() == 1) return found.front();
    if (found.size() > 1) {
      problem(line, member, where + AmbiguousCourse(text, found, file));
    } else if (!m_optional.find(text).empty()) {
      problem(line, member,
              where + QuotedCell(text) + " es una optativa no regular: va en la columna Optativa");
    } else {
      problem(line, member,
              where + "no hay ninguna materia llamada " + QuotedCell(text) + " en " + std::string(file) +
                  DidYouMean(m_regular, text));
    }
    return 0;
  }

  // The optional course's position in the optional list; 0 for none, and 0 after a problem.
  int optionalCourse(int line, const std::string& member, const std::string& text) {
    if (IsNone(text)) return 0;
    const auto file = m_profile.optionalCourseFile.substr(1);
    const auto found = Shifted(m_optional.find(text), 1);
    if (found.size() == 1) return found.front();
    if (found.size() > 1) {
      problem(line, member, "Optativa: " + AmbiguousCourse(text, found, file));
    } else if (!m_regular.find(text).empty()) {
      problem(line, member,
              "Optativa: " + QuotedCell(text) + " no es una optativa no regular: va en una opción");
    } else {
      problem(line, member,
              "Optativa: no hay ninguna optativa llamada " + QuotedCell(text) + " en " + std::string(file) +
                  DidYouMean(m_optional, text));
    }
    return 0;
  }

  const CategoryProfile& m_profile;
  const InputLists& m_lists;
  CsvPreferences& m_result;
  std::array<std::optional<std::size_t>, kColumnCount> m_positions{};
  // The lists' names, folded once for every row: the staff, the regular courses (CourseList
  // 1 … RegularCourseCount) and the optional ones.
  std::unique_ptr<SheetIndexes> m_ownIndexes;
  const NameIndex& m_staff;
  const NameIndex& m_regular;
  const NameIndex& m_optional;
  // What lookUpStaffAhead found for each row (by its number in the sheet).
  struct StaffLookup {
    std::vector<int> found;
    std::string missing;  // the problem of a name not in the list, with DidYouMean's hint
  };
  // The problem of a row whose name `staffText` is not in the staff list.
  [[nodiscard]] std::string MissingMemberText(const std::string& staffText, const std::string& hint) const {
    return "no hay ningún docente llamado " + QuotedCell(staffText) + " en " +
           std::string(m_profile.staffListFile.substr(1)) + hint;
  }
  static constexpr unsigned kMostLookUpThreads = 16;
  std::unordered_map<int, StaffLookup> m_staffAhead;
  std::vector<CsvRecord> m_oneCellRows;
  std::size_t m_headerCells = 0;
};

bool IsBlankRecord(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return Trimmed(field).empty(); });
}

// The first sheet of a workbook, read as a CSV sheet's records are.
CsvPreferences ReadPreferencesWorkbook(const CategoryProfile& profile, const InputLists& lists,
                                       std::string_view bytes, std::string_view fileLabel,
                                       const SheetIndexes* indexes) {
  CsvPreferences result;
  auto workbook = ReadWorkbook(bytes, fileLabel);
  if (!workbook) {
    result.problems.push_back({0, {}, std::string(fileLabel) + ": " + workbook.error().reason});
    return result;
  }
  result.workbook = workbook->format;
  result.sheetName = workbook->name;
  result.sheetCount = workbook->sheetCount;
  SheetReader reader(profile, lists, result, indexes);
  bool headerRead = false;
  // No separator: a cell is a cell (a row kept whole in one cell is still found by the header).
  constexpr char kNoSeparator = '\0';
  for (auto& row : workbook->rows) {
    const CsvRecord record{row.row, row.row, std::move(row.cells)};
    if (IsBlankRecord(record)) continue;
    if (!headerRead) {
      if (!reader.readHeader(record, kNoSeparator)) return result;
      headerRead = result.headerRead = true;
      continue;
    }
    reader.readRow(record, kNoSeparator, &row.kinds);
  }
  if (!headerRead) result.problems.push_back({0, {}, "la primera hoja del libro no tiene ninguna fila"});
  return result;
}

}  // namespace

std::string PreferenceCellText(const InputLists& lists, int field, const PreferenceCell& cell) {
  if (!cell) return {};
  const int value = *cell;
  if (field == kTurnsField) return std::to_string(value);
  if (value == 0) return {};
  if (field == kOptionalCourseField) {
    const int index = lists.regularCourseCount + value;
    if (value < 0 || index > lists.lastCourseIndex())
      return Windows1252ToUtf8(UnknownOptionalCourseName(value));
    return Utf8Name(lists.courses[static_cast<std::size_t>(index)]);
  }
  if (value < 0 || value > lists.lastCourseIndex()) return Windows1252ToUtf8(UnknownCourseName(value));
  return Utf8Name(lists.courses[static_cast<std::size_t>(value)]);
}

std::vector<std::vector<std::string>> PreferenceSheetRows(const CategoryProfile& profile,
                                                          const InputLists& lists,
                                                          const PreferenceTable& table) {
  std::vector<std::vector<std::string>> rows;
  rows.emplace_back(kColumnTitles.begin(), kColumnTitles.begin() + 2 + profile.fieldsPerRow - 1);
  for (int row = 0; row < table.rows(); ++row) {
    std::vector<std::string> fields{Utf8Name(lists.staff[static_cast<std::size_t>(row)])};
    for (int field = 0; field < table.fields(); ++field) {
      fields.push_back(PreferenceCellText(lists, field, table.cell(row, field)));
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::string FormatPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                 const PreferenceTable& table) {
  CsvSheetWriter sheet;
  for (const auto& row : PreferenceSheetRows(profile, lists, table)) sheet.add(row);
  return sheet.bytes();
}

SheetToWrite CoursesSheet(const InputLists& lists) {
  // Column A the regular courses, column B the optional ones (Prof), one per row.
  SheetToWrite courses;
  courses.name = kCoursesSheetName;
  courses.headerRow = false;
  const auto regular = static_cast<std::size_t>(lists.regularCourseCount);
  const auto optional = static_cast<std::size_t>(lists.lastCourseIndex()) - regular;
  courses.rows.resize(std::max(regular, optional));
  for (std::size_t i = 0; i < courses.rows.size(); ++i) {
    auto& row = courses.rows[i];
    row.resize(2);
    if (i < regular) row[0] = Utf8Name(lists.courses[i + 1]);
    if (i < optional) row[1] = Utf8Name(lists.courses[regular + 1 + i]);
  }
  courses.hidden = true;
  return courses;
}

SheetToWrite PreferencesSheet(const CategoryProfile& profile, std::vector<std::vector<std::string>> rows) {
  SheetToWrite sheet;
  sheet.name = kPreferencesSheetName;
  sheet.rows = std::move(rows);
  const std::string course = "Elija una materia de la lista (o deje la celda vacía para ninguna).";
  for (int k = 0; k < kOptionCount; ++k) {
    sheet.lists.push_back({static_cast<std::size_t>(kFirstOptionColumn + k), std::string(kCoursesSheetName),
                           0, "Materia", "Esa materia no está en la lista. " + course});
  }
  if (profile.hasOptionalCourse) {
    sheet.lists.push_back(
        {kOptionalColumn, std::string(kCoursesSheetName), 1, "Optativa",
         "Esa optativa no está en la lista. Elija una de la lista (o deje la celda vacía)."});
  }
  return sheet;
}

Result<std::string> FormatPreferencesWorkbook(const CategoryProfile& profile, const InputLists& lists,
                                              const PreferenceTable& table) {
  return WorkbookBytes(
      {PreferencesSheet(profile, PreferenceSheetRows(profile, lists, table)), CoursesSheet(lists)});
}

struct ParsedSheet::Text {
  std::optional<CsvPreferences> refused;  // what a sheet that cannot be read as rows says
  TextEncoding encoding = TextEncoding::Utf8;
  CsvText csv;
};

ParsedSheet::ParsedSheet(std::string_view bytes, std::string_view fileLabel, std::unique_ptr<Text> text)
    : m_bytes(bytes), m_label(fileLabel), m_text(std::move(text)) {}
ParsedSheet::ParsedSheet(ParsedSheet&&) noexcept = default;
ParsedSheet& ParsedSheet::operator=(ParsedSheet&&) noexcept = default;
ParsedSheet::~ParsedSheet() = default;

ParsedSheet ParsePreferencesSheet(std::string_view bytes, std::string_view fileLabel) {
  // A workbook is read whole with the lists (data/workbook.h).
  if (LooksLikeZip(bytes)) return ParsedSheet(bytes, fileLabel, nullptr);
  auto text = std::make_unique<ParsedSheet::Text>();
  const auto refuse = [&](int line, std::string reason, std::optional<TextEncoding> readAs = std::nullopt) {
    auto& refused = text->refused.emplace();
    refused.problems.push_back({line, {}, std::move(reason)});
    if (readAs) {
      refused.readAsText = true;
      refused.encoding = *readAs;
    }
    return ParsedSheet(bytes, fileLabel, std::move(text));
  };
  if (const auto kind = KnownNonSheetKind(bytes)) {
    return refuse(
        0, std::string(fileLabel) + " es " + *kind + ", no una planilla: " + std::string(kSaveAsSheet));
  }
  if (LooksLikeUtf16(bytes)) return refuse(0, std::string(kUtf16Sheet));
  // The lists' one verdict on the encoding: mixed, or converted twice, is not read at all.
  if (auto wrong = EncodingProblem(bytes, std::string(fileLabel))) {
    return refuse(
        0, wrong->reason + (wrong->line > 0 ? " (línea " + std::to_string(wrong->line) + " del archivo)"
                                            : std::string()));
  }
  const auto decoded = DecodeSpreadsheetText(bytes);
  auto csv = ParseCsv(decoded.utf8, fileLabel);
  if (!csv) return refuse(csv.error().line, csv.error().reason, decoded.encoding);
  text->encoding = decoded.encoding;
  text->csv = std::move(csv.value());
  return ParsedSheet(bytes, fileLabel, std::move(text));
}

CsvPreferences ReadPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                  std::string_view bytes, std::string_view fileLabel) {
  return ReadPreferencesCsv(profile, lists, ParsePreferencesSheet(bytes, fileLabel), nullptr);
}

CsvPreferences ReadPreferencesCsv(const CategoryProfile& profile, const InputLists& lists, ParsedSheet parsed,
                                  const SheetIndexes* indexes) {
  if (!parsed.m_text) return ReadPreferencesWorkbook(profile, lists, parsed.m_bytes, parsed.m_label, indexes);
  auto text = std::move(parsed.m_text);
  if (text->refused) return std::move(*text->refused);
  CsvPreferences result;
  result.readAsText = true;
  result.encoding = text->encoding;
  const auto& csv = text->csv;
  result.separator = csv.separator;

  // The sheet's records are let go once the rows are read (data/lasting.h): what is kept
  // grows with the sheets read, not with the lists, as the reader's name indexes would.
  auto reader = std::make_unique<SheetReader>(profile, lists, result, indexes);
  const auto letGo = [&] {
    reader.reset();
    Release(std::move(text));
  };
  bool headerRead = false;
  for (std::size_t i = 0; i < csv.records.size(); ++i) {
    const auto& record = csv.records[i];
    if (IsBlankRecord(record)) continue;
    if (!headerRead) {
      if (!reader->readHeader(record, csv.separator)) {
        letGo();
        return result;
      }
      headerRead = result.headerRead = true;
      reader->lookUpStaffAhead(std::span(csv.records).subspan(i + 1));
      continue;
    }
    reader->readRow(record, csv.separator);
  }
  reader->oneCellRows(csv.separator);
  letGo();
  if (!headerRead) result.problems.push_back({0, {}, "el archivo no tiene ninguna fila"});
  return result;
}

std::string DidYouMean(const NameIndex& names, std::string_view typed) {
  constexpr std::size_t kMaxSuggestions = 5;
  const auto similar = names.resembling(typed, kMaxSuggestions);
  if (similar.empty() || similar.size() > kMaxSuggestions) return {};
  std::string text = ". ¿Quiso decir ";
  for (std::size_t i = 0; i < similar.size(); ++i) {
    if (i > 0) text += i + 1 < similar.size() ? ", " : " o ";
    text += QuotedUtf8(Utf8Name(names.name(similar[i])));
  }
  return text + "?";
}

}  // namespace tarvelo
