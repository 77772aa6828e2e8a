#include "saved/saved_data.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/list_reader.h"
#include "data/name_folding.h"
#include "data/parallel_for.h"
#include "data/preference_store.h"
#include "data/preference_table.h"
#include "data/text_lines.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "saved/row_names.h"
#include "saved/saved_record.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// ---- The store's lines.

// One line of the store: its cells, or the problems that keep it from being a row.
struct StoreLine {
  int line = 0;
  std::vector<PreferenceCell> cells;
  std::vector<Error> problems;
};

// The lines of `bytes`, a whole file or a piece of one that begins a line (its first line
// being `firstLine` of the file). An item the list reader refuses stops the reading: nothing
// after it can be told apart.
Result<std::vector<StoreLine>> ReadStoreLinesFrom(std::string_view bytes, int fields,
                                                  const std::string& label, int firstLine) {
  std::vector<std::vector<ListItem>> items;
  ListReader reader(bytes, label);
  while (!reader.atEnd()) {
    auto item = reader.next();
    if (!item.ok()) {
      Error error = std::move(item).error();
      if (error.line > 0) error.line += firstLine - 1;
      return error;
    }
    if (items.empty() || items.back().front().line != item->line) items.emplace_back();
    items.back().push_back(std::move(item.value()));
  }
  const bool cut = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
  std::vector<StoreLine> lines;
  lines.reserve(items.size());
  for (std::size_t r = 0; r < items.size(); ++r) {
    StoreLine line;
    line.line = items[r].front().line + firstLine - 1;
    line.cells.assign(static_cast<std::size_t>(fields), PreferenceCell{});
    if (cut && r + 1 == items.size()) {
      line.problems.push_back(
          Error{label, line.line, "la fila está cortada: el archivo termina en medio de ella"});
    } else if (static_cast<int>(items[r].size()) != fields) {
      line.problems.push_back(
          Error{label, line.line, StoreRowItemCountReason(static_cast<int>(items[r].size()), fields)});
    } else {
      for (int field = 0; field < fields; ++field) {
        auto cell = ParseStoreCell(items[r][static_cast<std::size_t>(field)].text, field);
        if (cell.ok()) {
          line.cells[static_cast<std::size_t>(field)] = *cell;
        } else {
          line.problems.push_back(Error{label, line.line, cell.error().reason});
        }
      }
    }
    if (!line.problems.empty()) line.cells.assign(static_cast<std::size_t>(fields), PreferenceCell{});
    lines.push_back(std::move(line));
  }
  return lines;
}

// Line ends that are a carriage return alone, in a text whose last byte, if any, is a line feed.
std::size_t CountBareCarriageReturns(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] != '\n') ++count;
  return count;
}

// A byte that the reader takes as it is wherever it stands: printable ASCII but the quote
// (which may carry an item past a line end), a blank or a line end. A file of only these is
// read the same whole or in pieces that begin lines, since no decoding changes it.
bool ReadAlikeInPieces(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x20 && byte < 0x7F && c != '"') || c == '\t' || c == '\r' || c == '\n';
}

// Where `bytes` may be cut into at most `most` pieces read apart: after a line feed, when
// every byte reads alike in pieces. The whole file as one piece otherwise, or when it is small.
std::vector<std::string_view> StorePieces(std::string_view bytes, std::size_t most) {
  constexpr std::size_t kLeastPiece = 64 * 1024;  // smaller pieces are not worth a thread's start
  const bool plain = std::all_of(bytes.begin(), bytes.end(), ReadAlikeInPieces);
  std::vector<std::string_view> pieces;
  const std::size_t count = plain ? std::min(most, bytes.size() / kLeastPiece) : 1;
  std::size_t begin = 0;
  for (std::size_t k = 1; k < count && begin < bytes.size(); ++k) {
    const std::size_t cut = bytes.find('\n', std::max(begin, bytes.size() * k / count));
    if (cut == std::string_view::npos) break;
    pieces.push_back(bytes.substr(begin, cut + 1 - begin));
    begin = cut + 1;
  }
  if (begin < bytes.size() || pieces.empty()) pieces.push_back(bytes.substr(begin));
  return pieces;
}

// The store's lines (line r + 1 holds row r, as the writer puts them). At the largest lists
// the store holds tens of thousands of rows: its pieces are read on the processors at hand.
Result<std::vector<StoreLine>> ReadStoreLines(std::string_view bytes, int fields, const std::string& label) {
  constexpr unsigned kMostPieces = 8;
  const auto pieces = StorePieces(bytes, std::min(UsableProcessors(), kMostPieces));
  if (pieces.size() == 1) return ReadStoreLinesFrom(bytes, fields, label, 1);
  std::vector<int> firstLines(pieces.size(), 1);
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    // Every piece but the last ends with its line feed: one line each, a CR LF pair included.
    const auto& before = pieces[k - 1];
    firstLines[k] = firstLines[k - 1] + static_cast<int>(std::count(before.begin(), before.end(), '\n')) +
                    static_cast<int>(CountBareCarriageReturns(before));
  }
  std::vector<std::optional<Result<std::vector<StoreLine>>>> read(pieces.size());
  ParallelFor(
      pieces.size(),
      [&](std::size_t k) { read[k] = ReadStoreLinesFrom(pieces[k], fields, label, firstLines[k]); },
      kMostPieces);
  std::vector<StoreLine> lines;
  for (auto& piece : read) {
    if (!piece->ok()) return piece->error();  // the first in the file, as one reader finds it
    auto& pieceLines = piece->value();
    lines.insert(lines.end(), std::make_move_iterator(pieceLines.begin()),
                 std::make_move_iterator(pieceLines.end()));
  }
  return lines;
}

