/*
 * Matches placements saved by name to the current lists, judges which of them hold, and edits and
 * describes them for the clerk. WhyNot is the single judge: it walks the records in order, keeps
 * running totals per member and per course, and returns one answer per record, which the error
 * list, the resolving, the adding and the listing all read. Names in lists and records are
 * Windows-1252, while requests and messages are UTF-8, so text is converted where the two meet.
 * The functions keep no state between calls and return new records, so saving an edit is left to
 * the caller.
 */
#include "assignment/fixed_placements.h"

#include <algorithm>
#include <map>
#include <utility>

#include "data/name_folding.h"
#include "data/windows1252.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

// The index among `names[first …]` of `name`: the exact spelling, else the one name that
// folds alike; nullopt when none does or several do.
std::optional<int> IndexByName(const std::vector<std::string>& names, std::size_t first,
                               std::string_view name) {
  // The exact spelling goes first, over the whole list, so that two names that fold alike can
  // still be told apart. Of two identical rows, the first is taken.
  for (std::size_t i = first; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  const auto key = SameNameKey(name);
  std::optional<int> found;
  for (std::size_t i = first; i < names.size(); ++i) {
    if (SameNameKey(names[i]) != key) continue;
    // A second name that folds alike ends the search with nothing, so the placement is not put on
    // one of them by guess.
    if (found) return std::nullopt;
    found = static_cast<int>(i);
  }
  return found;
}

// The singular is for exactly 1: none reads "0 turnos".
std::string Turns(long long count) { return std::to_string(count) + (count == 1 ? " turno" : " turnos"); }

// Leaves out entry 0, which is not a course, so position i here is course i + 1 in the lists. The
// test for an empty list keeps the iterator from moving past the end.
std::vector<std::string> CourseNames(const InputLists& lists) {
  return {lists.courses.begin() + (lists.courses.empty() ? 0 : 1), lists.courses.end()};
}

// The order of the arguments matters: the first is folded as Windows-1252 and the second as UTF-8.
// Both have the same type, so the compiler accepts them swapped.
bool SameKey(std::string_view windows1252, std::string_view utf8) {
  return SameNameKey(windows1252) == FoldName(utf8);
}

}  // namespace

// The search starts at 0, as the staff list has no placeholder entry.
std::optional<int> FixedMemberIndex(const InputLists& lists, std::string_view windows1252) {
  return IndexByName(lists.staff, 0, windows1252);
}

// Starts at 1, so the placeholder entry is not matched and an index found is 1 or more.
std::optional<int> FixedCourseIndex(const InputLists& lists, std::string_view windows1252) {
  return IndexByName(lists.courses, 1, windows1252);
}

long long CourseTakesTurns(const CategoryProfile& profile, const InputLists& lists, int course) {
  // Professors return before courseTurns is read, so their lists may leave it empty. For other
  // solvers it needs a row for this course.
  if (profile.solver == SolverKind::Professors) return 1;
  return lists.courseTurns[static_cast<std::size_t>(course)][0];
}

std::string FixedPlacementName(const FixedPlacementRecord& record) {
  return Quoted(record.member) + " en " + Quoted(record.course) + " (" + Quoted(record.reason) + ")";
}

namespace {

// Per record, why it cannot hold (UTF-8), or nullopt; `held` gets the others.
std::vector<std::optional<std::string>> WhyNot(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table,
                                               const std::vector<FixedPlacementRecord>& records,
                                               FixedPlacements* held) {
  std::vector<std::optional<std::string>> why;
  // Turns of the placements accepted so far, by staff index and by course index.
  std::map<int, long long> memberFixed, courseFixed;
  // The name is shown without its first character. It must not be empty, or substr throws.
  const auto staffFile = std::string(profile.staffListFile.substr(1));
  for (const auto& record : records) {
    // The answer is added before any check, so that why[i] stays the answer for records[i]
    // whichever way the loop goes on.
    why.emplace_back();
    const auto member = FixedMemberIndex(lists, record.member);
    const auto course = FixedCourseIndex(lists, record.course);
    if (!member) {
      why.back() = Quoted(record.member) + " ya no figura en " + staffFile;
      continue;
    }
    if (!course) {
      why.back() = Quoted(record.course) + " ya no figura en las listas de materias";
      continue;
    }
    // A count below 1 must stop here: a negative one would lower the totals and make room for
    // later placements.
    if (record.turns < 1) {
      why.back() = "la cantidad de turnos debe ser al menos 1";
      continue;
    }
    // A member beyond the table's last row counts as having 0 turns, so the placement is refused
    // instead of reading outside the table.
    const long long memberTurns = table.rows() > *member ? table.turns(*member) : 0;
    const long long courseTurns = CourseTakesTurns(profile, lists, *course);
    // A member or course not met before starts at 0 in its map. With 1 turn accepted, a record of
    // 1 more gives a total of 2.
    const long long memberTotal = memberFixed[*member] + record.turns;
    const long long courseTotal = courseFixed[*course] + record.turns;
    if (memberTotal > memberTurns) {
      why.back() = Quoted(lists.staff[static_cast<std::size_t>(*member)]) + " tiene " + Turns(memberTurns) +
                   " a cubrir y tendría " + Turns(memberTotal) + " fijados";
      continue;
    }
    if (courseTotal > courseTurns) {
      const auto name = Quoted(lists.courses[static_cast<std::size_t>(*course)]);
      why.back() =
          profile.solver == SolverKind::Professors
              ? name + " la cubre un solo profesor y tendría " + Turns(courseTotal) + " fijados"
              : name + " necesita " + Turns(courseTurns) + " y tendría " + Turns(courseTotal) + " fijados";
      continue;
    }
    // The totals grow after both checks have passed, so a refused placement takes no turns. If a
    // member's 1 turn is refused on a full course, a later record of 1 turn on another course can
    // still hold.
    memberFixed[*member] = memberTotal;
    courseFixed[*course] = courseTotal;
    if (held != nullptr) held->push_back({*member, *course, record.turns, record.reason, record.since});
  }
  return why;
}

}  // namespace

