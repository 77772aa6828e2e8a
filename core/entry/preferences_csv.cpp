#include "entry/preferences_csv.h"

#include <algorithm>
#include <array>
#include <optional>

#include "assignment/explain/name_folding.h"
#include "data/preference_store.h"
#include "data/windows1252.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

constexpr std::size_t kMaxSuggestions = 5;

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

// A header cell as a key: folded like a name, then letters and digits only.
std::string HeaderKey(std::string_view cell) {
  std::string key;
  for (const char c : FoldName(cell)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
  }
  return key;
}

bool IsOneOf(const std::string& key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Option k (1 to 4) as a header key: "opcion1", "1opcion", "primeraopcion", "preferencia1",
// "1raopcion", …
bool IsOptionKey(const std::string& key, int k) {
  static constexpr std::array<std::string_view, 4> kOrdinals = {"primera", "segunda", "tercera", "cuarta"};
  static constexpr std::array<std::string_view, 4> kShort = {"1ra", "2da", "3ra", "4ta"};
  const std::string digit = std::to_string(k);
  const auto index = static_cast<std::size_t>(k - 1);
  for (const std::string_view base : {"opcion", "preferencia", "eleccion"}) {
    for (const std::string& mark :
         {digit, digit + "a", std::string(kOrdinals[index]), std::string(kShort[index])}) {
      if (key == std::string(base) + mark || key == mark + std::string(base)) return true;
    }
  }
  return false;
}

std::optional<int> ColumnOfHeader(const std::string& key) {
  if (IsOneOf(key, {"docente", "nombre", "profesor", "profesora", "ayudante", "apellidoynombre",
                    "apellidoynombres", "apellidosynombres", "nombreyapellido", "nombresyapellidos",
                    "nombrecompleto"})) {
    return kStaffColumn;
  }
  if (IsOneOf(key, {"turnos", "cantturnos", "cantidadturnos", "cantidaddeturnos", "cantdeturnos",
                    "turnosacubrir", "cantdeturnosacubrir", "cantidaddeturnosacubrir", "cargadocente"})) {
    return kTurnsColumn;
  }
  for (int k = 1; k <= 4; ++k) {
    if (IsOptionKey(key, k)) return kFirstOptionColumn + k - 1;
  }
  if (IsOneOf(key, {"optativa", "optativanoregular", "materiaoptativa"})) return kOptionalColumn;
  return std::nullopt;
}

// A form's grid question exports one column per row of the grid, titled
// "Question [Row]": "Materias [Primera opción]" names the row's column.
std::optional<int> ColumnOfTitle(const std::string& title) {
  if (const auto column = ColumnOfHeader(HeaderKey(title))) return column;
  const auto open = title.rfind('[');
  if (open == std::string::npos || title.back() != ']') return std::nullopt;
  return ColumnOfHeader(HeaderKey(std::string_view(title).substr(open + 1, title.size() - open - 2)));
}

int EditDistance(std::string_view a, std::string_view b) {
  std::vector<int> previous(b.size() + 1);
  std::vector<int> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// The CourseList indices from `first` to `last` whose name folds to `folded`.
std::vector<int> FindCourses(const InputLists& lists, int first, int last, const std::string& folded) {
  std::vector<int> found;
  for (int i = first; i <= last; ++i) {
    if (FoldName(Utf8Name(lists.courses[static_cast<std::size_t>(i)])) == folded) found.push_back(i);
  }
  return found;
}

// "«X» es el nombre de 2 materias de Teoricas.txt, la 3ª y la 7ª: no se sabe cuál"
std::string AmbiguousCourse(const std::string& text, const std::vector<int>& positions,
                            std::string_view file) {
  std::string which;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) which += i + 1 < positions.size() ? ", " : " y ";
    which += "la " + std::to_string(positions[i]) + "ª";
  }
  return QuotedUtf8(text) + " es el nombre de " + std::to_string(positions.size()) + " materias de " +
         std::string(file) + ", " + which + ": no se sabe cuál";
}

std::vector<std::string> CourseNames(const InputLists& lists, int first, int last) {
  return {lists.courses.begin() + first, lists.courses.begin() + last + 1};
}

// Reads the sheet's rows once the header is known.
class SheetReader {
 public:
  SheetReader(const CategoryProfile& profile, const InputLists& lists, CsvPreferences& result)
      : m_profile(profile), m_lists(lists), m_result(result) {}

