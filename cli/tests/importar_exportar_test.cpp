// `tarvelo-cli exportar` and `importar` on copies of the sample department: an unchanged
// sheet goes round without touching a byte; a form tool's answers, in either encoding and
// with either separator, give the same report, write nothing while a line has a problem and,
// once fixed, save the same files as recording the same members in the entry window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "data/category_profile.h"
#include "data/windows1252.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "testing/temp_folder.h"
#include "testing/window_holding_category.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;

using Department = SampleWithSheets;

// The parameter is the category's key as it is typed on the command line, so one body covers every
// category listed in the instantiation below.
class RoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, ExportedSheetImportedBackChangesNoByte) {
  const Department department;
  // Taken before the first command, so the comparison at the end covers the export and both
  // imports at once. The sheet has to lie outside this folder, or writing it would itself be a
  // difference.
  const auto before = FolderContents(department.data.path());
  const auto sheet = department.sheet("preferencias.csv");

  // The order matters: the export creates the sheet that both imports read, and the preview runs
  // before --aplicar so that both see the same saved data.
  const auto exported = RunCli({"exportar", GetParam(), "--folder", department.folder(), sheet});
  const auto checked = RunCli({"importar", GetParam(), "--folder", department.folder(), sheet});
  const auto applied = RunCli({"importar", GetParam(), "--folder", department.folder(), sheet, "--aplicar"});

  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  EXPECT_EQ(applied.exitCode, 0) << applied.out << applied.err;
  // With nothing to change, --aplicar has nothing to announce as saved and the preview has no
  // changes to offer, so the two reports must match to the last character. When there are changes
  // their closing lines differ, as CorrectedAnswersSaveWhatTheWindowSaves shows.
  EXPECT_EQ(applied.out, checked.out);
  EXPECT_NE(applied.out.find("No hay nada que cambiar: no se guardó nada.\n"), std::string::npos)
      << applied.out;
  // The whole folder is compared, not just the table: an import that rewrote equal data but left a
  // new history copy or names file behind would fail here.
  EXPECT_EQ(FolderContents(department.data.path()), before);
}

INSTANTIATE_TEST_SUITE_P(ImportExport, RoundTrip, ::testing::Values("Prof", "JtpAy1", "AySeg"));

// A window of the category is open: the export and the import's preview only read, so they
// work; applying needs the category to itself, names who holds it and writes nothing.
TEST(ImportExport, OnlyApplyingNeedsTheCategoryToItself) {
  const Department department;
  // Declared after the department, so it is destroyed first and lets go of the category before the
  // folder's owner is destroyed.
  const tarvelo::testing::WindowHoldingCategory window(ProfileOf(CategoryKey::Prof), department.data.path());
  // Without a window really holding the category the --aplicar run would meet no obstacle, and the
  // failures below would point at the import instead of at the setup.
  ASSERT_TRUE(window.held()) << window.problem();
  // Taken once the window is open, so that whatever holding the category puts in the folder is
  // already in the snapshot and only the commands' own writes can show up as differences.
  const auto before = FolderContents(department.data.path());
  const auto sheet = department.sheet("preferencias.csv");

  const auto exported = RunCli({"exportar", "Prof", "--folder", department.folder(), sheet});
  const auto checked = RunCli({"importar", "Prof", "--folder", department.folder(), sheet});
  const auto applied = RunCli({"importar", "Prof", "--folder", department.folder(), sheet, "--aplicar"});

  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  EXPECT_EQ(applied.exitCode, 1) << applied.out;
  // The refusal goes to the error output, unlike the problems found in a sheet, which are part of
  // the report on the standard output.
  EXPECT_NE(applied.err.find("Los datos de Profesores están abiertos en otra ventana"), std::string::npos)
      << applied.err;
  EXPECT_EQ(FolderContents(department.data.path()), before);
}