std::vector<Error> FixedPlacementErrors(const CategoryProfile& profile, const InputLists& lists,
                                        const PreferenceTable& table,
                                        const std::vector<FixedPlacementRecord>& records,
                                        const std::string& fileLabel, FixedPlacements* held) {
  std::vector<Error> errors;
  const auto why = WhyNot(profile, lists, table, records, held);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!why[i]) continue;
    const auto& record = records[i];
    // The error carries the record's own line, and its text ends with the command that removes
    // this placement, with the names as saved, so that it finds the same record.
    errors.push_back(
        Error{fileLabel, record.line,
              "la asignación fija de " + FixedPlacementName(record) + " no puede cumplirse: " + *why[i] +
                  "; corríjala, o quítela con «tarvelo-cli liberar " + std::string(profile.keyName) + " \"" +
                  Windows1252ToUtf8(record.member) + "\" \"" + Windows1252ToUtf8(record.course) + "\"»"});
  }
  return errors;
}

Result<FixedPlacements> ResolveFixedPlacements(const CategoryProfile& profile, const InputLists& lists,
                                               const PreferenceTable& table,
                                               const std::vector<FixedPlacementRecord>& records,
                                               const std::string& fileLabel) {
  FixedPlacements held;
  auto errors = FixedPlacementErrors(profile, lists, table, records, fileLabel, &held);
  // With any error, the first in record order is returned and the partly filled `held` is dropped.
  if (!errors.empty()) return std::move(errors.front());
  return held;
}

std::vector<int> FixedTurnsOfMembers(const FixedPlacements& fixed, int staffCount) {
  std::vector<int> turns(static_cast<std::size_t>(staffCount), 0);
  // Several placements of one member add up. Each member index must be below staffCount, as it is
  // not checked here.
  for (const auto& placement : fixed) turns[static_cast<std::size_t>(placement.member)] += placement.turns;
  return turns;
}

