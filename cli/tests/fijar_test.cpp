// `tarvelo-cli fijar`, `liberar` and `fijados` on copies of the sample department: a fixed
// member is on its course in the report, counted apart by `resumen`, answered with its reason
// by `explicar`; a placement that cannot hold stops `generar` before anything is written and
// is listed by `revisar` and, with a warning, by `fijados`; taking it back gives the report
// of before, byte for byte; the history brings a placement back with the rest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;
using ::testing::HasSubstr;

class FixedPlacementCommands : public ::testing::Test {
 protected:
  FixedPlacementCommands() { CopySampleDepartment(data.path()); }

  RunResult run(std::vector<std::string> arguments) const {
    arguments.push_back("--folder");
    arguments.push_back(data.path().string());
    return RunCli(arguments);
  }
  std::string file(const std::string& relative) const { return ReadFileBytes(data.path() / relative); }
  // The report's line of a course (Windows-1252 bytes as written).
  std::string reportLine(const std::string& report, const std::string& course) const {
    const auto text = file(report);
    const auto at = text.find(course);
    if (at == std::string::npos) return {};
    return text.substr(at, text.find("\r\n", at) - at);
  }

  TempFolder data;
};

TEST_F(FixedPlacementCommands, AFixedProfessorTeachesTheCourseUntilReleasedAndThenTheReportIsAsBefore) {
  ASSERT_EQ(run({"generar", "Prof"}).exitCode, 0);
  const auto before = file("DistProf.txt");
  const auto listing = file("PrefProf.txt");

  const auto fixed = run({"fijar", "Prof", "acosta natalia", "fisica i", "--motivo", "coordina la materia"});
  ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
  EXPECT_EQ(fixed.out, "Se fijó a «Acosta Natalia» en «Física I» (1 turno): coordina la materia.\n");
  EXPECT_TRUE(fs::exists(data.path() / "DatosAux/FijadosProf.txt"));
  // Nothing but the fixed placements changed in the saved data.
  EXPECT_EQ(file("PrefProf.txt"), listing);

  const auto listed = run({"fijados", "Prof"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_THAT(listed.out,
              HasSubstr("Asignaciones fijas de Profesores:\n  «Acosta Natalia» en «Física I», 1 turno, "
                        "desde el "));
  EXPECT_THAT(listed.out, HasSubstr(": coordina la materia\n"));

  ASSERT_EQ(run({"generar", "Prof"}).exitCode, 0);
  EXPECT_EQ(reportLine("DistProf.txt", "F\xEDsica I ....."), "F\xEDsica I ..... Acosta Natalia");
  const auto summary = run({"resumen", "Prof"});
  EXPECT_THAT(summary.out, HasSubstr("Turnos fijados: 1\n"));
  const auto explained = run({"explicar", "Prof", "Acosta Natalia"});
  EXPECT_THAT(explained.out,
              HasSubstr("«Acosta Natalia»: Fijado en Física I: coordina la materia (desde el "));

  const auto released = run({"liberar", "Prof", "Acosta Natalia"});
  ASSERT_EQ(released.exitCode, 0) << released.err;
  EXPECT_EQ(released.out, "Se quitó la asignación fija de «Acosta Natalia» en «Física I».\n");
  EXPECT_EQ(run({"fijados", "Prof"}).out, "No hay asignaciones fijas en la distribución de Profesores.\n");
  ASSERT_EQ(run({"generar", "Prof"}).exitCode, 0);
  EXPECT_EQ(file("DistProf.txt"), before);
  EXPECT_EQ(run({"resumen", "Prof"}).out.find("fijados"), std::string::npos);

  // The history keeps the placement with the rest of the category: the copy before the
  // release brings it back.
  const auto history = run({"historial", "Prof"});
  ASSERT_EQ(history.exitCode, 0);
  EXPECT_THAT(history.out, HasSubstr(" con datos y 1 asignación fija; el guardado siguiente"));
  // A save that only fixed or released a member says so, not "agregó 0, cambió 0 y borró 0" alone.
  EXPECT_THAT(history.out, HasSubstr("; el guardado siguiente agregó 0, cambió 0 y borró 0; de las "
                                     "asignaciones fijas agregó 1, cambió 0 y quitó 0\n"));
  EXPECT_THAT(history.out, HasSubstr("; el guardado siguiente agregó 0, cambió 0 y borró 0; de las "
                                     "asignaciones fijas agregó 0, cambió 0 y quitó 1\n"));
  // Copies, newest first: the generate after the release, the release, ...
  ASSERT_EQ(run({"restaurar", "Prof", "2"}).exitCode, 0);
  EXPECT_THAT(run({"fijados", "Prof"}).out, HasSubstr("«Acosta Natalia» en «Física I»"));
  // The copy brought back is the one in use, and the list says which it is.
  const auto restoredHistory = run({"historial", "Prof"}).out;
  EXPECT_THAT(restoredHistory, HasSubstr("  3. "));
  const auto third = restoredHistory.substr(restoredHistory.find("  3. "));
  EXPECT_THAT(third.substr(0, third.find('\n')), HasSubstr("(los datos de ahora son los de esta copia)"));
  EXPECT_EQ(restoredHistory.find("(los datos de ahora"), restoredHistory.find("  3. ") + third.find("(los"))
      << "only that copy is marked";
}

TEST_F(FixedPlacementCommands, AnAssistantFixedForTwoTurnsIsNamedTwiceOnTheCourse) {
  const auto fixed = run({"fijar", "JtpAy1", "Agüero Débora", "Análisis Matemático I", "--motivo",
                          "dicta la cátedra", "--turnos", "2"});
  ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
  ASSERT_EQ(run({"generar", "JtpAy1"}).exitCode, 0);
  const auto line = reportLine("DistJtpAy1.txt", "An\xE1lisis Matem\xE1tico I......");
  EXPECT_THAT(line, HasSubstr("Ag\xFC"
                              "ero D\xE9"
                              "bora, Ag\xFC"
                              "ero D\xE9"
                              "bora"))
      << line;
  const auto summary = run({"resumen", "JtpAy1"});
  EXPECT_THAT(summary.out, HasSubstr("Turnos fijados: 2\n"));
}

TEST_F(FixedPlacementCommands, WhatCannotBeFixedIsRefusedWithItsReasonAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"fijar", "Prof", "Acosta Natalai", "Física I", "--motivo", "x"}, 1, "¿Quiso decir «Acosta Natalia»?"},
      {{"fijar", "Prof", "Acosta Natalia", "Fisica 9", "--motivo", "x"}, 1, "No hay ninguna materia llamada"},
      {{"fijar", "Prof", "Acosta Natalia", "Física I"}, 2, "--motivo"},
      {{"fijar", "Prof", "Acosta Natalia", "Física I", "--motivo", "x", "--turnos", "2"},
       1,
       "la cubre un solo profesor"},
      {{"liberar", "Prof", "Acosta Natalia"}, 1, "no tiene ninguna asignación fija"},
  };
  for (const auto& c : cases) {
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.expected << "\n" << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.expected));
    EXPECT_FALSE(fs::exists(data.path() / "DatosAux/FijadosProf.txt")) << c.expected;
    EXPECT_FALSE(fs::exists(data.path() / "DatosAux/Historial")) << c.expected;
  }
}

