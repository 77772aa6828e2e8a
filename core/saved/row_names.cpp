/*
 * Decides which saved row belongs to which current staff member, and writes the message that tells
 * the clerk about it. Names arrive either from a names file, parsed here, or are recovered from
 * the printed listing by stripping each row's known text off its line. PlaceStoredRows then
 * chooses between keeping positions and matching by name, and returns a RowPlacement of indices
 * without touching the table. PlacedTable is the later step that copies cells according to those
 * indices. Names are compared in Windows-1252 and turned into UTF-8 just for the messages.
 */
#include "saved/row_names.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "data/name_folding.h"
#include "data/preference_store.h"
#include "data/text_lines.h"
#include "data/windows1252.h"

namespace tarvelo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Compares exact bytes, so two spellings of one name are not duplicates here; UniqueKeys deals
// with those. The set holds views into `names`, which must stay unchanged while it runs.
bool HasDuplicates(const std::vector<std::string>& names) {
  std::set<std::string_view> seen;
  for (const auto& name : names) {
    if (!seen.insert(name).second) return true;
  }
  return false;
}

// A name as the clerk reads it in a message.
std::string Shown(const std::string& name) {
  return name.empty() ? std::string("(sin nombre)") : Windows1252ToUtf8(name);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += "; ";  // names may hold commas
    text += Shown(names[i]);
  }
  return text;
}

// The size test has to come first: with a longer `end` the subtraction would wrap around and
// substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The listing's names as far as they can be read: a line that ends as its stored row prints
// gives the text before it, any other line the text before its first ", ".
std::vector<std::string> ReadableListingNames(const CategoryProfile& profile, const InputLists& lists,
                                              const PreferenceTable& stored, std::string_view listingBytes,
                                              bool& trusted) {
  trusted = false;
  auto lines = SplitLines(listingBytes);
  // Without the exact header nothing is read as a name, and the empty result also keeps ByPosition
  // from reporting a moved row.
  if (lines.empty() || lines.front() != profile.listingHeader) return {};
  lines.erase(lines.begin());
  // A matching line count is only the starting condition. Any line that fails below clears the
  // flag, and nothing sets it again.
  trusted = static_cast<int>(lines.size()) == stored.rows();
  std::vector<std::string> names;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const auto& line = lines[r];
    if (static_cast<int>(r) < stored.rows()) {
      const auto row = ListingRowText(profile, lists, stored, static_cast<int>(r));
      if (EndsWith(line, row)) {
        // Cutting the known row text off the end, instead of searching for a comma, keeps a name
        // such as "Smith, John" whole.
        names.push_back(line.substr(0, line.size() - row.size()));
        continue;
      }
    }
    // One line that does not match makes the whole listing untrusted, yet the loop goes on,
    // because the names are still useful for telling the clerk which row moved.
    trusted = false;
    // The name is the current member's when the line starts with it; else up to ", ".
    const auto& staff = lists.staff;
    // Trying the member at this position first protects names with commas: for "Smith, John, 1"
    // the search below would give just "Smith". The separator must follow, so that "Ana" does not
    // match a line starting with "Anabel".
    if (r < staff.size() && line.size() > staff[r].size() &&
        line.compare(0, staff[r].size(), staff[r]) == 0 && line.compare(staff[r].size(), 2, ", ") == 0) {
      names.push_back(staff[r]);
    } else {
      // A line without ", " is taken whole, since find then returns npos.
      names.push_back(line.substr(0, line.find(", ")));
    }
  }
  return names;
}

// Rows stay at their positions; the notice names the first row whose name changed, if the
// names at hand say so.
RowPlacement ByPosition(const InputLists& lists, std::string_view staffFileName,
                        const PreferenceTable& stored, const std::vector<std::string>& names,
                        std::string_view because) {
  RowPlacement placement;
  const auto& staff = lists.staff;
  // With three members and two stored rows this gives 0, 1, -1: the last member starts empty.
  for (int i = 0; i < lists.staffCount(); ++i) placement.storedRowOf.push_back(i < stored.rows() ? i : -1);
  for (int r = lists.staffCount(); r < stored.rows(); ++r) {
    // A surplus row with no data is dropped without being listed, as there is nothing in it to
    // keep.
    if (RowHoldsData(stored, r)) placement.setAside.push_back(r);
  }
  // Counts how many leading names agree. For saved names A, B, C and a list A, X, B, C it stops at
  // 1, so the message speaks of row 2, which was B's and is now X's.
  std::size_t moved = 0;
  while (moved < names.size() && moved < staff.size() && names[moved] == staff[moved]) ++moved;
  if (moved == names.size()) return placement;  // no names, or only members added at the end
  std::string what = "la fila " + std::to_string(moved + 1) + ", que era de " + Shown(names[moved]) +
                     (moved < staff.size() ? ", es ahora de " + Shown(staff[moved])
                                           : ", ya no corresponde a nadie de la lista");
  placement.notice = "La lista " + std::string(staffFileName) +
                     " no coincide con los nombres del último guardado, pero los datos se asignaron por "
                     "posición porque " +
                     std::string(because) + ": " + what +
                     ". Revise los datos cargados; los anteriores quedan en el historial al guardar.";
  return placement;
}

