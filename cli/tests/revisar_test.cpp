// `tarvelo-cli check` on copies of the sample department, whole and broken one way at a time:
// each problem is reported at its file and line, nothing is written, and the exit status
// says whether anything was found. `generate` on the same files (what the window does when
// "GENERAR DISTRIBUCION" is pressed) either accepts them or stops at one of those problems,
// saying it in the same words at the same file and line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::TempFolder;

// What check printed under «Errores:» and under «Avisos:», one problem a line, with the data
// folder written as "<carpeta>".
struct CheckSections {
  // Texts as printed, without the two-space indent, in the order check gave them, so they compare
  // directly with the expected problems.
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// Splits check's output by walking its lines once: a heading chooses the list to fill, a blank
// line closes it, and an indented line goes to the open list. Everything else, such as the figures
// («Docentes: 25») and the closing sentence, is dropped. The folder is replaced first, since a
// temporary path would differ from the expected texts.
CheckSections Sections(const std::string& out, const fs::path& folder) {
  CheckSections sections;
  const auto text = ReplaceAll(out, folder.string(), "<carpeta>");
  // Points at the list being filled and is null outside both sections, so an indented line under
  // neither heading is ignored.
  std::vector<std::string>* section = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    // On a last line without a line break `end` is npos; `end - start` is then larger than what is
    // left and substr takes the rest of the text. The next statement moves `start` to the end,
    // which stops the loop.
    const auto line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (line == "Errores:") {
      section = &sections.errors;
    } else if (line == "Avisos:") {
      section = &sections.warnings;
    } else if (line.empty()) {
      section = nullptr;
    } else if (section != nullptr && line.rfind("  ", 0) == 0) {
      section->push_back(line.substr(2));
    }
  }
  return sections;
}

// Each section holds the expected problems it should, in their order.
std::vector<std::string> InOrderOf(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& shown) {
  // Builds what `shown` would be if it held the expected problems once each and in the table's
  // order. Comparing the two then fails on a text that was not expected, on a wrong order and on a
  // repeated problem: shown {b, a} with expected {a, b} gives {a, b}, which differs from shown. A
  // problem missing from the output is not noticed here; the caller's comparison of the totals
  // finds that.
  std::vector<std::string> kept;
  for (const auto& problem : expected) {
    if (std::find(shown.begin(), shown.end(), problem) != shown.end()) kept.push_back(problem);
  }
  return kept;
}

