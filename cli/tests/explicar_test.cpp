// `tarvelo-cli explain` on the sample department of each category, named members (typed in
// any case and without accents) and every member who missed their first choice; names that
// match nobody; data the solver refuses; and that none of the category's files is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

using tarvelo::testing::TempFolder;

// The members' names on summary's list of those who missed their first choice, in order.
std::vector<std::string> SummaryMembers(const std::string& summary) {
  std::vector<std::string> names;
  const auto list = summary.find("Docentes que no obtuvieron su primera opción:\n");
  if (list == std::string::npos) return names;
  for (auto at = summary.find("\n  ", list); at != std::string::npos; at = summary.find("\n  ", at + 1)) {
    names.push_back(summary.substr(at + 3, summary.find(':', at) - at - 3));
  }
  return names;
}

// The members explain answers for: the «name» that starts each block.
std::vector<std::string> ExplainedMembers(const std::string& explanation) {
  std::vector<std::string> names;
  const std::string members =
      explanation.substr(0, explanation.find("\n\nMaterias con turnos sin cubrir:\n"));
  for (auto at = members.find("\n\n"); at != std::string::npos; at = members.find("\n\n", at + 1)) {
    const auto start = at + 2 + std::string("«").size();
    names.push_back(members.substr(start, members.find("»", start) - start));
  }
  return names;
}

// Acosta Natalia (2 turns) holds her options 2 and 3, both at cost 1 and 3; her option 1
// (cost 1) is Díaz Jimena's, who has no other option: Díaz's turn goes unassigned (+49), and
// Cálculo Numérico, which Acosta leaves, uncovered (+50), less the 2 Acosta saves: 97. Pérez,
// Juan Ignacio has his first option; the optional Robótica he also chose would cost 5 - 1 for
// him, 50 for Teoría de la Computación left uncovered, less Robótica's 6: 48.
TEST(ExplainCommand, ProfessorsOnTheSampleDepartment) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  const auto before = FolderContents(data.path());

  const auto run =
      RunCli({"explain", "prof", "--folder", data.path().string(), "ACOSTA natalia", "perez, juan ignacio"});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Distribución de Profesores\n"
            "Costo total: 461\n"
            "Escala de costos: cada turno en una de las primeras opciones de un profesor, tantas como sus "
            "turnos, cuesta 1; en otra de sus opciones, el número de la opción (2, 3 o 4); en su optativa, "
            "5; cada turno sin asignar y cada materia sin cubrir, 50 (una optativa sin cubrir, 6). Así, «1 "
            "más» es poco (un turno una opción más abajo) y «50 más» es un turno sin asignar o una materia "
            "sin cubrir más.\n"
            "\n"
            "«Acosta Natalia» (2 turnos): obtuvo su 2ª opción («Análisis Matemático II») y su 3ª opción "
            "(«Cálculo Numérico»).\n"
            "  Darle a «Acosta Natalia» su 1ª opción («Análisis Matemático I») costaría 97 más: «Díaz "
            "Jimena» quedaría con un turno sin asignar al dejar su 1ª opción («Análisis Matemático I»), "
            "«Cálculo Numérico» quedaría sin cubrir (un turno cubierto menos en total) y «Acosta Natalia» "
            "dejaría su 3ª opción («Cálculo Numérico»).\n"
            "\n"
            "«Pérez, Juan Ignacio» (1 turno): obtuvo su 1ª opción («Teoría de la Computación»).\n"
            "  No eligió ninguna opción mejor que las que obtuvo.\n"
            "\n"
            "Materias con turnos sin cubrir:\n"
            "\n"
            "«Economía»: sin cubrir.\n"
            "  Nadie la eligió entre sus opciones.\n"
            "\n"
            "«Legislación y Ética Profesional»: sin cubrir.\n"
            "  Nadie la eligió entre sus opciones.\n"
            "\n"
            "«Inglés Técnico»: sin cubrir.\n"
            "  Nadie la eligió entre sus opciones.\n"
            "\n"
            "«Análisis de Señales»: sin cubrir.\n"
            "  Nadie la eligió entre sus opciones.\n"
            "\n"
            "«Proyecto Final»: sin cubrir.\n"
            "  Nadie la eligió entre sus opciones.\n"
            "\n"
            "«Criptografía y Seguridad Informática»: sin cubrir.\n"
            "  Nadie la eligió entre sus opciones.\n"
            "\n"
            "«Robótica»: sin cubrir.\n"
            "  Darle a «Pérez, Juan Ignacio» su optativa («Robótica») costaría 48 más: «Robótica», hoy sin "
            "cubrir, quedaría cubierta, «Teoría de la Computación» quedaría sin cubrir y «Pérez, Juan "
            "Ignacio» dejaría su 1ª opción («Teoría de la Computación»).\n"
            "\n"
            "«Tópicos de Optimización Combinatoria»: sin cubrir.\n"
            "  Nadie la eligió entre sus opciones.\n");
  EXPECT_EQ(FolderContents(data.path()), before) << "explain wrote a file of the category";
}

struct NamedCase {
  const char* category;
  const char* typed;
  const char* block;  // the member's block as printed
};