  // False after a problem that leaves no row readable.
  bool readHeader(const CsvRecord& header) {
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
      const auto title = Trimmed(header.fields[i]);
      const auto column = ColumnOfTitle(title);
      if (!column || (*column == kOptionalColumn && !m_profile.hasOptionalCourse)) {
        if (!title.empty()) m_result.unusedColumns.push_back(title);
        continue;
      }
      auto& position = m_positions[static_cast<std::size_t>(*column)];
      if (position) {
        problem(header.line, {},
                "dos columnas son " + QuotedUtf8(kColumnTitles[static_cast<std::size_t>(*column)]) + ": la " +
                    std::to_string(*position + 1) + "ª y la " + std::to_string(i + 1) + "ª");
        return false;
      }
      position = i;
    }
    bool complete = true;
    for (const int required : {kStaffColumn, kTurnsColumn}) {
      if (!m_positions[static_cast<std::size_t>(required)]) {
        problem(header.line, {},
                "la primera fila debe nombrar las columnas y falta la columna " +
                    QuotedUtf8(kColumnTitles[static_cast<std::size_t>(required)]) +
                    " (las columnas son Docente, Turnos, Opción 1 a Opción 4" +
                    (m_profile.hasOptionalCourse ? std::string(" y Optativa)") : std::string(")")));
        complete = false;
      }
    }
    const int lastColumn = m_profile.hasOptionalCourse ? kOptionalColumn : kFirstOptionColumn + 3;
    for (int column = kFirstOptionColumn; column <= lastColumn; ++column) {
      if (!m_positions[static_cast<std::size_t>(column)]) {
        m_result.missingColumns.emplace_back(kColumnTitles[static_cast<std::size_t>(column)]);
      }
    }
    return complete;
  }

  void readRow(const CsvRecord& record) {
    CsvPreferenceRow row;
    row.line = record.line;
    const auto staffText = cell(record, kStaffColumn);
    row.entries.turnsText = cell(record, kTurnsColumn);
    row.blank = row.entries.turnsText.empty();
    for (int column = kFirstOptionColumn; column < kColumnCount; ++column) {
      if (!cell(record, column).empty()) row.blank = false;
    }
    if (staffText.empty()) {
      if (!row.blank) problem(record.line, {}, "falta el nombre del docente");
      return;
    }

    const auto found = FindStaffByName(m_lists, staffText);
    if (found.size() != 1) {
      if (found.empty()) {
        problem(record.line, {},
                "no hay ningún docente llamado " + QuotedUtf8(staffText) + " en " +
                    std::string(m_profile.staffListFile.substr(1)) + DidYouMean(m_lists.staff, staffText));
      } else {
        problem(record.line, {},
                "hay " + std::to_string(found.size()) + " docentes llamados " + QuotedUtf8(staffText) +
                    " en " + std::string(m_profile.staffListFile.substr(1)) +
                    ": no se sabe a cuál corresponde esta fila");
      }
      return;
    }
    row.staff = found.front();
    row.entries.staff = row.staff;
    const auto member = Utf8Name(m_lists.staff[static_cast<std::size_t>(row.staff)]);

    const std::size_t problemsBefore = m_result.problems.size();
    for (int k = 0; k < 4; ++k) {
      row.entries.options[static_cast<std::size_t>(k)] =
          option(record.line, member, k + 1, cell(record, kFirstOptionColumn + k));
    }
    if (m_profile.hasOptionalCourse) {
      row.entries.optionalCourse = optionalCourse(record.line, member, cell(record, kOptionalColumn));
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

  void problem(int line, std::string member, std::string text) {
    m_result.problems.push_back({line, std::move(member), std::move(text)});
  }

  static bool IsNone(const std::string& text) { return text.empty() || FoldName(text) == "ninguna"; }

  // Option k's CourseList index; 0 for none, and 0 after a problem.
  int option(int line, const std::string& member, int k, const std::string& text) {
    if (IsNone(text)) return 0;
    const auto folded = FoldName(text);
    const int regular = m_lists.regularCourseCount;
    const auto file = m_profile.courseFile.substr(1);
    const std::string where = "Opción " + std::to_string(k) + ": ";
    const auto found = FindCourses(m_lists, 1, regular, folded);
    if (found.size() == 1) return found.front();
    if (found.size() > 1) {
      problem(line, member, where + AmbiguousCourse(text, found, file));
    } else if (!FindCourses(m_lists, regular + 1, m_lists.lastCourseIndex(), folded).empty()) {
      problem(line, member,
              where + QuotedUtf8(text) + " es una optativa no regular: va en la columna Optativa");
    } else {
      problem(line, member,
              where + "no hay ninguna materia llamada " + QuotedUtf8(text) + " en " + std::string(file) +
                  DidYouMean(CourseNames(m_lists, 1, regular), text));
    }
    return 0;
  }

  // The optional course's position in the optional list; 0 for none, and 0 after a problem.
  int optionalCourse(int line, const std::string& member, const std::string& text) {
    if (IsNone(text)) return 0;
    const auto folded = FoldName(text);
    const int regular = m_lists.regularCourseCount;
    const auto file = m_profile.optionalCourseFile.substr(1);
    auto found = FindCourses(m_lists, regular + 1, m_lists.lastCourseIndex(), folded);
    for (auto& index : found) index -= regular;
    if (found.size() == 1) return found.front();
    if (found.size() > 1) {
      problem(line, member, "Optativa: " + AmbiguousCourse(text, found, file));
    } else if (!FindCourses(m_lists, 1, regular, folded).empty()) {
      problem(line, member,
              "Optativa: " + QuotedUtf8(text) + " no es una optativa no regular: va en una opción");
    } else {
      problem(line, member,
              "Optativa: no hay ninguna optativa llamada " + QuotedUtf8(text) + " en " + std::string(file) +
                  DidYouMean(CourseNames(m_lists, regular + 1, m_lists.lastCourseIndex()), text));
    }
    return 0;
  }

  const CategoryProfile& m_profile;
  const InputLists& m_lists;
  CsvPreferences& m_result;
  std::array<std::optional<std::size_t>, kColumnCount> m_positions{};
};

bool IsBlankRecord(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return Trimmed(field).empty(); });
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