TEST_F(FixedPlacementCommands, APlacementThatNoLongerHoldsStopsGenerarBeforeAnythingIsWritten) {
  ASSERT_EQ(run({"fijar", "Prof", "Acosta Natalia", "Física I", "--motivo", "coordina la materia"}).exitCode,
            0);
  ASSERT_EQ(run({"generar", "Prof"}).exitCode, 0);
  // The course leaves the list.
  ASSERT_EQ(file("Teoricas.txt").find("F\xEDsica I\r\n"),
            file("Teoricas.txt").find("\r\nF\xEDsica I\r\n") + 2);
  ReplaceLine(data.path() / "Teoricas.txt", 4, std::nullopt);
  const auto report = file("DistProf.txt");
  const auto names = file("DatosAux/NombresProf.txt");
  const auto store = file("DatosAux/PrefProf.txt");
  const auto refused = run({"generar", "Prof", "--confirmar"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(
      refused.err,
      HasSubstr("la asignación fija de «Acosta Natalia» en «Física I» («coordina la materia») no puede "
                "cumplirse: «Física I» ya no figura en las listas de materias"));
  EXPECT_THAT(refused.err, HasSubstr("tarvelo-cli liberar Prof \"Acosta Natalia\" \"Física I\""));
  EXPECT_EQ(file("DistProf.txt"), report);
  EXPECT_EQ(file("DatosAux/NombresProf.txt"), names);
  EXPECT_EQ(file("DatosAux/PrefProf.txt"), store);

  const auto checked = run({"revisar", "Prof"});
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_THAT(checked.out, HasSubstr("FijadosProf.txt, línea 2: la asignación fija de «Acosta Natalia»"));
  const auto listed = run({"fijados", "Prof"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_THAT(listed.out,
              HasSubstr("(aviso: no puede cumplirse: «Física I» ya no figura en las listas de materias)"));
  EXPECT_THAT(listed.err, HasSubstr("Hay asignaciones fijas que no pueden cumplirse"));

  // Its save takes out the options of the course that left, so the clerk says so first.
  const auto asked = run({"liberar", "Prof", "acosta natalia", "física i"});
  EXPECT_EQ(asked.exitCode, 1);
  EXPECT_THAT(asked.err,
              HasSubstr("No se guardó nada. Para guardar igual, repita la orden con --confirmar."));
  ASSERT_EQ(run({"liberar", "Prof", "acosta natalia", "física i", "--confirmar"}).exitCode, 0);
  EXPECT_EQ(run({"generar", "Prof", "--confirmar"}).exitCode, 0);
}

}  // namespace
}  // namespace tarvelo::cli::testing
