// `tarvelo-cli summary` on small departments whose optimum is worked out by hand below, and
// on the sample department: the satisfaction figures, the members' lines, the CSV, and that
// none of the category's files is written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;

// Six professors and three theoretical courses (Física 1, Química 2, Óptica 3) plus one
// optional course (Robótica). Costs: an option within the first `turns` columns 1, else its
// column number; the optional course 5; an unassigned turn 50; an uncovered regular course
// 50, an uncovered optional one 6.
//   Alba Ruiz   2 turns: Física, Química, optional Robótica
//   Núñez, Ana  1 turn:  Física, Óptica (cost 2)
//   Costa Luis  1 turn:  no option
//   Díaz Eva    1 turn:  Física
//   Echeverría  0 turns: Química (supplies nothing)
//   Frías Leo   never recorded
// Física goes to Díaz (1) and Óptica to Núñez (2), so every regular course is covered; Alba
// takes Química (1) and, since Física is gone, Robótica (5) rather than leaving the turn (50)
// and the optional course (6) open. Costa's turn stays unassigned (50). Total 59; giving
// Física to Alba instead leaves Díaz unassigned and Robótica uncovered: 60.
void WriteProfessors(const TempFolder& data) {
  data.write("Profes.txt",
             "Alba Ruiz\r\n\"N\xFA\xF1"
             "ez, Ana\"\r\nCosta Luis\r\nD\xED"
             "az Eva\r\nEcheverr\xED"
             "a Juan\r\nFr\xED"
             "as Leo\r\n");
  data.write("Teoricas.txt", "F\xEDsica\r\nQu\xEDmica\r\n\xD3ptica\r\n");
  data.write("OptNoReg.txt", "Rob\xF3tica\r\n");
  data.write("DatosAux/PrefProf.txt",
             "2,1,2,0,0,1\r\n1,1,3,0,0,0\r\n1,0,0,0,0,0\r\n1,1,0,0,0,0\r\n0,2,0,0,0,0\r\n,,,,,\r\n");
  data.write("DatosAux/claveprof.txt", " 1 \r\n");
}

// Three JTP / first-class assistants and three practical courses whose JtpAy1 turns are
// A 2, B 2, C 0 (the second number of each line is AySeg's). A member of several turns pays
// 1, 1, 2, 3 for options 1 to 4 (at most one turn per option node), a member of one turn
// 1, 2, 3, 4; an unassigned turn and an uncovered course turn 50 each.
//   Ximena Paz  2 turns: A, B
//   Yago Ríos   1 turn:  A, B (cost 2)
//   Zoe Luna    1 turn:  C (which needs no turn)
// Ximena takes A and B (1 + 1), Yago A (1): 3; Zoe unassigned (50), one turn of B uncovered
// (50). Total 103; sending Yago to B instead leaves a turn of A uncovered: 104.
void WriteAssistants(const TempFolder& data) {
  data.write("JtpAy1.txt", "Ximena Paz\r\nYago R\xEDos\r\nZoe Luna\r\n");
  data.write("Practicas.txt",
             "Pr\xE1"
             "ctica A,2,0\r\nPr\xE1"
             "ctica B,2,5\r\nPr\xE1"
             "ctica C,0,1\r\n");
  data.write("DatosAux/PrefJtpAy1.txt", "2,1,2,0,0\r\n1,1,2,0,0\r\n1,3,0,0,0\r\n");
  data.write("DatosAux/clavejtpay1.txt", " 1 \r\n");
}

struct HandCase {
  const char* name;
  const char* category;
  std::function<void(const TempFolder&)> write;
  std::string out;  // the whole of standard output
  std::string csv;  // the whole --csv file
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandComputed : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandComputed, PrintsTheFiguresAndWritesTheCsvOnly) {
  const HandCase& c = GetParam();
  const TempFolder data, output;
  c.write(data);
  const auto before = FolderContents(data.path());
  const auto csv = output.path() / "asignaciones.csv";

  const auto run = RunCli({"summary", c.category, "--folder", data.path().string(), "--csv", csv.string()});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(csv), c.csv);
  EXPECT_EQ(FolderContents(data.path()), before) << "summary wrote a file of the category";
}