PreferenceTable TableOf(const std::vector<StoreLine>& lines, int fields) {
  PreferenceTable table(static_cast<int>(lines.size()), fields);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (int f = 0; f < fields; ++f)
      table.cell(static_cast<int>(r), f) = lines[r].cells[static_cast<std::size_t>(f)];
  }
  return table;
}

// ---- Whole saves.

bool Describes(const SavedRecord& record, const CategorySnapshot& snapshot) {
  if (!record.written) return true;  // the older form says nothing of the files
  const auto& written = *record.written;
  return FileFingerprint(snapshot.store) == written.store && FileFingerprint(snapshot.flag) == written.flag &&
         FileFingerprint(snapshot.listing) == written.listing &&
         FileFingerprint(snapshot.fixed) == written.fixed;
}

// Data saved before the names file recorded fingerprints get a record of what they are
// first (a seal: their fingerprints, and the staff names of an older names file), and the
// history keeps it with them: so a save cut short after it can be told from a finished one
// however far it got, as for any later save. Nothing to seal when nothing was saved yet.
// Files changed by hand since their save (`handChanged`: read as they are, not as a save cut
// short) are sealed again, their record's names kept: every copy the history keeps is then
// whole by its own record, and one that is not can be told damaged.
// `recordsItself`: the reading already found that the names file records these very files.
Status Sealed(const CategoryFiles& files, CategorySnapshot& snapshot, bool handChanged, bool recordsItself) {
  if (!snapshot.store && !snapshot.flag && !snapshot.listing) return Status::Ok();
  if (recordsItself) return Status::Ok();
  SavedRecord seal;
  if (snapshot.names) {
    auto older = ParseSavedRecord(*snapshot.names, PathText(files.names));
    if (!older.ok()) return older.error();
    if (older->written && (!handChanged || Describes(*older, snapshot)))
      return Status::Ok();  // already a record of its files
    seal = std::move(older.value());
  }
  seal.written = SavedRecord::Written{FileFingerprint(snapshot.store), FileFingerprint(snapshot.flag),
                                      FileFingerprint(snapshot.listing), FileFingerprint(snapshot.fixed)};
  auto bytes = FormatSavedRecord(seal);
  if (auto status = ReplaceFile(files.names, bytes); !status.ok()) return status;
  snapshot.names = std::move(bytes);
  return Status::Ok();
}

std::string Shown(const std::string& name) {
  return name.empty() ? std::string("(sin nombre)") : Windows1252ToUtf8(name);
}

std::string UnreadableNamesNotice(const CategoryFiles& files, const std::string& why) {
  return "No se pudo leer " + files.names.filename().string() + " (" + why +
         "): no se sabe a qué docente corresponde cada fila guardada ni qué materia cada número, y se toman "
         "como si ese archivo no estuviera.";
}

// The snapshot that a reading uses: the files as they are, or, when a save was cut short,
// the newest whole generation of the history, with the notice that says so.
struct WholeSnapshot {
  CategorySnapshot snapshot;
  std::optional<SavedRecord> record;
  std::optional<SavedRecord::Written> recorded;  // the record's fingerprints, when they are the files'
  std::string notice;
  bool repaired = false;
};

Result<WholeSnapshot> WholeSavedData(const CategoryFolder& category) {
  const auto& [profile, appFolder, files] = category;
  auto live = ReadCurrentFiles(category, /*withReport=*/false);
  if (!live.ok()) return live.error();
  WholeSnapshot whole;
  whole.snapshot = std::move(live.value());
  if (!whole.snapshot.names) return whole;
  auto record = ParseSavedRecord(*whole.snapshot.names, PathText(files.names));
  if (!record.ok()) {
    // What it would have told is unknown: the rows are placed as without it (asked about
    // when the staff list changed), and the clerk is told.
    whole.notice = UnreadableNamesNotice(
        files, "línea " + std::to_string(record.error().line) + ": " + record.error().reason);
    return whole;
  }
  if (Describes(*record, whole.snapshot)) {
    whole.record = std::move(record.value());
    whole.recorded = whole.record->written;
    return whole;
  }
  // The files do not match what their save recorded. The interrupted save, if that is what
  // it was, kept the files it found as the newest generation just before: either the names
  // file there is the one still in place (the save stopped before its last rename), or its
  // other files are (the last rename reached the disk before the others did).
  // Only a whole copy counts: a damaged one (a file missing or not the one saved) is none.
  const auto generations = ListGenerations(category);
  std::optional<Generation> newestWhole;
  Result<CategorySnapshot> kept = Error{};
  for (const auto& generation : generations) {
    kept = ReadGeneration(generation);
    if (kept.ok() || !kept.error().isDamagedCopy()) {
      newestWhole = generation;
      break;
    }
  }
  if (newestWhole) {
    auto keptRecord =
        kept.ok() && kept->names ? ParseSavedRecord(*kept->names, "") : Result<SavedRecord>(Error{});
    const bool keptWhole = kept.ok() && keptRecord.ok() && Describes(*keptRecord, *kept);
    // The same files but the placements: those were changed since (RecordedPlacements).
    const bool onlyPlacementsDiffer =
        kept.ok() && kept->names == whole.snapshot.names && kept->store == whole.snapshot.store &&
        kept->flag == whole.snapshot.flag && kept->listing == whole.snapshot.listing;
    const bool interrupted =
        keptWhole && !onlyPlacementsDiffer &&
        (kept->names == whole.snapshot.names ||
         (kept->store == whole.snapshot.store && kept->flag == whole.snapshot.flag &&
          kept->listing == whole.snapshot.listing && kept->fixed == whole.snapshot.fixed));
    if (interrupted) {
      const auto when = newestWhole->when();
      whole.notice = "El último guardado de los datos de " + std::string(profile.caption) +
                     " no llegó a terminar (el programa o la computadora se detuvo en medio): se usan los "
                     "datos del guardado anterior, del " +
                     when + ", que el próximo guardado vuelve a escribir.";
      whole.snapshot = std::move(kept.value());
      whole.record = std::move(keptRecord.value());
      whole.recorded = whole.record->written;
      whole.repaired = true;
      return whole;
    }
  }
  // Otherwise the files were changed by hand since the save: they are read as they are, and
  // what the names file says of the rows and the courses still holds.
  whole.record = std::move(record.value());
  return whole;
}

