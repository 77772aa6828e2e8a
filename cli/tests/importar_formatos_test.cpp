// `tarvelo-cli importar` on sheets as spreadsheets and form tools save them, on copies of the
// sample department: a column it cannot read keeps what each member has saved; a sheet that
// cannot be read as meant is refused with one message naming the cause, at the row a
// spreadsheet shows; nothing is written while there is a problem.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "data/windows1252.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;

using Department = SampleWithSheets;

// The sample's professors as `exportar` writes them (UTF-8 with its mark, ';').
std::string ExportedSheet(const Department& department) {
  const auto file = department.sheets.path() / "exportado.csv";
  const auto run = RunCli({"exportar", "Prof", "--folder", department.folder(), file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return ReadFileBytes(file);
}

std::string Replaced(std::string text, char from, char to) {
  for (auto& c : text) {
    if (c == from) c = to;
  }
  return text;
}

std::string WithoutMark(const std::string& bytes) { return bytes.substr(3); }

// Excel's «Texto (delimitado por tabulaciones)»: Windows-1252, a tab between the cells.
std::string TabSeparated(const std::string& exported) {
  return *Utf8ToWindows1252(Replaced(WithoutMark(exported), ';', '\t'));
}

// Excel's «Texto Unicode»: UTF-16 little-endian with its mark, tabs.
std::string Utf16(const std::string& exported) {
  std::string out = "\xFF\xFE";
  const auto text = TabSeparated(exported);
  for (const char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// A form's answers (',') opened by a spreadsheet set to ';' (each line one cell) and saved
// so: a cell that holds a quote or a ';' is quoted, its quotes written twice.
std::string ResavedWithTheOtherSeparator() {
  std::string out;
  for (const std::string line :
       {"Marca temporal,Apellido y nombre,Turnos,Opción 1",
        "2026/12/01 10:00,\"Núñez, Ana Belén\",1,Física I", "2026/12/01 10:05,Acosta Natalia,2,Física I",
        "2026/12/01 10:09,\"Pérez, Juan Ignacio\",1,Física II"}) {
    out +=
        (line.find('"') == std::string::npos ? line : "\"" + ReplaceAll(line, "\"", "\"\"") + "\"") + "\r\n";
  }
  return out;
}

struct SheetCase {
  const char* made;
  std::function<std::string(const std::string& exported)> save;
  int exitCode;
  std::string report;  // what importar prints up to its last paragraph
};

class SheetsAsToolsSaveThem : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetsAsToolsSaveThem, AreReadOrRefusedWithTheCause) {
  const auto& c = GetParam();
  const Department department;
  const auto before = FolderContents(department.data.path());
  const auto sheet = department.sheets.write("hoja.csv", c.save(ExportedSheet(department))).string();

  const auto run = RunCli({"importar", "Prof", "--folder", department.folder(), sheet, "--aplicar"});

  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  EXPECT_EQ(ReplaceAll(run.out, sheet, "<hoja>").substr(0, c.report.size()), c.report) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FolderContents(department.data.path()), before);
}

const SheetCase kSheetCases[] = {
    {"Excel, tab-separated text", TabSeparated, 0,
     "Distribución de Profesores\n"
     "Archivo <hoja>: Windows-1252, separado por tabuladores\n"
     "\n"
     "Quedan como estaban:\n"
     "  Sin cambios: 22 docentes\n"},
    // No line says how the file was read: it was not read.
    {"Excel, Unicode text", Utf16, 1,
     "Distribución de Profesores\n"
     "\n"
     "Problemas:\n"
     "  Archivo: el archivo está en UTF-16 (como «Texto Unicode» de Excel): guárdelo como «CSV UTF-8» o «CSV "
     "(delimitado por comas)»\n"
     "\n"},
    // Not a problem for each row: one, with the cause.
    {"reopened with the other separator and saved",
     [](const std::string&) { return ResavedWithTheOtherSeparator(); }, 1,
     "Distribución de Profesores\n"
     "Archivo <hoja>: UTF-8, separado por «,»\n"
     "Columnas que no se usan: «Marca temporal»\n"
     "Columnas que faltan (cada docente conserva lo que tiene guardado en ellas): «Opción 2», «Opción 3», "
     "«Opción 4», «Optativa»\n"
     "\n"
     "Problemas:\n"
     "  Línea 2: 2 filas se leen como una sola celda con «,» adentro («2026/12/01 10:00,\"Núñez, Ana "
     "Belén\",1,Física I»): la planilla se abrió con otro separador y se guardó así. Ábrala eligiendo «,» "
     "como "
     "separador de campos (en LibreOffice, en el diálogo que aparece al abrirla) y guárdela de nuevo\n"
     "\n"},
    {"a row added in Windows-1252 to a UTF-8 sheet",
     [](const std::string& exported) {
       return exported + *Utf8ToWindows1252("Gómez Leonardo;1;Física III;;;;\r\n");
     },
     1,
     "Distribución de Profesores\n"
     "\n"
     "Problemas:\n"
     "  Archivo: mezcla dos codificaciones: lo anterior está escrito en UTF-8 y esta línea en Windows-1252 "
     "(¿dos programas escribieron en el mismo archivo?), y no se puede saber cuál es la buena para todo el "
     "archivo: ábralo con el programa que escribió esta línea, corrija sus letras con acento y guárdelo "
     "entero "
     "como \"CSV UTF-8\" o \"Texto (Windows-1252)\" (línea 27 del archivo)\n"},
    // A form's answer with a line break inside a cell: the message shows it, and the rows
    // after it keep the numbers the spreadsheet shows.
    {"a cell with a line break, then a course mistyped",
     [](const std::string&) {
       return std::string(
           "Docente,Turnos,Opción 1,Opción 2\r\n"
           "\"Acosta\r\nNatalia\",2,Física I,\r\n"
           "Aguirre Héctor,2,Fisica 1,\r\n"
           "Aguirre Héctor,dos,Física I,\r\n"
           "Díaz Jimena,1,Física I,Física I\r\n");
     },
     1,
     "Distribución de Profesores\n"
     "Archivo <hoja>: UTF-8, separado por «,»\n"
     "Columnas que faltan (cada docente conserva lo que tiene guardado en ellas): «Opción 3», «Opción 4», "
     "«Optativa»\n"
     "\n"
     "Problemas:\n"
     "  Línea 2: no hay ningún docente llamado «Acosta↵Natalia» en Profes.txt. ¿Quiso decir «Acosta "
     "Natalia»?\n"
     "  Línea 3, Aguirre Héctor: Opción 1: no hay ninguna materia llamada «Fisica 1» en Teoricas.txt. "
     "¿Quiso decir «Física I»?\n"
     "  Línea 4, Aguirre Héctor: La cantidad de turnos debe ser un número entero entre 0 y 32767 (dice "
     "«dos»)\n"
     "  Línea 5, Díaz Jimena: Revise las opciones, hay dos que coinciden: la opción 1 y la 2 son «Física "
     "I»\n"},
};

INSTANTIATE_TEST_SUITE_P(ImportSheets, SheetsAsToolsSaveThem, ::testing::ValuesIn(kSheetCases));

// A form whose questions are titled its own way: each title found inside the longer one,
// and the columns it lacks keep what each member has saved, as its first lines say.
TEST(ImportSheets, ColumnsItCannotReadKeepWhatWasSaved) {
  const Department department;
  const auto sheet =
      department.sheets
          .write("respuestas.csv",
                 "Marca temporal,Apellido y nombre,Opción 1 (la que más prefiere),¿Segunda opción?\r\n"
                 "2026/12/01 10:00,Acosta Natalia,Física I,Análisis Matemático II\r\n")
          .string();

  const auto preview = RunCli({"importar", "Prof", "--folder", department.folder(), sheet});
  const auto applied = RunCli({"importar", "Prof", "--folder", department.folder(), sheet, "--aplicar"});
  const auto exported = department.sheets.path() / "despues.csv";
  ASSERT_EQ(RunCli({"exportar", "Prof", "--folder", department.folder(), exported.string()}).exitCode, 0);

  EXPECT_EQ(preview.exitCode, 0) << preview.out;
  const std::string firstLines =
      "Distribución de Profesores\n"
      "Archivo <hoja>: UTF-8, separado por «,»\n"
      "Columnas que no se usan: «Marca temporal»\n"
      "Columnas que faltan (cada docente conserva lo que tiene guardado en ellas): «Turnos», «Opción 3», "
      "«Opción 4», «Optativa»\n"
      "\n"
      "Cambian (1):\n"
      "  Acosta Natalia: opción 1: Análisis Matemático I → Física I\n"
      "\n";
  EXPECT_EQ(ReplaceAll(preview.out, sheet, "<hoja>").substr(0, firstLines.size()), firstLines);
  EXPECT_EQ(applied.exitCode, 0) << applied.out;
  // Her turns and third option are what the sample saved; only the first option changed.
  EXPECT_NE(ReadFileBytes(exported).find(
                "\r\nAcosta Natalia;2;Física I;Análisis Matemático II;Cálculo Numérico;;\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tarvelo::cli::testing
