#include "data/input_lists.h"

#include <algorithm>
#include <utility>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/list_reader.h"
#include "data/text_decoding.h"
#include "data/windows1252.h"

namespace tarvelo {
namespace {

const std::string kTooManyEntries =
    "tiene más de " + std::to_string(kMaxListEntries) + " elementos, el máximo que admite el programa";

std::string CourseWhat(const std::string& name) {
  if (name.empty()) return "la materia sin nombre";
  return "la materia «" + Windows1252ToUtf8(name) + "»";
}

Result<std::string> ReadList(const std::filesystem::path& appFolder, std::string_view literal,
                             std::string& label) {
  const auto file = ResolveDataPath(appFolder, literal);
  label = PathText(file);
  return ReadWholeFile(file);
}

// A list file's text, decoded once, and the name to give it in messages.
struct DecodedList {
  const DecodedText& text;
  const std::string& label;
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

std::string Shown(std::string_view name) { return "«" + Windows1252ToUtf8(name) + "»"; }

// «a», «b» y «c»
std::string ShownNames(const std::vector<ListItem>& items, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += i + 1 == count ? " y " : ", ";
    out += Shown(items[i].text);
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

// The staff list's lines that hold more than one item: a line that ends in the separator
// stops the loading, a line with several names is a warning.
struct LineFindings {
  std::vector<Error> stops;
  std::vector<Error> warnings;
};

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
    const auto count = std::to_string(items.size());
    findings.warnings.push_back(Error{label, line.line,
                                      "hay " + count + " nombres en la misma línea (" +
                                          ShownNames(items, items.size()) + "), que se leen como " + count +
                                          " docentes: " + std::string(kOneNameHint) + ": " +
                                          AsQuotedName(items, items.size(), separator)});
  }
  return findings;
}

Result<std::vector<std::string>> ParseNames(const DecodedList& list, char separator) {
  ListReader reader(list.text, list.label, separator);
  std::vector<std::string> names;
  while (!reader.atEnd()) {
    auto item = reader.next();
    if (!item.ok()) return item.error();
    if (names.size() == static_cast<std::size_t>(kMaxListEntries)) {
      return Error{list.label, item->line, kTooManyEntries};
    }
    names.push_back(std::move(item->text));
  }
  return names;
}

Result<std::vector<PracticalCourse>> ParsePractical(const DecodedList& list, char separator) {
  ListReader reader(list.text, list.label, separator);
  std::vector<PracticalCourse> courses;
  while (!reader.atEnd()) {
    auto name = reader.next();
    if (!name.ok()) return name.error();
    if (courses.size() == static_cast<std::size_t>(kMaxListEntries)) {
      return Error{list.label, name->line, kTooManyEntries};
    }
    const auto what = CourseWhat(name->text);
    std::int16_t turns[2] = {0, 0};
    for (auto& number : turns) {
      if (reader.atEnd()) {
        return Error{list.label, name->line, what + ": faltan los números de turnos (deben ser dos)"};
      }
      const int line = reader.line();
      auto read = reader.nextNumber(what);
      if (!read.ok()) return read.error();
      if (*read < 0) {
        return Error{list.label, line,
                     what + ": la cantidad de turnos no puede ser negativa (" + std::to_string(*read) + ")"};
      }
      number = *read;
    }
    courses.push_back({std::move(name->text), turns[0], turns[1]});
  }
  return courses;
}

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
                             "el nombre " + Shown(named->text) +
                                 " tiene «;», que el programa lee como parte del nombre: si la planilla lo "
                                 "usó como separador, guárdela con «,» (una lista se lee con «;» solo cuando "
                                 "todas sus líneas lo tienen)"});
  }
  return warnings;
}

// ListSeparator of a decoded list.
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
  if (ParsePractical(list, ',').ok()) return ',';
  for (const auto& line : *lines) {
    if (line.items.size() != 3) return ',';
  }
  return ParsePractical(list, ';').ok() ? ';' : ',';
}

