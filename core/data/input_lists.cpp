#include "data/input_lists.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/list_reader.h"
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

enum class ListKind { Staff, Courses };

// Reads the lists of one category with one log, so that a course name is compared with
// every course name read before it, in whichever course file.
class ListsReader {
 public:
  explicit ListsReader(ProblemLog& log) : m_log(log) {}

  // One name per item. nullopt when the file cannot be read to its end, or for a staff list
  // without a name; after more than kMaxListEntries items, the names up to there.
  std::optional<std::vector<std::string>> names(const ListSource& source, ListKind kind) {
    std::vector<ListItem> items;
    ListReader reader(source.bytes, source.label);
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
    for (auto& item : items) {
      if (names.size() == static_cast<std::size_t>(kMaxListEntries)) {
        m_log.refuse(Error{source.label, item.line, kTooManyEntries});
        break;
      }
      noteName(source.label, kind, item);
      names.push_back(std::move(item.text));
    }
    return names;
  }

  // Three items per course. nullopt when the file cannot be read to its end or (stopping at
  // the first problem) a course is refused. A course whose numbers are refused counts 0
  // turns; reading goes on at the next line, or at the item that starts the next course.
  std::optional<std::vector<PracticalCourse>> practicalCourses(const ListSource& source) {
    ListReader reader(source.bytes, source.label);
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
      if (courses.size() == static_cast<std::size_t>(kMaxListEntries)) {
        m_log.refuse(Error{source.label, name.line, kTooManyEntries});
        break;
      }
      noteName(source.label, ListKind::Courses, name);
      const auto what = CourseWhat(name.text);
      std::int16_t turns[2] = {0, 0};
      for (auto& number : turns) {
        if (reader.atEnd()) {
          if (!m_log.refuse(Error{source.label, name.line, what + ": " + std::string(kMissingTurns)}))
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
          if (!m_log.refuse(Error{source.label, name.line, what + ": " + std::string(kMissingTurns)}))
            return std::nullopt;
          nextName = std::move(item.value());
        } else {
          if (!m_log.refuse(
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

 private:
  // Where a name was first seen, to point at it when it comes again.
  struct FirstSeen {
    std::string label;
    int line = 0;
  };

  std::nullopt_t stop(const Error& error) {
    m_log.refuse(error);
    return std::nullopt;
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
      m_log.note(Error{label, item.line,
                       kind == ListKind::Staff
                           ? "hay un docente sin nombre (una línea en blanco o dos comas seguidas)"
                           : "hay una materia sin nombre (una línea en blanco o dos comas seguidas)"});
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
  std::map<std::string, FirstSeen> m_courseNames;  // every course name of the category
};

// The lists from `source(literal)`, which gives a file's bytes, or nullopt after logging
// why it cannot.
using SourceOf = std::function<std::optional<ListSource>(std::string_view literal)>;

InputListsReading ReadLists(const CategoryProfile& profile, const SourceOf& sourceOf, ProblemLog& log) {
  InputListsReading reading;
  ListsReader reader(log);
  const auto goOn = [&log] { return log.collecting() || !log.refused(); };

  if (auto staff = sourceOf(profile.staffListFile)) reading.staff = reader.names(*staff, ListKind::Staff);
  if (!goOn()) return reading;
  if (auto courses = sourceOf(profile.courseFile)) {
    if (profile.itemsPerCourse == 1) {
      reading.regularCourses = reader.names(*courses, ListKind::Courses);
    } else {
      reading.practicalCourses = reader.practicalCourses(*courses);
    }
  }
  if (!goOn()) return reading;
  std::optional<ListSource> optional;
  if (profile.hasOptionalCourse) {
    optional = sourceOf(profile.optionalCourseFile);
    if (optional) reading.optionalCourses = reader.names(*optional, ListKind::Courses);
    if (reading.regularCourses && reading.optionalCourses &&
        reading.regularCourses->size() + reading.optionalCourses->size() >
            static_cast<std::size_t>(kMaxListEntries)) {
      log.refuse(Error{optional->label, 0,
                       "con las materias regulares suma más de " + std::to_string(kMaxListEntries) +
                           " materias, el máximo que admite el programa"});
    }
  }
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
  reading.lists = std::move(lists);
  return reading;
}

Result<InputLists> Loaded(InputListsReading reading, const ProblemLog& log) {
  if (log.refused()) return log.firstRefusal();
  return std::move(*reading.lists);
}

}  // namespace

Result<std::vector<std::string>> ParseNameList(const ListSource& source) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  auto names = ListsReader(log).names(source, ListKind::Courses);
  if (log.refused()) return log.firstRefusal();
  return std::move(*names);
}

Result<std::vector<PracticalCourse>> ParsePracticalCourses(const ListSource& source) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  auto courses = ListsReader(log).practicalCourses(source);
  if (log.refused()) return log.firstRefusal();
  return std::move(*courses);
}

Result<InputLists> ParseInputLists(const CategoryProfile& profile, const ListSource& staff,
                                   const ListSource& courses, const ListSource& optionalCourses) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  const auto sourceOf = [&](std::string_view literal) -> std::optional<ListSource> {
    if (literal == profile.staffListFile) return staff;
    if (literal == profile.courseFile) return courses;
    return optionalCourses;
  };
  return Loaded(ReadLists(profile, sourceOf, log), log);
}

InputListsReading ReadInputLists(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                 ProblemLog& log) {
  std::deque<std::string> bytes;  // the files read, alive while they are parsed
  const auto sourceOf = [&](std::string_view literal) -> std::optional<ListSource> {
    const auto file = ResolveDataPath(appFolder, literal);
    auto read = ReadWholeFile(file);
    if (!read.ok()) {
      log.refuse(read.error());
      return std::nullopt;
    }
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
