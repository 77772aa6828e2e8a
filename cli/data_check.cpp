/*
 * Checks one category's lists and saved data, going on past most faults, and renders the problems
 * and figures as Spanish text for the clerk. The lists come first, then the data folder, the flag,
 * the store and the remaining saved data, because store rows are judged against the names that the
 * lists gave. Problems gather in one report in the order they are found. An empty optional, be it
 * a list, the flag or a figure, means that the value could not be established, and later steps
 * then leave out what depends on it. Lists and store that pass these checks also go through the
 * program's own loaders.
 */
#include "data_check.h"

#include <array>
#include <map>
#include <system_error>
#include <utility>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/input_lists.h"
#include "data/list_reader.h"
#include "data/preference_store.h"
#include "data/preference_table.h"
#include "data/store_findings.h"
#include "data/windows1252.h"

namespace tarvelo::cli {
namespace {

namespace fs = std::filesystem;

// A file read whole, kept with its path because each message about its contents needs both.
struct SourceFile {
  std::string label;  // the resolved path, as messages show it
  std::string bytes;
};

// Where a name was first seen, to point at it when it comes again.
struct FirstSeen {
  // Compared with the label of the file being checked, to decide whether a message must name the
  // other file or just the line.
  std::string label;
  int line = 0;
};

// Chooses the wording for a blank name, and makes a list without names a failure for staff but not
// for courses.
enum class ListKind { Staff, Courses };

// «name» as the clerk reads it.
std::string Shown(std::string_view bytes) { return "«" + Windows1252ToUtf8(bytes) + "»"; }

// The feminine ending agrees with «opción»: 2 gives "2ª".
std::string Ordinal(int k) { return std::to_string(k) + "ª"; }

// The subject of messages about a practical course; a blank name gets words of its own instead of
// empty quotes.
std::string CourseWhat(const std::string& name) {
  return name.empty() ? std::string("la materia sin nombre") : "la materia " + Shown(name);
}

// Just 1 takes the singular, so 0 gives "0 filas".
std::string Plural(long long count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// The folder part of a file literal: "\DatosAux\PrefProf.txt" gives "\DatosAux".
std::string_view FolderOfLiteral(std::string_view literal) { return literal.substr(0, literal.rfind('\\')); }

// Holds the state of a single check: the names from the lists stay in members for the store
// checks, and every step adds to the same report.
class Checker {
 public:
  Checker(const CategoryProfile& profile, fs::path folder)
      : m_profile(profile), m_folder(std::move(folder)) {}

  // Call once per object, since the report is moved out and the names seen stay behind. Without
  // the data folder, the flag, the store and the other saved data are skipped, so a missing folder
  // is one problem and not a string of them.
  CheckReport run() {
    checkLists();
    if (checkDataFolder()) {
      const auto flag = checkFlag();
      checkStore(flag);
      for (auto& finding : SavedDataFindings(m_profile, m_folder))
        m_report.problems.push_back(std::move(finding));
    }
    return std::move(m_report);
  }

 private:
  void add(std::string label, int line, std::string reason) {
    m_report.problems.push_back(Error{std::move(label), line, std::move(reason)});
  }

  // On failure the problem is already recorded when nullopt comes back, so callers just skip the
  // file.
  std::optional<SourceFile> read(std::string_view literal) {
    const auto path = ResolveDataPath(m_folder, literal);
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
      m_report.problems.push_back(bytes.error());
      return std::nullopt;
    }
    return SourceFile{PathText(path), std::move(bytes.value())};
  }

  /// \name The lists
  void checkLists() {
    // Comparing counts afterwards tells whether any of the list checks added a problem, without
    // each of them having to report success.
    const auto problemsBefore = m_report.problems.size();
    if (auto staff = read(m_profile.staffListFile)) {
      // Separate from m_courseNames, so that a staff member and a course may have the same name.
      std::map<std::string, FirstSeen> seen;
      m_staff = checkNames(*staff, ListKind::Staff, seen);
      // Blank and repeated names count too, because checkNames keeps them to preserve each name's
      // position.
      if (m_staff) m_report.figures.staffCount = static_cast<int>(m_staff->size());
    }
    if (auto courses = read(m_profile.courseFile)) {
      m_regularCourses = m_profile.itemsPerCourse == 1
                             ? checkNames(*courses, ListKind::Courses, m_courseNames)
                             : checkPracticalCourses(*courses);
      // Practical courses are measured in turns instead, a figure that checkPracticalCourses sets
      // itself.
      if (m_regularCourses && m_profile.itemsPerCourse == 1) {
        m_report.figures.regularCourseCount = static_cast<int>(m_regularCourses->size());
      }
    }
    if (m_profile.hasOptionalCourse) {
      if (auto optional = read(m_profile.optionalCourseFile)) {
        // Uses the same map as the course file, so a course present in both files is reported as a
        // repeat.
        m_optionalCourses = checkNames(*optional, ListKind::Courses, m_courseNames);
        if (m_optionalCourses)
          m_report.figures.optionalCourseCount = static_cast<int>(m_optionalCourses->size());
      }
    }
    // Loading must agree: a file this check passes and loading refuses is still a problem.
    if (m_report.problems.size() == problemsBefore) {
      auto lists = LoadInputLists(m_profile, m_folder);
      if (!lists.ok()) m_report.problems.push_back(lists.error());
      // Stays false if the checks above found a problem, which in turn keeps checkStore from
      // calling the store's loader.
      m_listsLoad = lists.ok();
    }
  }

  // The names of a list with one name per item; nullopt when the file cannot be read as a
  // list at all (an open quote) or is a staff list without a name.
  std::optional<std::vector<std::string>> checkNames(const SourceFile& file, ListKind kind,
                                                     std::map<std::string, FirstSeen>& seen) {
    // All items are read before any name is judged, so a reading error gives that one problem and
    // no remarks on single names.
    std::vector<ListItem> items;
    ListReader reader(file.bytes, file.label);
    while (!reader.atEnd()) {
      auto item = reader.next();
      if (!item.ok()) {
        m_report.problems.push_back(item.error());
        return std::nullopt;
      }
      items.push_back(std::move(item.value()));
    }
    std::vector<std::string> names;
    bool anyName = false;
    for (const auto& item : items) anyName = anyName || !item.text.empty();
    // A file with no items also ends here for staff. A course list may be empty and then gives an
    // empty vector, not nullopt.
    if (!anyName && kind == ListKind::Staff) {
      add(file.label, 0, "no contiene ningún nombre");
      return std::nullopt;  // no window can open on it, so its rows say nothing
    }
    for (auto& item : items) {
      // Tested before adding, so exactly kMaxListEntries names pass and the next one is reported
      // once, at its own line. The names up to the limit are still returned for the later checks.
      if (names.size() == static_cast<std::size_t>(kMaxListEntries)) {
        add(file.label, item.line,
            "tiene más de " + std::to_string(kMaxListEntries) +
                " elementos, el máximo que admite el programa");
        break;
      }
      // Must come before the move below, which takes the text out of the item.
      checkName(file, kind, item, seen);
      names.push_back(std::move(item.text));
    }
    return names;
  }

  // Adds at most one problem and leaves the list alone; the callers keep the name even when it is
  // blank or repeated. Names are compared exactly, so a difference in case or accents makes them
  // distinct.
  void checkName(const SourceFile& file, ListKind kind, const ListItem& item,
                 std::map<std::string, FirstSeen>& seen) {
    if (item.text.empty()) {
      add(file.label, item.line,
          kind == ListKind::Staff ? "hay un docente sin nombre (una línea en blanco o dos comas seguidas)"
                                  : "hay una materia sin nombre (una línea en blanco o dos comas seguidas)");
      return;
    }
    const auto [first, inserted] = seen.try_emplace(item.text, FirstSeen{file.label, item.line});
    if (inserted) return;
    const auto where = first->second.label == file.label
                           ? "la línea " + std::to_string(first->second.line)
                           : first->second.label + ", línea " + std::to_string(first->second.line);
    add(file.label, item.line, Shown(item.text) + " figura dos veces (también en " + where + ")");
  }

  // Three items per course: the name and two numbers of turns. After a course that lacks its
  // numbers the reading goes on at the next line, so that one bad line does not make every
  // later course look bad.
  std::optional<std::vector<std::string>> checkPracticalCourses(const SourceFile& file) {
    ListReader reader(file.bytes, file.label);
    std::vector<std::string> names;
    long long ownTurns = 0;
    // Says which of a course's two numbers is summed, the first if the profile names none. It
    // indexes the two-element array below, so it must be 0 or 1.
    const auto ownItem = static_cast<std::size_t>(m_profile.ownTurnsItem.value_or(0));
    std::optional<ListItem> nextName;  // an item already read that starts the next course
    // A name carried over may be the last item of the file, so the reader being at its end is not
    // enough to stop.
    while (nextName || !reader.atEnd()) {
      ListItem name;
      if (nextName) {
        name = std::move(*nextName);
        nextName.reset();
      } else {
        auto item = reader.next();
        if (!item.ok()) return stopAt(item.error());
        name = std::move(item.value());
      }
      if (names.size() == static_cast<std::size_t>(kMaxListEntries)) {
        add(file.label, name.line,
            "tiene más de " + std::to_string(kMaxListEntries) +
                " materias, el máximo que admite el programa");
        break;
      }
      checkName(file, ListKind::Courses, name, m_courseNames);
      const auto what = CourseWhat(name.text);
      // A number that is missing or unusable stays 0 in the sum; a good first number still counts
      // when the second is bad.
      std::array<std::int16_t, 2> turns{};
      for (auto& number : turns) {
        if (reader.atEnd()) {
          add(file.label, name.line, what + ": faltan los números de turnos (deben ser dos)");
          break;
        }
        auto item = reader.next();
        if (!item.ok()) return stopAt(item.error());
        bool outOfRange = false;
        const auto value = ParseInt16(item->text, &outOfRange);
        if (value && *value >= 0) {
          number = *value;
          continue;
        }
        if (!value && !outOfRange && item->line > name.line) {
          // The course's line ended early: this item is the next course's name.
          add(file.label, name.line, what + ": faltan los números de turnos (deben ser dos)");
          nextName = std::move(item.value());
        } else {
          add(file.label, item->line, what + ": " + TurnsProblem(item->text, value, outOfRange));
          // Otherwise what is left of the bad line would be read as the name of the next course.
          skipRestOfLine(reader, item->line);
        }
        break;
      }
      ownTurns += turns[ownItem];
      names.push_back(std::move(name.text));
    }
    // Reached at the end of the file or at the limit. A reading error returns earlier and leaves
    // the figure empty, so the report omits it.
    m_report.figures.turnsNeeded = ownTurns;
    return names;
  }

  // Needs a rejected item: a value that is present can then only be negative. "-3" takes the first
  // branch, an empty item the second, "40000" the third and "dos" the last.
  static std::string TurnsProblem(const std::string& text, std::optional<std::int16_t> value,
                                  bool outOfRange) {
    if (value) return "la cantidad de turnos no puede ser negativa (" + std::to_string(*value) + ")";
    if (text.empty()) return "falta la cantidad de turnos";
    if (outOfRange) return Shown(text) + " está fuera del rango de 0 a 32767";
    return Shown(text) + " no es un número entero";
  }

  // Discards items while the reader is still on the given line. A reading error just ends the
  // skipping and adds no problem here.
  static void skipRestOfLine(ListReader& reader, int line) {
    while (!reader.atEnd() && reader.line() == line) {
      if (!reader.next().ok()) return;
    }
  }

  // Lets a caller record a reading error and return in one step, dropping the names gathered so
  // far.
  std::optional<std::vector<std::string>> stopAt(const Error& error) {
    m_report.problems.push_back(error);
    return std::nullopt;
  }

  /// \name DatosAux, the flag and the store
  bool checkDataFolder() {
    // The folder is taken from the store's own path, so it is the one where checkStore will look.
    const auto folder = ResolveDataPath(m_folder, FolderOfLiteral(m_profile.storeFile));
    std::error_code error;
    // With an error code, a missing folder comes back as a status to examine instead of an
    // exception.
    const auto status = fs::status(folder, error);
    if (fs::is_directory(status)) return true;
    // A folder, not a file: the message names it in its reason.
    add({}, 0,
        (fs::exists(status) ? PathText(folder) + " no es una carpeta"
                            : "Falta la carpeta " + PathText(folder)) +
            ": en ella se guardan los datos cargados");
    return false;
  }

  // An unreadable and a malformed flag both give nullopt, each with its problem already recorded.
  std::optional<std::int16_t> checkFlag() {
    const auto file = read(m_profile.flagFileRead);
    if (!file) return std::nullopt;
    auto flag = ParseSavedDataFlag(file->bytes, file->label);
    if (!flag.ok()) {
      m_report.problems.push_back(flag.error());
      return std::nullopt;
    }
    return flag.value();
  }

  void checkStore(std::optional<std::int16_t> flag) {
    const auto path = ResolveDataPath(m_folder, m_profile.storeFile);
    std::error_code error;
    // Looks at the entry itself and not at a link's target, so a link that leads nowhere goes on
    // to the read below instead of counting as no store.
    if (fs::symlink_status(path, error).type() == fs::file_type::not_found) {
      m_report.figures.storeMissing = true;
      // An empty flag does not equal 1, so a flag already reported adds nothing here. With any
      // other flag, a missing store is a state to show, not a problem.
      if (flag == 1) {
        add(PathText(path), 0, "no existe, aunque el indicador de datos guardados dice que los hay");
      }
      setEmptyStoreFigures();
      return;
    }
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
      m_report.problems.push_back(bytes.error());
      return;
    }
    const auto label = PathText(path);
    const auto problemsBefore = m_report.problems.size();
    auto rows = storeLines(*bytes, label);
    if (!rows) return;
    checkRowCount(label, static_cast<int>(rows->size()));
    // Must precede the rows, because countRow adds to these figures without testing them. Coming
    // after the read, it leaves them empty for a store that cannot be read.
    setEmptyStoreFigures();
    for (std::size_t r = 0; r < rows->size(); ++r) {
      // With 3 names and 5 rows, rows 0 to 2 are checked and checkRowCount has already reported
      // the rest. Without a staff list every row is checked.
      if (m_staff && r >= m_staff->size()) break;  // rows past the staff list are never read
      checkRow(label, static_cast<int>(r), (*rows)[r]);
    }
    // The loader runs when this store added no problem and the lists loaded, so it can reveal a
    // further refusal without repeating one already reported.
    if (m_report.problems.size() == problemsBefore && m_staff && m_listsLoad) {
      auto loaded = LoadPreferenceStore(m_profile, m_folder, static_cast<int>(m_staff->size()));
      if (!loaded.ok()) m_report.problems.push_back(loaded.error());
    }
  }