// The fixed placements that `record` says its save wrote: the file when it matches, else the
// newest whole copy of the history that holds them (with a notice), else an error naming the
// file. A placements file cut short or changed by hand would otherwise drop or change
// placements without a word.
struct Placements {
  std::optional<std::string> bytes;
  std::string notice;  // empty: the file as it is
};
Result<Placements> RecordedPlacements(const CategoryFolder& category, const SavedRecord& record,
                                      const std::optional<std::string>& now) {
  const auto& files = category.files;
  if (!record.written || FileFingerprint(now) == record.written->fixed) return Placements{now, {}};
  for (const auto& generation : ListGenerations(category)) {
    const auto kept = ReadGeneration(generation);
    if (!kept.ok() || FileFingerprint(kept->fixed) != record.written->fixed) continue;
    return Placements{kept->fixed, "Las asignaciones fijas de " + files.fixed.filename().string() +
                                       " no son las que guardó el programa (el archivo parece cortado o "
                                       "cambiado a mano): se usan las de la copia del historial del " +
                                       generation.when() + ", que el próximo guardado vuelve a escribir."};
  }
  return Error{PathText(files.fixed), 0,
               std::string(now ? "no es el que guardó el programa (parece cortado o cambiado a mano)"
                               : "falta, aunque el último guardado lo escribió") +
                   " y el historial no tiene una copia de las asignaciones fijas guardadas; «tarvelo-cli "
                   "historial " +
                   std::string(category.profile.keyName) + "» muestra las copias anteriores"};
}

// ---- Courses by name.

// The courses that the stored numbers of one kind meant and the ones they mean now.
struct CourseKind {
  std::string listFile;             // "Teoricas.txt", for the notice
  int field = 0;                    // kFirstOptionField (the four options) or kOptionalCourseField
  std::vector<std::string> now;     // position 1 … n: now[p - 1]
  std::map<int, std::string> then;  // stored number → the course it meant
};

// Where the stored numbers go now: the position of the course of the same name, or 0
// (gone). Built once per kind, so that re-mapping takes time in proportion to the courses.
class NowPositions {
 public:
  explicit NowPositions(const std::vector<std::string>& now) : m_now(now) {
    m_exact.reserve(now.size());
    for (std::size_t p = 0; p < now.size(); ++p) m_exact.emplace(now[p], static_cast<int>(p) + 1);
  }

  // The first course of exactly that name; else the one course of that name written
  // otherwise; 0 when none is, or two are (neither is taken for sure).
  int of(const std::string& name) {
    if (const auto exact = m_exact.find(name); exact != m_exact.end()) return exact->second;
    if (m_byKey.empty() && !m_now.empty()) {
      m_byKey.reserve(m_now.size());
      for (std::size_t p = 0; p < m_now.size(); ++p) {
        const auto [at, added] = m_byKey.emplace(SameNameKey(m_now[p]), static_cast<int>(p) + 1);
        if (!added) at->second = 0;
      }
    }
    const auto keyed = m_byKey.find(SameNameKey(name));
    return keyed == m_byKey.end() ? 0 : keyed->second;
  }

 private:
  const std::vector<std::string>& m_now;
  std::unordered_map<std::string_view, int> m_exact;  // the first position of each name
  std::unordered_map<std::string, int> m_byKey;       // built at the first name not found exactly
};

std::string OptionWord(int field, int k) {
  return field == kOptionalCourseField ? std::string("la optativa") : "la opción " + std::to_string(k);
}

// Re-maps the stored numbers of `kind` in `stored` by name; gives the notice (empty when
// nothing moved) and adds the options whose course is gone to `dropped`.
std::string RemapCourses(const CourseKind& kind, PreferenceTable& stored,
                         const std::vector<std::string>& rowNames, std::vector<std::string>& dropped) {
  std::map<int, int> to;
  bool moved = false;
  NowPositions positions(kind.now);
  for (const auto& [number, name] : kind.then) {
    to[number] = positions.of(name);
    moved = moved || to[number] != number;
  }
  if (!moved) return {};
  std::map<int, std::vector<std::string>> goneWhere;  // per stored number: "la opción 2 de X", ...
  const int options = kind.field == kOptionalCourseField ? 1 : kOptionCount;
  for (int r = 0; r < stored.rows(); ++r) {
    for (int k = 1; k <= options; ++k) {
      const int field = kind.field == kOptionalCourseField ? kOptionalCourseField : kFirstOptionField + k - 1;
      const int value = stored.value(r, field);
      const auto found = to.find(value);
      if (value <= 0 || found == to.end()) continue;
      stored.cell(r, field) = static_cast<std::int16_t>(found->second);
      if (found->second != 0) continue;
      const auto member = static_cast<std::size_t>(r) < rowNames.size()
                              ? Shown(rowNames[static_cast<std::size_t>(r)])
                              : "la fila " + std::to_string(r + 1);
      goneWhere[value].push_back(OptionWord(kind.field, k) + " de " + member);
    }
  }
  std::vector<std::string> gone;
  for (const auto& [number, where] : goneWhere) {
    std::string text = Shown(kind.then.at(number)) + " (era ";
    for (std::size_t i = 0; i < where.size(); ++i) {
      text += (i == 0 ? "" : i + 1 < where.size() ? ", " : " y ") + where[i];
    }
    gone.push_back(text + ")");
  }
  dropped.insert(dropped.end(), gone.begin(), gone.end());
  std::string notice =
      "La lista " + kind.listFile + " cambió desde el último guardado: las opciones se asignaron por nombre.";
  if (!gone.empty()) {
    notice += gone.size() == 1 ? " Ya no figura: " : " Ya no figuran: ";
    for (std::size_t i = 0; i < gone.size(); ++i) notice += (i > 0 ? "; " : "") + gone[i];
    notice += ".";
  }
  return notice;
}