INSTANTIATE_TEST_SUITE_P(
    SummaryCommand, HandComputed,
    ::testing::Values(
        HandCase{
            "Professors", "Prof", WriteProfessors,
            "Distribución de Profesores\nTurnos asignados a la 1ª opción: 1\nTurnos asignados a la 2ª "
            "opción: 2\nTurnos asignados a la 3ª opción: 0\nTurnos asignados a la 4ª opción: 0\nTurnos "
            "asignados a la optativa no regular: 1\nTurnos sin asignar: 1\nTurnos de materias sin cubrir: "
            "0\nCosto total: 59\n\n1 de 6 docentes sin datos: «Frías Leo».\n\nDocentes que no obtuvieron su "
            "primera opción:\n  Alba Ruiz: 2ª opción "
            "(Química), optativa (Robótica)\n  Núñez, Ana: 2ª opción (Óptica)\n  Costa Luis: no eligió "
            "ninguna materia; 1 turno sin asignar\n",
            "\xEF\xBB\xBF"
            "Docente;Materia;Opción\r\nAlba Ruiz;Química;2\r\nAlba Ruiz;Robótica;optativa\r\n\"Núñez, "
            "Ana\";Óptica;2\r\nDíaz Eva;Física;1\r\n"},
        HandCase{
            "Assistants", "JtpAy1", WriteAssistants,
            "Distribución de JTP y Ayudantes de Primera\nTurnos asignados a la 1ª opción: 2\nTurnos "
            "asignados a la 2ª opción: 1\nTurnos asignados a la 3ª opción: 0\nTurnos asignados a la 4ª "
            "opción: 0\nTurnos sin asignar: 1\nTurnos de materias sin cubrir: 1\nCosto total: "
            "103\n\nDocentes que no obtuvieron su primera opción:\n  Zoe Luna: ninguna de sus opciones; 1 "
            "turno sin asignar\n",
            "\xEF\xBB\xBF"
            "Docente;Materia;Opción\r\nXimena Paz;Práctica A;1\r\nXimena Paz;Práctica B;2\r\nYago "
            "Ríos;Práctica A;1\r\n"},
        // The assistants with Yago naming only A and Zoe without turns: the same placements,
        // nobody unassigned, one turn of B uncovered (50). Total 53, and every member with
        // turns has a first option.
        HandCase{
            "EveryoneFirstChoice", "JtpAy1",
            [](const TempFolder& data) {
              WriteAssistants(data);
              data.write("DatosAux/PrefJtpAy1.txt", "2,1,2,0,0\r\n1,1,0,0,0\r\n0,3,0,0,0\r\n");
            },
            "Distribución de JTP y Ayudantes de Primera\nTurnos asignados a la 1ª opción: 2\nTurnos "
            "asignados a la 2ª opción: 1\nTurnos asignados a la 3ª opción: 0\nTurnos asignados a la 4ª "
            "opción: 0\nTurnos sin asignar: 0\nTurnos de materias sin cubrir: 1\nCosto total: 53\n\nTodos "
            "los docentes con turnos a cubrir obtuvieron su primera opción.\n",
            "\xEF\xBB\xBF"
            "Docente;Materia;Opción\r\nXimena Paz;Práctica A;1\r\nXimena Paz;Práctica B;2\r\nYago "
            "Ríos;Práctica A;1\r\n"}),
    [](const ::testing::TestParamInfo<HandCase>& row) { return std::string(row.param.name); });

// Every turn offered goes somewhere: to an option or the optional course, or unassigned.
TEST(SummaryCommand, SampleDepartmentAccountsForEveryTurn) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  const auto before = FolderContents(data.path());
  for (const char* category : {"Prof", "JtpAy1", "AySeg"}) {
    const auto check = RunCli({"check", category, "--folder", data.path().string()});
    const auto summary = RunCli({"summary", category, "--folder", data.path().string()});
    ASSERT_EQ(summary.exitCode, 0) << summary.err;

    const auto figure = [](const std::string& text, const std::string& label) {
      const auto at = text.find("\n" + label + ": ");
      return at == std::string::npos ? -1LL : std::atoll(text.c_str() + at + label.size() + 3);
    };
    long long placed = figure(summary.out, "Turnos sin asignar");
    for (int k = 1; k <= 4; ++k)
      placed += figure(summary.out, "Turnos asignados a la " + std::to_string(k) + "ª opción");
    if (std::string(category) == "Prof")
      placed += figure(summary.out, "Turnos asignados a la optativa no regular");
    EXPECT_EQ(placed, figure(check.out, "Turnos ofrecidos")) << category << "\n" << summary.out;
  }
  EXPECT_EQ(FolderContents(data.path()), before);
}