  // Zero is a known figure and gets printed, while an empty one is left out of the report.
  void setEmptyStoreFigures() {
    m_report.figures.turnsOffered = 0;
    m_report.figures.membersRecorded = 0;
    m_report.figures.membersWithoutOption = 0;
  }

  // The store's items, one vector per line (line r + 1 holds row r as the program writes it).
  std::optional<std::vector<std::vector<ListItem>>> storeLines(const std::string& bytes,
                                                               const std::string& label) {
    std::vector<std::vector<ListItem>> lines;
    ListReader reader(bytes, label);
    while (!reader.atEnd()) {
      auto item = reader.next();
      if (!item.ok()) {
        m_report.problems.push_back(item.error());
        return std::nullopt;
      }
      // An item on a new line opens a new vector and is put in it at once, so no vector is ever
      // empty; this test and checkRow both call front() relying on that.
      if (lines.empty() || lines.back().front().line != item->line) lines.emplace_back();
      lines.back().push_back(std::move(item.value()));
    }
    return lines;
  }

  // Gives one problem for the whole difference, placed at the first row missing or left over.
  void checkRowCount(const std::string& label, int rowCount) {
    if (!m_staff) return;
    const int staffCount = static_cast<int>(m_staff->size());
    if (rowCount == staffCount) return;
    const auto counts = "tiene " + Plural(rowCount, "fila", "filas") + " y la lista de docentes " +
                        Plural(staffCount, "nombre", "nombres");
    if (rowCount < staffCount) {
      add(label, rowCount + 1,
          counts + ": faltan las filas desde la de " + Shown((*m_staff)[static_cast<std::size_t>(rowCount)]) +
              " (los datos guardados pueden corresponder a otros docentes)");
    } else {
      add(label, staffCount + 1,
          counts + ": sobran las filas desde la " + std::to_string(staffCount + 1) +
              " (los datos guardados pueden corresponder a otros docentes)");
    }
  }