std::vector<std::string> Slice(const std::vector<std::string>& names, int from, int count) {
  return {names.begin() + from, names.begin() + from + count};
}

// The courses of the lists, as a save records them and a reading compares them.
std::vector<std::string> RegularCourses(const InputLists& lists) {
  return Slice(lists.courses, 1, lists.regularCourseCount);
}
std::vector<std::string> OptionalCourses(const InputLists& lists) {
  return Slice(lists.courses, 1 + lists.regularCourseCount, lists.optionalCourseCount());
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const auto at = line.find(", ", start);
    fields.emplace_back(
        line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return fields;
    start = at + 2;
  }
}

// What the stored numbers meant, for data saved before the names file recorded it: the
// listing prints every option by name. Believed only when it belongs to the store: the
// category's header, a line per stored row with that row's turns, each number printed as
// one name throughout and no name for two numbers. nullopt otherwise.
std::optional<std::pair<std::map<int, std::string>, std::map<int, std::string>>> CoursesFromListing(
    const CategoryProfile& profile, const PreferenceTable& stored, std::string_view listingBytes) {
  auto lines = SplitLines(listingBytes);
  if (lines.empty() || lines.front() != profile.listingHeader) return std::nullopt;
  lines.erase(lines.begin());
  if (static_cast<int>(lines.size()) != stored.rows()) return std::nullopt;
  const int courseFields = kOptionCount + (profile.hasOptionalCourse ? 1 : 0);
  std::map<int, std::string> options, optional;
  const auto meant = [](std::map<int, std::string>& meaning, int number, const std::string& name) {
    if (number <= 0) return name == kNoCourse;
    if (name.rfind("\xBF", 0) == 0) return true;  // a number that named no course already
    auto [at, added] = meaning.emplace(number, name);
    return added || at->second == name;
  };
  for (int r = 0; r < stored.rows(); ++r) {
    const auto fields = SplitFields(lines[static_cast<std::size_t>(r)]);
    if (static_cast<int>(fields.size()) < courseFields + 2) return std::nullopt;
    const auto first = fields.size() - static_cast<std::size_t>(courseFields);
    const auto turns = stored.cell(r, kTurnsField);
    if (fields[first - 1] != (turns ? std::to_string(*turns) : std::string())) return std::nullopt;
    for (int k = 1; k <= kOptionCount; ++k) {
      if (!meant(options, stored.option(r, k), fields[first + static_cast<std::size_t>(k - 1)]))
        return std::nullopt;
    }
    if (profile.hasOptionalCourse && !meant(optional, stored.value(r, kOptionalCourseField), fields.back())) {
      return std::nullopt;
    }
  }
  for (const auto* meaning : {&options, &optional}) {
    std::set<std::string> names;
    for (const auto& [number, name] : *meaning) {
      if (!names.insert(name).second) return std::nullopt;
    }
  }
  return std::make_pair(std::move(options), std::move(optional));
}

std::map<int, std::string> Numbered(const std::vector<std::string>& names) {
  std::map<int, std::string> numbered;
  for (std::size_t i = 0; i < names.size(); ++i) numbered.emplace(static_cast<int>(i) + 1, names[i]);
  return numbered;
}

// The stored rows with their course numbers made the current lists' numbers.
void PlaceCourses(const CategoryProfile& profile, const fs::path& appFolder, const InputLists& lists,
                  const std::optional<SavedRecord>& record, const std::optional<std::string>& listing,
                  const std::vector<std::string>& rowNames, PreferenceTable& stored, SavedRows& saved) {
  CourseKind options{ResolveDataPath(appFolder, profile.courseFile).filename().string(),
                     kFirstOptionField,
                     RegularCourses(lists),
                     {}};
  CourseKind optional;
  if (profile.hasOptionalCourse) {
    optional = {ResolveDataPath(appFolder, profile.optionalCourseFile).filename().string(),
                kOptionalCourseField,
                OptionalCourses(lists),
                {}};
  }
  if (record && record->courses) {
    options.then = Numbered(*record->courses);
    if (record->optionalCourses) optional.then = Numbered(*record->optionalCourses);
  } else if (auto recovered = listing ? CoursesFromListing(profile, stored, *listing) : std::nullopt) {
    options.then = std::move(recovered->first);
    optional.then = std::move(recovered->second);
  } else {
    // Data saved before the names file recorded the courses, with no listing that fits:
    // the numbers keep their positions, as they always did; the next save records them.
    return;
  }
  for (const auto* kind : {&options, &optional}) {
    if (kind->field == 0) continue;
    if (auto notice = RemapCourses(*kind, stored, rowNames, saved.droppedOptions); !notice.empty())
      saved.notices.push_back(std::move(notice));
  }
}

// ---- Rows by name.

std::string Plural(long long count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// Why a store read by position does not fit the staff list, for the check.
std::optional<Error> RowCountFinding(const std::string& label, int rowCount, const InputLists& lists) {
  const int staffCount = lists.staffCount();
  if (rowCount == staffCount) return std::nullopt;
  const auto counts = "tiene " + Plural(rowCount, "fila", "filas") + " y la lista de docentes " +
                      Plural(staffCount, "nombre", "nombres");
  constexpr std::string_view kWhy = " (los datos guardados pueden corresponder a otros docentes)";
  if (rowCount < staffCount) {
    return Error{label, rowCount + 1,
                 counts + ": faltan las filas desde la de " +
                     Quoted(lists.staff[static_cast<std::size_t>(rowCount)]) + std::string(kWhy)};
  }
  return Error{label, staffCount + 1,
               counts + ": sobran las filas desde la " + std::to_string(staffCount + 1) + std::string(kWhy)};
}

// The one reading behind LoadSavedRows and ReadSavedRows.
}  // namespace