// Every finding of a list: its line shapes (staff list) and the code page 850 look.
LineFindings Findings(const DecodedList& list, ListRole role) {
  LineFindings findings;
  const char separator = Separator(list, role);
  auto lines = ReadLines(list, separator);
  if (!lines.ok()) return findings;
  if (role == ListRole::Staff) findings = StaffLineFindings(*lines, list.label, separator);
  if (role == ListRole::Staff && separator == ',') {
    for (auto& warning : SemicolonsInNames(list, *lines)) findings.warnings.push_back(std::move(warning));
  }
  if (role == ListRole::PracticalCourses && separator == ',' && !ParsePractical(list, ',').ok()) {
    auto semicolons = ReadLines(list, ';');
    if (const int line = semicolons.ok() ? FirstSeparatorLine(*semicolons) : 0; line > 0) {
      findings.warnings.push_back(Error{list.label, line, "tiene «;»: " + std::string(kSeparatorRule)});
    }
  }
  if (auto finding = CodePage850Finding(list.text.text, list.label)) findings.warnings.push_back(*finding);
  return findings;
}

Result<std::vector<std::string>> ParseStaff(const DecodedList& list) {
  const char separator = Separator(list, ListRole::Staff);
  auto lines = ReadLines(list, separator);
  if (!lines.ok()) return lines.error();
  auto findings = StaffLineFindings(*lines, list.label, separator);
  if (!findings.stops.empty()) return findings.stops.front();
  return ParseNames(list, separator);
}

Result<std::vector<PracticalCourse>> ParseCourses(const DecodedList& list) {
  const char separator = Separator(list, ListRole::PracticalCourses);
  auto courses = ParsePractical(list, separator);
  if (courses.ok() || separator == ';') return courses;
  auto lines = ReadLines(list, ';');
  const int semicolonLine = lines.ok() ? FirstSeparatorLine(*lines) : 0;
  if (semicolonLine == 0) return courses;
  Error error = courses.error();
  error.reason += ". Puede deberse al «;» de la línea " + std::to_string(semicolonLine) + ": " +
                  std::string(kSeparatorRule);
  return error;
}

// `parse` applied to the decoded `source`, or the decoding's error.
template <class Parse>
auto OnDecoded(const ListSource& source, Parse parse) -> decltype(parse(std::declval<const DecodedList&>())) {
  auto decoded = DecodeText(source.bytes, source.label);
  if (!decoded.ok()) return decoded.error();
  return parse(DecodedList{*decoded, source.label});
}

}  // namespace

char ListSeparator(const ListSource& source, ListRole role) {
  auto decoded = DecodeText(source.bytes, source.label);
  return decoded.ok() ? Separator({*decoded, source.label}, role) : ',';
}

Result<std::vector<std::string>> ParseNameList(const ListSource& source) {
  return OnDecoded(source, [](const DecodedList& list) { return ParseNames(list, ','); });
}

Result<std::vector<std::string>> ParseStaffList(const ListSource& source) {
  return OnDecoded(source, ParseStaff);
}

Result<std::vector<PracticalCourse>> ParsePracticalCourses(const ListSource& source) {
  return OnDecoded(source, ParseCourses);
}

std::vector<Error> ListFindings(const ListSource& source, ListRole role) {
  auto decoded = DecodeText(source.bytes, source.label);
  if (!decoded.ok()) return {};
  auto findings = Findings({*decoded, source.label}, role);
  auto all = std::move(findings.stops);
  all.insert(all.end(), findings.warnings.begin(), findings.warnings.end());
  std::stable_sort(all.begin(), all.end(), [](const Error& a, const Error& b) { return a.line < b.line; });
  return all;
}

std::optional<Error> SeparatorNote(const ListSource& source, ListRole role) {
  if (ListSeparator(source, role) != ';') return std::nullopt;
  return Error{source.label, 0,
               "usa «;» como separador (una planilla con configuración regional española): se leyó así"};
}