TEST(ExportCommand, WritesOneRowPerMemberForSpanishSpreadsheets) {
  const Department department;
  const auto sheet = department.sheet("prof.csv");

  const auto run = RunCli({"exportar", "Prof", "--folder", department.folder(), sheet});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The sheet's path changes from run to run, so it is swapped for a fixed mark before the whole
  // message is compared.
  EXPECT_EQ(
      ReplaceAll(run.out, sheet, "<archivo>"),
      "Distribución de Profesores: 25 docentes escritos en <archivo> (UTF-8 con BOM, separado por «;»).\n");
  const auto bytes = ReadFileBytes(sheet);
  // Byte order mark, header, then the members in list order: a recorded row, a row never
  // recorded (empty cells), a name with a comma (quoted).
  const std::string start =
      "\xEF\xBB\xBF"
      "Docente;Turnos;Opción 1;Opción 2;Opción 3;Opción 4;Optativa\r\n"
      "Acosta Natalia;2;Análisis Matemático I;Análisis Matemático II;Cálculo Numérico;;\r\n"
      "Aguirre Héctor;1;Física I;Física II;;;\r\n"
      "Álvarez Yanina;;;;;;\r\n"
      "Benítez Matías;3;Programación I;Programación II;Algoritmos y Estructuras de Datos;Bases de "
      "Datos;Inteligencia Artificial\r\n"
      "Díaz Jimena;1;Análisis Matemático I;;;;\r\n"
      "Fernánd";
  // Only the beginning is pinned, and the expected text stops in the middle of a name on purpose.
  // Every row has seven cells and so six separators: a member with one turn and one option gives
  // «name;1;course;;;;», the last four cells being three options and the optional course.
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  // The line end before the quote ties the name to the start of a row. It is quoted although the
  // separator here is «;», so the comma in it cannot split the cell in a program that separates by
  // commas.
  EXPECT_NE(bytes.find("\r\n\"Núñez, Ana Belén\";"), std::string::npos);
}

// After "RESET" the window starts from an empty table, so that is what is exported.
TEST(ExportCommand, AfterAResetEveryRowIsEmpty) {
  const Department department;
  // Only the flag file is written, by hand, and no reset is run: the empty rows must come from the
  // export reading this flag.
  department.data.write("DatosAux/clavejtpay1.txt", "-1 \r\n");
  const auto sheet = department.sheet("jtp.csv");

  const auto run = RunCli({"exportar", "JtpAy1", "--folder", department.folder(), sheet});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\nNo hay datos guardados (como después de RESET): todas las filas están vacías.\n"),
            std::string::npos)
      << run.out;
  const auto bytes = ReadFileBytes(sheet);
  // This category's sheet has no «Optativa» column: six cells a row, so an empty row is the name
  // and five separators, against six for Prof.
  const std::string start =
      "\xEF\xBB\xBF"
      "Docente;Turnos;Opción 1;Opción 2;Opción 3;Opción 4\r\n"
      "Agüero Débora;;;;;\r\n"
      "Arias Noelia;;;;;\r\n";
  EXPECT_EQ(bytes.substr(0, start.size()), start);
}

TEST(ExportCommand, NeverWritesOverADataFile) {
  const Department department;
  const auto before = FolderContents(department.data.path());

  // Any file the program keeps, the names file, the lock and the history included, and any
  // spelling of DatosAux; also one that does not exist yet there.
  for (const char* file : {"Profes.txt", "PrefProf.txt", "DatosAux/PrefProf.txt", "JtpAy1.txt",
                           "DatosAux/NombresProf.txt", "datosaux/NombresProf.txt", "DatosAux/EnUsoProf.txt",
                           "DatosAux/nueva.csv", "DatosAux/Historial/Prof/copia.csv", "distprof.txt"}) {
    const auto run = RunCli(
        {"exportar", "Prof", "--folder", department.folder(), (department.data.path() / file).string()});
    // A refused target gives 2, while a folder that does not exist gives 1 further down; scripts
    // can tell the two apart, so the codes are checked exactly.
    EXPECT_EQ(run.exitCode, 2) << file;
    EXPECT_NE(run.err.find("es uno de los archivos de datos"), std::string::npos) << run.err;
  }
  const auto missingFolder = department.sheet("no-existe/prof.csv");
  const auto run = RunCli({"exportar", "Prof", "--folder", department.folder(), missingFolder});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no existe la carpeta"), std::string::npos) << run.err;
  // One comparison at the end covers all the attempts above, including the targets that did not
  // exist before: a file created at one of them would show up as an extra entry.
  EXPECT_EQ(FolderContents(department.data.path()), before);
}

