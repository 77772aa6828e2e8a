/*
 * Checks one category's files and turns the result into the Spanish text of the command.
 * CheckCategory builds a Checker and runs it once. The lists are read first, because the course
 * names and list sizes they leave in members are what the store rows are judged against. The flag
 * and the store follow only when their folder is there. Problems, warnings and figures gather in a
 * single CheckReport, which FormatCheckReport later prints without touching the disk again.
 */
#include "check/data_check.h"
#include "saved/saved_data.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "assignment/category_network.h"
#include "assignment/fixed_placements.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "data/preference_table.h"
#include "data/problem_log.h"
#include "data/wording.h"
#include "saved/category_files.h"
#include "saved/row_names.h"
#include "saved/saved_data.h"
#include "saved/store_findings.h"
#include "saved/table_location.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

std::string Plural(long long count, std::string_view singular, std::string_view plural) {
  // Only a count of exactly 1 takes the singular: 1 gives "1 error", 0 and 2 give "0 errores" and
  // "2 errores".
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// The folder part of a file literal: "\DatosAux\PrefProf.txt" gives "\DatosAux".
std::string_view FolderOfLiteral(std::string_view literal) { return literal.substr(0, literal.rfind('\\')); }

// Good for a single run: the steps append to one shared report, and run() moves that report out at
// the end.
class Checker {
 public:
  // m_category is built from m_profile and m_folder, so those two have to stay declared before it:
  // members are initialized in declaration order, whatever this list says. The folder is moved
  // into m_folder, so the later initializer reads the member and not the emptied parameter.
  Checker(const CategoryProfile& profile, fs::path folder)
      : m_profile(profile),
        m_folder(std::move(folder)),
        m_category(OpenCategoryFolder(m_profile, m_folder)) {}

  // The order matters: checkLists assigns the report's vectors while the later steps append to
  // them, and checkStore needs the lists and course names already in place. When the folder check
  // fails, the store figures stay nullopt and their lines are left out of the summary.
  CheckReport run() {
    checkLists();
    if (checkDataFolder()) {
      const auto flag = checkFlag();
      checkStore(flag);
    }
    // A member is not moved implicitly on return, so without the explicit move the whole report
    // would be copied.
    return std::move(m_report);
  }

 private:
  void add(std::string label, int line, std::string reason) {
    m_report.problems.push_back(Error{std::move(label), line, std::move(reason)});
  }

  /// \name The lists
  void checkLists() {
    ProblemLog log(ProblemLog::Mode::CollectAll);
    m_lists = ReadInputLists(m_profile, m_folder, log);
    // Plain assignment, which would discard anything recorded earlier; the steps after this one
    // insert at the end instead.
    m_report.problems = log.problems();
    m_report.warnings = log.warnings();
    m_report.notes = m_lists.notes;

    auto& figures = m_report.figures;
    // A list that could not be read leaves its figure at nullopt, which is different from a list
    // that was read and is empty, counted as 0.
    if (m_lists.staff) figures.staffCount = static_cast<int>(m_lists.staff->size());
    if (m_lists.regularCourses) {
      figures.regularCourseCount = static_cast<int>(m_lists.regularCourses->size());
      m_courseNames = *m_lists.regularCourses;
    }
    if (m_lists.optionalCourses)
      figures.optionalCourseCount = static_cast<int>(m_lists.optionalCourses->size());
    if (m_lists.practicalCourses) {
      // Each practical course carries two turn numbers and ownTurnsItem picks one: 0 (JtpAy1) sums
      // firstTurns, 1 (AySeg) sums secondTurns. Two courses with turns 2/1 and 3/4 give 5 for
      // JtpAy1 and 5 for AySeg too, but from different columns.
      const bool ownIsFirst = m_profile.ownTurnsItem.value_or(0) == 0;
      long long ownTurns = 0;
      // Engaged before the loop so that a course list read as empty still counts as known: every
      // option is then beyond its end and names no course.
      m_courseNames.emplace();
      for (const auto& course : *m_lists.practicalCourses) {
        ownTurns += ownIsFirst ? course.firstTurns : course.secondTurns;
        m_courseNames->push_back(course.name);
      }
      figures.turnsNeeded = ownTurns;
    }
  }

  /// \name DatosAux, the flag and the store
  // Without DatosAux the problem is the one the window meets first there: Prof reads its flag
  // when the window opens, the assistants' save reads the store.
  bool checkDataFolder() {
    const auto folder = ResolveDataPath(m_folder, FolderOfLiteral(m_profile.storeFile));
    // The overload with an error code does not throw, so a folder that is missing or cannot be
    // examined simply fails the test and is reported below.
    std::error_code error;
    if (fs::is_directory(fs::status(folder, error))) return true;
    const auto first = m_profile.flagReadAtOpening ? m_profile.flagFileRead : m_profile.storeFile;
    // The read is tried only to obtain its error, in the words used elsewhere. Should it succeed,
    // the else branch adds a problem of its own, so false is never returned with nothing recorded.
    if (auto read = ReadWholeFile(ResolveDataPath(m_folder, first)); !read.ok()) {
      m_report.problems.push_back(read.error());
    } else {
      add(PathText(folder), 0, "no es una carpeta");
    }
    return false;
  }

  // A flag that cannot be read is recorded as a problem and gives nullopt; the store is still
  // checked afterwards.
  std::optional<std::int16_t> checkFlag() {
    auto flag = ReadSavedDataFlag(m_profile, m_folder);
    if (!flag.ok()) {
      m_report.problems.push_back(flag.error());
      return std::nullopt;
    }
    return flag.value();
  }

  void checkStore(std::optional<std::int16_t> flag) {
    // Has to come before any countRow call, which dereferences these optionals.
    setEmptyStoreFigures();
    if (!m_lists.lists) return;  // without the lists no row can be placed: their problems come first
    const auto& lists = *m_lists.lists;
    // A second log, separate from that of the lists, so the sort by line further down reorders
    // only what was found here and leaves the lists' entries in front.
    ProblemLog log(ProblemLog::Mode::CollectAll);
    auto saved = ReadSavedRows(m_profile, m_folder, lists, log);
    std::vector<Error> problems = log.problems();
    std::vector<Error> warnings = log.warnings();  // what loading accepts
    const auto byLine = [](const Error& a, const Error& b) { return a.line < b.line; };
    // With no rows there is nothing to place or count: what the log holds is passed on in the
    // order it was found and the figures stay at 0.
    if (!saved) {
      m_report.problems.insert(m_report.problems.end(), problems.begin(), problems.end());
      m_report.warnings.insert(m_report.warnings.end(), warnings.begin(), warnings.end());
      return;
    }
    const auto label = PathText(m_category.files.store);
    if (!saved->storeExists) {
      m_report.figures.storeMissing = true;
      // An empty optional never equals 1, so an unreadable flag adds no second complaint here.
      if (flag == 1) add(label, 0, "no existe, aunque el indicador de datos guardados dice que los hay");
    }
    // The rows as loading places them, so each problem names the member the window would show.
    const auto& table = saved->table;
    // Kept apart because these carry the label of the fixed placements' file; sorted together with
    // the store's problems, line numbers of two files would be interleaved.
    std::vector<Error> fixedProblems;
    for (auto& refused : CategoryTableErrors(m_profile, lists, table)) {
      // The table is indexed by member while the store has its own row order, so storedRowOf is
      // passed along to find the row behind each refusal.
      problems.push_back(LocatedInStore(std::move(refused), m_profile, m_folder, saved->storedRowOf));
    }
    // The fixed placements that cannot hold stop generating as the store's problems do.
    m_report.figures.fixedPlacements = static_cast<int>(saved->fixed.size());
    for (auto& refused :
         FixedPlacementErrors(m_profile, lists, table, saved->fixed, PathText(m_category.files.fixed))) {
      fixedProblems.push_back(std::move(refused));
    }
    for (int member = 0; member < table.rows(); ++member) {
      const int row = saved->storedRowOf[static_cast<std::size_t>(member)];
      RowOptions options{};
      // Options are numbered from 1 in the table and from 0 in the array: option 1 goes to
      // options[0].
      for (int k = 1; k <= kOptionCount; ++k)
        options[static_cast<std::size_t>(k - 1)] = courseOption(table, member, k);
      // A negative stored row means there is no line in the store to point at, so the warning is
      // skipped, though the member is still counted below.
      if (const auto repeated = RepeatedOptions(options); repeated && row >= 0) {
        warnings.push_back(Error{label, StoreLineOfRow(row), repeatedProblem(member, options, *repeated)});
      }
      countRow(table, member, options);
    }
    // Stable, so several entries on the same line keep the order in which they were found.
    std::stable_sort(problems.begin(), problems.end(), byLine);
    std::stable_sort(warnings.begin(), warnings.end(), byLine);
    m_report.problems.insert(m_report.problems.end(), problems.begin(), problems.end());
    m_report.problems.insert(m_report.problems.end(), fixedProblems.begin(), fixedProblems.end());
    m_report.warnings.insert(m_report.warnings.end(), warnings.begin(), warnings.end());
    // Added after the sort, so these findings close the list of warnings whatever their line.
    for (auto& finding : SavedDataFindings(m_category, *saved))
      m_report.warnings.push_back(std::move(finding));
  }

  void setEmptyStoreFigures() {
    m_report.figures.turnsOffered = 0;
    m_report.figures.membersRecorded = 0;
    m_report.figures.membersWithoutOption = 0;
  }

  // Falls back to the row's position, counted from 1, when the staff list is unknown or shorter:
  // row 4 becomes "la fila 5".
  std::string memberName(int row) const {
    if (m_lists.staff && row < static_cast<int>(m_lists.staff->size())) {
      return Quoted((*m_lists.staff)[static_cast<std::size_t>(row)]);
    }
    return "la fila " + std::to_string(row + 1);
  }

  // Option k of a row as a course of the lists, 0 when it names none.
  int courseOption(const PreferenceTable& table, int row, int k) const {
    const int option = table.option(row, k);
    // Courses count from 1, so an option equal to the size is the last valid one: with 12 courses,
    // 12 stays and 13 becomes 0. When the course names are unknown there is no upper bound to
    // apply, and only negative values are turned into 0.
    if (m_courseNames && option > static_cast<int>(m_courseNames->size())) return 0;
    return std::max(option, 0);
  }

  std::string repeatedProblem(int row, const RowOptions& options, std::pair<int, int> repeated) const {
    // The pair holds positions from 0, hence the + 1 for the ordinals, whereas the course itself
    // counts from 1, hence the - 1 for its name. courseOption has already removed numbers beyond
    // the list, so the upper end of the index holds.
    const int course = options[static_cast<std::size_t>(repeated.first)];
    const auto name = m_courseNames
                          ? " (" + Quoted((*m_courseNames)[static_cast<std::size_t>(course - 1)]) + ")"
                          : std::string();
    return memberName(row) + " tiene dos opciones con la misma materia: la " + Ordinal(repeated.first + 1) +
           " y la " + Ordinal(repeated.second + 1) + name;
  }

  // A member with data is one whose row holds anything but nothing or 0, as everywhere.
  void countRow(const PreferenceTable& table, int row, const RowOptions& options) {
    auto& figures = m_report.figures;
    // A negative value must not lower the sum, so it counts as 0.
    const int turns = std::max(table.turns(row), 0);
    *figures.turnsOffered += turns;
    if (!RowHoldsData(table, row)) return;
    ++*figures.membersRecorded;
    bool chose = std::any_of(options.begin(), options.end(), [](int option) { return option > 0; });
    if (m_profile.hasOptionalCourse) {
      // The optional course counts as a choice too, if its number is within its list: with 3
      // optional courses, 3 counts and 4 does not. When that list could not be read, any positive
      // number is accepted.
      const int optional = table.value(row, kOptionalCourseField);
      chose = chose || (optional > 0 && (!m_lists.optionalCourses ||
                                         optional <= static_cast<int>(m_lists.optionalCourses->size())));
    }
    if (turns > 0 && !chose) ++*figures.membersWithoutOption;
  }

  // A reference, so the profile has to outlive the checker; CheckCategory uses the checker as a
  // temporary within one call.
  const CategoryProfile& m_profile;
  const fs::path m_folder;
  const CategoryFolder m_category;  // its files resolved once for the whole check
  CheckReport m_report;

  InputListsReading m_lists;
  // Option n is entry n - 1. Empty optional when the course list could not be read, which switches
  // off the range test and the names in messages.
  std::optional<std::vector<std::string>> m_courseNames;  // the course file's names (CourseList 1 … r)
};

// "Errores:" or "Avisos:" and one line per problem, then an empty line; nothing when there are none.
void AppendSection(std::string& out, std::string_view heading, const std::vector<Error>& problems) {
  if (problems.empty()) return;
  out += std::string(heading) + ":\n";
  for (const auto& problem : problems) out += "  " + problem.message() + "\n";
  out += "\n";
}

void AppendFigure(std::string& out, std::string_view label, const std::optional<long long>& value) {
  // A figure of 0 is printed; only nullopt leaves the line out.
  if (value) out += std::string(label) + ": " + std::to_string(*value) + "\n";
}

}  // namespace

