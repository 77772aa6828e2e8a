/*
 * Turns a category's preference table into the Spanish text and the form entries the entry window
 * shows. SummarizeMembers goes through the staff list once, making the one-line and the per-field
 * text from the same cells, then attaches the fixed placements by name in a second pass.
 * MembersMatching and FilterText serve the filter; MemberEntries and FormDiffers serve the form.
 * Results depend on the arguments alone, and names held as Windows-1252 in the lists leave as
 * UTF-8.
 */
#include "entry/member_list.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "data/name_folding.h"
#include "data/preference_table.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "entry/entry_session.h"
#include "saved/row_names.h"

namespace tarvelo {
namespace {

// Indexed by option number minus 1. Raising kOptionCount without adding a label here would still
// compile and leave an empty one.
constexpr std::string_view kOptionNames[kOptionCount] = {"Primera opción", "Segunda opción", "Tercera opción",
                                                         "Cuarta opción"};

// An empty cell and a stored 0 read differently: "sin turnos" against "0 turnos".
std::string Turns(const PreferenceCell& cell) {
  if (!cell) return "sin turnos";
  return std::to_string(*cell) + (*cell == 1 ? " turno" : " turnos");
}

// The course at CourseList index `index`, or what stands there when it names none.
std::string CourseName(const InputLists& lists, int index, int last) {
  // `last` is inclusive and set by the caller: with 3 regular courses, index 4 is refused as an
  // option although lists.courses may go on there with the optional ones.
  if (index >= 0 && index <= last) return Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(index)]);
  return "materia n.º " + std::to_string(index) + " (no figura en la lista)";
}

// Option 0 passes the range check and gives the list's first entry, which is why Details can print
// unused options while Recorded has to skip them.
std::string OptionName(const InputLists& lists, int option) {
  return CourseName(lists, option, lists.regularCourseCount);
}

// Positions count from 1 behind the regular courses: with 3 of those, position 2 is courses[5].
// Position 0 is answered first, since courses[3 + 0] would be the last regular course.
std::string OptionalName(const InputLists& lists, int position) {
  if (position == 0) return std::string(kNoCourse);
  if (position < 0 || position > lists.optionalCourseCount()) {
    return "optativa n.º " + std::to_string(position) + " (no figura en la lista)";
  }
  return Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(lists.regularCourseCount + position)]);
}

std::string Recorded(const CategoryProfile& profile, const InputLists& lists, const PreferenceTable& table,
                     int row) {
  std::string chosen;
  for (int k = 1; k <= kOptionCount; ++k) {
    const int option = table.option(row, k);
    // Skipping the zeros closes the gaps, so options 1, 0, 3, 0 give two names joined by one
    // comma. A number outside the list is not 0 and stays, named by its number.
    if (option == 0) continue;
    chosen += (chosen.empty() ? "" : ", ") + OptionName(lists, option);
  }
  std::string text =
      Turns(table.cell(row, kTurnsField)) + ": " + (chosen.empty() ? "ninguna opción" : chosen);
  // The profile is asked before the field is read: a category without an optional course can have
  // a table one column narrower.
  if (profile.hasOptionalCourse) {
    if (const int optional = table.value(row, kOptionalCourseField); optional != 0)
      text += "; optativa: " + OptionalName(lists, optional);
  }
  return text;
}

// Gives each field its line, also those at 0, and ends without a line break because
// SummarizeMembers puts its own before a placement.
std::string Details(const CategoryProfile& profile, const InputLists& lists, const PreferenceTable& table,
                    int row) {
  const auto& turns = table.cell(row, kTurnsField);
  std::string text = "Cant. de turnos a cubrir: " + (turns ? std::to_string(*turns) : std::string("(vacía)"));
  for (int k = 1; k <= kOptionCount; ++k) {
    // Not «"\n" + string&&», where GCC 12 warns of an overlap, wrongly (GCC bug 105329).
    (text += "\n") += std::string(kOptionNames[k - 1]) + ": " + OptionName(lists, table.option(row, k));
  }
  if (profile.hasOptionalCourse) {
    (text += "\n") += std::string(profile.optionalLabel) + ": " +
                      OptionalName(lists, table.value(row, kOptionalCourseField));
  }
  return text;
}

}  // namespace