// A form tool's export of the professors' answers: a timestamp and an e-mail column, the
// name after the first option, accented headers in other words. '|' stands for the
// separator.
constexpr std::string_view kFormHeader =
    "Marca temporal|Dirección de correo electrónico|Primera opción|Nombre y apellido|Cantidad de turnos|"
    "Segunda opción|OPCION 3|opción  4|Optativa no regular";

// Each member's line as answered, with a fault, and as corrected.
struct FormLine {
  // A line without a fault is the same in both fields, so that both versions of the sheet have the
  // same lines in the same places.
  std::string_view answered;
  // A name that contains a comma must be written in quotes here, since in the sheets separated by
  // «,» it would otherwise fall apart into two cells and shift the rest of the row.
  std::string_view corrected;
};

constexpr FormLine kFormLines[] = {
    // A member with nothing saved, named in lower case without accents.
    {"2026/03/02 09:14:05|yalvarez@fi.example|Física I|alvarez  yanina|2|Análisis Matemático I|||Robótica",
     "2026/03/02 09:14:05|yalvarez@fi.example|Física I|alvarez  yanina|2|Análisis Matemático I|||Robótica"},
    // A course misspelt.
    {"2026/03/02 09:20:41|jdiaz@fi.example|Quimica Genral|Díaz Jimena|2|Análisis Matemático I|||",
     "2026/03/02 09:20:41|jdiaz@fi.example|Quimica General|Díaz Jimena|2|Análisis Matemático I|||"},
    // A name that is not in the list.
    {"2026/03/02 10:02:17|jperez@fi.example|Física II|Perez Juan|1||||",
     "2026/03/02 10:02:17|jperez@fi.example|Física II|\"Pérez, Juan Ignacio\"|1||||"},
    // Turns in words, turns out of range.
    {"2026/03/02 10:30:00|nacosta@fi.example|Análisis Matemático I|ACOSTA NATALIA|dos|Cálculo Numérico|||",
     "2026/03/02 10:30:00|nacosta@fi.example|Análisis Matemático I|ACOSTA NATALIA|3|Cálculo Numérico|||"},
    {"2026/03/02 11:00:00|lgomez@fi.example|Física III|Gómez Leonardo|40000||||",
     "2026/03/02 11:00:00|lgomez@fi.example|Física III|Gómez Leonardo|1||||"},
    // A member answering twice: the second answer is what was saved.
    {"2026/03/02 11:10:00|mbenitez@fi.example|Bases de Datos|Benítez Matías|2|Programación I|||",
     "2026/03/02 11:10:00|mbenitez@fi.example|Bases de Datos|Benítez Matías|2|Programación I|||"},
    {"2026/03/02 12:45:00|mbenitez@fi.example|Programación I|Benitez Matias|3|Programación II|Algoritmos y "
     "Estructuras de Datos|Bases de Datos|Inteligencia Artificial",
     "2026/03/02 12:45:00|mbenitez@fi.example|Programación I|Benitez Matias|3|Programación II|Algoritmos y "
     "Estructuras de Datos|Bases de Datos|Inteligencia Artificial"},
};

// What the clerk would record in the window for the corrected answers, in the same order.
struct WindowEntry {
  const char* member;
  // Text, not a number, because the session takes the turns as typed.
  const char* turns;
  std::array<const char*, 4> options;  // nullptr: "NINGUNA"
  // nullptr when there is no optional course, which RecordInTheWindow passes on as 0.
  const char* optional;
};

// One entry for each line of kFormLines, in its corrected form. The repeated member is recorded
// twice here too, so the second recording replaces the first just as the last line wins in the
// import.
const WindowEntry kWindowEntries[] = {
    {"Álvarez Yanina", "2", {"Física I", "Análisis Matemático I", nullptr, nullptr}, "Robótica"},
    {"Díaz Jimena", "2", {"Química General", "Análisis Matemático I", nullptr, nullptr}, nullptr},
    {"Pérez, Juan Ignacio", "1", {"Física II", nullptr, nullptr, nullptr}, nullptr},
    {"Acosta Natalia", "3", {"Análisis Matemático I", "Cálculo Numérico", nullptr, nullptr}, nullptr},
    {"Gómez Leonardo", "1", {"Física III", nullptr, nullptr, nullptr}, nullptr},
    {"Benítez Matías", "2", {"Bases de Datos", "Programación I", nullptr, nullptr}, nullptr},
    {"Benítez Matías",
     "3",
     {"Programación I", "Programación II", "Algoritmos y Estructuras de Datos", "Bases de Datos"},
     "Inteligencia Artificial"},
};

