/*
 * Moves a category's saved preferences to and from sheets through an EntrySession, collecting its
 * messages, questions and notices in a CollectingToolkit. Exporting opens the session for reading,
 * formats its table as CSV or a workbook and replaces the target file. Importing parses the
 * sheets, records their rows into the session's table one by one, then compares that table with a
 * copy taken before the first row. The session must be opened and its table brought in before
 * anything is recorded or formatted. Saving comes last, as one step for the whole table, and a
 * single problem in one sheet holds it back. The report functions work from the finished
 * PreferencesImport alone and do not touch the session.
 */
#include "entry/bulk_entry.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "data/csv.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/name_folding.h"
#include "data/parallel_for.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "data/workbook.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "saved/category_files.h"

namespace tarvelo {
namespace {

// A row past the table's end comes back as fields() empty cells, not as a shorter vector. The
// before and after rows can then be compared field by field even when the store has no row for the
// member.
std::vector<PreferenceCell> RowCells(const PreferenceTable& table, int row) {
  std::vector<PreferenceCell> cells;
  if (row >= table.rows()) return std::vector<PreferenceCell>(static_cast<std::size_t>(table.fields()));
  for (int field = 0; field < table.fields(); ++field) cells.push_back(table.cell(row, field));
  return cells;
}

bool AllEmpty(const std::vector<PreferenceCell>& cells) {
  return std::none_of(cells.begin(), cells.end(),
                      [](const PreferenceCell& cell) { return cell.has_value(); });
}

// `staff` must be a valid index into the staff list: there is no range check here. The list holds
// Windows-1252 text, so the name is converted before it joins the UTF-8 messages.
std::string MemberName(const InputLists& lists, int staff) {
  return Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(staff)]);
}

// Called after a session step did not end well. A step can stop without leaving an error behind,
// and the general wording covers that case so that the caller still has something to return.
Error SessionError(const EntrySession& session) {
  if (session.lastError()) return *session.lastError();
  return Error{{}, 0, "la operación se interrumpió"};
}

// A cell for people: a course's name or "NINGUNA", the turns or "sin dato".
std::string Shown(const InputLists& lists, int field, const PreferenceCell& cell) {
  auto text = PreferenceCellText(lists, field, cell);
  if (!text.empty()) return text;
  return field == kTurnsField ? "sin dato" : std::string(kNoCourse);
}

std::string FieldTitle(int field) {
  if (field == kTurnsField) return "turnos";
  if (field == kOptionalCourseField) return "optativa";
  // Options are numbered from 1 for people: the field kFirstOptionField gives "opción 1" and the
  // one three places later "opción 4".
  return "opción " + std::to_string(field - kFirstOptionField + 1);
}

std::string TurnsText(const InputLists& lists, const PreferenceCell& cell) {
  // An empty cell is told apart from a stored zero: no value reads "sin turnos", while 1 takes the
  // singular "turno" and other numbers, 0 included, the plural.
  if (!cell) return "sin turnos";
  return Shown(lists, kTurnsField, cell) + (*cell == 1 ? " turno" : " turnos");
}

// "2 turnos; Análisis Matemático I, Física I, NINGUNA, NINGUNA; optativa Robótica"
std::string RowText(const InputLists& lists, const std::vector<PreferenceCell>& cells) {
  std::string text = TurnsText(lists, cells[kTurnsField]) + "; ";
  for (int k = 0; k < 4; ++k) {
    if (k > 0) text += ", ";
    text += Shown(lists, kFirstOptionField + k, cells[static_cast<std::size_t>(kFirstOptionField + k)]);
  }
  // The optional course is the one cell that may be absent here, in tables with fewer fields. The
  // turns and the four options are read without a check, so `cells` must hold at least those.
  if (cells.size() > kOptionalCourseField) {
    text += "; optativa " + Shown(lists, kOptionalCourseField, cells[kOptionalCourseField]);
  }
  return text;
}