std::vector<MemberSummary> SummarizeMembers(const CategoryProfile& profile, const InputLists& lists,
                                            const PreferenceTable& table,
                                            const std::vector<FixedPlacementRecord>& fixed) {
  // Row i is read as the data of staff entry i, so a table made for another staff list would show
  // people each other's answers. Builds with NDEBUG drop this check.
  assert(table.rows() == lists.staffCount());
  std::vector<MemberSummary> members;
  members.reserve(static_cast<std::size_t>(lists.staffCount()));
  for (int row = 0; row < lists.staffCount(); ++row) {
    MemberSummary member{.member = row,
                         .name = Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(row)]),
                         .hasData = RowHoldsData(table, row),
                         .recorded = std::string(kWithoutData),
                         .details = {},
                         .fixed = {}};
    if (member.hasData) {
      member.recorded = Recorded(profile, lists, table, row);
      member.details = Details(profile, lists, table, row);
    }
    members.push_back(std::move(member));
  }
  if (fixed.empty()) return members;
  // The keys look into the text of lists.staff, so the map must not outlive it. They match byte
  // for byte, without the folding that the filter uses.
  std::unordered_map<std::string_view, int> byName;
  // Going backwards lets the first of two equal names win: for rows 1 and 4, 4 is stored and then
  // overwritten by 1.
  for (int row = lists.staffCount() - 1; row >= 0; --row)
    byName[lists.staff[static_cast<std::size_t>(row)]] = row;
  for (const FixedPlacementRecord& record : fixed) {
    const auto found = byName.find(record.member);
    if (found == byName.end()) continue;  // a member no longer listed: the data check names it
    MemberSummary& member = members[static_cast<std::size_t>(found->second)];
    // Appended piece by piece: on «"literal" + string&&» GCC 12 warns of an overlap, wrongly
    // (GCC bug 105329).
    std::string line = "fijado en ";
    line.append(Quoted(record.course)).append(": ").append(Windows1252ToUtf8(record.reason));
    member.fixed.append(member.fixed.empty() ? "" : "; ").append(line);
    // The tooltip's line starts with a capital: "F" and then `line` from its second character. A
    // member without data has no details yet, so the placement stands there without a leading line
    // break.
    member.details.append(member.details.empty() ? "" : "\n").append("F").append(line, 1);
  }
  return members;
}

// The staff selector is not compared, so the caller must pass the row of the member the form is
// on.
bool FormDiffers(const RecordingEntries& form, const RecordingEntries& recorded) {
  return form.turnsText != recorded.turnsText || form.options != recorded.options ||
         form.optionalCourse != recorded.optionalCourse;
}

std::string FormDiffersText(std::string_view memberUtf8) {
  return "El formulario tiene cambios para " + QuotedUtf8(memberUtf8) +
         " que no se cargaron: «CARGAR DATOS» los registra.";
}

// The noun agrees with the total, not with the count before it: 1 of 25 gives "1 de 25 docentes
// con datos".
std::string MembersWithDataText(int withData, int members) {
  return std::to_string(withData) + " de " + std::to_string(members) +
         (members == 1 ? " docente con datos" : " docentes con datos");
}

std::vector<int> MembersMatching(const InputLists& lists, std::string_view typed) {
  const std::string folded = FoldName(typed);
  // Folded text has its ASCII letters in lower case, so a-z is enough. The cast matters where char
  // is signed: without it no byte would reach 0x80, and a word of non-ASCII letters alone would
  // count as none.
  const bool holdsAWord = std::any_of(folded.begin(), folded.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z');
  });
  std::vector<int> found;
  if (!holdsAWord) {
    found.resize(static_cast<std::size_t>(lists.staffCount()));
    for (int i = 0; i < lists.staffCount(); ++i) found[static_cast<std::size_t>(i)] = i;
    return found;
  }
  found = NamesHoldingEveryWord(lists.staff, typed);
  // The typed name itself, which the rule for a "did you mean" leaves out.
  const auto same = FindStaffByName(lists, typed);
  found.insert(found.end(), same.begin(), same.end());
  // std::unique drops only neighbouring repeats, so the sort has to come first; it also restores
  // StaffList order after the two results were joined.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::string FilterText(std::string_view typed, int shown, int members) {
  // Comparing counts rather than looking at `typed` also silences a filter that everybody matches,
  // and 0 of 0.
  if (shown == members) return {};
  const std::string what = QuotedUtf8(typed);
  if (shown == 0) return "Ningún docente coincide con " + what;
  return std::to_string(shown) + " de " + std::to_string(members) +
         (members == 1 ? " docente" : " docentes") + (shown == 1 ? " coincide con " : " coinciden con ") +
         what;
}

RecordingEntries MemberEntries(const CategoryProfile& profile, const InputLists& lists,
                               const PreferenceTable& table, int member) {
  assert(member >= 0 && member < table.rows() && table.rows() == lists.staffCount());
  RecordingEntries entries;
  entries.staff = member;
  if (const auto& turns = table.cell(member, kTurnsField)) entries.turnsText = std::to_string(*turns);
  for (int k = 1; k <= kOptionCount; ++k) {
    const int option = table.option(member, k);
    // Keeps the selector on an entry it has: with 3 regular courses both 9 and -1 become 0.
    entries.options[static_cast<std::size_t>(k - 1)] =
        option >= 0 && option <= lists.regularCourseCount ? option : 0;
  }
  if (profile.hasOptionalCourse) {
    const int optional = table.value(member, kOptionalCourseField);
    // Checked against the number of optional courses, because the stored value is a position among
    // them and not an index into lists.courses.
    entries.optionalCourse = optional >= 0 && optional <= lists.optionalCourseCount() ? optional : 0;
  }
  return entries;
}

}  // namespace tarvelo
