/*
 * Decides which stored preference row belongs to each staff member when the list may have changed
 * since the last save. The names the rows were saved under are parsed from a names file or
 * recovered from the printed listing, by comparing each line with its stored row. PlaceStoredRows
 * weighs them against the current list and matches by name, or keeps positions when the names are
 * untrusted or repeated. PlacedTable then copies the cells as the resulting RowPlacement says.
 */
#include "data/row_names.h"

#include <map>
#include <set>

#include "data/preference_store.h"
#include "data/windows1252.h"

namespace tarvelo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Takes CRLF, a lone CR or a lone LF as one line end. Empty lines are kept, so later lines hold
// their positions, but a final line end adds no line: "A\r\n\r\nB\r\n" gives A, an empty text and
// B.
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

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

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The listing's names as far as they can be read: a line that ends as its stored row prints
// gives the text before it, any other line the text before its first ", ".
std::vector<std::string> ReadableListingNames(const CategoryProfile& profile, const InputLists& lists,
                                              const PreferenceTable& stored, std::string_view listingBytes,
                                              bool& trusted) {
  trusted = false;
  auto lines = Lines(listingBytes);
  if (lines.empty() || lines.front() != profile.listingHeader) return {};
  lines.erase(lines.begin());
  trusted = static_cast<int>(lines.size()) == stored.rows();
  std::vector<std::string> names;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const auto& line = lines[r];
    if (static_cast<int>(r) < stored.rows()) {
      const auto row = ListingRowText(profile, lists, stored, static_cast<int>(r));
      if (EndsWith(line, row)) {
        // Cutting the row's own text off the end keeps a comma inside the name, which a cut at the
        // first ", " would lose.
        names.push_back(line.substr(0, line.size() - row.size()));
        continue;
      }
    }
    // One line that does not match its row takes the trust from the whole listing. The loop still
    // goes on, because ByPosition can use the names in its notice.
    trusted = false;
    // The name is the current member's when the line starts with it; else up to ", ".
    const auto& staff = lists.staff;
    if (r < staff.size() && line.size() > staff[r].size() &&
        line.compare(0, staff[r].size(), staff[r]) == 0 && line.compare(staff[r].size(), 2, ", ") == 0) {
      names.push_back(staff[r]);
    } else {
      // Without a ", " find gives npos, and the whole line becomes the name.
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
  // With 5 members and 3 stored rows this gives 0, 1, 2, -1, -1, where -1 marks a member without a
  // stored row.
  for (int i = 0; i < lists.staffCount(); ++i) placement.storedRowOf.push_back(i < stored.rows() ? i : -1);
  for (int r = lists.staffCount(); r < stored.rows(); ++r) {
    if (RowHoldsData(stored, r)) placement.setAside.push_back(r);
  }
  // Counts the leading names that still agree. Names A, B, C against staff A, C stop at 1, so the
  // notice says that row 2 was B's and is now C's.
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

RowPlacement ByName(const InputLists& lists, std::string_view staffFileName, const PreferenceTable& stored,
                    const std::vector<std::string>& names) {
  RowPlacement placement;
  placement.byName = true;
  std::map<std::string_view, int> rowOfName;
  // emplace would keep the first row of a repeated name, but PlaceStoredRows sends lists with
  // repeats to ByPosition. The keys are views into names, so names must stay unchanged while the
  // map is used.
  for (std::size_t r = 0; r < names.size(); ++r) rowOfName.emplace(names[r], static_cast<int>(r));
  std::vector<std::string> newMembers;
  std::set<int> taken;
  for (const auto& name : lists.staff) {
    const auto found = rowOfName.find(name);
    if (found == rowOfName.end()) {
      placement.storedRowOf.push_back(-1);
      newMembers.push_back(name);
    } else {
      placement.storedRowOf.push_back(found->second);
      taken.insert(found->second);
    }
  }
  std::vector<std::string> gone;
  for (int r = 0; r < stored.rows(); ++r) {
    // An unclaimed row without data is dropped without a word to the clerk, as it has no values to
    // lose.
    if (taken.count(r) > 0 || !RowHoldsData(stored, r)) continue;
    placement.setAside.push_back(r);
    gone.push_back(names[static_cast<std::size_t>(r)]);
  }
  placement.notice = "La lista " + std::string(staffFileName) +
                     " cambió desde el último guardado: los datos se asignaron por nombre.";
  if (!newMembers.empty()) placement.notice += " Sin datos: " + Joined(newMembers) + ".";
  if (!gone.empty()) {
    placement.notice += " Ya no figuran (sus datos se conservan en el historial): " + Joined(gone) + ".";
  }
  return placement;
}

}  // namespace

std::string RowNamesFile(const CategoryProfile& profile) {
  return "\\DatosAux\\Nombres" + std::string(profile.keyName) + ".txt";
}

// ParseRowNames undoes this as long as no name holds a line break; an empty name becomes an empty
// line and so keeps its row.
std::string FormatRowNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    out += name;
    out += kLineEnd;
  }
  return out;
}