// "turnos 3 → 2; opción 4: Bases de Datos → NINGUNA"
std::string DifferenceText(const InputLists& lists, const MemberChange& change) {
  std::string text;
  for (std::size_t field = 0; field < change.before.size(); ++field) {
    const int f = static_cast<int>(field);
    const auto before = Shown(lists, f, change.before[field]);
    const auto after = Shown(lists, f, change.after[field]);
    // The texts are compared, not the cells. An empty option and one stored as "no course" both
    // read NINGUNA, and listing them would print "NINGUNA → NINGUNA". When this skips all the
    // fields, the text stays empty and the return below explains the difference.
    if (before == after) continue;
    if (!text.empty()) text += "; ";
    text += FieldTitle(f) + (f == kTurnsField ? " " : ": ") + before + " → " + after;
  }
  // Only empty cells became 0: the same for the distribution, different in the store.
  return text.empty() ? "las celdas vacías pasan a 0" : text;
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  // The separator goes before an item once there is text already, so none is left at the end, and
  // an empty list gives an empty string.
  for (const auto& item : items) text += (text.empty() ? "" : std::string(separator)) + item;
  return text;
}

// `entries` with the fields of `kept` (the columns the sheet lacks) as the member has them saved.
RecordingEntries WithKeptFields(RecordingEntries entries, const std::vector<int>& kept,
                                const PreferenceTable& saved) {
  // `entries` is the function's own copy, so the parsed row keeps what the sheet said. The values
  // come from `saved`, the table as it stood before the import, so an earlier line for the same
  // member cannot leak into the kept fields.
  const int row = entries.staff;
  for (const int field : kept) {
    // A row the store lacks counts as empty cells.
    const bool present = row < saved.rows() && saved.cell(row, field).has_value();
    const int value = present ? *saved.cell(row, field) : 0;
    if (field == kTurnsField) {
      // Turns travel as typed text, which lets an empty saved cell stay an empty string instead of
      // turning into "0". The options and the optional course are numbers, and there an empty cell
      // becomes 0.
      entries.turnsText = present ? std::to_string(value) : std::string();
    } else if (field == kOptionalCourseField) {
      entries.optionalCourse = value;
    } else {
      entries.options[static_cast<std::size_t>(field - kFirstOptionField)] = value;
    }
  }
  return entries;
}

// A check's message of the entry window with what the row gave it: the turns as typed, the
// two options that name one course.
std::string Detailed(std::string text, const RecordingEntries& entries, const InputLists& lists) {
  // The message is recognised by its exact text, so the comparison depends on the session
  // reporting these same constants. A message that matches neither passes through unchanged.
  if (text == kInvalidTurns) return text + " (dice " + QuotedUtf8(entries.turnsText) + ")";
  if (text == kDuplicateOptions) {
    if (const auto repeated = RepeatedOptions(entries.options)) {
      const int course = entries.options[static_cast<std::size_t>(repeated->first)];
      // RepeatedOptions gives positions counted from 0. A pair of 0 and 2 reads "la opción 1 y la
      // 3 son", followed by the quoted course name.
      return text + ": la opción " + std::to_string(repeated->first + 1) + " y la " +
             std::to_string(repeated->second + 1) + " son " +
             QuotedUtf8(PreferenceCellText(lists, kFirstOptionField,
                                           PreferenceCell{static_cast<std::int16_t>(course)}));
    }
  }
  return text;
}

// Names may hold commas ("Núñez, Ana Belén"), so lists of them are joined by "; ".
constexpr std::string_view kNameSeparator = "; ";

// A workbook's lines are the rows its program numbers.
std::string LineWord(const CsvPreferences& sheet) { return sheet.workbook ? "fila" : "línea"; }
std::string LineTitle(const CsvPreferences& sheet) { return sheet.workbook ? "Fila" : "Línea"; }