Result<InputLists> ParseInputLists(const CategoryProfile& profile, const ListSource& staff,
                                   const ListSource& courses, const ListSource& optionalCourses) {
  InputLists lists;
  const auto staffText = DecodeText(staff.bytes, staff.label);
  if (!staffText.ok()) return staffText.error();
  const DecodedList staffList{*staffText, staff.label};
  auto names = ParseStaff(staffList);
  if (!names.ok()) return names.error();
  if (std::all_of(names->begin(), names->end(), [](const std::string& name) { return name.empty(); })) {
    return Error{staff.label, 0, "no contiene ningún nombre"};
  }
  lists.staff = std::move(names.value());
  lists.warnings = Findings(staffList, ListRole::Staff).warnings;
  lists.courses.emplace_back(kNoCourse);

  const auto courseText = DecodeText(courses.bytes, courses.label);
  if (!courseText.ok()) return courseText.error();
  const DecodedList courseList{*courseText, courses.label};
  if (profile.itemsPerCourse == 1) {
    auto regular = ParseNames(courseList, ',');
    if (!regular.ok()) return regular.error();
    lists.courses.insert(lists.courses.end(), regular->begin(), regular->end());
  } else {
    auto practical = ParseCourses(courseList);
    if (!practical.ok()) return practical.error();
    const bool ownIsFirst = profile.ownTurnsItem.value_or(0) == 0;
    lists.courseTurns.push_back({0, 0});
    for (auto& course : practical.value()) {
      lists.courses.push_back(std::move(course.name));
      lists.courseTurns.push_back(ownIsFirst ? std::array{course.firstTurns, course.secondTurns}
                                             : std::array{course.secondTurns, course.firstTurns});
    }
  }
  lists.regularCourseCount = lists.lastCourseIndex();
  const auto courseRole = profile.itemsPerCourse == 1 ? ListRole::CourseNames : ListRole::PracticalCourses;
  for (auto& warning : Findings(courseList, courseRole).warnings)
    lists.warnings.push_back(std::move(warning));

  if (profile.hasOptionalCourse) {
    const auto optionalText = DecodeText(optionalCourses.bytes, optionalCourses.label);
    if (!optionalText.ok()) return optionalText.error();
    const DecodedList optionalList{*optionalText, optionalCourses.label};
    auto optional = ParseNames(optionalList, ',');
    if (!optional.ok()) return optional.error();
    if (lists.courses.size() + optional->size() > static_cast<std::size_t>(kMaxListEntries) + 1) {
      return Error{optionalCourses.label, 0,
                   "con las materias regulares suma más de " + std::to_string(kMaxListEntries) +
                       " materias, el máximo que admite el programa"};
    }
    lists.courses.insert(lists.courses.end(), optional->begin(), optional->end());
    for (auto& warning : Findings(optionalList, ListRole::CourseNames).warnings) {
      lists.warnings.push_back(std::move(warning));
    }
  }
  return lists;
}

Result<InputLists> LoadInputLists(const CategoryProfile& profile, const std::filesystem::path& appFolder) {
  ListSource staff, courses, optional;
  auto staffBytes = ReadList(appFolder, profile.staffListFile, staff.label);
  if (!staffBytes.ok()) return staffBytes.error();
  auto courseBytes = ReadList(appFolder, profile.courseFile, courses.label);
  if (!courseBytes.ok()) return courseBytes.error();
  Result<std::string> optionalBytes = std::string();
  if (profile.hasOptionalCourse) {
    optionalBytes = ReadList(appFolder, profile.optionalCourseFile, optional.label);
    if (!optionalBytes.ok()) return optionalBytes.error();
  }
  staff.bytes = *staffBytes;
  courses.bytes = *courseBytes;
  optional.bytes = *optionalBytes;
  return ParseInputLists(profile, staff, courses, optional);
}

}  // namespace tarvelo