// Barrios Julieta (1 turn) pays 2 for Taller de Programación; Programación I (1) is Escobar
// Liliana's (2 turns: option 1 costs 1, option 4 Taller 3): -1 + 2 = 1. Argüello Rodrigo
// likewise, but Peña Nahuel has Taller as option 3 (cost 2): -1 + 1 = 0, a tie.
const NamedCase kNamedCases[] = {
    {"JtpAy1", "barrios julieta",
     "\n«Barrios Julieta» (1 turno): obtuvo su 2ª opción («Taller de Programación»).\n  Darle a "
     "«Barrios Julieta» su 1ª opción («Programación I») costaría 1 más: «Escobar Liliana» pasaría de "
     "su 1ª opción («Programación I») a su 4ª opción («Taller de Programación») y «Barrios Julieta» "
     "dejaría su 2ª opción («Taller de Programación»).\n\n"},
    {"AySeg", "ARGUELLO Rodrigo",
     "\n«Argüello Rodrigo» (1 turno): obtuvo su 2ª opción («Taller de Programación»).\n  «Argüello "
     "Rodrigo» no obtuvo su 1ª opción («Programación I»), pero su 1ª opción vale lo mismo que la que "
     "obtuvo: se eligió una de varias distribuciones igual de buenas. Para dársela sin cambiar el "
     "costo total, «Peña Nahuel» pasaría de su 1ª opción («Programación I») a su 3ª opción («Taller "
     "de Programación») y «Argüello Rodrigo» dejaría su 2ª opción («Taller de Programación»).\n\n"},
    // Typed with its accent: the argument reaches the program as UTF-8 on every system.
    {"AySeg", "argüello rodrigo",
     "\n«Argüello Rodrigo» (1 turno): obtuvo su 2ª opción («Taller de Programación»).\n  «Argüello "
     "Rodrigo» no obtuvo su 1ª opción («Programación I»), pero su 1ª opción vale lo mismo que la que "
     "obtuvo: se eligió una de varias distribuciones igual de buenas. Para dársela sin cambiar el "
     "costo total, «Peña Nahuel» pasaría de su 1ª opción («Programación I») a su 3ª opción («Taller "
     "de Programación») y «Argüello Rodrigo» dejaría su 2ª opción («Taller de Programación»).\n\n"},
};

TEST(ExplainCommand, AssistantsOnTheSampleDepartment) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  const auto before = FolderContents(data.path());
  for (const NamedCase& c : kNamedCases) {
    const auto run = RunCli({"explain", c.category, "--folder", data.path().string(), c.typed});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(c.block), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nMaterias con turnos sin cubrir:\n"), std::string::npos) << run.out;
  }
  EXPECT_EQ(FolderContents(data.path()), before);
}

// Without names, explain answers for exactly the members summary lists as missing their
// first choice, in the same order, each with a sentence for every better option.
TEST(ExplainCommand, WithoutNamesEveryMemberWhoMissedTheFirstChoice) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  for (const char* category : {"Prof", "JtpAy1", "AySeg"}) {
    const auto summary = RunCli({"summary", category, "--folder", data.path().string()});
    const auto explain = RunCli({"explain", category, "--folder", data.path().string()});
    ASSERT_EQ(explain.exitCode, 0) << explain.err;
    const auto members = SummaryMembers(summary.out);
    EXPECT_FALSE(members.empty()) << category;
    EXPECT_EQ(ExplainedMembers(explain.out), members) << category << "\n" << explain.out;
    EXPECT_EQ(explain.out.substr(0, explain.out.find('\n')), summary.out.substr(0, summary.out.find('\n')));
  }
}

TEST(ExplainCommand, NamesThatMatchNobody) {
  const TempFolder data;
  CopySampleDepartment(data.path());

  const auto run = RunCli({"explain", "Prof", "--folder", data.path().string(), "Acosta Natalia",
                           "perez juan", "Nadie Conocido"});

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReplaceAll(run.err, data.path().string(), "<carpeta>"),
            NativePaths("No hay ningún docente llamado «perez juan» en <carpeta>/Profes.txt. ¿Quiso decir "
                        "«Pérez, Juan Ignacio»?\n"
                        "No hay ningún docente llamado «Nadie Conocido» en <carpeta>/Profes.txt.\n"));
}

// A typing mistake finds its name as `importar` finds it: the program has one rule.
TEST(ExplainCommand, ATypingMistakeIsSuggestedAsTheImporterSuggestsIt) {
  const TempFolder data;
  CopySampleDepartment(data.path());

  const auto run = RunCli({"explicar", "Prof", "--folder", data.path().string(), "Acosta Natalai"});

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(
      ReplaceAll(run.err, data.path().string(), "<carpeta>"),
      NativePaths("No hay ningún docente llamado «Acosta Natalai» en <carpeta>/Profes.txt. ¿Quiso decir "
                  "«Acosta Natalia»?\n"));
}

TEST(ExplainCommand, StoredValueTheSolverCannotTake) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  ReplaceLine(data.path() / "DatosAux" / "PrefAySeg.txt", 1, "1,99,0,0,0");

  const auto run = RunCli({"explain", "AySeg", "--folder", data.path().string()});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("No se puede calcular la distribución."), std::string::npos) << run.err;
  EXPECT_NE(
      ReplaceAll(run.err, data.path().string(), "<carpeta>")
          .find(NativePaths("Archivo <carpeta>/DatosAux/PrefAySeg.txt, línea 1: la opción 1 del docente")),
      std::string::npos)
      << run.err;
}

TEST(ExplainCommand, ListedInTheHelp) {
  EXPECT_NE(RunCli({"--help"}).out.find("\n  explicar "), std::string::npos);
  const auto help = RunCli({"explain", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("CATEGORÍA [NOMBRE...]"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace tarvelo::cli::testing
