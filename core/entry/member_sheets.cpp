/*
 * Writes one workbook per member of a category, with that member's row to fill in, the
 * instructions and the courses. WriteMemberSheets reads the saved data through a session, compares
 * each target with what is already on disk, builds the workbooks in memory and hands them to a
 * single ReplaceFiles at the end. A file that is not the member's own sheet, or whose answers
 * differ from the saved ones, stays as it is and is reported with the reason. MemberSheetsSummary
 * then puts the outcome into words.
 */
#include "entry/member_sheets.h"

#include <algorithm>
#include <array>
#include <set>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/name_folding.h"
#include "data/workbook.h"
#include "data/workbook_writer.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "entry/preferences_csv.h"
#include "saved/category_files.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// What the member reads on the sheet «Instrucciones», one paragraph per row.
std::vector<std::vector<std::string>> Instructions(const CategoryProfile& profile) {
  std::vector<std::vector<std::string>> rows = {
      {"Cómo completar esta planilla"},
      {"1. Vaya a la hoja «Preferencias» y complete su fila, la segunda, sin cambiar su nombre ni la primera "
       "fila: el programa reconoce la planilla por ellos. Lo demás está protegido."},
      {"2. Turnos: cuántos turnos debe cubrir este período, como un número entero (1, 2, 3…)."},
      {"3. Opción 1 a Opción 4: las materias que prefiere, de la que más a la que menos. Elija cada una de "
       "la lista de la celda (haga clic en la celda y luego en la flecha); deje vacías las que no use y no "
       "repita materias."},
  };
  // Step 4 appears just for categories with the optional course; steps 1 to 3 apply to both kinds,
  // so the numbering has no gap either way.
  if (profile.hasOptionalCourse) {
    rows.push_back(
        {"4. Optativa: si quiere dictar una optativa no regular, elíjala de la lista de la celda; "
         "si no, déjela vacía."});
  }
  rows.push_back(
      {"Si la fila ya tiene datos, son los que están cargados: corríjalos si hace falta, o deje la "
       "fila como está si están bien."});
  rows.push_back(
      {"Guarde el archivo con el mismo nombre, como libro .xlsx (en LibreOffice también puede "
       "guardarlo como .ods), y envíelo de vuelta a quien se lo mandó, por correo o como le hayan "
       "pedido."});
  return rows;
}

// Lets rows that differ only in blank cells at the end compare equal: "Ana", "2", "", "" becomes
// "Ana", "2". Blanks between answers stay, since they tell which option was left out.
std::vector<std::string> WithoutTrailingEmpty(std::vector<std::string> cells) {
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

// Why the file already at `file` must stay, or nothing when it is this program's own sheet
// for `row`'s member and says what `row` says (so that writing it again loses nothing).
std::optional<std::string> ReasonToKeep(const fs::path& file, const std::vector<std::string>& header,
                                        const std::vector<std::string>& row) {
  auto bytes = ReadWholeFile(file);
  // A file that cannot be read is kept too, as nobody can tell what writing over it would lose.
  if (!bytes) return "no se puede leer (" + bytes.error().reason + ")";
  constexpr std::string_view kNotOurs = "no es una planilla de este programa para este docente";
  if (!LooksLikeZip(*bytes)) return std::string(kNotOurs);
  auto sheet = ReadWorkbook(*bytes, PathText(file));
  // The size is tested before the rows are indexed, and the row numbers make sure they really are
  // the sheet's first two. `header` is compared untrimmed, so its last cell must not be empty or
  // no sheet would match. The name must be equal to the letter.
  if (!sheet || sheet->name != kPreferencesSheetName || sheet->rows.size() < 2 || sheet->rows[0].row != 1 ||
      sheet->rows[1].row != 2 || WithoutTrailingEmpty(sheet->rows[0].cells) != header ||
      sheet->rows[1].cells.empty() || sheet->rows[1].cells.front() != row.front()) {
    return std::string(kNotOurs);
  }
  // Any difference keeps the file, whichever side is newer: turns "3" in the sheet against "2"
  // saved is reason enough. An equal row means writing again changes no answer.
  if (WithoutTrailingEmpty(sheet->rows[1].cells) != WithoutTrailingEmpty(row)) {
    return "tiene respuestas que no están guardadas: impórtela antes de escribir la planilla de nuevo";
  }
  return std::nullopt;
}

Error SessionError(const EntrySession& session) {
  if (session.lastError()) return *session.lastError();
  return Error{{}, 0, "la operación se interrumpió"};
}

}  // namespace

