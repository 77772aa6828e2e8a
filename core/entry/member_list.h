#pragma once

// The entry window's list of the category's members: who has data and what each has, how
// many have any, the members whose name holds what the clerk types in the filter, and a
// member's row as the form's entries (choosing a member in the list loads their row into
// the form, so that correcting one entry is choose, change, "CARGAR DATOS").
//
// A member has data when their row holds anything but nothing or 0 (RowHoldsData), the
// rule of the history's and the data check's counts: after a RESET nobody has.

#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/fixed_placement_file.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo {

struct RecordingEntries;

// One member as the list shows them (UTF-8).
struct MemberSummary {
  int member = 0;        // StaffList index
  std::string name;      // as in the staff list
  bool hasData = false;  // see above
  // "2 turnos: Algebra, Fisica; optativa: Logica", "1 turno: ninguna opción", or "sin datos".
  std::string recorded;
  // One line per field, for a tooltip: "Cant. de turnos a cubrir: 2", "Primera opción:
  // Algebra", ...; empty for a member without data.
  std::string details;
  // The member's fixed placements: "fijado en «Física I»: coordina la materia", several
  // joined by "; "; empty when there are none.
  std::string fixed;
};

inline constexpr std::string_view kWithoutData = "sin datos";

// Every member of `lists`, in StaffList order, with their row of `table` and the placements of
// `fixed` that name them. A row whose option names no course of the lists (a hand-edited
// store) says so rather than naming another.
// \pre table.rows() == lists.staffCount()
[[nodiscard]] std::vector<MemberSummary> SummarizeMembers(
    const CategoryProfile& profile, const InputLists& lists, const PreferenceTable& table,
    const std::vector<FixedPlacementRecord>& fixed = {});

// Whether the form holds something other than `recorded` (the member's current row as
// entries, MemberEntries): the turns as typed, each option, the optional course.
[[nodiscard]] bool FormDiffers(const RecordingEntries& form, const RecordingEntries& recorded);
// Beside the list while the form differs from what the member has: "El formulario tiene
// cambios para «Ana» que no se cargaron: «CARGAR DATOS» los registra."
[[nodiscard]] std::string FormDiffersText(std::string_view memberUtf8);

// "18 de 25 docentes con datos" ("1 de 1 docente con datos").
[[nodiscard]] std::string MembersWithDataText(int withData, int members);

// The members whose name is `typed` or holds every word of it, by the one rule for names
// (data/name_folding.h: letter case, accents and blanks set aside, so "gonzalez" finds
// "González Agustín" and "perez juan" finds "Pérez, Juan Ignacio"), in StaffList order.
// Every member when `typed` holds no word.
[[nodiscard]] std::vector<int> MembersMatching(const InputLists& lists, std::string_view typed);

// Under the list while it is filtered: "3 de 25 docentes coinciden con «gon»", "1 de 25
// docentes coincide con «paz»", or
// "Ningún docente coincide con «xyz»"; empty while it is not.
[[nodiscard]] std::string FilterText(std::string_view typed, int shown, int members);

// Row `member` of `table` as the form's entries: the staff selector on the member, the turns
// as the box shows them (empty for an empty cell), each option and the optional course at
// its position; one that names no entry of its selector (a hand-edited store) at "NINGUNA",
// which the member's line in the list names as it is.
// \pre 0 <= member < table.rows() == lists.staffCount()
[[nodiscard]] RecordingEntries MemberEntries(const CategoryProfile& profile, const InputLists& lists,
                                             const PreferenceTable& table, int member);

}  // namespace tarvelo
