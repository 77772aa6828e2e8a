// `tarvelo-cli check` on copies of the sample department, whole and broken one way at a time:
// each problem is reported at its file and line, nothing is written, and the exit status
// says whether anything was found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::TempFolder;

// The problem lines of check's output (everything before the first empty line), with the
// data folder written as "<carpeta>".
std::vector<std::string> ProblemLines(const std::string& out, const fs::path& folder) {
  std::vector<std::string> lines;
  // The temporary folder differs on each run, so its path is replaced before splitting, which lets
  // the lines be compared with fixed text.
  const auto text = ReplaceAll(out, folder.string(), "<carpeta>");
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    const auto line = text.substr(start, end - start);
    if (line.empty()) break;
    lines.push_back(line);
    start = end + 1;
  }
  if (!lines.empty() && lines.back().rfind("Distribución de ", 0) == 0)
    lines.clear();  // the summary's heading
  return lines;
}

TEST(CheckCommand, SampleDepartmentHasNoProblems) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  // Names and bytes of all the files, taken before the run and compared after it, so an added,
  // removed or rewritten file fails the test.
  const auto before = FolderContents(data.path());

  const auto run = RunCli({"check", "Prof", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 0);
  // Compared whole, so that a reordered, missing or extra line fails too. With no problems the
  // output starts directly at the heading, and an empty line separates the figures from the
  // verdict.
  EXPECT_EQ(run.out,
            "Distribución de Profesores\nDocentes: 25\nTurnos ofrecidos: 30\nMaterias teóricas a cubrir: "
            "30\nMaterias optativas no regulares a cubrir: 5\nDocentes con datos cargados: 22\nDocentes con "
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
  // The same changed list is read for both categories, which shows that each one adds up its own
  // column.
  const auto second = RunCli({"check", "AySeg", "--folder", data.path().string()});

  EXPECT_EQ(jtp.exitCode, 0);
  EXPECT_EQ(jtp.out,
            "Distribución de JTP y Ayudantes de Primera\nDocentes: 40\nTurnos ofrecidos: 53\nTurnos "
            "necesarios en las materias prácticas: 66\nDocentes con datos cargados: 37\nDocentes con turnos "
            "y sin ninguna opción: 1\n\nNo se encontraron problemas.\n");
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(second.out.find("Turnos necesarios en las materias prácticas: 36\n"), std::string::npos)
      << second.out;
}

// One way of damaging the sample and what check must then say about it. The table below holds one
// entry per case, and the parameterized test runs each on a fresh copy.
struct BrokenCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  const char* category;
  // Receives the root of the copied department and changes files in place.
  std::function<void(const fs::path&)> breakIt;
  // The expected lines in the order printed, with forward slashes; NativePaths adapts them to the
  // platform before the comparison. Their number also decides the expected closing sentence.
  std::vector<std::string> problems;
};

// remove_all serves both uses in the table: a single file, and DatosAux with everything in it.
void Remove(const fs::path& path) { fs::remove_all(path); }
// Binary mode keeps the given bytes exact, so "\r\n" is not expanded again on Windows. The
// temporary stream is closed at the end of the statement, so the file is complete before the
// program reads it.
void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class BrokenDepartment : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDepartment, EachProblemAtItsFileAndLine) {
  const auto& broken = GetParam();
  const TempFolder data;
  CopySampleDepartment(data.path());
  // The damage comes before the snapshot; the other way round, the final comparison would blame
  // check for the change made here.
  broken.breakIt(data.path());
  const auto before = FolderContents(data.path());

  const auto run = RunCli({"check", broken.category, "--folder", data.path().string()});

  // Problems found give 1, a clean department 0, so a script can tell them apart without reading
  // the text.
  EXPECT_EQ(run.exitCode, 1);
  // Comparing whole vectors fails on a missing problem, an additional one, or a different order.
  EXPECT_EQ(ProblemLines(run.out, data.path()), NativePaths(broken.problems)) << run.out;
  const auto count = broken.problems.size();
  // The leading newline makes the sentence match only at the start of a line. One problem takes
  // the singular form, "Se encontró 1 problema."; two give "Se encontraron 2 problemas."
  EXPECT_NE(run.out.find(count == 1 ? "\nSe encontró 1 problema.\n"
                                    : "\nSe encontraron " + std::to_string(count) + " problemas.\n"),
            std::string::npos)
      << run.out;
  // Problems are the result of this command and belong on standard output, so standard error stays
  // empty even when some are found.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FolderContents(data.path()), before) << "check wrote something";
}