struct SavedFilesAhead::Files {
  Result<WholeSnapshot> whole;
  std::optional<Result<std::vector<StoreLine>>> lines;  // when `whole` holds a store
};

namespace {

// What ReadSavedFilesAhead reads: `category`'s snapshot and its store's lines.
SavedFilesAhead::Files ReadSavedFiles(const CategoryFolder& category) {
  SavedFilesAhead::Files read{WholeSavedData(category), std::nullopt};
  if (read.whole.ok() && read.whole->snapshot.store) {
    read.lines = ReadStoreLines(*read.whole->snapshot.store, category.profile.fieldsPerRow,
                                PathText(category.files.store));
  }
  return read;
}

// `ahead`: the files read beforehand (taken from it), or null to read them here.
std::optional<SavedRows> Read(const CategoryFolder& category, const InputLists& lists, ProblemLog& log,
                              const std::vector<Rename>& renames, SavedFilesAhead::Files* ahead = nullptr) {
  std::optional<SavedFilesAhead::Files> readHere;
  if (ahead == nullptr)
    ahead = &readHere.emplace(SavedFilesAhead::Files{WholeSavedData(category), std::nullopt});
  const auto& [profile, appFolder, files] = category;
  const int staffCount = lists.staffCount();
  SavedRows saved;
  saved.table = PreferenceTable(staffCount, profile.fieldsPerRow);
  saved.storedRowOf.assign(static_cast<std::size_t>(staffCount), -1);

  auto& whole = ahead->whole;
  if (!whole.ok()) {
    log.refuse(whole.error());
    return std::nullopt;
  }
  saved.snapshot = std::move(whole->snapshot);
  saved.repaired = whole->repaired;
  saved.recorded = whole->recorded;
  if (!whole->notice.empty()) saved.notices.push_back(whole->notice);
  if (saved.snapshot.flag) {
    if (auto flag = ParseSavedDataFlag(*saved.snapshot.flag, PathText(files.flag)); flag.ok())
      saved.flag = *flag;
  }
  std::optional<Error> placementsMismatch;
  if (whole->record) {
    auto placements = RecordedPlacements(category, *whole->record, saved.snapshot.fixed);
    if (!placements.ok()) {
      placementsMismatch = placements.error();  // said unless the file cannot even be read
    } else if (!placements->notice.empty()) {
      // Taken from the history: what is on disk is no longer the snapshot (as after a cut save).
      saved.snapshot.fixed = std::move(placements->bytes);
      saved.notices.push_back(std::move(placements->notice));
      saved.repaired = true;
      saved.recorded.reset();  // the placements are no longer the files the record names
    }
  }
  if (saved.snapshot.fixed) {
    auto fixed = ParseFixedPlacements(*saved.snapshot.fixed, PathText(files.fixed));
    if (!fixed.ok()) {
      if (!log.refuse(fixed.error())) return std::nullopt;
      placementsMismatch.reset();
    } else {
      saved.fixed = std::move(fixed.value());
    }
  }
  if (placementsMismatch && !log.refuse(*placementsMismatch)) return std::nullopt;
  if (!saved.snapshot.store) {
    if (auto folder = CheckFolderExists(files.store); !folder.ok()) {
      log.refuse(folder.error());
      return std::nullopt;
    }
    return saved;  // nothing saved yet for this category
  }
  saved.storeExists = true;

  const auto label = PathText(files.store);
  auto lines = ahead->lines ? std::move(*ahead->lines)
                            : ReadStoreLines(*saved.snapshot.store, profile.fieldsPerRow, label);
  if (!lines.ok()) {
    log.refuse(lines.error());
    return std::nullopt;
  }
  auto stored = TableOf(*lines, profile.fieldsPerRow);

  std::optional<std::vector<std::string>> savedNames;
  if (whole->record) savedNames = whole->record->staff;  // nullopt for a seal of unnamed rows
  StoredNames names;
  names.listingFileName = files.listing.filename().string();
  if (savedNames && static_cast<int>(savedNames->size()) < stored.rows()) {
    saved.notices.push_back(UnreadableNamesNotice(
        files, "nombra " + std::to_string(savedNames->size()) + " docentes y " +
                   files.store.filename().string() + " tiene " + std::to_string(stored.rows()) + " filas"));
    savedNames.reset();
  }
  if (savedNames && static_cast<int>(savedNames->size()) == stored.rows()) {
    names.source = StoredNames::Source::NamesFile;
    names.names = *savedNames;
  } else if (saved.snapshot.listing) {
    auto fromListing = ListingNames(profile, lists, stored, *saved.snapshot.listing);
    names.source = fromListing.source;
    names.names = std::move(fromListing.names);
  }

  PlaceCourses(profile, appFolder, lists, whole->record, saved.snapshot.listing, names.names, stored, saved);

  std::vector<std::pair<std::string, std::string>> renamePairs;
  for (const auto& rename : renames) renamePairs.emplace_back(rename.from, rename.to);
  const auto staffFile = ResolveDataPath(appFolder, profile.staffListFile).filename().string();
  auto placement = PlaceStoredRows(lists, staffFile, stored, names, renamePairs);
  if (!placement.notice.empty())
    saved.notices.insert(saved.notices.begin() + (saved.repaired ? 1 : 0), placement.notice);
  saved.uncertain = placement.uncertain;
  saved.likelyRenames = placement.likelyRenames;
  for (const int row : placement.setAside) {
    saved.droppedMembers.push_back(static_cast<std::size_t>(row) < names.names.size()
                                       ? Shown(names.names[static_cast<std::size_t>(row)])
                                       : "la fila " + std::to_string(row + 1));
  }
  if (!placement.byName) {
    if (auto finding = RowCountFinding(label, stored.rows(), lists)) log.note(*finding);
  }

  // A line's own problems count where a member takes its row, and, read by position,
  // within the staff list's length.
  std::vector<bool> taken(static_cast<std::size_t>(stored.rows()), false);
  for (const int row : placement.storedRowOf) {
    if (row >= 0 && row < stored.rows()) taken[static_cast<std::size_t>(row)] = true;
  }
  for (int row = 0; row < stored.rows(); ++row) {
    if (!taken[static_cast<std::size_t>(row)] && (placement.byName || row >= staffCount)) continue;
    for (const auto& problem : (*lines)[static_cast<std::size_t>(row)].problems) {
      if (!log.refuse(problem)) return std::nullopt;
    }
  }
  if (savedNames && static_cast<int>(savedNames->size()) > stored.rows()) {
    // Saved together, the names and the rows agree: fewer rows mean a store cut short.
    if (!log.refuse(Error{label, stored.rows() + 1,
                          "faltan filas: tiene " + std::to_string(stored.rows()) + " y " +
                              files.names.filename().string() + " nombra " +
                              std::to_string(savedNames->size()) +
                              " (el archivo parece cortado); «tarvelo-cli historial " +
                              std::string(profile.keyName) + "» muestra las copias anteriores"})) {
      return std::nullopt;
    }
  }

  saved.table = PlacedTable(stored, placement, staffCount);
  saved.storedRowOf = std::move(placement.storedRowOf);
  return saved;
}

// ---- The commit.

// The snapshot's member that holds `file` of the category.
std::optional<std::string> CategorySnapshot::*RoleOf(const CategoryFiles& files, const fs::path& file) {
  if (file == files.store) return &CategorySnapshot::store;
  if (file == files.flag) return &CategorySnapshot::flag;
  if (file == files.listing) return &CategorySnapshot::listing;
  if (file == files.report) return &CategorySnapshot::report;
  if (file == files.fixed) return &CategorySnapshot::fixed;
  return &CategorySnapshot::names;
}

// Puts back what a failed commit had already changed: `was` holds each file as it was.
void PutBack(const std::vector<FileChange>& changes, const CategorySnapshot& was,
             const CategoryFiles& files) {
  for (const auto& [file, bytes] : changes) {
    const auto& old = was.*RoleOf(files, file);
    if (old == bytes) continue;
    std::error_code ignored;
    const bool present = fs::exists(fs::symlink_status(file, ignored));
    if (bytes) {
      const auto now = ReadWholeFile(file);
      if (!now.ok() || *now != *bytes) continue;  // not renamed: as it was
    } else if (present) {
      continue;  // not removed
    }
    if (old) {
      (void)ReplaceFile(file, *old);
    } else {
      (void)CurrentFileOps().remove(file);
    }
  }
}

Status Replaceable(const CategoryFiles& files, bool withReport) {
  for (const auto* file : {&files.store, &files.flag, &files.listing, &files.fixed, &files.names}) {
    if (auto refused = CheckReplaceable(*file); !refused.ok()) return refused;
  }
  if (withReport) return CheckReplaceable(files.report);
  return Status::Ok();
}

void RemoveLeftovers(const CategoryFiles& files) {
  for (const auto* file :
       {&files.store, &files.flag, &files.listing, &files.fixed, &files.names, &files.report}) {
    RemoveLeftoverTemporaries(*file);
  }
}

// The fixed placements a save writes: the request's, or else the reading's as they were.
// A category that never had any gets no file; one that has a file keeps one (perhaps with
// no placement left), so that what the save leaves always matches its names file.
std::optional<std::string> FixedPlacementsBytes(const SaveRequest& request, const SavedRows& saved,
                                                const CategorySnapshot& was) {
  std::optional<std::string> bytes = saved.snapshot.fixed;
  if (request.fixed) bytes = FormatFixedPlacements(*request.fixed);
  if (bytes && request.fixed && request.fixed->empty() && !was.fixed && !saved.snapshot.fixed) bytes.reset();
  if (!bytes && was.fixed) bytes = FormatFixedPlacements({});
  return bytes;
}

// The fingerprints of the files a save writes. A file written as `was` holds it, whose
// fingerprint `recorded` already gives (the reading's, when its record is of these files),
// is not hashed again.
SavedRecord::Written WrittenFingerprints(const CategorySnapshot& target, const CategorySnapshot& was,
                                         const SavedRecord::Written* recorded) {
  const auto of = [&](std::optional<std::string> CategorySnapshot::*file,
                      std::uint64_t SavedRecord::Written::*kept) {
    if (recorded != nullptr && target.*file == was.*file) return recorded->*kept;
    return FileFingerprint(target.*file);
  };
  return SavedRecord::Written{of(&CategorySnapshot::store, &SavedRecord::Written::store),
                              of(&CategorySnapshot::flag, &SavedRecord::Written::flag),
                              of(&CategorySnapshot::listing, &SavedRecord::Written::listing),
                              of(&CategorySnapshot::fixed, &SavedRecord::Written::fixed)};
}

// The one commit of a category's files: each of `target`'s files put in place of `was` (a
// file `target` lacks is removed; the report only ever replaced). Refused before anything is
// written when a file cannot be replaced or the history cannot keep the files as they are;
// then the files are written and synced together, renamed into place with the names file
// last (the files `target` lacks removed just before it), and the folders synced once.
// A failure at any step puts back what was changed and leaves no temporary.
// `withReport`: the history keeps the report too (it is about to be replaced).
// `recordsItself`: `was` is a reading whose names file records its files (no seal needed).
Status CommitCategory(const CategoryFolder& category, CategorySnapshot was, bool handChanged,
                      bool recordsItself, const CategorySnapshot& target, bool withReport,
                      std::string_view nothingDone) {
  const auto& files = category.files;
  if (auto refused = Replaceable(files, withReport); !refused.ok()) return refused;
  std::vector<FileChange> changes;
  bool changesAny = false;
  for (const auto* file :
       {&files.store, &files.flag, &files.listing, &files.report, &files.fixed, &files.names}) {
    const auto& bytes = target.*RoleOf(files, *file);
    if (file == &files.report && !bytes) continue;
    if (!bytes && !(was.*RoleOf(files, *file))) continue;
    changesAny = changesAny || bytes != was.*RoleOf(files, *file);
    changes.emplace_back(*file, bytes);
  }
  RemoveLeftovers(files);
  RemoveUnfinishedGenerations(category);
  // Files that already hold what they are to hold need no step at all. Once one changes,
  // every file is written anew, so that none of them stays a second name of the copy that
  // the history keeps (a file edited in place would change the copy too).
  if (!changesAny) return Status::Ok();
  // The seal, if one is made, goes again when the commit fails: every file as it was.
  const auto unsealed = was.names;
  const auto failed = [&](Error error) {
    if (was.names != unsealed) {
      if (unsealed) {
        (void)ReplaceFile(files.names, *unsealed);
      } else {
        (void)CurrentFileOps().remove(files.names);
      }
    }
    return error;
  };
  if (auto sealed = Sealed(files, was, handChanged, recordsItself); !sealed.ok()) return sealed;
  if (auto kept = KeepGeneration(category, withReport); !kept.ok()) {
    return failed(
        Error{kept.error().file, kept.error().line, kept.error().reason + std::string(nothingDone)});
  }
  if (auto status = CommitFiles(changes); !status.ok()) {
    PutBack(changes, was, files);
    return failed(status.error());
  }
  return Status::Ok();
}

}  // namespace