// How one sheet was read, once it was read at all (otherwise its problem says why not): its
// encoding and separator, or its workbook and sheet; then the columns it lacks or does not
// use. Each line starts with `indent`.
std::string HowRead(const ImportedFile& file, std::string_view label, std::string_view indent) {
  const auto& sheet = file.sheet;
  // A folder's files list their columns under their own line.
  const std::string detail = indent.empty() ? std::string() : std::string(indent) + "  ";
  // An empty `indent` stands for a single file and a non-empty one for a file within a folder.
  // That choice also decides the unread case: a folder's file gets its "no se pudo leer" line,
  // while a single unread file gets none and is explained by its problem alone.
  std::string out;
  if (sheet.readAsText) {
    out += std::string(indent) + "Archivo " + std::string(label) + ": " +
           std::string(EncodingName(sheet.encoding)) + ", separado por " + SeparatorName(sheet.separator) +
           "\n";
  } else if (sheet.workbook) {
    out += std::string(indent) + "Archivo " + std::string(label) + ": libro " +
           std::string(WorkbookFormatName(*sheet.workbook)) + ", hoja " + QuotedUtf8(sheet.sheetName);
    if (sheet.sheetCount > 1) {
      out += ", la primera de " + std::to_string(sheet.sheetCount) + " (las demás no se leen)";
    }
    out += "\n";
  } else if (!indent.empty()) {
    out += std::string(indent) + "Archivo " + std::string(label) + ": no se pudo leer\n";
  }
  if (!sheet.unusedColumns.empty()) {
    std::vector<std::string> quoted;
    for (const auto& title : sheet.unusedColumns) quoted.push_back(QuotedUtf8(title));
    out += detail + "Columnas que no se usan: " + Joined(quoted, ", ") + "\n";
  }
  if (!sheet.missingColumns.empty()) {
    std::vector<std::string> quoted;
    for (const auto& title : sheet.missingColumns) quoted.push_back(QuotedUtf8(title));
    out += detail + "Columnas que faltan (cada docente conserva lo que tiene guardado en ellas): " +
           Joined(quoted, ", ") + "\n";
  }
  return out;
}

// What one of a folder's files does: "agrega a Ana Pérez; cambia a Juan Gómez", "sin
// cambios", "2 problemas".
std::string WhatFileChanges(const PreferencesImport& import, int file) {
  // Problems are counted first and hide the changes, because one problem is enough to keep the
  // import from saving. Listing additions beside it would announce something that will not happen.
  const auto problems = std::count_if(import.problems.begin(), import.problems.end(),
                                      [file](const CsvProblem& problem) { return problem.file == file; });
  if (problems > 0) return std::to_string(problems) + (problems == 1 ? " problema" : " problemas");
  std::vector<std::string> parts;
  for (const auto kind : {MemberChangeKind::Added, MemberChangeKind::Changed}) {
    std::vector<std::string> names;
    for (const auto& change : import.changes) {
      if (change.file == file && change.kind == kind) names.push_back(MemberName(import.lists, change.staff));
    }
    if (!names.empty()) {
      parts.push_back((kind == MemberChangeKind::Added ? "agrega a " : "cambia a ") +
                      Joined(names, kNameSeparator));
    }
  }
  if (!parts.empty()) return Joined(parts, "; ");
  // Reached when the file neither adds nor changes anybody. If it still has entries in `changes`,
  // they are all Unchanged, hence "sin cambios"; with no entry at all, the file gave no data that
  // counted.
  const bool anyRow = std::any_of(import.changes.begin(), import.changes.end(),
                                  [file](const MemberChange& change) { return change.file == file; });
  return anyRow ? "sin cambios" : "sin datos";
}

}  // namespace

