#include "data/input_lists.h"

#include <algorithm>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/list_reader.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

const std::string kTooManyEntries =
    "tiene más de " + std::to_string(kMaxListEntries) + " elementos, el máximo que admite el programa";

std::string CourseWhat(const std::string& name) {
  if (name.empty()) return "la materia sin nombre";
  return "la materia " + Quoted(name);
}

Result<std::string> ReadList(const std::filesystem::path& appFolder, std::string_view literal,
                             std::string& label) {
  const auto file = ResolveDataPath(appFolder, literal);
  label = PathText(file);
  return ReadWholeFile(file);
}

}  // namespace

Result<std::vector<std::string>> ParseNameList(const ListSource& source) {
  ListReader reader(source.bytes, source.label);
  std::vector<std::string> names;
  while (!reader.atEnd()) {
    auto item = reader.next();
    if (!item.ok()) return item.error();
    if (names.size() == static_cast<std::size_t>(kMaxListEntries)) {
      return Error{source.label, item->line, kTooManyEntries};
    }
    names.push_back(std::move(item->text));
  }
  return names;
}

Result<std::vector<PracticalCourse>> ParsePracticalCourses(const ListSource& source) {
  ListReader reader(source.bytes, source.label);
  std::vector<PracticalCourse> courses;
  while (!reader.atEnd()) {
    auto name = reader.next();
    if (!name.ok()) return name.error();
    if (courses.size() == static_cast<std::size_t>(kMaxListEntries)) {
      return Error{source.label, name->line, kTooManyEntries};
    }
    const auto what = CourseWhat(name->text);
    std::int16_t turns[2] = {0, 0};
    for (auto& number : turns) {
      if (reader.atEnd()) {
        return Error{source.label, name->line, what + ": faltan los números de turnos (deben ser dos)"};
      }
      const int line = reader.line();
      auto read = reader.nextNumber(what);
      if (!read.ok()) return read.error();
      if (*read < 0) {
        return Error{source.label, line,
                     what + ": la cantidad de turnos no puede ser negativa (" + std::to_string(*read) + ")"};
      }
      number = *read;
    }
    courses.push_back({std::move(name->text), turns[0], turns[1]});
  }
  return courses;
}

Result<InputLists> ParseInputLists(const CategoryProfile& profile, const ListSource& staff,
                                   const ListSource& courses, const ListSource& optionalCourses) {
  InputLists lists;
  auto names = ParseNameList(staff);
  if (!names.ok()) return names.error();
  if (std::all_of(names->begin(), names->end(), [](const std::string& name) { return name.empty(); })) {
    return Error{staff.label, 0, "no contiene ningún nombre"};
  }
  lists.staff = std::move(names.value());
  lists.courses.emplace_back(kNoCourse);

  if (profile.itemsPerCourse == 1) {
    auto regular = ParseNameList(courses);
    if (!regular.ok()) return regular.error();
    lists.courses.insert(lists.courses.end(), regular->begin(), regular->end());
  } else {
    auto practical = ParsePracticalCourses(courses);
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

  if (profile.hasOptionalCourse) {
    auto optional = ParseNameList(optionalCourses);
    if (!optional.ok()) return optional.error();
    if (lists.courses.size() + optional->size() > static_cast<std::size_t>(kMaxListEntries) + 1) {
      return Error{optionalCourses.label, 0,
                   "con las materias regulares suma más de " + std::to_string(kMaxListEntries) +
                       " materias, el máximo que admite el programa"};
    }
    lists.courses.insert(lists.courses.end(), optional->begin(), optional->end());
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