  // Rows count from 0 here and from 1 in messages. The number stands in when there is no staff
  // name for the row.
  std::string memberName(int row) const {
    if (m_staff && row < static_cast<int>(m_staff->size())) {
      return Shown((*m_staff)[static_cast<std::size_t>(row)]);
    }
    return "la fila " + std::to_string(row + 1);
  }

  void checkRow(const std::string& label, int row, const std::vector<ListItem>& items) {
    const int line = items.front().line;
    const int fields = m_profile.fieldsPerRow;
    // The fields are taken by position below, so a row of another length is reported once and
    // stays out of the figures.
    if (static_cast<int>(items.size()) != fields) {
      add(label, line,
          "la fila de " + memberName(row) + " tiene " +
              Plural(static_cast<long long>(items.size()), "dato", "datos") + " y deben ser " +
              std::to_string(fields) +
              (m_profile.hasOptionalCourse ? " (turnos, cuatro opciones y la optativa)"
                                           : " (turnos y cuatro opciones)"));
      return;
    }
    const auto who = memberName(row);
    const auto turns = turnsOf(label, line, who, items[kTurnsField].text);
    std::array<int, 4> options{};
    for (int k = 1; k <= 4; ++k) {
      // k counts from 1 for the messages, while the array and the fields start one lower: option 1
      // goes to options[0].
      options[static_cast<std::size_t>(k - 1)] =
          optionOf(label, line, who, k, items[static_cast<std::size_t>(kFirstOptionField + k - 1)].text);
    }
    checkDuplicateOptions(label, line, who, options);
    int optional = 0;
    if (m_profile.hasOptionalCourse)
      optional = optionalOf(label, line, who, items[kOptionalCourseField].text);
    // Whether the text is empty is passed apart, because turnsOf gives 0 for unusable turns too,
    // and such a row still counts as recorded.
    countRow(items[kTurnsField].text.empty(), turns, options, optional);
  }