Result<SavedSheet> SavedPreferencesCsv(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                       SheetFormat format) {
  // Declared before the session that uses it, so it is destroyed after it. The same order holds in
  // ImportPreferences, and in both the notices are taken out at the end, once the session has had
  // its chance to add them.
  CollectingToolkit toolkit;
  EntrySession session(profile, appFolder, toolkit, "tarvelo-cli exportar", SessionAccess::ReadsOnly);
  if (session.open() != CommandOutcome::Done) return SessionError(session);
  if (session.useTable() != CommandOutcome::Done) return SessionError(session);
  std::string bytes;
  if (format == SheetFormat::Workbook) {
    auto workbook = FormatPreferencesWorkbook(profile, session.lists(), session.table());
    if (!workbook) return workbook.error();
    bytes = std::move(*workbook);
  } else {
    bytes = FormatPreferencesCsv(profile, session.lists(), session.table());
  }
  // The member count comes from the staff list, not from the stored rows, so it also includes
  // members with nothing saved. Any flag value other than 1 counts as nothing saved.
  return SavedSheet{std::move(bytes), session.lists().staffCount(), session.savedDataFlag() != 1,
                    std::move(toolkit.notices)};
}

Result<ExportedSheet> ExportPreferences(const CategoryProfile& profile,
                                        const std::filesystem::path& appFolder,
                                        const std::filesystem::path& file) {
  if (IsCategoryFile(appFolder, file)) {
    return Error{{},
                 0,
                 "El archivo " + PathText(file) +
                     " es uno de los archivos de datos; elija otro nombre para la planilla."};
  }
  // The extension is folded before it is compared, so "Planilla.XLSX" is written as a workbook. A
  // name without an extension falls through to CSV.
  const auto extension = FoldName(PathText(file.extension()));
  if (extension == ".ods") {
    return Error{PathText(file), 0,
                 "el programa no escribe libros .ods: elija un nombre que termine en .xlsx (LibreOffice Calc "
                 "también lo abre) o en .csv"};
  }
  const bool workbook = extension == ".xlsx";
  auto sheet = SavedPreferencesCsv(profile, appFolder, workbook ? SheetFormat::Workbook : SheetFormat::Csv);
  if (!sheet) return sheet.error();
  // The bytes are complete before the target is touched: an error while reading the data or
  // building the workbook returns above and leaves an existing file as it was.
  if (auto written = ReplaceFile(file, sheet->bytes); !written) return written.error();
  return ExportedSheet{workbook, sheet->members, sheet->nothingSaved, std::move(sheet->notices)};
}

std::string ExportSummary(const CategoryProfile& profile, const ExportedSheet& exported,
                          std::string_view fileLabel) {
  const std::string how = exported.workbook ? std::string("libro .xlsx")
                                            : std::string(EncodingName(TextEncoding::Utf8WithBom)) +
                                                  ", separado por «" + kPreferencesCsvSeparator + "»";
  std::string text = std::string(profile.caption) + ": " + std::to_string(exported.members) +
                     " docentes escritos en " + std::string(fileLabel) + " (" + how + ").";
  if (exported.nothingSaved) {
    text += "\nNo hay datos guardados (como después de RESET): todas las filas están vacías.";
  }
  return text;
}

bool PreferencesImport::changesSomething() const {
  // Looks at the changes alone. Problems are not considered, so a caller deciding whether to save
  // must check them separately.
  return std::any_of(changes.begin(), changes.end(),
                     [](const MemberChange& change) { return change.kind != MemberChangeKind::Unchanged; });
}