std::string SavedRows::confirmationQuestion(const CategoryProfile& profile) const {
  std::string question;
  const auto joined = [](const std::vector<std::string>& texts, bool quoted) {
    std::string text;
    for (std::size_t i = 0; i < texts.size(); ++i)
      text += (i > 0 ? "; " : "") + (quoted ? QuotedUtf8(texts[i]) : texts[i]);
    return text;
  };
  if (droppedMembers.size() == 1) {
    question += "Al guardar, sale de los datos guardados la fila de " + QuotedUtf8(droppedMembers.front()) +
                ", que ya no figura en la lista.";
  } else if (!droppedMembers.empty()) {
    question +=
        "Al guardar, salen de los datos guardados las filas de estos docentes, que ya no figuran en la "
        "lista: " +
        joined(droppedMembers, true) + ".";
  }
  if (!droppedOptions.empty()) {
    if (!question.empty()) question += " ";
    question += droppedOptions.size() == 1
                    ? "Esta opción, cuya materia ya no figura, pasa a NINGUNA: "
                    : "Estas opciones, cuyas materias ya no figuran, pasan a NINGUNA: ";
    question += joined(droppedOptions, false) + ".";
  }
  if (uncertain) {
    if (!question.empty()) question += " ";
    question +=
        "No se puede saber con certeza a qué docente corresponde cada fila guardada: se tomaron por su "
        "posición en la lista.";
  }
  question += " Los datos anteriores quedan en el historial («tarvelo-cli historial " +
              std::string(profile.keyName) + "»). ¿Continuar?";
  return question;
}