  // The stored turns (0 when empty or unusable).
  int turnsOf(const std::string& label, int line, const std::string& who, const std::string& text) {
    // Empty turns are no problem: the row simply has nothing recorded.
    if (text.empty()) return 0;
    bool outOfRange = false;
    const auto value = ParseInt16(text, &outOfRange);
    if (!value) {
      add(label, line,
          "los turnos de " + who +
              (outOfRange ? " están fuera del rango de 0 a 32767 (" : " no son un número entero (") +
              Shown(text) + ")");
      return 0;
    }
    if (*value < 0) {
      add(label, line, "los turnos de " + who + " son negativos (" + std::to_string(*value) + ")");
      return 0;
    }
    return *value;
  }

  // The stored course index of option k (0 when empty or unusable).
  int optionOf(const std::string& label, int line, const std::string& who, int k, const std::string& text) {
    if (text.empty()) return 0;
    const auto value = ParseInt16(text);
    const auto what = "la " + Ordinal(k) + " opción de " + who;
    if (!value) {
      add(label, line, what + " no es un número entero (" + Shown(text) + ")");
      return 0;
    }
    // Without the course list there is no limit to compare with, so the number goes on unchecked
    // and may even be negative; later steps test for values above 0.
    if (!m_regularCourses) return *value;
    const int last = static_cast<int>(m_regularCourses->size());
    // Courses count from 1 and 0 means no choice, so with 12 courses 0 to 12 pass and 13 is
    // reported.
    if (*value < 0 || *value > last) {
      add(label, line,
          what + " (" + std::to_string(*value) + ") no es ninguna materia de la lista (de 0 a " +
              std::to_string(last) + ")");
      return 0;
    }
    return *value;
  }