Result<SheetSources> ReadSheetSources(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const auto read = [](const fs::path& file, std::string label) -> Result<SheetSource> {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // A failure to get the size is not reported here. The read that follows runs into the same
    // file and returns its own error.
    if (!error && size > kMaxWorkbookBytes) {
      return Error{PathText(file), 0, TooLargeReason()};
    }
    auto bytes = ReadWholeFile(file);
    if (!bytes) return bytes.error();
    return SheetSource{std::move(label), std::move(*bytes)};
  };
  std::error_code error;
  // A path that does not exist is not a directory either, so it goes to the single-file branch and
  // comes back as that read's error. A single file is labelled with its full path, a folder's
  // files with their names.
  if (!fs::is_directory(path, error)) {
    auto sheet = read(path, PathText(path));
    if (!sheet) return sheet.error();
    return SheetSources{false, {std::move(*sheet)}};
  }
  SheetSources sources{true, {}};
  for (const auto& name : FolderEntries(path)) {
    // Excel's owner file of an open workbook is "~$name.xlsx"; LibreOffice's ends in '#'.
    if (name.rfind("~$", 0) == 0) continue;
    const auto extension = FoldName(PathText(fs::path(name).extension()));
    // This also drops LibreOffice's owner files: ".~lock.notas.xlsx#" has the extension ".xlsx#",
    // which matches none of the three.
    if (extension != ".xlsx" && extension != ".ods" && extension != ".csv") continue;
    const auto file = path / PathFromUtf8(name);
    if (!fs::is_regular_file(file, error)) continue;
    auto sheet = read(file, name);
    // One unreadable file ends the whole reading. Skipping it would make its members look as if
    // they had sent nothing.
    if (!sheet) return sheet.error();
    sources.sheets.push_back(std::move(*sheet));
  }
  if (sources.sheets.empty()) {
    return Error{PathText(path), 0, "la carpeta no tiene ninguna planilla (.xlsx, .ods o .csv)"};
  }
  return sources;
}

Result<SheetSources> ReadSheetSources(const std::vector<std::filesystem::path>& paths) {
  // A single path keeps its own nature, so one file is still reported as a file and not as a
  // folder of one.
  if (paths.size() == 1) return ReadSheetSources(paths.front());
  SheetSources sources{true, {}};
  for (const auto& path : paths) {
    auto one = ReadSheetSources(path);
    if (!one) return one.error();
    // A lone file arrives labelled with its full path and is renamed to match the sheets that come
    // from folders, which already carry only their file names.
    if (!one->folder) one->sheets.front().label = PathText(path.filename());
    for (auto& sheet : one->sheets) sources.sheets.push_back(std::move(sheet));
  }
  return sources;
}

Result<PreferencesImport> ImportPreferences(const CategoryProfile& profile,
                                            const std::filesystem::path& appFolder, std::string_view bytes,
                                            std::string_view fileLabel, bool apply,
                                            const SavingChoices& choices, std::string_view program) {
  return ImportPreferences(profile, appFolder,
                           SheetSources{false, {SheetSource{std::string(fileLabel), std::string(bytes)}}},
                           apply, choices, program);
}