TEST(CheckCommand, SampleDepartmentHasNoProblems) {
  // The untouched sample is the baseline for the other cases: a problem reported here would also
  // turn up in each of them and spoil their exact lists.
  const TempFolder data;
  CopySampleDepartment(data.path());
  // Taken before the run and compared after it, so a file that check created, changed or removed
  // would show.
  const auto before = FolderContents(data.path());

  const auto run = RunCli({"check", "Prof", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "Distribución de Profesores\nDocentes: 25\nTurnos ofrecidos: 30\nMaterias teóricas a cubrir: "
            "30\nMaterias optativas no regulares a cubrir: 5\nDocentes con datos cargados: 21\nDocentes con "
            "turnos y sin ninguna opción: 1\n\nNo se encontraron problemas.\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FolderContents(data.path()), before);
}

TEST(CheckCommand, AssistantsSummaryCountsTheirOwnTurns) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  // The two numbers of a practical course are JtpAy1's and AySeg's turns, in that order.
  ReplaceLine(data.path() / "Practicas.txt", 1, "An\xE1lisis Matem\xE1tico I,14,0");

  const auto jtp = RunCli({"check", "JtpAy1", "--folder", data.path().string()});
  const auto second = RunCli({"check", "AySeg", "--folder", data.path().string()});

  EXPECT_EQ(jtp.exitCode, 0);
  EXPECT_EQ(jtp.out,
            "Distribución de JTP y Ayudantes de Primera\nDocentes: 40\nTurnos ofrecidos: 53\nTurnos "
            "necesarios en las materias prácticas: 66\nDocentes con datos cargados: 36\nDocentes con turnos "
            "y sin ninguna opción: 1\n\nNo se encontraron problemas.\n");
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(second.out.find("Turnos necesarios en las materias prácticas: 36\n"), std::string::npos)
      << second.out;
}

// What `generate` does with the same files: accepts them (loading accepts what the check
// only warns of), or stops at the check's problem of this index.
constexpr std::optional<std::size_t> kAccepted = std::nullopt;
// A store row with fewer or more items than a row has: loading reads the store as one item
// sequence, so the rows after it shift and generating blames whatever it meets there.
constexpr std::optional<std::size_t> kShiftsTheRowsAfterIt = std::numeric_limits<std::size_t>::max();
// Loading accepts the files, but the save before solving would take saved data out of the
// store or keep rows where nothing says they belong: generate asks first, and goes on with
// --confirmar.
constexpr std::optional<std::size_t> kAsksFirst = std::numeric_limits<std::size_t>::max() - 1;

// One way of breaking the sample department and what the commands must say of it. Both
// parameterized tests read the same row, which ties check's words to generate's: a message that
// changes in one command and not in the other fails one of them.
struct BrokenCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  // SummaryAndExplainStopAtWhatCheckReports also looks cases up by it.
  const char* name;
  const char* category;
  // Receives the folder of a fresh copy of the sample and runs once in each test, so it can rely
  // on the sample's line numbers and need not undo anything.
  std::function<void(const fs::path&)> breakIt;
  // All the problems check shows, errors and warnings together, with the folder as "<carpeta>" and
  // without the indent. The order counts: it is the order expected within each section, and
  // generateStopsAt is an index into it.
  std::vector<std::string> problems;
  // Counted from 0. The two special values lie at the top of size_t, far above any real index, and
  // must be ruled out before this is used to index `problems`.
  std::optional<std::size_t> generateStopsAt;
  // generate never reads the flag or store of an assistants' category it records nothing
  // in, but the window's first recording does, and stops there: an error all the same.
  bool stopsTheWindowLater = false;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// remove_all takes a single file as well as a folder with its contents, so the same helper serves
// for Profes.txt and for DatosAux.
void Remove(const fs::path& path) { fs::remove_all(path); }
// Replaces the whole file. Binary mode keeps "\r\n" as those two bytes on Windows too, and the
// temporary stream is closed at the end of the statement, so the bytes are in the file before a
// command reads it.
void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class BrokenDepartment : public ::testing::TestWithParam<BrokenCase> {};

// Runs check twice on one broken copy, plain and with --estricto, then holds the output against
// the table: which problems, in which section, the exit status and the closing sentence. Which
// section a problem belongs in follows from generateStopsAt and is not written down a second time
// in the table.
TEST_P(BrokenDepartment, EachProblemAtItsFileAndLine) {
  const auto& broken = GetParam();
  const TempFolder data;
  CopySampleDepartment(data.path());
  broken.breakIt(data.path());
  // Taken after the damage, so it describes the broken folder; the comparison at the end covers
  // both runs.
  const auto before = FolderContents(data.path());

  const auto run = RunCli({"check", broken.category, "--folder", data.path().string()});
  const auto strict = RunCli({"check", broken.category, "--folder", data.path().string(), "--estricto"});

  // Every problem is shown once, under «Errores» or «Avisos», in file order within each.
  const auto expected = NativePaths(broken.problems);
  const auto shown = Sections(run.out, data.path());
  EXPECT_EQ(shown.errors, InOrderOf(expected, shown.errors)) << run.out;
  EXPECT_EQ(shown.warnings, InOrderOf(expected, shown.warnings)) << run.out;
  // The two comparisons above accept an output that leaves a problem out. With each shown text
  // known to be an expected one and not repeated within its section, equal totals mean that none
  // is missing.
  EXPECT_EQ(shown.errors.size() + shown.warnings.size(), expected.size()) << run.out;
  // What generate stops at is an error; what it reads without complaint is a warning, apart
  // from a flag or store that only the first recording of the window reads.
  const bool loads = !broken.generateStopsAt || broken.generateStopsAt == kAsksFirst;
  // The special values are kept away from at(), which would throw for them: kAsksFirst already
  // counts as loading, and kShiftsTheRowsAfterIt has no single problem to point to.
  if (!loads && broken.generateStopsAt != kShiftsTheRowsAfterIt) {
    EXPECT_EQ(std::count(shown.errors.begin(), shown.errors.end(), expected.at(*broken.generateStopsAt)), 1)
        << run.out;
  }
  // For a case that generate can get through, with or without --confirmar, check may warn but must
  // not report an error. stopsTheWindowLater is the exception, as with a missing flag file in
  // JtpAy1.
  if (loads && !broken.stopsTheWindowLater) {
    EXPECT_EQ(shown.errors, std::vector<std::string>{}) << run.out;
  }
  EXPECT_EQ(run.exitCode, shown.errors.empty() ? 0 : 1) << run.out;
  // Each case has at least one problem, so --estricto must end with 1 even where there are only
  // warnings and the plain run ended with 0. The option changes the status and not a word of the
  // output.
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_EQ(strict.out, run.out);

  // Rebuilds the closing sentence from the numbers shown: one error and two warnings give "1 error
  // y 2 avisos", and a lone warning gives "1 aviso" with no "y" before it.
  std::string found;
  const auto count = [](std::size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  if (!shown.errors.empty()) found = count(shown.errors.size(), "error", "errores");
  if (!shown.warnings.empty())
    found += (found.empty() ? "" : " y ") + count(shown.warnings.size(), "aviso", "avisos");
  // The verb follows the total, not the first number: one problem gives "Se encontró 1 aviso.",
  // while one error with one warning gives "Se encontraron 1 error y 1 aviso.". The line breaks at
  // both ends make it match a whole line.
  EXPECT_NE(run.out.find(std::string(expected.size() == 1 ? "\nSe encontró " : "\nSe encontraron ") + found +
                         ".\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FolderContents(data.path()), before) << "check wrote something";
}

// Uses a copy of its own, because generate may save into the folder. What it expects depends on
// generateStopsAt: success, a question answered by --confirmar, a plain failure, or a failure with
// the words of one given problem.
TEST_P(BrokenDepartment, GenerateSaysTheSameProblemInTheSameWords) {
  const auto& broken = GetParam();
  const TempFolder data;
  CopySampleDepartment(data.path());
  broken.breakIt(data.path());

  const auto run = RunCli({"generate", broken.category, "--folder", data.path().string()});

  if (!broken.generateStopsAt) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return;
  }
  // Without --confirmar the command must fail and say that nothing was saved; repeated on the same
  // folder with it, the command must succeed. Both halves are needed: the first shows that it
  // asks, the second that the files do load.
  if (broken.generateStopsAt == kAsksFirst) {
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr(
                             "No se guardó nada. Para guardar igual, repita la orden con --confirmar.\n"));
    const auto confirmed =
        RunCli({"generate", broken.category, "--folder", data.path().string(), "--confirmar"});
    EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
    return;
  }
  EXPECT_EQ(run.exitCode, 1);
  // Only the exit status is checked for such a row, since the message depends on the values that
  // happen to follow it in the store.
  if (broken.generateStopsAt == kShiftsTheRowsAfterIt) return;
  // The problem is a line of its own, or the sentence after "No se puede calcular la distribución."
  const auto problem = NativePaths(broken.problems.at(*broken.generateStopsAt));
  const auto err = ReplaceAll(run.err, data.path().string(), "<carpeta>");
  const auto at = err.find(problem);
  ASSERT_NE(at, std::string::npos) << err;
  // The problem must start a line. Together with the next check, which wants a full stop or a line
  // break right after it, this fails when generate puts words before or after the text that check
  // shows.
  EXPECT_TRUE(at == 0 || err[at - 1] == '\n') << err;
  EXPECT_NE(std::string_view(".\n").find(err.at(at + problem.size())), std::string_view::npos) << err;
}

// The accented letters written into the files are single bytes (\xED for í), while the expected
// texts are UTF-8, so the cases also cover the conversion between the two. Line numbers and limits
// come from the sample: 25 professors, 40 JtpAy1 members, 30 theoretical, 5 optional and 35
// practical courses. Changing the sample means going through these rows again.
const BrokenCase kBrokenCases[] = {
    {"MissingStaffList",
     "Prof",
     [](const fs::path& d) { Remove(d / "Profes.txt"); },
     {"Archivo <carpeta>/Profes.txt: no existe"},
     0},
    {"CourseFileIsAFolder",
     "JtpAy1",
     [](const fs::path& d) {
       // The file has to go first: a folder cannot be created under a name that a file still
       // holds.
       Remove(d / "Practicas.txt");
       fs::create_directory(d / "Practicas.txt");
     },
     {"Archivo <carpeta>/Practicas.txt: es una carpeta, no un archivo"},
     0},
    {"MissingDataFolder",
     "AySeg",
     [](const fs::path& d) { Remove(d / "DatosAux"); },
     {"Archivo <carpeta>/DatosAux/PrefAySeg.txt: no existe la carpeta «<carpeta>/DatosAux»"},
     0},
    {"MissingDataFolderOfTheProfessors",
     "Prof",
     [](const fs::path& d) { Remove(d / "DatosAux"); },
     {"Archivo <carpeta>/datosaux/claveprof.txt: no existe la carpeta «<carpeta>/datosaux»"},
     0},
    {"EmptyStaffList",
     "JtpAy1",
     [](const fs::path& d) { Write(d / "JtpAy1.txt", ""); },
     {"Archivo <carpeta>/JtpAy1.txt: no contiene ningún nombre"},
     0},
    {"StaffListOfBlankLines",
     "AySeg",
     [](const fs::path& d) { Write(d / "AySeg.txt", "\r\n  \r\n"); },
     {"Archivo <carpeta>/AySeg.txt: no contiene ningún nombre"},
     0},
    // A blank line is no item in any list: between the names it stops the loading (it would
    // be a member without a name, moving the rest), at the end it is only a warning.
    {"BlankLineInStaffList",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "Profes.txt", 3, ""); },
     {"Archivo <carpeta>/Profes.txt, línea 3: la línea está en blanco: sería un docente sin nombre y pasaría "
      "a los siguientes a otra fila de los datos guardados: bórrela"},
     0},
    {"BlankLineBetweenPracticalCourses",
     "AySeg",
     [](const fs::path& d) { ReplaceLine(d / "Practicas.txt", 5, "  "); },
     {"Archivo <carpeta>/Practicas.txt, línea 5: la línea está en blanco: sería una materia sin nombre y "
      "cambiaría el número de las siguientes, con el que se guardan las opciones elegidas: bórrela"},
     0},
    {"BlankLinesAtTheEndOfTheLists",
     "Prof",
     [](const fs::path& d) {
       std::ofstream(d / "Profes.txt", std::ios::binary | std::ios::app) << "\r\n";
       std::ofstream(d / "Teoricas.txt", std::ios::binary | std::ios::app) << "\r\n  \r\n";
     },
     {"Archivo <carpeta>/Profes.txt, línea 26: las líneas en blanco del final del archivo no se leen (no "
      "agregan ningún docente): puede borrarlas",
      "Archivo <carpeta>/Teoricas.txt, línea 31: las líneas en blanco del final del archivo no se leen (no "
      "agregan ninguna materia): puede borrarlas"},
     kAccepted},
    {"BlankLineAtTheEndOfThePracticalCourses",
     "JtpAy1",
     [](const fs::path& d) {
       std::ofstream(d / "Practicas.txt", std::ios::binary | std::ios::app) << "\r\n";
     },
     {"Archivo <carpeta>/Practicas.txt, línea 36: las líneas en blanco del final del archivo no se leen (no "
      "agregan ninguna materia): puede borrarlas"},
     kAccepted},
    {"PracticalCourseWithoutItsNumbers",
     "JtpAy1",
     [](const fs::path& d) { ReplaceLine(d / "Practicas.txt", 4, "F\xEDsica I,2"); },
     {"Archivo <carpeta>/Practicas.txt, línea 4: la materia «Física I»: faltan los números de turnos (deben "
      "ser dos)"},
     0},
    {"PracticalCoursesWithNonNumericTurns",
     "AySeg",
     [](const fs::path& d) {
       ReplaceLine(d / "Practicas.txt", 2, "An\xE1lisis Matem\xE1tico II,dos,1");
       ReplaceLine(d / "Practicas.txt", 6, "Qu\xEDmica General,2,-1");
     },
     {"Archivo <carpeta>/Practicas.txt, línea 2: la materia «Análisis Matemático II»: «dos» no es un número "
      "entero",
      "Archivo <carpeta>/Practicas.txt, línea 6: la materia «Química General»: la cantidad de turnos no "
      "puede ser negativa (-1)"},
     0},
    {"PracticalCourseTurnsOutOfRange",
     "JtpAy1",
     [](const fs::path& d) { ReplaceLine(d / "Practicas.txt", 4, "F\xEDsica I,40000,1"); },
     {"Archivo <carpeta>/Practicas.txt, línea 4: la materia «Física I»: «40000» está fuera del rango de 0 a "
      "32767"},
     0},
    {"LastPracticalCourseCutShort",
     "JtpAy1",
     [](const fs::path& d) {
       // No line break at the end, so this also covers a last line that the end of the file cuts
       // off.
       std::ofstream(d / "Practicas.txt", std::ios::binary | std::ios::app) << "Seminario,3";
     },
     {"Archivo <carpeta>/Practicas.txt, línea 36: la materia «Seminario»: faltan los números de turnos "
      "(deben ser dos)"},
     0},
    {"StaffNameTwice",
     "Prof",
     [](const fs::path& d) {
       // The literal is split because a hex escape takes in every hex digit that follows: in
       // "\xE9ctor" the c would become part of the number.
       ReplaceLine(d / "Profes.txt", 5,
                   "Aguirre H\xE9"
                   "ctor");
     },
     {"Archivo <carpeta>/Profes.txt, línea 5: «Aguirre Héctor» figura dos veces (también en la línea 2): "
      "cada "
      "fila de los datos guardados sigue al nombre de su docente, así que dos docentes no pueden tener el "
      "mismo; distíngalos, por ejemplo con el segundo nombre"},
     0},
    {"StaffNameTwiceUnderTheNameRule",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "Profes.txt", 5, "aguirre\xA0 HECTOR"); },
     {"Archivo <carpeta>/Profes.txt, línea 5: «aguirre\xC2\xA0 HECTOR» es el mismo nombre que «Aguirre "
      "Héctor» "
      "de la línea 2 (el programa no distingue mayúsculas, acentos ni espacios): cada fila de los datos "
      "guardados sigue al nombre de su docente, así que dos docentes no pueden tener el mismo; distíngalos, "
      "por ejemplo con el segundo nombre"},
     0},
    {"ByteOrderMarkInsideTheStaffList",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "Profes.txt", 25, "\xEF\xBB\xBFZapata Ana"); },
     {"Archivo <carpeta>/Profes.txt, línea 25: hay una marca de orden de bytes de UTF-8 (los bytes EF BB BF, "
      "que se ven como «ï»¿» o no se ven) en medio del archivo, como cuando se pega dentro otro archivo: "
      "bórrela con un editor de texto"},
     0},
    {"OptionalCourseNamedLikeATheoreticalOne",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "OptNoReg.txt", 2, "F\xEDsica I"); },
     {"Archivo <carpeta>/OptNoReg.txt, línea 2: «Física I» figura dos veces (también en "
      "<carpeta>/Teoricas.txt, línea 4)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt: La lista OptNoReg.txt cambió desde el último guardado: las "
      "opciones se asignaron por nombre. Ya no figura: Inteligencia Artificial (era la optativa de Benítez "
      "Matías y la optativa de López Ramiro)."},
     kAsksFirst},
    {"StoreWithFewerRows",
     "Prof",
     [](const fs::path& d) {
       // The last row goes first. Removing row 24 before it would turn row 25 into row 24, and the
       // second call would then miss it. An empty optional takes the line out, where "" would
       // leave a blank one.
       ReplaceLine(d / "DatosAux/PrefProf.txt", 25, std::nullopt);
       ReplaceLine(d / "DatosAux/PrefProf.txt", 24, std::nullopt);
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 24: tiene 23 filas y la lista de docentes 25 nombres: "
      "faltan las filas desde la de «Suárez Paula» (los datos guardados pueden corresponder a otros "
      "docentes)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt: Los datos guardados no dicen de quién es cada fila (falta el "
      "archivo de nombres y el listado PrefProf.txt no sirve para saberlo) y la lista Profes.txt tiene 25 "
      "nombres donde se guardaron 23 filas: las filas se asignaron por posición. Revise los datos de cada "
      "docente antes de guardar."},
     kAsksFirst},
    // Loading and the check read the same: one saw a short store as fine and the other
    // refused it, when they were two readers.
    {"StoreOneLineShortAndTheLastMemberRemoved",
     "Prof",
     [](const fs::path& d) {
       // Both files lose a line, so there are 24 rows for 24 names and the counts agree. What
       // remains to be noticed is that the names no longer match the last save, hence one warning
       // and no mention of the number of rows.
       ReplaceLine(d / "DatosAux/PrefProf.txt", 25, std::nullopt);
       ReplaceLine(d / "Profes.txt", 25, std::nullopt);
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt: La lista Profes.txt no coincide con los nombres del último "
      "guardado, pero los datos se asignaron por posición porque el listado PrefProf.txt no corresponde a "
      "los "
      "datos guardados: la fila 25, que era de Torres Pablo, ya no corresponde a nadie de la lista. Revise "
      "los "
      "datos cargados; los anteriores quedan en el historial al guardar."},
     kAsksFirst},
    {"StoreWithMoreRows",
     "JtpAy1",
     [](const fs::path& d) {
       // An assistants' row has five items, the turns and four options; the professors' rows have
       // a sixth for the optional course. A row of the right length keeps this case about the
       // number of rows alone.
       std::ofstream(d / "DatosAux/PrefJtpAy1.txt", std::ios::binary | std::ios::app) << "1,1,0,0,0\r\n";
     },
     {"Archivo <carpeta>/DatosAux/PrefJtpAy1.txt, línea 41: tiene 41 filas y la lista de docentes 40 "
      "nombres: sobran las filas desde la 41 (los datos guardados pueden corresponder a otros docentes)",
      "Archivo <carpeta>/DatosAux/PrefJtpAy1.txt: Los datos guardados no dicen de quién es cada fila (falta "
      "el "
      "archivo de nombres y el listado PrefJtpAy1.txt no sirve para saberlo) y la lista JtpAy1.txt tiene 40 "
      "nombres donde se guardaron 41 filas: las filas se asignaron por posición. Revise los datos de cada "
      "docente antes de guardar."},
     kAsksFirst},
    {"NegativeStoredTurns",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "DatosAux/PrefProf.txt", 2, "-3,4,5,0,0,0"); },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 2: el profesor «Aguirre Héctor» tiene una cantidad de "
      "turnos negativa (-3)"},
     0},
    {"StoredTurnsTheSolverCannotTake",
     "Prof",
     [](const fs::path& d) {
       // Generate stops at the second problem, not the first: -1 can be read as a number and is
       // refused when the values are judged, whereas "uno" already stops the reading of the store.
       // Check shows both, in line order.
       ReplaceLine(d / "DatosAux/PrefProf.txt", 1, "-1,1,2,9,0,0");
       ReplaceLine(d / "DatosAux/PrefProf.txt", 2, "uno,4,5,0,0,0");
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 1: el profesor «Acosta Natalia» tiene una cantidad de "
      "turnos negativa (-1)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt, línea 2: los turnos: «uno» no es un número entero"},
     1},
    {"StoredOptionsOutsideTheLists",
     "Prof",
     [](const fs::path& d) {
       ReplaceLine(d / "DatosAux/PrefProf.txt", 2, "1,4,31,0,0,0");
       ReplaceLine(d / "DatosAux/PrefProf.txt", 3, "1,-2,0,0,0,6");
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 2: la opción 2 del profesor «Aguirre Héctor» no es una "
      "materia regular de la lista (31; debe estar entre 0 y 30)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt, línea 3: la opción 1 del profesor «Álvarez Yanina» no es una "
      "materia regular de la lista (-2; debe estar entre 0 y 30)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt, línea 3: la optativa no regular del profesor «Álvarez "
      "Yanina» "
      "no es una materia de la lista de optativas (6; debe estar entre 0 y 5)"},
     0},
    // A flag that is not 1 over recorded rows: the next window would start empty.
    {"FlagNotOneOverRecordedRows",
     "Prof",
     [](const fs::path& d) { Write(d / "DatosAux/claveprof.txt", "-1 \r\n"); },
     {"Archivo <carpeta>/DatosAux/claveprof.txt, línea 1: el indicador vale -1 (no 1), pero "
      "<carpeta>/DatosAux/PrefProf.txt tiene 21 filas con datos: la ventana empezará con la tabla vacía y al "
      "guardar las reemplazará (quedarán en el historial, «tarvelo-cli historial Prof»)"},
     kAccepted},
    {"AssistantOptionOutsideTheLists",
     "AySeg",
     [](const fs::path& d) { ReplaceLine(d / "DatosAux/PrefAySeg.txt", 1, "1,1,36,0,0"); },
     {"Archivo <carpeta>/DatosAux/PrefAySeg.txt, línea 1: la opción 2 del docente «Acuña, María José» no es "
      "una materia de la lista (36; debe estar entre 0 y 35)"},
     0},
    {"TwoOptionsNameOneCourse",
     "JtpAy1",
     [](const fs::path& d) { ReplaceLine(d / "DatosAux/PrefJtpAy1.txt", 3, "3,1,3,1,34"); },
     {"Archivo <carpeta>/DatosAux/PrefJtpAy1.txt, línea 3: «Ávila Damián» tiene dos opciones con la misma "
      "materia: la 1ª y la 3ª («Análisis Matemático I»)"},
     kAccepted},
    // Saved, then a new member inserted at the top: the problem of a row is named after the
    // member it belongs to by name, at the line it is read from.
    {"ProblemInARowPlacedByName",
     "Prof",
     [](const fs::path& d) {
       ASSERT_EQ(RunCli({"generate", "Prof", "--folder", d.string()}).exitCode, 0);
       ReplaceLine(d / "DatosAux/PrefProf.txt", 3, "1,4,2,4,0,0");
       // The old list is read in full while the argument is built, before Write opens the file and
       // empties it.
       Write(d / "Profes.txt", "Aaron Nuevo\r\n" + tarvelo::testing::ReadFileBytes(d / "Profes.txt"));
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 3: «Álvarez Yanina» tiene dos opciones con la misma "
      "materia: la 1ª y la 3ª («Física I»)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt: La lista Profes.txt cambió desde el último guardado: los "
      "datos se asignaron por nombre. Sin datos: Aaron Nuevo."},
     kAccepted},
    {"StoreRowWithTooFewItems",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "DatosAux/PrefProf.txt", 2, "1,4"); },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 2: la fila tiene 2 datos y deben ser 6 (turnos, cuatro "
      "opciones y la optativa)"},
     0},
    {"MissingFlagFile",
     "JtpAy1",
     [](const fs::path& d) { Remove(d / "DatosAux/clavejtpay1.txt"); },
     {"Archivo <carpeta>/DatosAux/clavejtpay1.txt: no existe"},
     kAccepted,
     true},
    {"FlagFileWithoutANumber",
     "Prof",
     [](const fs::path& d) { Write(d / "DatosAux/claveprof.txt", "si\r\n"); },
     {"Archivo <carpeta>/DatosAux/claveprof.txt, línea 1: «si» no es un número entero"},
     0},
    {"StoreMissingWhileTheFlagSaysSaved",
     "AySeg",
     [](const fs::path& d) { Remove(d / "DatosAux/PrefAySeg.txt"); },
     {"Archivo <carpeta>/DatosAux/PrefAySeg.txt: no existe, aunque el indicador de datos guardados dice que "
      "los hay"},
     kAccepted,
     true},
};