// The position of the first name equal to `utf8`, at `from` or after it. A name that is not found
// fails the test but does not stop it: fatal assertions need a function returning void, so this
// one records the failure and returns 0.
int IndexOf(const std::vector<std::string>& names, const char* utf8, int from = 0) {
  // The session's lists hold Windows-1252 bytes while this source is UTF-8; compared unconverted,
  // any accented name would be missed.
  const auto wanted = *Utf8ToWindows1252(utf8);
  for (std::size_t i = static_cast<std::size_t>(from); i < names.size(); ++i) {
    if (names[i] == wanted) return static_cast<int>(i);
  }
  ADD_FAILURE() << "not in the lists: " << utf8;
  return 0;
}

// Returns void so that ASSERT can be used. A failed ASSERT leaves only this function, not the test
// that called it, which goes on to compare the files.
void RecordInTheWindow(const fs::path& folder) {
  // Declared before the session that uses it, so it outlives it, and its messages can still be
  // read after the save.
  CollectingToolkit toolkit;
  EntrySession session(ProfileOf(CategoryKey::Prof), folder, toolkit);
  ASSERT_EQ(session.open(), CommandOutcome::Done);
  const auto& lists = session.lists();
  for (const auto& entry : kWindowEntries) {
    RecordingEntries entries;
    entries.staff = IndexOf(lists.staff, entry.member);
    entries.turnsText = entry.turns;
    for (std::size_t k = 0; k < 4; ++k) {
      // Position 0 stands for «NINGUNA», so a real course must be found at a position above 0.
      entries.options[k] = entry.options[k] == nullptr ? 0 : IndexOf(lists.courses, entry.options[k]);
    }
    // Optional courses follow the regular ones in the same list, but the entry counts them from 1,
    // with 0 for none. With 30 regular courses the search starts at position 31, and a match at 33
    // is recorded as 3. Starting past the regular courses also keeps a regular course of the same
    // name from being taken.
    entries.optionalCourse =
        entry.optional == nullptr
            ? 0
            : IndexOf(lists.courses, entry.optional, lists.regularCourseCount + 1) - lists.regularCourseCount;
    ASSERT_EQ(session.record(entries), CommandOutcome::Done) << entry.member;
  }
  // Saved once, after all the entries, as the import applies a whole sheet in one go.
  ASSERT_EQ(session.saveAndExit(), CommandOutcome::Done);
  // An entry the window had objected to or asked about would leave a message here, and the files
  // would then not be those of a plain recording.
  EXPECT_EQ(toolkit.messages, std::vector<std::string>{});
}