std::string FormatPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                 const PreferenceTable& table) {
  std::vector<std::vector<std::string>> records;
  records.emplace_back(kColumnTitles.begin(), kColumnTitles.begin() + 2 + profile.fieldsPerRow - 1);
  for (int row = 0; row < table.rows(); ++row) {
    std::vector<std::string> fields{Utf8Name(lists.staff[static_cast<std::size_t>(row)])};
    for (int field = 0; field < table.fields(); ++field) {
      fields.push_back(PreferenceCellText(lists, field, table.cell(row, field)));
    }
    records.push_back(std::move(fields));
  }
  return FormatSpreadsheet(records);
}

CsvPreferences ReadPreferencesCsv(const CategoryProfile& profile, const InputLists& lists,
                                  std::string_view bytes, std::string_view fileLabel) {
  CsvPreferences result;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    result.problems.push_back({0, {}, std::string(kUtf16Sheet)});
    return result;
  }
  const auto decoded = DecodeSpreadsheetText(bytes);
  result.encoding = decoded.encoding;
  auto csv = ParseCsv(decoded.utf8, fileLabel);
  if (!csv) {
    result.problems.push_back({csv.error().line, {}, csv.error().reason});
    return result;
  }
  result.separator = csv->separator;

  SheetReader reader(profile, lists, result);
  bool headerRead = false;
  for (const auto& record : csv->records) {
    if (IsBlankRecord(record)) continue;
    if (!headerRead) {
      if (!reader.readHeader(record)) return result;
      headerRead = true;
      continue;
    }
    reader.readRow(record);
  }
  if (!headerRead) result.problems.push_back({0, {}, "el archivo no tiene ninguna fila"});
  return result;
}

std::vector<int> NamesResembling(const std::vector<std::string>& names, std::string_view typed) {
  // Every word typed found in the name: the rule `explain` uses for staff names.
  InputLists asStaff;
  asStaff.staff = names;
  auto found = StaffNamesResembling(asStaff, typed);
  if (!found.empty()) return found;

  const auto wanted = FoldName(typed);
  const int allowed = std::max(1, static_cast<int>(wanted.size()) / 6);
  int best = allowed + 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int distance = EditDistance(wanted, FoldName(Utf8Name(names[i])));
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
  std::string text = ". ¿Quiso decir ";
  for (std::size_t i = 0; i < similar.size(); ++i) {
    if (i > 0) text += i + 1 < similar.size() ? ", " : " o ";
    text += QuotedUtf8(Utf8Name(names[static_cast<std::size_t>(similar[i])]));
  }
  return text + "?";
}

}  // namespace tarvelo