const BrokenCase kBrokenCases[] = {
    {"MissingStaffList",
     "Prof",
     [](const fs::path& d) { Remove(d / "Profes.txt"); },
     {"Archivo <carpeta>/Profes.txt: no existe"}},
    {"CourseFileIsAFolder",
     "JtpAy1",
     [](const fs::path& d) {
       // The file has to go first: create_directory fails when something other than a folder
       // already has that name.
       Remove(d / "Practicas.txt");
       fs::create_directory(d / "Practicas.txt");
     },
     {"Archivo <carpeta>/Practicas.txt: es una carpeta, no un archivo"}},
    {"MissingDataFolder",
     "AySeg",
     [](const fs::path& d) { Remove(d / "DatosAux"); },
     {"Falta la carpeta <carpeta>/DatosAux: en ella se guardan los datos cargados"}},
    {"EmptyStaffList",
     "JtpAy1",
     [](const fs::path& d) { Write(d / "JtpAy1.txt", ""); },
     {"Archivo <carpeta>/JtpAy1.txt: no contiene ningún nombre"}},
    {"StaffListOfBlankLines",
     "AySeg",
     [](const fs::path& d) { Write(d / "AySeg.txt", "\r\n  \r\n"); },
     {"Archivo <carpeta>/AySeg.txt: no contiene ningún nombre"}},
    {"BlankLineInStaffList",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "Profes.txt", 3, ""); },
     {"Archivo <carpeta>/Profes.txt, línea 3: hay un docente sin nombre (una línea en blanco o dos comas "
      "seguidas)"}},
    {"PracticalCourseWithoutItsNumbers",
     "JtpAy1",
     [](const fs::path& d) { ReplaceLine(d / "Practicas.txt", 4, "F\xEDsica I,2"); },
     {"Archivo <carpeta>/Practicas.txt, línea 4: la materia «Física I»: faltan los números de turnos (deben "
      "ser dos)"}},
    {"PracticalCoursesWithNonNumericTurns",
     "AySeg",
     [](const fs::path& d) {
       ReplaceLine(d / "Practicas.txt", 2, "An\xE1lisis Matem\xE1tico II,dos,1");
       ReplaceLine(d / "Practicas.txt", 6, "Qu\xEDmica General,2,-1");
     },
     {"Archivo <carpeta>/Practicas.txt, línea 2: la materia «Análisis Matemático II»: «dos» no es un número "
      "entero",
      "Archivo <carpeta>/Practicas.txt, línea 6: la materia «Química General»: la cantidad de turnos no "
      "puede ser negativa (-1)"}},
    {"LastPracticalCourseCutShort",
     "JtpAy1",
     [](const fs::path& d) {
       std::ofstream(d / "Practicas.txt", std::ios::binary | std::ios::app) << "Seminario,3";
     },
     {"Archivo <carpeta>/Practicas.txt, línea 36: la materia «Seminario»: faltan los números de turnos "
      "(deben ser dos)"}},
    {"StaffNameTwice",
     "Prof",
     [](const fs::path& d) {
       // The literal is split because a hexadecimal escape takes every hex digit after it:
       // unsplit, the c of "ctor" would be read as part of "\xE9c".
       ReplaceLine(d / "Profes.txt", 5,
                   "Aguirre H\xE9"
                   "ctor");
     },
     {"Archivo <carpeta>/Profes.txt, línea 5: «Aguirre Héctor» figura dos veces (también en la línea 2)"}},
    {"OptionalCourseNamedLikeATheoreticalOne",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "OptNoReg.txt", 2, "F\xEDsica I"); },
     {"Archivo <carpeta>/OptNoReg.txt, línea 2: «Física I» figura dos veces (también en "
      "<carpeta>/Teoricas.txt, línea 4)"}},
    {"StoreWithFewerRows",
     "Prof",
     [](const fs::path& d) {
       ReplaceLine(d / "DatosAux/PrefProf.txt", 25, std::nullopt);
       ReplaceLine(d / "DatosAux/PrefProf.txt", 24, std::nullopt);
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 24: tiene 23 filas y la lista de docentes 25 nombres: "
      "faltan las filas desde la de «Suárez Paula» (los datos guardados pueden corresponder a otros "
      "docentes)"}},
    {"StoreWithMoreRows",
     "JtpAy1",
     [](const fs::path& d) {
       std::ofstream(d / "DatosAux/PrefJtpAy1.txt", std::ios::binary | std::ios::app) << "1,1,0,0,0\r\n";
     },
     {"Archivo <carpeta>/DatosAux/PrefJtpAy1.txt, línea 41: tiene 41 filas y la lista de docentes 40 "
      "nombres: sobran las filas desde la 41 (los datos guardados pueden corresponder a otros docentes)"}},
    {"StoredTurnsTheSolverCannotTake",
     "Prof",
     [](const fs::path& d) {
       // Two kinds of bad turns, each with its own message: -1 is a number but negative, "uno" is
       // no number. Both must appear, so the first bad row may not end the checking.
       ReplaceLine(d / "DatosAux/PrefProf.txt", 1, "-1,1,2,9,0,0");
       ReplaceLine(d / "DatosAux/PrefProf.txt", 2, "uno,4,5,0,0,0");
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 1: los turnos de «Acosta Natalia» son negativos (-1)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt, línea 2: los turnos de «Aguirre Héctor» no son un número "
      "entero («uno»)"}},
    {"StoredOptionsOutsideTheLists",
     "Prof",
     [](const fs::path& d) {
       // A row holds the turns, four options and the optional course. In this one 4 is in range
       // and 31 is just past the 30 courses; the next has -2 below the range and 6 just past the 5
       // optional courses. The zeros bring no complaint. Two rows thus give three problems.
       ReplaceLine(d / "DatosAux/PrefProf.txt", 2, "1,4,31,0,0,0");
       ReplaceLine(d / "DatosAux/PrefProf.txt", 3, "1,-2,0,0,0,6");
     },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 2: la 2ª opción de «Aguirre Héctor» (31) no es ninguna "
      "materia de la lista (de 0 a 30)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt, línea 3: la 1ª opción de «Álvarez Yanina» (-2) no es ninguna "
      "materia de la lista (de 0 a 30)",
      "Archivo <carpeta>/DatosAux/PrefProf.txt, línea 3: la optativa de «Álvarez Yanina» (6) no es ninguna "
      "optativa de la lista (de 0 a 5)"}},
    {"AssistantOptionOutsideTheLists",
     "AySeg",
     [](const fs::path& d) { ReplaceLine(d / "DatosAux/PrefAySeg.txt", 1, "1,1,36,0,0"); },
     {"Archivo <carpeta>/DatosAux/PrefAySeg.txt, línea 1: la 2ª opción de «Acuña, María José» (36) no es "
      "ninguna materia de la lista (de 0 a 35)"}},
    {"TwoOptionsNameOneCourse",
     "JtpAy1",
     [](const fs::path& d) { ReplaceLine(d / "DatosAux/PrefJtpAy1.txt", 3, "3,1,3,1,34"); },
     {"Archivo <carpeta>/DatosAux/PrefJtpAy1.txt, línea 3: «Ávila Damián» tiene dos opciones con la misma "
      "materia: la 1ª y la 3ª («Análisis Matemático I»)"}},
    {"StoreRowWithTooFewItems",
     "Prof",
     [](const fs::path& d) { ReplaceLine(d / "DatosAux/PrefProf.txt", 2, "1,4"); },
     {"Archivo <carpeta>/DatosAux/PrefProf.txt, línea 2: la fila de «Aguirre Héctor» tiene 2 datos y deben "
      "ser 6 (turnos, cuatro opciones y la optativa)"}},
    {"MissingFlagFile",
     "JtpAy1",
     [](const fs::path& d) { Remove(d / "DatosAux/clavejtpay1.txt"); },
     {"Archivo <carpeta>/DatosAux/clavejtpay1.txt: no existe"}},
    {"FlagFileWithoutANumber",
     "Prof",
     [](const fs::path& d) { Write(d / "DatosAux/claveprof.txt", "si\r\n"); },
     {"Archivo <carpeta>/DatosAux/claveprof.txt, línea 1: «si» no es un número entero"}},
    {"StoreMissingWhileTheFlagSaysSaved",
     "AySeg",
     [](const fs::path& d) { Remove(d / "DatosAux/PrefAySeg.txt"); },
     {"Archivo <carpeta>/DatosAux/PrefAySeg.txt: no existe, aunque el indicador de datos guardados dice que "
      "los hay"}},
};