  int optionalOf(const std::string& label, int line, const std::string& who, const std::string& text) {
    if (text.empty()) return 0;
    const auto value = ParseInt16(text);
    const auto what = "la optativa de " + who;
    if (!value) {
      add(label, line, what + " no es un número entero (" + Shown(text) + ")");
      return 0;
    }
    if (!m_optionalCourses) return *value;
    // The optional course is numbered within its own list, starting again at 1, and not after the
    // regular courses.
    const int last = static_cast<int>(m_optionalCourses->size());
    if (*value < 0 || *value > last) {
      add(label, line,
          what + " (" + std::to_string(*value) + ") no es ninguna optativa de la lista (de 0 a " +
              std::to_string(last) + ")");
      return 0;
    }
    return *value;
  }

  void checkDuplicateOptions(const std::string& label, int line, const std::string& who,
                             const std::array<int, 4>& options) {
    for (std::size_t i = 0; i < options.size(); ++i) {
      for (std::size_t j = i + 1; j < options.size(); ++j) {
        // Zeros are skipped, as several options may be empty: 3, 0, 3, 0 reports the 1st and 3rd
        // and not the 2nd and 4th.
        if (options[i] <= 0 || options[i] != options[j]) continue;
        add(label, line,
            who + " tiene dos opciones con la misma materia: la " + Ordinal(static_cast<int>(i) + 1) +
                " y la " + Ordinal(static_cast<int>(j) + 1) + courseInParentheses(options[i]));
        return;  // one line per member is enough to send the clerk to the row
      }
    }
  }