TEST(SummaryCommand, RefusesToWriteTheCsvOverADataFile) {
  const TempFolder data;
  WriteProfessors(data);
  const auto before = FolderContents(data.path());

  const auto run = RunCli({"summary", "Prof", "--folder", data.path().string(), "--csv",
                           (data.path() / "Teoricas.txt").string()});

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("es uno de los archivos de datos de la categoría"), std::string::npos) << run.err;
  EXPECT_EQ(FolderContents(data.path()), before);
}

// The summary is not printed either: a script that reads standard output never takes half
// of what it asked for for the whole.
TEST(SummaryCommand, CsvInAMissingFolderIsADataErrorAndPrintsNothing) {
  const TempFolder data;
  WriteProfessors(data);
  const auto csv = data.path() / "no-existe" / "a.csv";

  const auto run = RunCli({"summary", "Prof", "--folder", data.path().string(), "--csv", csv.string()});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReplaceAll(run.err, data.path().string(), "<carpeta>"),
            NativePaths("Archivo <carpeta>/no-existe/a.csv: no existe la carpeta «<carpeta>/no-existe»\n"));
}

TEST(SummaryCommand, StoredValueTheSolverCannotTake) {
  const TempFolder data;
  WriteAssistants(data);
  data.write("DatosAux/PrefJtpAy1.txt", "2,1,2,0,0\r\n1,1,9,0,0\r\n1,3,0,0,0\r\n");

  const auto run = RunCli({"summary", "JtpAy1", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("No se puede calcular la distribución."), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Yago Ríos"), std::string::npos) << run.err;
}

// Saved, then a member inserted at the top of the list: the rows go by name, and a stored
// value the solver refuses is shown at the line it is read from, under its owner's name, by
// summary and explain alike.
TEST(SummaryCommand, ARefusedRowPlacedByNameIsShownAtItsOwnLine) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  ASSERT_EQ(RunCli({"generate", "Prof", "--folder", data.path().string()}).exitCode, 0);
  ReplaceLine(data.path() / "DatosAux/PrefProf.txt", 3, "-1,1,0,0,0,0");
  data.write("Profes.txt", "Aaron Nuevo\r\n" + ReadFileBytes(data.path() / "Profes.txt"));
  const auto expected =
      ReplaceAll(NativePaths("<carpeta>/DatosAux/PrefProf.txt, línea 3: el profesor «Álvarez "
                             "Yanina» tiene una cantidad de turnos negativa (-1)"),
                 "<carpeta>", data.path().string());

  for (const char* command : {"summary", "explain"}) {
    const auto run = RunCli({command, "Prof", "--folder", data.path().string()});
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_NE(run.err.find(expected), std::string::npos) << command << "\n" << run.err;
  }
}

// Progress goes to standard error only when it is a terminal; util-linux's `script` gives the
// command one.
TEST(SummaryCommand, DrawsProgressOnATerminalOnly) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a pseudo-terminal";
#else
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no `script` to give a terminal";
  const TempFolder data, capture;
  WriteProfessors(data);
  const auto typescript = capture.path() / "terminal";
  const auto command = "'" + CliProgram().string() + "' summary Prof --folder '" + data.path().string() + "'";
  ASSERT_EQ(
      std::system(("script -qec \"" + command + "\" '" + typescript.string() + "' >/dev/null 2>&1").c_str()),
      0);

  const auto onTerminal = ReadFileBytes(typescript);
  EXPECT_NE(onTerminal.find("Calculando la distribución... pasada "), std::string::npos) << onTerminal;
  EXPECT_EQ(RunCli({"summary", "Prof", "--folder", data.path().string()}).err, "");
#endif
}

}  // namespace
}  // namespace tarvelo::cli::testing