// Names each case after its entry instead of its index, so a failure shows which damage was being
// tested and adding an entry in the middle renames no other case.
INSTANTIATE_TEST_SUITE_P(CheckCommand, BrokenDepartment, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CheckCommand, StoreNotYetSavedIsNoProblem) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  // Removing the store alone is a problem, as the last case of the table shows. What makes it
  // acceptable here is the flag changed on the next line, so the two changes belong together.
  fs::remove(data.path() / "DatosAux/PrefAySeg.txt");
  // The space after -1 is deliberate input: the flag must still be read as a number.
  Write(data.path() / "DatosAux/claveay2.txt", "-1 \r\n");

  const auto run = RunCli({"check", "AySeg", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 0);
  // Without a store the turns offered and the staff with data are 0, but the 38 turns needed still
  // appear, since they come from the course list.
  EXPECT_EQ(run.out,
            "Distribución de Ayudantes de Segunda\nDocentes: 30\nTurnos ofrecidos: 0\nTurnos necesarios en "
            "las materias prácticas: 38\nDocentes con datos cargados: 0 (todavía no se guardaron "
            "datos)\nDocentes con turnos y sin ninguna opción: 0\n\nNo se encontraron problemas.\n");
}

TEST(CheckCommand, ReportsEveryProblemOfSeveralFiles) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  ReplaceLine(data.path() / "Teoricas.txt", 2, "An\xE1lisis Matem\xE1tico I");
  // Course 12 is both the first and the third option, and the other values are in range, so this
  // row gives a single problem.
  ReplaceLine(data.path() / "DatosAux/PrefProf.txt", 4, "3,12,13,12,17,2");
  // Five items where six are needed: the optional course is missing.
  ReplaceLine(data.path() / "DatosAux/PrefProf.txt", 5, "1,1,0,0,0");

  const auto run = RunCli({"check", "Prof", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 1);
  // Expects the list's problem before the store's, and those by row. The summary still follows,
  // with 29 turns and 21 people with data against 30 and 22 in the undamaged sample.
  EXPECT_EQ(
      ReplaceAll(run.out, data.path().string(), "<carpeta>"),
      NativePaths(
          "Archivo <carpeta>/Teoricas.txt, línea 2: «Análisis Matemático I» figura dos veces (también en la "
          "línea 1)\nArchivo <carpeta>/DatosAux/PrefProf.txt, línea 4: «Benítez Matías» tiene dos opciones "
          "con "
          "la misma materia: la 1ª y la 3ª («Programación I»)\nArchivo <carpeta>/DatosAux/PrefProf.txt, "
          "línea 5: "
          "la fila de «Díaz Jimena» tiene 5 datos y deben ser 6 (turnos, cuatro opciones y la "
          "optativa)\n\nDistribución de Profesores\nDocentes: 25\nTurnos ofrecidos: 29\nMaterias teóricas a "
          "cubrir: 30\nMaterias optativas no regulares a cubrir: 5\nDocentes con datos cargados: "
          "21\nDocentes "
          "con turnos y sin ninguna opción: 1\n\nSe encontraron 3 problemas.\n"));
}

}  // namespace
}  // namespace tarvelo::cli::testing