// Folded keys that occur once in `names`, with their index.
std::map<std::string, int> UniqueKeys(const std::vector<std::string>& names) {
  // Repeated keys are erased only after the loop. Erasing one at its second occurrence would let a
  // third enter again as if it were unique.
  std::map<std::string, int> keyed;
  std::set<std::string> repeated;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto key = SameNameKey(names[i]);
    if (!keyed.emplace(key, static_cast<int>(i)).second) repeated.insert(key);
  }
  for (const auto& key : repeated) keyed.erase(key);
  return keyed;
}

// Matches in three passes, from surest to weakest: equal names, the same name respelled, then the
// renames given by the caller. `taken` stops a later pass from giving away a row already assigned.
// It expects no exact duplicates on either side, which PlaceStoredRows checks first, and a name
// for each stored row, because the rows left over are looked up in `names` by index.
RowPlacement ByName(const InputLists& lists, std::string_view staffFileName, const PreferenceTable& stored,
                    const std::vector<std::string>& names,
                    const std::vector<std::pair<std::string, std::string>>& renames) {
  RowPlacement placement;
  placement.byName = true;
  std::map<std::string_view, int> rowOfName;
  for (std::size_t r = 0; r < names.size(); ++r) rowOfName.emplace(names[r], static_cast<int>(r));
  const auto storedKeys = UniqueKeys(names);
  const auto staffKeys = UniqueKeys(lists.staff);
  std::set<int> taken;
  placement.storedRowOf.assign(lists.staff.size(), -1);
  for (std::size_t m = 0; m < lists.staff.size(); ++m) {
    if (const auto found = rowOfName.find(lists.staff[m]); found != rowOfName.end()) {
      placement.storedRowOf[m] = found->second;
      taken.insert(found->second);
    }
  }
  // The same name written otherwise (blanks, case, accents): one member on each side only.
  std::vector<std::string> respelled;
  const auto take = [&](std::size_t member, int row) {
    placement.storedRowOf[member] = row;
    taken.insert(row);
  };
  for (std::size_t m = 0; m < lists.staff.size(); ++m) {
    if (placement.storedRowOf[m] >= 0) continue;
    const auto key = SameNameKey(lists.staff[m]);
    const auto match = storedKeys.find(key);
    // The key must be unique on both sides. If the list holds two spellings of one saved name,
    // neither gets the row through this pass; a member whose spelling is exact already has it from
    // the pass above.
    if (match == storedKeys.end() || taken.count(match->second) > 0 || staffKeys.count(key) == 0) continue;
    take(m, match->second);
    respelled.push_back(Shown(names[static_cast<std::size_t>(match->second)]) + " como " +
                        Shown(lists.staff[m]));
  }
  std::vector<std::string> renamed;
  // Renames come in UTF-8 and are folded with FoldName, while the keys they are looked up in were
  // built with SameNameKey, so both must produce the same form of key. A rename that names an
  // unknown or ambiguous person, a member who already has a row, or a row already taken is skipped
  // without a message.
  for (const auto& [from, to] : renames) {
    const auto member = staffKeys.find(FoldName(to));
    const auto row = storedKeys.find(FoldName(from));
    if (member == staffKeys.end() || row == storedKeys.end()) continue;
    const auto m = static_cast<std::size_t>(member->second);
    if (placement.storedRowOf[m] >= 0 || taken.count(row->second) > 0) continue;
    take(m, row->second);
    renamed.push_back(Shown(names[static_cast<std::size_t>(row->second)]) + " es " + Shown(lists.staff[m]));
  }
  // Collected after all three passes, so a respelled or renamed member is not reported as new.
  std::vector<std::string> newMembers;
  for (std::size_t m = 0; m < lists.staff.size(); ++m) {
    if (placement.storedRowOf[m] < 0) newMembers.push_back(lists.staff[m]);
  }
  std::vector<std::string> gone;
  for (int r = 0; r < stored.rows(); ++r) {
    if (taken.count(r) > 0 || !RowHoldsData(stored, r)) continue;
    placement.setAside.push_back(r);
    gone.push_back(names[static_cast<std::size_t>(r)]);
  }
  // A name that left and one that arrived, a letter or two apart: perhaps a typo fixed.
  for (const auto& left : gone) {
    const auto leftKey = SameNameKey(left);
    for (const auto& arrived : newMembers) {
      // Distances are measured between folded keys, so differences that folding removes do not
      // count. These pairs are only suggestions: the placement stays as it is, and one name may
      // appear in several pairs.
      if (EditDistance(leftKey, SameNameKey(arrived)) <= 2)
        placement.likelyRenames.emplace_back(left, arrived);
    }
  }
  placement.notice = "La lista " + std::string(staffFileName) +
                     " cambió desde el último guardado: los datos se asignaron por nombre.";
  if (!respelled.empty()) {
    placement.notice += " Se tomaron como el mismo nombre escrito de otra forma: ";
    for (std::size_t i = 0; i < respelled.size(); ++i) placement.notice += (i > 0 ? "; " : "") + respelled[i];
    placement.notice += ".";
  }
  if (!renamed.empty()) {
    placement.notice += " Con otro nombre: ";
    for (std::size_t i = 0; i < renamed.size(); ++i) placement.notice += (i > 0 ? "; " : "") + renamed[i];
    placement.notice += ".";
  }
  if (!newMembers.empty()) placement.notice += " Sin datos: " + Joined(newMembers) + ".";
  if (!gone.empty()) {
    placement.notice += " Ya no figuran (sus datos se conservan en el historial): " + Joined(gone) + ".";
  }
  return placement;
}

}  // namespace