Result<SavedRows> LoadSavedRows(const CategoryProfile& profile, const fs::path& appFolder,
                                const InputLists& lists, const std::vector<Rename>& renames) {
  return LoadSavedRows(OpenCategoryFolder(profile, appFolder), lists, renames);
}

Result<SavedRows> LoadSavedRows(const CategoryFolder& category, const InputLists& lists,
                                const std::vector<Rename>& renames) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  auto saved = Read(category, lists, log, renames);
  if (log.refused()) return log.firstRefusal();
  return std::move(*saved);
}

SavedFilesAhead::SavedFilesAhead(std::unique_ptr<Files> files) : m_files(std::move(files)) {}
SavedFilesAhead::SavedFilesAhead(SavedFilesAhead&&) noexcept = default;
SavedFilesAhead& SavedFilesAhead::operator=(SavedFilesAhead&&) noexcept = default;
SavedFilesAhead::~SavedFilesAhead() = default;

SavedFilesAhead ReadSavedFilesAhead(const CategoryFolder& category) {
  return SavedFilesAhead(std::make_unique<SavedFilesAhead::Files>(ReadSavedFiles(category)));
}

Result<SavedRows> LoadSavedRows(const CategoryFolder& category, const InputLists& lists,
                                SavedFilesAhead ahead, const std::vector<Rename>& renames) {
  ProblemLog log(ProblemLog::Mode::StopAtFirst);
  auto saved = Read(category, lists, log, renames, ahead.files());
  if (log.refused()) return log.firstRefusal();
  return std::move(*saved);
}

std::optional<SavedRows> ReadSavedRows(const CategoryProfile& profile, const fs::path& appFolder,
                                       const InputLists& lists, ProblemLog& log,
                                       const std::vector<Rename>& renames) {
  return Read(OpenCategoryFolder(profile, appFolder), lists, log, renames);
}

std::optional<SavedRows> ReadSavedRows(const CategoryFolder& category, const InputLists& lists,
                                       ProblemLog& log, const std::vector<Rename>& renames) {
  return Read(category, lists, log, renames);
}

bool ReadingIsCurrent(const SavedRows& reading, const CategoryProfile& profile, const fs::path& appFolder) {
  return ReadingIsCurrent(reading, OpenCategoryFolder(profile, appFolder));
}

bool ReadingIsCurrent(const SavedRows& reading, const CategoryFolder& category) {
  if (reading.repaired) return false;
  const auto now = ReadCurrentFiles(category, /*withReport=*/false);
  return now.ok() && *now == reading.snapshot;
}