struct SheetFormat {
  const char* name;
  bool windows1252;
  char separator;
  const char* described;  // as the report names it
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SheetFormat. Without it a failing case would be described by the raw bytes of the struct.
void PrintTo(const SheetFormat& c, std::ostream* os) { *os << c.name; }

// Builds the sheet in UTF-8 from the '|' lines, then sets the separator, then the encoding.
// Conversion comes last because the pieces and the replacement work on the UTF-8 text; its result
// is dereferenced unchecked, so all the text above must be expressible in Windows-1252.
std::string FormSheet(const SheetFormat& format, bool corrected) {
  std::string text;
  text.append(kFormHeader).append("\r\n");
  for (const auto& line : kFormLines) text.append(corrected ? line.corrected : line.answered).append("\r\n");
  text = ReplaceAll(text, "|", std::string(1, format.separator));
  return format.windows1252 ? *Utf8ToWindows1252(text) : text;
}

class FormAnswers : public ::testing::TestWithParam<SheetFormat> {};

TEST_P(FormAnswers, ProblemsAreReportedByLineAndNothingIsWritten) {
  const Department department;
  const auto before = FolderContents(department.data.path());
  const auto sheet = department.sheets.write("respuestas.csv", FormSheet(GetParam(), false)).string();

  // The preview and --aplicar must give the same report and exit code: a single problem holds back
  // the whole sheet, also the lines that are right.
  for (const bool apply : {false, true}) {
    std::vector<std::string> arguments{"importar", "Prof", "--folder", department.folder(), sheet};
    if (apply) arguments.emplace_back("--aplicar");
    const auto run = RunCli(arguments);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    // The 25 members add up: 1 added, 1 unchanged, 20 not in the sheet and 3 whose line has a
    // problem, who appear only under «Problemas». The misspelt name matched nobody, so the member
    // it meant counts among the 20. The unchanged one is the member who answers twice, as the last
    // line equals the saved data.
    EXPECT_EQ(
        ReplaceAll(run.out, sheet, "<archivo>"),
        "Distribución de Profesores\n"
        "Archivo <archivo>: " +
            std::string(GetParam().described) +
            "\n"
            "Columnas que no se usan: «Marca temporal», «Dirección de correo electrónico»\n"
            "\n"
            "Problemas:\n"
            "  Línea 3, Díaz Jimena: Opción 1: no hay ninguna materia llamada «Quimica Genral» en "
            "Teoricas.txt. ¿Quiso decir «Química General»?\n"
            "  Línea 4: no hay ningún docente llamado «Perez Juan» en Profes.txt. ¿Quiso decir «Pérez, Juan "
            "Ignacio»?\n"
            "  Línea 5, Acosta Natalia: La cantidad de turnos debe ser un número entero entre 0 y 32767 "
            "(dice "
            "«dos»)\n"
            "  Línea 6, Gómez Leonardo: La cantidad de turnos debe ser un número entero entre 0 y 32767 "
            "(dice "
            "«40000»)\n"
            "\n"
            "Docentes que figuran más de una vez (vale la última línea):\n"
            "  Benítez Matías: la línea 8 reemplaza a la línea 7\n"
            "\n"
            "Se agregan (1):\n"
            "  Álvarez Yanina: 2 turnos; Física I, Análisis Matemático I, NINGUNA, NINGUNA; optativa "
            "Robótica\n"
            "\n"
            "Quedan como estaban:\n"
            "  Sin cambios: 1 docente\n"
            "  No figuran en el archivo (20): Aguirre Héctor; Fernández María Laura; Flores Martín; García "
            "Celeste; Giménez Susana; González Agustín; Gutiérrez Ximena; Herrera Iván; López Ramiro; "
            "Martínez Inés; Medina Darío; Núñez, Ana Belén; Pérez, Juan Ignacio; Ramírez Walter; Rodríguez "
            "Romina; Romero Facundo; Ruiz Viviana; Sánchez Lorena; Suárez Paula; Torres Pablo\n"
            "\n"
            "Se encontraron 4 problemas: no se guardó nada. Corrija el archivo y vuelva a importarlo.\n");
  }
  EXPECT_EQ(FolderContents(department.data.path()), before);
}

TEST_P(FormAnswers, CorrectedAnswersSaveWhatTheWindowSaves) {
  const Department department;
  const auto before = FolderContents(department.data.path());
  const auto sheet = department.sheets.write("respuestas.csv", FormSheet(GetParam(), true)).string();

  const auto checked = RunCli({"importar", "Prof", "--folder", department.folder(), sheet});
  // Checked between the two runs, since after --aplicar a write made by the preview could no
  // longer be told from the import's own.
  EXPECT_EQ(FolderContents(department.data.path()), before) << "without --aplicar nothing is written";
  const auto applied = RunCli({"importar", "Prof", "--folder", department.folder(), sheet, "--aplicar"});

  // The part both runs share; only the closing line differs. Just the fields that change are
  // listed: a member saved with 2 turns who keeps option 1 shows «turnos 2 → 3» and options 2 and
  // 3. The counts again give 25: 1 added, 4 changed, 1 unchanged and 19 not in the sheet.
  const auto report =
      "Distribución de Profesores\n"
      "Archivo <archivo>: " +
      std::string(GetParam().described) +
      "\n"
      "Columnas que no se usan: «Marca temporal», «Dirección de correo electrónico»\n"
      "\n"
      "Docentes que figuran más de una vez (vale la última línea):\n"
      "  Benítez Matías: la línea 8 reemplaza a la línea 7\n"
      "\n"
      "Se agregan (1):\n"
      "  Álvarez Yanina: 2 turnos; Física I, Análisis Matemático I, NINGUNA, NINGUNA; optativa Robótica\n"
      "\n"
      "Cambian (4):\n"
      "  Acosta Natalia: turnos 2 → 3; opción 2: Análisis Matemático II → Cálculo Numérico; opción 3: "
      "Cálculo Numérico → NINGUNA\n"
      "  Díaz Jimena: turnos 1 → 2; opción 1: Análisis Matemático I → Química General; opción 2: "
      "NINGUNA → Análisis Matemático I\n"
      "  Gómez Leonardo: turnos 0 → 1; opción 1: NINGUNA → Física III\n"
      "  Pérez, Juan Ignacio: opción 1: Teoría de la Computación → Física II; opción 2: Matemática "
      "Discreta → NINGUNA; opción 3: Algoritmos y Estructuras de Datos → NINGUNA; optativa: Robótica → "
      "NINGUNA\n"
      "\n"
      "Quedan como estaban:\n"
      "  Sin cambios: 1 docente\n"
      "  No figuran en el archivo (19): Aguirre Héctor; Fernández María Laura; Flores Martín; García "
      "Celeste; Giménez Susana; González Agustín; Gutiérrez Ximena; Herrera Iván; López Ramiro; Martínez "
      "Inés; Medina Darío; Núñez, Ana Belén; Ramírez Walter; Rodríguez Romina; Romero Facundo; Ruiz Viviana; "
      "Sánchez Lorena; Suárez Paula; Torres Pablo\n"
      "\n";
  EXPECT_EQ(checked.exitCode, 0) << checked.out;
  EXPECT_EQ(ReplaceAll(checked.out, sheet, "<archivo>"),
            report + "No se guardó nada: para guardar estos cambios, repita la orden con --aplicar.\n");
  EXPECT_EQ(applied.exitCode, 0) << applied.out;
  // The saved paths lie in the temporary department folder, so that is replaced by a mark as well.
  EXPECT_EQ(ReplaceAll(ReplaceAll(applied.out, sheet, "<archivo>"), department.folder(), "<carpeta>"),
            report + NativePaths("Guardado en <carpeta>/PrefProf.txt y <carpeta>/DatosAux/PrefProf.txt.\n"));

  // A second, untouched copy of the sample: both ways of entering the answers must start from the
  // same data for their files to be comparable.
  const TempFolder byWindow;
  CopySampleDepartment(byWindow.path());
  RecordInTheWindow(byWindow.path());
  // The files that hold the table; whatever else a save keeps (a history of earlier saves)
  // may be stamped with the time.
  for (const auto* file : {"DatosAux/PrefProf.txt", "PrefProf.txt", "DatosAux/claveprof.txt"}) {
    EXPECT_EQ(department.data.read(file), byWindow.read(file)) << file;
  }
  // Guards the comparison above: if neither way had saved anything, both copies would still equal
  // the sample and the files would match for the wrong reason.
  EXPECT_NE(department.data.read("DatosAux/PrefProf.txt"),
            ReadFileBytes(tarvelo::testing::SourceDir() / "examples/DatosAux/PrefProf.txt"));
}

// Both encodings with both separators. The names become part of the test names, for which
// GoogleTest accepts only letters, digits and underscores, so the readable form is kept apart in
// `described`.
INSTANTIATE_TEST_SUITE_P(
    ImportCommand, FormAnswers,
    ::testing::Values(SheetFormat{"Utf8Comma", false, ',', "UTF-8, separado por «,»"},
                      SheetFormat{"Utf8Semicolon", false, ';', "UTF-8, separado por «;»"},
                      SheetFormat{"Windows1252Comma", true, ',', "Windows-1252, separado por «,»"},
                      SheetFormat{"Windows1252Semicolon", true, ';', "Windows-1252, separado por «;»"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tarvelo::cli::testing