// Works byte by byte and leaves UTF-8 letters whole, as their bytes are all 0x80 or above.
// "Núñez/Ana: B." becomes "Núñez_Ana_ B": two characters replaced, the final dot dropped.
std::string MemberFileName(std::string_view utf8Name) {
  std::string name;
  for (const char c : utf8Name) {
    // Without the cast, accented letters would be negative where char is signed and would pass for
    // control characters.
    const bool control = static_cast<unsigned char>(c) < 0x20;
    name += control || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos ? '_' : c;
  }
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  // A name made only of dots and blanks has nothing left by now, and a file needs some name.
  if (name.empty()) return "_";
  // Device names that Windows reserves even with an extension, in lower case because they are
  // compared with a folded stem: "Aux" becomes "Aux_".
  static constexpr std::array<std::string_view, 22> kReserved = {
      "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
      "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  const auto stem = FoldName(name.substr(0, name.find('.')));
  if (std::find(kReserved.begin(), kReserved.end(), stem) != kReserved.end()) name += '_';
  return name;
}

Result<MemberSheets> WriteMemberSheets(const CategoryProfile& profile, const fs::path& appFolder,
                                       const fs::path& folder) {
  CollectingToolkit toolkit;
  EntrySession session(profile, appFolder, toolkit, "tarvelo-cli planillas", SessionAccess::ReadsOnly);
  // Both steps must end in Done before the lists and the table are read below.
  if (session.open() != CommandOutcome::Done) return SessionError(session);
  if (session.useTable() != CommandOutcome::Done) return SessionError(session);
  const auto& lists = session.lists();
  const auto rows = PreferenceSheetRows(profile, lists, session.table());
  const auto& header = rows.front();

  // Made only after the data could be read, so a session that fails leaves no empty folder behind.
  if (auto made = CreateFolder(folder); !made) return made.error();
  MemberSheets result;
  result.nothingSaved = session.savedDataFlag() != 1;
  result.notices = std::move(toolkit.notices);

  // The courses and the instructions are the same for all members, so they are built once and
  // copied into each workbook.
  const auto courses = CoursesSheet(lists);
  SheetToWrite instructions;
  instructions.name = kInstructionsSheetName;
  instructions.rows = Instructions(profile);
  instructions.headerRow = false;
  instructions.fixedWidth = 100;
  instructions.wrapText = true;

  // Contents wait here until all are built: an error in one workbook returns before any sheet has
  // been written.
  std::vector<std::pair<fs::path, std::string>> files;
  std::set<std::string> taken;  // folded file names: two members never share a file
  for (std::size_t member = 1; member < rows.size(); ++member) {
    const auto& row = rows[member];
    const auto base = MemberFileName(row.front());
    std::string name = base + ".xlsx";
    // The insert both tests and reserves the name. Folding makes "Paz Ana" and "PAZ ANA" collide,
    // as they would on a file system that ignores case; the second becomes "PAZ ANA (2).xlsx". The
    // numbers follow the order of the rows.
    for (int n = 2; !taken.insert(FoldName(name)).second; ++n)
      name = base + " (" + std::to_string(n) + ").xlsx";
    const auto file = folder / PathFromUtf8(name);

    std::error_code ignored;
    const bool exists = fs::exists(file, ignored);
    // A path that belongs to the category's data is refused even when no file is there yet, and
    // before ReasonToKeep would open it.
    if (exists || IsCategoryFile(appFolder, file)) {
      if (const auto reason = IsCategoryFile(appFolder, file)
                                  ? std::optional<std::string>("es uno de los archivos de datos")
                                  : ReasonToKeep(file, header, row)) {
        result.kept.push_back({file, *reason});
        continue;
      }
    }
    // Holds the header and this member's row alone, so nobody receives the answers of others.
    auto sheet = PreferencesSheet(profile, {header, row});
    sheet.protectedSheet = true;
    // Starts at 1 to leave the name in column 0 locked: ReasonToKeep recognises the sheet by it on
    // the next run.
    for (std::size_t column = 1; column < header.size(); ++column) sheet.openColumns.push_back(column);
    auto bytes = WorkbookBytes({sheet, instructions, courses});
    if (!bytes) return bytes.error();
    files.emplace_back(file, std::move(*bytes));
    (exists ? result.replaced : result.written).push_back({row.front(), file});
  }
  // The written and replaced lists were filled in ahead of this step, so on failure the error goes
  // back in place of `result`.
  if (auto written = ReplaceFiles(files); !written) return written.error();
  return result;
}

std::string MemberSheetsSummary(const CategoryProfile& profile, const MemberSheets& sheets,
                                std::string_view folderLabel) {
  // Kept files are not counted here. With 1 new and 2 replaced the text says 3 "planillas" and
  // then gives the split, which is left out when none was replaced.
  const auto count = sheets.written.size() + sheets.replaced.size();
  std::string text = std::string(profile.caption) + ": " + std::to_string(count) +
                     (count == 1 ? " planilla" : " planillas") + " en " + std::string(folderLabel);
  if (!sheets.replaced.empty()) {
    text += " (" + std::to_string(sheets.written.size()) + " nuevas, " +
            std::to_string(sheets.replaced.size()) + " escritas de nuevo)";
  }
  text += ".";
  if (!sheets.kept.empty()) {
    text += "\nNo se tocaron (" + std::to_string(sheets.kept.size()) +
            "), y esos docentes no tienen planilla nueva:";
    for (const auto& kept : sheets.kept) text += "\n  " + PathText(kept.file.filename()) + ": " + kept.reason;
  }
  if (sheets.nothingSaved) {
    text +=
        "\nNo hay datos guardados (como después de RESET): cada planilla tiene la fila del docente vacía.";
  }
  return text;
}

}  // namespace tarvelo