std::vector<std::string> ParseRowNames(std::string_view bytes) { return Lines(bytes); }

std::optional<std::vector<std::string>> NamesFromListing(const CategoryProfile& profile,
                                                         const InputLists& lists,
                                                         const PreferenceTable& stored,
                                                         std::string_view listingBytes) {
  bool trusted = false;
  auto names = ReadableListingNames(profile, lists, stored, listingBytes, trusted);
  if (!trusted) return std::nullopt;
  return names;
}

// Unlike NamesFromListing, keeps the names of an untrusted listing, marked Source::None, so that
// the notice can quote them. listingFileName is not set here, though PlaceStoredRows puts it in
// that notice.
StoredNames ListingNames(const CategoryProfile& profile, const InputLists& lists,
                         const PreferenceTable& stored, std::string_view listingBytes) {
  StoredNames names;
  bool trusted = false;
  names.names = ReadableListingNames(profile, lists, stored, listingBytes, trusted);
  names.source = trusted ? StoredNames::Source::Listing : StoredNames::Source::None;
  return names;
}

RowPlacement PlaceStoredRows(const InputLists& lists, std::string_view staffFileName,
                             const PreferenceTable& stored, const StoredNames& names) {
  if (names.source == StoredNames::Source::None) {
    return ByPosition(lists, staffFileName, stored, names.names,
                      "el listado " + names.listingFileName + " no corresponde a los datos guardados");
  }
  // Comes before the check for repeats, so an unchanged list with two equal names keeps its
  // positions without a notice. The reason can be empty because ByPosition returns before using it
  // when all names agree.
  if (names.names == lists.staff) return ByPosition(lists, staffFileName, stored, names.names, {});
  if (HasDuplicates(names.names) || HasDuplicates(lists.staff)) {
    return ByPosition(lists, staffFileName, stored, names.names, "hay nombres repetidos");
  }
  return ByName(lists, staffFileName, stored, names.names);
}

// placement needs an entry in storedRowOf for each of the staffCount rows. A row marked -1, or
// pointing past the stored table, is not copied and stays as the new table was built.
PreferenceTable PlacedTable(const PreferenceTable& stored, const RowPlacement& placement, int staffCount) {
  PreferenceTable table(staffCount, stored.fields());
  for (int row = 0; row < staffCount; ++row) {
    const int from = placement.storedRowOf[static_cast<std::size_t>(row)];
    if (from < 0 || from >= stored.rows()) continue;
    for (int field = 0; field < stored.fields(); ++field) table.cell(row, field) = stored.cell(from, field);
  }
  return table;
}

// A row whose values are all 0 counts as holding no data, so neither placement sets it aside.
bool RowHoldsData(const PreferenceTable& table, int row) {
  for (int field = 0; field < table.fields(); ++field) {
    if (table.value(row, field) != 0) return true;
  }
  return false;
}

}  // namespace tarvelo