  // The index counts from 1 and must be at least that, which the caller's test ensures. The text
  // is empty when the name cannot be looked up.
  std::string courseInParentheses(int index) const {
    if (!m_regularCourses || index > static_cast<int>(m_regularCourses->size())) return {};
    return " (" + Shown((*m_regularCourses)[static_cast<std::size_t>(index - 1)]) + ")";
  }

  // Needs setEmptyStoreFigures first. A row with 2 turns and no course adds 2 to the turns offered
  // and 1 to each count of members; a row with an explicit 0 adds just to the members recorded.
  void countRow(bool turnsEmpty, int turns, const std::array<int, 4>& options, int optional) {
    auto& figures = m_report.figures;
    *figures.turnsOffered += turns;
    if (turnsEmpty) return;
    ++*figures.membersRecorded;
    bool chose = optional > 0;
    for (const int option : options) chose = chose || option > 0;
    if (turns > 0 && !chose) ++*figures.membersWithoutOption;
  }

  // A reference, so the profile must outlive the checker.
  const CategoryProfile& m_profile;
  const fs::path m_folder;
  CheckReport m_report;

  // Indexed by store row from 0. While it is empty, rows are checked without names or a row limit.
  std::optional<std::vector<std::string>> m_staff;
  std::optional<std::vector<std::string>> m_regularCourses;   // the course file's names (CourseList 1 .. r)
  std::optional<std::vector<std::string>> m_optionalCourses;  // Prof's optional courses
  std::map<std::string, FirstSeen> m_courseNames;             // every course name of the category
  bool m_listsLoad = false;
};

// A figure that could not be established gives no line at all, so it is not mistaken for 0.
void AppendFigure(std::string& out, std::string_view label, const std::optional<long long>& value) {
  if (value) out += std::string(label) + ": " + std::to_string(*value) + "\n";
}

}  // namespace

CheckReport CheckCategory(const CategoryProfile& profile, const fs::path& folder) {
  return Checker(profile, folder).run();
}

// Problems come first, one per line, then the figures under the category's caption, and last the
// number of problems.
std::string FormatCheckReport(const CategoryProfile& profile, const CheckReport& report) {
  std::string out;
  for (const auto& problem : report.problems) out += problem.message() + "\n";
  if (!report.problems.empty()) out += "\n";

  const auto& figures = report.figures;
  // Widens the int counts for AppendFigure and keeps an absent count absent.
  const auto asLong = [](const std::optional<int>& value) -> std::optional<long long> {
    if (value) return *value;
    return std::nullopt;
  };
  out += std::string(profile.caption) + "\n";
  AppendFigure(out, "Docentes", asLong(figures.staffCount));
  AppendFigure(out, "Turnos ofrecidos", figures.turnsOffered);
  if (profile.hasOptionalCourse) {
    AppendFigure(out, "Materias teóricas a cubrir", asLong(figures.regularCourseCount));
    AppendFigure(out, "Materias optativas no regulares a cubrir", asLong(figures.optionalCourseCount));
  } else {
    AppendFigure(out, "Turnos necesarios en las materias prácticas", figures.turnsNeeded);
  }
  // Tells a store not yet written from one that exists with nobody recorded; one that could not be
  // read gets no line.
  if (figures.storeMissing) {
    out += "Docentes con datos cargados: 0 (todavía no se guardaron datos)\n";
  } else {
    AppendFigure(out, "Docentes con datos cargados", asLong(figures.membersRecorded));
  }
  AppendFigure(out, "Docentes con turnos y sin ninguna opción", asLong(figures.membersWithoutOption));
  out += "\n";

  const auto count = static_cast<long long>(report.problems.size());
  if (count == 0) {
    out += "No se encontraron problemas.\n";
  } else {
    out += (count == 1 ? "Se encontró 1 problema.\n"
                       : "Se encontraron " + std::to_string(count) + " problemas.\n");
  }
  return out;
}

}  // namespace tarvelo::cli