// Each row runs through both BrokenDepartment tests, under the name in its first field.
INSTANTIATE_TEST_SUITE_P(CheckCommand, BrokenDepartment, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& param) { return std::string(param.param.name); });

// summary and explain read the lists and the store as generate does (without the flag) and
// stop at the same problems with the same words.
TEST(CheckCommand, SummaryAndExplainStopAtWhatCheckReports) {
  // Names of cases whose first problem stops the loading or the solver. A name added here must
  // exist in kBrokenCases, since the search result is used directly, and its first problem must be
  // one that summary and explain both stop at.
  for (const auto* name :
       {"PracticalCourseTurnsOutOfRange", "PracticalCourseWithoutItsNumbers", "NegativeStoredTurns",
        "StoredOptionsOutsideTheLists", "AssistantOptionOutsideTheLists"}) {
    const auto& broken =
        *std::find_if(std::begin(kBrokenCases), std::end(kBrokenCases),
                      [name](const BrokenCase& c) { return std::string_view(c.name) == name; });
    const TempFolder data;
    CopySampleDepartment(data.path());
    broken.breakIt(data.path());
    for (const auto* command : {"summary", "explain"}) {
      const auto run = RunCli({command, broken.category, "--folder", data.path().string()});
      EXPECT_EQ(run.exitCode, 1) << name << " " << command;
      // The line break after the problem makes sure that the message ends there. Only the first
      // problem is looked for: StoredOptionsOutsideTheLists has three, and these commands need not
      // go through them all.
      EXPECT_NE(ReplaceAll(run.err, data.path().string(), "<carpeta>")
                    .find(NativePaths(broken.problems.front()) + "\n"),
                std::string::npos)
          << name << " " << command << ": " << run.err;
    }
  }
}