Result<PreferencesImport> ImportPreferences(const CategoryProfile& profile,
                                            const std::filesystem::path& appFolder,
                                            const SheetSources& sources, bool apply,
                                            const SavingChoices& choices, std::string_view program) {
  // The sheets are decoded and split into records while the category's files are read.
  auto parsedAhead = Alongside([&sources] {
    std::vector<ParsedSheet> parsed;
    // The results keep the order of `sources.sheets`; the loop further down pairs them by index,
    // so a sheet that fails to parse must still take its place.
    parsed.reserve(sources.sheets.size());
    for (const auto& source : sources.sheets)
      parsed.push_back(ParsePreferencesSheet(source.bytes, source.label));
    return parsed;
  });
  CollectingToolkit toolkit;
  // Only an import that applies writes, so only it takes the category's lock.
  EntrySession session(profile, appFolder, toolkit, program,
                       apply ? SessionAccess::Writes : SessionAccess::ReadsOnly);
  // Set before the table is brought in, since the likely renames are asked about while the saved
  // rows are read and the choices hold the answers.
  session.setSavingChoices(choices);
  if (session.open() != CommandOutcome::Done) return SessionError(session);
  if (session.useTable() != CommandOutcome::Done) return SessionError(session);

  PreferencesImport result;
  result.lists = session.lists();
  result.folder = sources.folder;
  auto parsed = parsedAhead.get();
  const SheetIndexes indexes(result.lists);  // one set for all the sheets
  for (std::size_t sheet = 0; sheet < sources.sheets.size(); ++sheet) {
    const auto& source = sources.sheets[sheet];
    const int file = static_cast<int>(result.files.size());
    result.files.push_back(
        {source.label, ReadPreferencesCsv(profile, result.lists, std::move(parsed[sheet]), &indexes)});
    // Each problem is copied, not moved: the file keeps its own list, and the copy gets the file's
    // index so that the merged list can be sorted and labelled.
    for (auto problem : result.files.back().sheet.problems) {
      problem.file = file;
      result.problems.push_back(std::move(problem));
    }
  }
  // A copy, taken before the first row is recorded. Recording alters the session's table, and this
  // is what remains to fill in missing columns and to serve as the "before" of each change.
  const PreferenceTable saved = session.table();
  result.startsEmpty = session.savedDataFlag() != 1;

  const auto staffCount = static_cast<std::size_t>(result.lists.staffCount());
  // A 0 here means that no line with data has been seen yet, which works because line numbers
  // start at 1. Blank rows set `named` but leave this at 0.
  std::vector<int> lastLine(staffCount, 0);  // the last line with data for the member
  std::vector<int> lastFile(staffCount, 0);  // and its file
  std::vector<bool> named(staffCount, false);
  std::vector<bool> withProblem(staffCount, false);
  for (std::size_t file = 0; file < result.files.size(); ++file) {
    const int fileIndex = static_cast<int>(file);
    for (const auto& row : result.files[file].sheet.rows) {
      const auto member = static_cast<std::size_t>(row.staff);
      named[member] = true;
      if (row.blank) continue;
      if (lastLine[member] > 0 && lastFile[member] != fileIndex) {
        // Two members' replies for one name: which one counts is the clerk's to say.
        const auto& other = result.files[static_cast<std::size_t>(lastFile[member])];
        result.problems.push_back(
            {row.line, MemberName(result.lists, row.staff),
             "figura también en " + other.label + " (" + (other.sheet.workbook ? "fila " : "línea ") +
                 std::to_string(lastLine[member]) + "): quite una de las dos, o deje la que vale",
             fileIndex});
        withProblem[member] = true;
      } else if (lastLine[member] > 0) {
        result.repeated.push_back({row.staff, lastLine[member], row.line});
      }
      lastLine[member] = row.line;
      lastFile[member] = fileIndex;
      if (row.refusedCell) {  // its problem is the sheet's; recording it would only add a second one
        withProblem[member] = true;
        continue;
      }

      // Emptied before each row, so that the messages read after recording belong to this row and
      // get its line and member.
      toolkit.messages.clear();
      const auto entries = WithKeptFields(row.entries, result.files[file].sheet.keptFields, saved);
      const auto outcome = session.record(entries);
      if (outcome == CommandOutcome::Failed || outcome == CommandOutcome::NotRun)
        return SessionError(session);
      for (auto& text : toolkit.messages) {
        result.problems.push_back({row.line, MemberName(result.lists, row.staff),
                                   Detailed(std::move(text), entries, result.lists), fileIndex});
      }
      // The mark is not lifted by a later good line: a member with one bad row stays out of
      // `changes` for the whole import.
      if (!row.resolved || outcome == CommandOutcome::Refused) withProblem[member] = true;
    }
  }
  // Stable, so problems on the same line keep the order they were found in: those of reading the
  // sheet come before those of recording the row.
  std::stable_sort(result.problems.begin(), result.problems.end(),
                   [](const CsvProblem& a, const CsvProblem& b) {
                     return std::tie(a.file, a.line) < std::tie(b.file, b.line);
                   });

  // Members are sorted into lists here, in staff order. One with a problem goes into none of them,
  // as the problem already names the member.
  for (std::size_t member = 0; member < staffCount; ++member) {
    const int staff = static_cast<int>(member);
    if (!named[member]) {
      result.membersNotInSheet.push_back(staff);
    } else if (lastLine[member] == 0) {
      result.blankMembers.push_back(staff);
    } else if (!withProblem[member]) {
      MemberChange change{lastFile[member],       staff,
                          lastLine[member],       MemberChangeKind::Unchanged,
                          RowCells(saved, staff), RowCells(session.table(), staff)};
      if (change.before != change.after) {
        // A member whose saved cells were all empty is Added, and this includes a member the store
        // has no row for, since RowCells fills that row with empty cells.
        change.kind = AllEmpty(change.before) ? MemberChangeKind::Added : MemberChangeKind::Changed;
      }
      result.changes.push_back(std::move(change));
    }
  }

  if (apply && result.problems.empty() && result.changesSomething()) {
    const auto outcome = session.saveAndExit();
    // A question left without a yes is not an error: the import returns normally with `saved`
    // false and the questions asked, so the caller can put them to someone and try again. Other
    // results short of Done are returned as errors.
    if (outcome == CommandOutcome::Refused && session.declinedQuestion()) {
      result.unanswered = toolkit.questions;
    } else if (outcome != CommandOutcome::Done) {
      return SessionError(session);
    } else {
      result.saved = true;
    }
  }
  // Asked when the saved rows were read, and answered no: also without applying, so that a
  // window can ask them itself before it applies.
  result.renamesNotTaken = session.renamesNotTaken();
  result.notices = std::move(toolkit.notices);
  return result;
}