Result<FixOutcome> AddFixedPlacement(const CategoryProfile& profile, const InputLists& lists,
                                     const PreferenceTable& table,
                                     const std::vector<FixedPlacementRecord>& records,
                                     const FixRequest& request) {
  // Checks run in the order member, course, turns, reason, and the first that fails is the one
  // told. A typed name shared by several members is refused, since nothing typed says which is
  // meant.
  const auto members = FindStaffByName(lists, request.member);
  if (members.empty()) {
    std::string text = "No hay ningún docente llamado " + QuotedUtf8(request.member) + " en " +
                       std::string(profile.staffListFile.substr(1)) + ".";
    if (const auto hint = DidYouMean(lists.staff, request.member); !hint.empty()) text += " " + hint;
    return Error{{}, 0, text};
  }
  if (members.size() > 1) {
    return Error{{},
                 0,
                 QuotedUtf8(request.member) +
                     " es el nombre de más de un docente de la lista: "
                     "escríbalo como figura en ella."};
  }
  const auto courseNames = CourseNames(lists);
  std::vector<int> courses;
  for (std::size_t i = 0; i < courseNames.size(); ++i) {
    // The + 1 makes up for the entry CourseNames leaves out: the first name it returns is course
    // 1.
    if (SameKey(courseNames[i], request.course)) courses.push_back(static_cast<int>(i) + 1);
  }
  if (courses.empty()) {
    std::string text =
        "No hay ninguna materia llamada " + QuotedUtf8(request.course) + " en las listas de " + "materias.";
    if (const auto hint = DidYouMean(courseNames, request.course); !hint.empty()) text += " " + hint;
    return Error{{}, 0, text};
  }
  if (courses.size() > 1) {
    return Error{{}, 0, QuotedUtf8(request.course) + " es el nombre de más de una materia de las listas."};
  }
  if (request.turns < 1) return Error{{}, 0, "La cantidad de turnos fijados debe ser al menos 1."};
  // Blanks before the reason are dropped and those after it are kept. A reason of blanks alone
  // counts as missing.
  const auto trimmed = request.reason.find_first_not_of(" \t");
  if (trimmed == std::string::npos) {
    return Error{{}, 0, "Falta el motivo: diga por qué se fija (por ejemplo, «coordina la materia»)."};
  }
  const auto reason = Utf8ToWindows1252(request.reason.substr(trimmed));
  // Control characters, line breaks and tabs among them, are refused so that the reason stays on
  // one line. Without the cast, a letter such as é (0xE9) would be negative where char is signed,
  // and would be refused too.
  if (!reason || std::any_of(reason->begin(), reason->end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    return Error{{},
                 0,
                 "El motivo debe ser una sola línea de texto, con letras que el programa pueda guardar "
                 "(Windows-1252)."};
  }
  const int member = members.front();
  const int course = courses.front();
  // Saved with the lists' spelling, not the one typed.
  FixedPlacementRecord added{lists.staff[static_cast<std::size_t>(member)],
                             lists.courses[static_cast<std::size_t>(course)], request.turns, request.since,
                             *reason};
  FixOutcome outcome;
  bool replaced = false;
  for (const auto& record : records) {
    // A record whose name is not found gives nullopt, which equals no index, so it is kept as it
    // is.
    if (FixedMemberIndex(lists, record.member) == member &&
        FixedCourseIndex(lists, record.course) == course) {
      // The new record takes the place of the first match and further matches are dropped. The
      // place matters, because WhyNot favours earlier records.
      if (!replaced) outcome.records.push_back(added);
      replaced = true;
      continue;
    }
    outcome.records.push_back(record);
  }
  if (!replaced) outcome.records.push_back(added);
  // Refused only for what the new placement breaks: placements that did not hold before
  // are the clerk's to remove, and do not stop this one.
  const auto before = WhyNot(profile, lists, table, records, nullptr);
  const auto after = WhyNot(profile, lists, table, outcome.records, nullptr);
  // Answers are compared by text and not by position, as dropped duplicates shift the records. The
  // text carries the totals: Acosta, with 1 turn fixed and 1 more asked, gives "tendría 2 turnos",
  // which was not there before, and the request is refused.
  for (const auto& why : after) {
    if (why && std::find(before.begin(), before.end(), why) == before.end()) {
      return Error{{}, 0, "No se puede fijar: " + *why + "."};
    }
  }
  outcome.done = std::string(replaced ? "Se cambió la asignación fija: " : "Se fijó a ") +
                 Quoted(added.member) + " en " + Quoted(added.course) + " (" + Turns(added.turns) +
                 "): " + Windows1252ToUtf8(added.reason) + ".";
  return outcome;
}

Result<FixOutcome> RemoveFixedPlacements(const std::vector<FixedPlacementRecord>& records,
                                         std::string_view member, std::string_view course) {
  FixOutcome outcome;
  std::vector<std::string> removed;
  std::string whose;  // the member as the placement names it
  for (const auto& record : records) {
    // Compares with the names saved in the record and needs no lists, which is why a placement
    // whose member has left them can still be removed.
    if (SameKey(record.member, member) && (course.empty() || SameKey(record.course, course))) {
      removed.push_back(Quoted(record.course));
      whose = Quoted(record.member);
      continue;
    }
    outcome.records.push_back(record);
  }
  if (removed.empty()) {
    return Error{{},
                 0,
                 QuotedUtf8(std::string(member)) + " no tiene ninguna asignación fija" +
                     (course.empty() ? std::string() : " en " + QuotedUtf8(std::string(course))) +
                     " («tarvelo-cli fijados» las muestra)."};
  }
  std::string courses;
  for (std::size_t i = 0; i < removed.size(); ++i) {
    // With three courses, the second (i = 1, 2 < 3) gets ", " and the third (i = 2) gets " y ",
    // which gives "A, B y C".
    courses += (i == 0 ? "" : i + 1 < removed.size() ? ", " : " y ") + removed[i];
  }
  outcome.done = "Se quitó la asignación fija de " + whose + " en " + courses + ".";
  return outcome;
}

std::vector<std::string> FixedPlacementLines(const CategoryProfile& profile, const InputLists& lists,
                                             const PreferenceTable& table,
                                             const std::vector<FixedPlacementRecord>& records) {
  std::vector<std::string> lines;
  // Judged in one call over all the records, so a warning takes the earlier placements into
  // account.
  const auto why = WhyNot(profile, lists, table, records, nullptr);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& record = records[i];
    std::string line = Quoted(record.member) + " en " + Quoted(record.course) + ", " + Turns(record.turns) +
                       ", desde el " + record.since + ": " + Windows1252ToUtf8(record.reason);
    if (why[i]) line += " (aviso: no puede cumplirse: " + *why[i] + ")";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string FixedPlacementReasonText(const InputLists& lists, const FixedPlacement& placement) {
  // The placement must come from these same lists, as its course index is used unchecked. The day
  // is put in as it stands, without conversion.
  return "Fijado en " + Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(placement.course)]) + ": " +
         Windows1252ToUtf8(placement.reason) + " (desde el " + placement.since + ")";
}

}  // namespace tarvelo
