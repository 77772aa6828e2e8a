#pragma once

// Which staff member each stored row belongs to. The store itself holds no names (a row per
// position of the staff list), so every save also writes the staff names of its rows, one
// per line in row order, to "\DatosAux\Nombres<cat>.txt" (Windows-1252 bytes as read from
// the list, CR LF after each). When the staff list has changed since, the rows are placed
// by name: a member keeps their row wherever they moved, a new member gets an empty row,
// and the rows of members no longer listed are set aside (the save that follows keeps them
// in the history).
//
// Stores saved before the names file existed get their names from the listing beside
// them, trusted only when each of its lines ends exactly as the store's row prints with the
// current course lists. Names that appear twice, and stores without trustworthy names,
// keep the position rule; the clerk is told when the names at hand say that rows moved.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_table.h"

namespace tarvelo {

// One name per line, CR LF after each.
[[nodiscard]] std::string FormatRowNames(const std::vector<std::string>& names);
// The names of the file's lines (CR LF, LF or CR ends); a last line without its end counts.
[[nodiscard]] std::vector<std::string> ParseRowNames(std::string_view bytes);

// The names of a listing's rows, when it can be trusted for `stored` (the store's rows as
// read): the category's header, then exactly one line per stored row, each ending with
// ", " and that row's turns and course names as FormatPreferenceListing prints them with
// `lists`. nullopt otherwise.
[[nodiscard]] std::optional<std::vector<std::string>> NamesFromListing(const CategoryProfile& profile,
                                                                       const InputLists& lists,
                                                                       const PreferenceTable& stored,
                                                                       std::string_view listingBytes);

// Where the stored rows go in a table for the current staff list.
struct RowPlacement {
  std::vector<int> storedRowOf;  // per current member: the stored row, or -1 (an empty row)
  std::vector<int> setAside;     // stored rows that no current member takes, with data in them
  bool byName = false;           // the rows were placed by name (the names differ from the list)
  // The rows were kept at their positions though nothing says they still belong there.
  bool uncertain = false;
  // A name that left (with data) and one that arrived, differing by a typo (Windows-1252).
  std::vector<std::pair<std::string, std::string>> likelyRenames;
  // The clerk's message (UTF-8), empty when every row is where it was saved.
  std::string notice;
};

// What a store is read with: the names of its rows and how far they are to be believed.
struct StoredNames {
  enum class Source { NamesFile, Listing, None };
  Source source = Source::None;
  std::vector<std::string> names;  // Source::None: the listing's names as far as they can be read
  std::string listingFileName;     // for the messages: "PrefProf.txt"
};

// The names a store is read with when no names file describes it: the listing's, trusted
// as NamesFromListing says, otherwise (Source::None) as far as they can be read, to tell
// the clerk when they show rows that moved. listingFileName is left for the caller.
[[nodiscard]] StoredNames ListingNames(const CategoryProfile& profile, const InputLists& lists,
                                       const PreferenceTable& stored, std::string_view listingBytes);

// Places the `stored` rows for `lists.staff`. `staffFileName` names the list in messages
// ("Profes.txt"); `stored` must have profile.fieldsPerRow fields. A saved name and a listed
// one are the same member when they are equal, or else when they are the same name by the
// one rule (data/name_folding.h) and no other name on either side is; the notice names
// such pairs. `renames` (UTF-8 pairs "old", "new") give a left member's row to an arrived one.
[[nodiscard]] RowPlacement PlaceStoredRows(
    const InputLists& lists, std::string_view staffFileName, const PreferenceTable& stored,
    const StoredNames& names, const std::vector<std::pair<std::string, std::string>>& renames = {});

// The table for the current staff: each member's stored row as placed, the others empty.
[[nodiscard]] PreferenceTable PlacedTable(const PreferenceTable& stored, const RowPlacement& placement,
                                          int staffCount);

// True when any cell of the row holds something other than nothing or 0.
[[nodiscard]] bool RowHoldsData(const PreferenceTable& table, int row);

}  // namespace tarvelo