CheckReport CheckCategory(const CategoryProfile& profile, const fs::path& folder) {
  return Checker(profile, folder).run();
}

std::string FormatCheckReport(const CategoryProfile& profile, const CheckReport& report) {
  std::string out;
  for (const auto& note : report.notes) out += note.message() + "\n";
  if (!report.notes.empty()) out += "\n";
  AppendSection(out, "Errores", report.problems);
  AppendSection(out, "Avisos", report.warnings);

  const auto& figures = report.figures;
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
  if (figures.storeMissing) {
    // Replaces the plain count, which would also be 0, so the reader can tell a category never
    // saved from one saved without data.
    out += "Docentes con datos cargados: 0 (todavía no se guardaron datos)\n";
  } else {
    AppendFigure(out, "Docentes con datos cargados", asLong(figures.membersRecorded));
  }
  AppendFigure(out, "Docentes con turnos y sin ninguna opción", asLong(figures.membersWithoutOption));
  if (figures.fixedPlacements > 0) AppendFigure(out, "Asignaciones fijas", figures.fixedPlacements);
  out += "\n";

  const auto errors = static_cast<long long>(report.problems.size());
  const auto warnings = static_cast<long long>(report.warnings.size());
  if (errors + warnings == 0) {
    out += "No se encontraron problemas.\n";
  } else {
    std::string found;
    // One error and two warnings give "Se encontraron 1 error y 2 avisos."; a lone warning gives
    // "Se encontró 1 aviso.". The verb follows the total, each noun its own count.
    if (errors > 0) found = Plural(errors, "error", "errores");
    if (warnings > 0) found += (found.empty() ? "" : " y ") + Plural(warnings, "aviso", "avisos");
    out += std::string(errors + warnings == 1 ? "Se encontró " : "Se encontraron ") + found + ".\n";
  }
  return out;
}

}  // namespace tarvelo