Result<std::int16_t> ReadSavedDataFlag(const CategoryProfile& profile, const fs::path& appFolder,
                                       const SavedRows* reading) {
  return ReadSavedDataFlag(OpenCategoryFolder(profile, appFolder), reading);
}

Result<std::int16_t> ReadSavedDataFlag(const CategoryFolder& category, const SavedRows* reading) {
  const auto& files = category.files;
  if (reading != nullptr && reading->snapshot.flag) {
    // The flag file is read under another spelling: its bytes are the reading's when the two
    // name the same file (as they do once it exists).
    if (reading->repaired || files.flagRead == files.flag)
      return ParseSavedDataFlag(*reading->snapshot.flag, PathText(files.flagRead));
  }
  // The flag of the same reading as the rows: after a save cut short, the history's.
  auto whole = WholeSavedData(category);
  if (!whole.ok()) return whole.error();
  if (whole->repaired && whole->snapshot.flag) {
    return ParseSavedDataFlag(*whole->snapshot.flag, PathText(files.flagRead));
  }
  const auto& file = files.flagRead;
  auto bytes = ReadWholeFile(file);
  if (!bytes.ok()) return bytes.error();
  return ParseSavedDataFlag(*bytes, PathText(file));
}

Result<std::vector<std::string>> SaveCategory(const CategoryProfile& profile, const fs::path& appFolder,
                                              const InputLists& lists, PreferenceTable& table,
                                              const SaveRequest& request) {
  return SaveCategory(OpenCategoryFolder(profile, appFolder), lists, table, request);
}

Result<std::vector<std::string>> SaveCategory(const CategoryFolder& category, const InputLists& lists,
                                              PreferenceTable& table, const SaveRequest& request) {
  const auto& [profile, appFolder, files] = category;
  // The caller's reading is used as it is, not copied: it holds every file's bytes.
  std::optional<SavedRows> loaded;
  const SavedRows* saved = request.reading;
  if (saved == nullptr) {
    auto reading = LoadSavedRows(category, lists, request.renames);
    if (!reading.ok()) return reading.error();
    loaded = std::move(reading.value());
    saved = &*loaded;
  }
  if (saved->needsConfirmation() && !request.confirmed) {
    auto question = saved->confirmationQuestion(profile);
    const auto reason = std::string(kConfirmationNeededPrefix) + question;
    return Error{{},
                 0,
                 reason,
                 std::nullopt,
                 Confirmation{std::move(question), saved->droppedMembers, saved->droppedOptions}};
  }
  std::vector<std::string> notices;
  if (request.reloadPending) {
    notices = saved->notices;
    table = saved->table;
  }
  if (table.rows() != lists.staffCount() || table.fields() != profile.fieldsPerRow) {
    return Error{{}, 0, "la tabla de preferencias no corresponde a la lista de personal"};
  }
  if (auto refused = Replaceable(files, false); !refused.ok()) return refused.error();
  // What a failed commit puts back: the files as they are (a repaired reading took the
  // history's instead of them).
  CategorySnapshot was = saved->snapshot;
  if (saved->repaired) {
    auto current = ReadCurrentFiles(category, false);
    if (!current.ok()) return current.error();
    was = std::move(current.value());
  }

  // The rows' own files are formatted while the report is made: at the largest lists its
  // solve is most of a save.
  auto rowsFiles = Alongside([&table, &category, &lists] {
    return std::pair{FormatPreferenceStore(table), FormatPreferenceListing(category.profile, lists, table)};
  });
  CategorySnapshot target;
  if (request.report) {
    // Made before anything is written: a report that cannot be made saves nothing.
    auto report = request.report(table);
    if (!report.ok()) return report.error();
    target.report = std::move(report.value());
    if (target.report) {
      auto current = ReadCurrentReport(category);
      if (!current.ok()) return current.error();
      was.report = std::move(current.value());
    }
  }
  SavedRecord record;
  record.staff = lists.staff;
  record.courses = RegularCourses(lists);
  if (profile.hasOptionalCourse) record.optionalCourses = OptionalCourses(lists);
  auto [store, listing] = rowsFiles.get();
  target.store = std::move(store);
  target.flag = FormatSavedDataFlag(request.flag);
  target.listing = std::move(listing);
  target.fixed = FixedPlacementsBytes(request, *saved, was);
  record.written =
      WrittenFingerprints(target, was, saved->repaired || !saved->recorded ? nullptr : &*saved->recorded);
  target.names = FormatSavedRecord(record);
  const bool withReport = request.replacesReport || target.report.has_value();
  if (auto status =
          CommitCategory(category, std::move(was), !saved->repaired,
                         !saved->repaired && saved->recorded.has_value(), target, withReport,
                         "; no se guardó nada: sin la copia de los datos anteriores en el historial no se "
                         "podría volver atrás");
      !status.ok()) {
    return status.error();
  }
  return notices;
}

Status CommitSnapshot(const CategoryProfile& profile, const fs::path& appFolder,
                      const CategorySnapshot& snapshot) {
  const auto category = OpenCategoryFolder(profile, appFolder);
  auto whole = WholeSavedData(category);
  if (!whole.ok()) return whole.error();
  auto current = ReadCurrentFiles(category, snapshot.report.has_value());
  if (!current.ok()) return current.error();
  return CommitCategory(category, std::move(current.value()), !whole->repaired,
                        /*recordsItself=*/false, snapshot, snapshot.report.has_value(),
                        "; no se restauró nada, para no perder los datos actuales");
}

Status RestoreGeneration(const CategoryProfile& profile, const fs::path& appFolder,
                         const Generation& generation) {
  auto restored = ReadGeneration(generation);
  if (!restored.ok()) {
    return Error{restored.error().file, restored.error().line,
                 restored.error().reason + "; no se restauró nada"};
  }
  return CommitSnapshot(profile, appFolder, *restored);
}

}  // namespace tarvelo