std::string FormatRowNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    out += name;
    out += kLineEnd;
  }
  return out;
}

std::vector<std::string> ParseRowNames(std::string_view bytes) { return SplitLines(bytes); }

// Drops partly read names when the listing is not trusted; ListingNames keeps them and marks their
// source as None.
std::optional<std::vector<std::string>> NamesFromListing(const CategoryProfile& profile,
                                                         const InputLists& lists,
                                                         const PreferenceTable& stored,
                                                         std::string_view listingBytes) {
  bool trusted = false;
  auto names = ReadableListingNames(profile, lists, stored, listingBytes, trusted);
  if (!trusted) return std::nullopt;
  return names;
}

StoredNames ListingNames(const CategoryProfile& profile, const InputLists& lists,
                         const PreferenceTable& stored, std::string_view listingBytes) {
  StoredNames names;
  bool trusted = false;
  names.names = ReadableListingNames(profile, lists, stored, listingBytes, trusted);
  names.source = trusted ? StoredNames::Source::Listing : StoredNames::Source::None;
  return names;
}

RowPlacement PlaceStoredRows(const InputLists& lists, std::string_view staffFileName,
                             const PreferenceTable& stored, const StoredNames& names,
                             const std::vector<std::pair<std::string, std::string>>& renames) {
  if (names.source == StoredNames::Source::None) {
    auto placement =
        ByPosition(lists, staffFileName, stored, names.names,
                   "el listado " + names.listingFileName + " no corresponde a los datos guardados");
    // A notice here means that the names which could be read disagree with the list, so keeping
    // positions is a guess.
    if (!placement.notice.empty()) {
      placement.uncertain = true;
    } else if (stored.rows() != lists.staffCount() && stored.rows() > 0) {
      // Nothing says whose row is whose, and the list's length changed: members may have
      // been inserted or removed anywhere.
      placement.uncertain = true;
      placement.notice =
          "Los datos guardados no dicen de quién es cada fila (falta el archivo de nombres y el listado " +
          names.listingFileName + " no sirve para saberlo) y la lista " + std::string(staffFileName) +
          " tiene " + std::to_string(lists.staffCount()) + " nombres donde se guardaron " +
          std::to_string(stored.rows()) +
          " filas: las filas se asignaron por posición. Revise los datos de cada docente antes de guardar.";
    }
    return placement;
  }
  // The reason can be empty because equal lists make ByPosition return before it builds the
  // message that would use it.
  if (names.names == lists.staff) return ByPosition(lists, staffFileName, stored, names.names, {});
  // With a repeated name, matching by name could not tell which of its rows belongs to whom, so
  // positions are kept. The result is uncertain only if some name differs at its position; members
  // added at the end do not count.
  if (HasDuplicates(names.names) || HasDuplicates(lists.staff)) {
    auto placement = ByPosition(lists, staffFileName, stored, names.names, "hay nombres repetidos");
    placement.uncertain = !placement.notice.empty();
    return placement;
  }
  return ByName(lists, staffFileName, stored, names.names, renames);
}

// `storedRowOf` must have at least `staffCount` entries. Members without a stored row keep the
// cells of the newly built table.
PreferenceTable PlacedTable(const PreferenceTable& stored, const RowPlacement& placement, int staffCount) {
  PreferenceTable table(staffCount, stored.fields());
  for (int row = 0; row < staffCount; ++row) {
    const int from = placement.storedRowOf[static_cast<std::size_t>(row)];
    if (from < 0 || from >= stored.rows()) continue;
    for (int field = 0; field < stored.fields(); ++field) table.cell(row, field) = stored.cell(from, field);
  }
  return table;
}

// Decides in both kinds of placement whether an unclaimed row is set aside, so a row of zeros or
// empty cells is left out of `setAside`.
bool RowHoldsData(const PreferenceTable& table, int row) {
  for (int field = 0; field < table.fields(); ++field) {
    if (table.value(row, field) != 0) return true;
  }
  return false;
}

}  // namespace tarvelo