std::string FormatImportReport(const CategoryProfile& profile, const PreferencesImport& import,
                               std::string_view fileLabel) {
  const auto& lists = import.lists;
  std::string out = std::string(profile.caption) + "\n";
  if (import.folder) {
    const auto count = import.files.size();
    out += "Carpeta " + std::string(fileLabel) + ": " + std::to_string(count) +
           (count == 1 ? " planilla\n" : " planillas\n");
    for (std::size_t file = 0; file < import.files.size(); ++file) {
      out += HowRead(import.files[file], import.files[file].label, "  ");
      out += "    " + WhatFileChanges(import, static_cast<int>(file)) + "\n";
    }
  } else if (!import.files.empty()) {
    out += HowRead(import.files.front(), fileLabel, "");
  }

  if (import.startsEmpty) {
    out +=
        "No hay datos guardados que conservar (como después de RESET): la carga empieza de cero, como en la "
        "ventana.\n";
  }

  if (!import.problems.empty()) {
    out += "\nProblemas:\n";
    for (const auto& problem : import.problems) {
      const auto& file = import.files[static_cast<std::size_t>(problem.file)];
      out += "  ";
      if (import.folder) {
        // A file's own refusal starts with its name already.
        const bool named = problem.text.rfind(file.label, 0) == 0;
        if (!named || problem.line > 0) out += file.label;
        if (problem.line > 0) out += ", " + LineWord(file.sheet) + " " + std::to_string(problem.line);
      } else {
        out += problem.line > 0 ? LineTitle(file.sheet) + " " + std::to_string(problem.line)
                                : std::string("Archivo");
      }
      if (!problem.member.empty()) out += ", " + problem.member;
      if (!import.folder || problem.line > 0 || problem.text.rfind(file.label, 0) != 0) out += ": ";
      out += problem.text + "\n";
    }
  }
  if (!import.repeated.empty()) {
    // Repeated within one file (across files they are problems): that file's word.
    const auto line = import.files.empty() ? std::string("línea") : LineWord(import.files.front().sheet);
    out += "\nDocentes que figuran más de una vez (vale la última " + line + "):\n";
    for (const auto& repeated : import.repeated) {
      out += "  " + MemberName(lists, repeated.staff) + ": la " + line + " " + std::to_string(repeated.line) +
             " reemplaza a la " + line + " " + std::to_string(repeated.earlierLine) + "\n";
    }
  }

  // The lines are gathered first because each heading shows its count ahead of them.
  std::string added;
  std::string changed;
  int addedCount = 0;
  int changedCount = 0;
  int unchangedCount = 0;
  for (const auto& change : import.changes) {
    auto name = MemberName(lists, change.staff);
    if (import.folder) name += " (" + import.files[static_cast<std::size_t>(change.file)].label + ")";
    switch (change.kind) {
      case MemberChangeKind::Added:
        ++addedCount;
        added += "  " + name + ": " + RowText(lists, change.after) + "\n";
        break;
      case MemberChangeKind::Changed:
        ++changedCount;
        changed += "  " + name + ": " + DifferenceText(lists, change) + "\n";
        break;
      case MemberChangeKind::Unchanged:
        ++unchangedCount;
        break;
    }
  }
  if (addedCount > 0) out += "\nSe agregan (" + std::to_string(addedCount) + "):\n" + added;
  if (changedCount > 0) out += "\nCambian (" + std::to_string(changedCount) + "):\n" + changed;

  // Who answered nothing is worth naming (the clerk may ask them again); who repeated what
  // was saved is only counted.
  const auto names = [&lists](const std::vector<int>& members) {
    std::vector<std::string> shown;
    for (const int staff : members) shown.push_back(MemberName(lists, staff));
    // Closes the parenthesis that the callers open in their own text: "Sin datos en el archivo ("
    // plus "2): Ana Pérez; Juan Gómez".
    return std::to_string(members.size()) + "): " + Joined(shown, kNameSeparator) + "\n";
  };
  // A file that could not be read names nobody: listing every member as missing from it
  // would only hide its problem.
  const bool anyRead = std::any_of(import.files.begin(), import.files.end(),
                                   [](const ImportedFile& file) { return file.sheet.headerRead; });
  const bool notInSheet = anyRead && !import.membersNotInSheet.empty();
  if (unchangedCount > 0 || !import.blankMembers.empty() || notInSheet) {
    out += "\nQuedan como estaban:\n";
    if (unchangedCount > 0) {
      out += "  Sin cambios: " + std::to_string(unchangedCount) +
             (unchangedCount == 1 ? " docente\n" : " docentes\n");
    }
    const std::string where = import.folder ? "en los archivos" : "en el archivo";
    if (!import.blankMembers.empty()) out += "  Sin datos " + where + " (" + names(import.blankMembers);
    if (notInSheet) {
      out +=
          std::string(import.folder ? "  No figuran en ningún archivo (" : "  No figuran en el archivo (") +
          names(import.membersNotInSheet);
    }
  }
  return out;
}

std::string ImportOutcome(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                          const PreferencesImport& import) {
  // The order of these checks matters: an import with problems may also change nothing, and the
  // problems are what must be told.
  if (!import.problems.empty()) {
    const auto count = import.problems.size();
    return std::string(count == 1 ? "Se encontró " : "Se encontraron ") + std::to_string(count) +
           (count == 1 ? " problema" : " problemas") +
           (import.folder ? ": no se guardó nada. Corrija los archivos y vuelva a importar la carpeta."
                          : ": no se guardó nada. Corrija el archivo y vuelva a importarlo.");
  }
  if (!import.changesSomething()) return "No hay nada que cambiar: no se guardó nada.";
  // Something would change but was not saved, either because applying was not asked for or because
  // a question stopped it. The empty text leaves the wording to the caller.
  if (!import.saved) return {};
  return "Guardado en " + PathText(ResolveDataPath(appFolder, profile.listingFile)) + " y " +
         PathText(ResolveDataPath(appFolder, profile.storeFile)) + ".";
}

}  // namespace tarvelo