// The counterpart of StoreMissingWhileTheFlagSaysSaved: the same store is missing, but the flag
// now holds -1, so nothing is expected in its place. The 30 members are still counted, with no
// turns offered and nobody recorded.
TEST(CheckCommand, StoreNotYetSavedIsNoProblem) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  fs::remove(data.path() / "DatosAux/PrefAySeg.txt");
  Write(data.path() / "DatosAux/claveay2.txt", "-1 \r\n");

  const auto run = RunCli({"check", "AySeg", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "Distribución de Ayudantes de Segunda\nDocentes: 30\nTurnos ofrecidos: 0\nTurnos necesarios en "
            "las materias prácticas: 38\nDocentes con datos cargados: 0 (todavía no se guardaron "
            "datos)\nDocentes con turnos y sin ninguna opción: 0\n\nNo se encontraron problemas.\n");
}

// Faults in two files at once, compared as a whole output. The error is printed first although
// Teoricas.txt is read as the earlier file in the warnings, because the output is grouped by
// section before file order.
TEST(CheckCommand, ReportsEveryProblemOfSeveralFiles) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  ReplaceLine(data.path() / "Teoricas.txt", 2, "An\xE1lisis Matem\xE1tico I");
  // After the 3 turns the options are 12, 13, 12 and 17, so the 1st and the 3rd name the same
  // course; the last item is the optional course.
  ReplaceLine(data.path() / "DatosAux/PrefProf.txt", 4, "3,12,13,12,17,2");
  // Five items where a professor's row has six. The figures are printed all the same: 20 members
  // recorded and 29 turns, against 21 and 30 in the untouched sample.
  ReplaceLine(data.path() / "DatosAux/PrefProf.txt", 5, "1,1,0,0,0");

  const auto run = RunCli({"check", "Prof", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(
      ReplaceAll(run.out, data.path().string(), "<carpeta>"),
      NativePaths(
          "Errores:\n"
          "  Archivo <carpeta>/DatosAux/PrefProf.txt, línea 5: la fila tiene 5 datos y deben ser 6 (turnos, "
          "cuatro opciones y la optativa)\n\n"
          "Avisos:\n"
          "  Archivo <carpeta>/Teoricas.txt, línea 2: «Análisis Matemático I» figura dos veces (también en "
          "la "
          "línea 1)\n"
          "  Archivo <carpeta>/DatosAux/PrefProf.txt, línea 4: «Benítez Matías» tiene dos opciones con la "
          "misma "
          "materia: la 1ª y la 3ª («Programación I»)\n\nDistribución de Profesores\nDocentes: 25\nTurnos "
          "ofrecidos: 29\nMaterias teóricas a "
          "cubrir: 30\nMaterias optativas no regulares a cubrir: 5\nDocentes con datos cargados: "
          "20\nDocentes "
          "con turnos y sin ninguna opción: 1\n\nSe encontraron 1 error y 2 avisos.\n"));
}

}  // namespace
}  // namespace tarvelo::cli::testing
