// `tarvelo-cli check` and `generate` on copies of the sample department whose lists were saved
// again the ways clerks' editors and spreadsheets save them: read as the clerk typed them
// (the same report, byte for byte, as the sample's own files give), or refused with the cause
// at its file and line and nothing written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "data/windows1252.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

void Rewrite(const fs::path& file, const std::function<std::string(const std::string&)>& save) {
  const auto saved = save(ReadFileBytes(file));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
}

std::string Utf8(const std::string& bytes) { return Windows1252ToUtf8(bytes); }
std::string Utf8WithMark(const std::string& bytes) { return "\xEF\xBB\xBF" + Windows1252ToUtf8(bytes); }

// Notepad's "Unicode": UTF-16 little-endian with its mark (the sample's letters are all Latin-1,
// whose code points are their Windows-1252 bytes).
std::string Utf16(const std::string& bytes) {
  std::string out = "\xFF\xFE";
  for (const char c : bytes) {
    out += c;
    out += '\0';
  }
  return out;
}

// Excel's "CSV (MS-DOS)": the Spanish letters in code page 850.
std::string CodePage850(const std::string& bytes) {
  static const std::map<unsigned char, char> kLetters = {
      {0xE1, '\xA0'}, {0xE9, '\x82'}, {0xED, '\xA1'}, {0xF3, '\xA2'}, {0xFA, '\xA3'},
      {0xF1, '\xA4'}, {0xD1, '\xA5'}, {0xC1, '\xB5'}, {0xC9, '\x90'}, {0xCD, '\xD6'},
      {0xD3, '\xE0'}, {0xDA, '\xE9'}, {0xFC, '\x81'}};
  std::string out;
  for (const char c : bytes) {
    const auto found = kLetters.find(static_cast<unsigned char>(c));
    out += found == kLetters.end() ? c : found->second;
  }
  return out;
}

// LibreOffice opening a UTF-8 list as Windows-1252 and saving it as UTF-8: every letter
// converted twice ("é" becomes "Ã©").
std::string ConvertedTwice(const std::string& bytes) { return Windows1252ToUtf8(Windows1252ToUtf8(bytes)); }

// A Windows-1252 list opened as UTF-8 and saved: each letter beyond ASCII became U+FFFD.
std::string OpenedAsUtf8(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
  return out;
}

// A Spanish-locale spreadsheet's export: ';' between the cells.
std::string Semicolons(const std::string& bytes) {
  std::string out = bytes;
  for (auto& c : out) {
    if (c == ',') c = ';';
  }
  return out;
}

// Every line of a CR LF text transformed by `line`.
std::string EachLine(const std::string& bytes,
                     const std::function<std::string(const std::string&, int)>& line) {
  std::string out;
  std::size_t start = 0;
  int number = 1;
  while (start < bytes.size()) {
    const auto end = bytes.find("\r\n", start);
    out += line(bytes.substr(start, end - start), number++) + "\r\n";
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out;
}

struct Run {
  RunResult check;
  RunResult summary;
  RunResult generate;
  std::string report;  // the report file after generate; empty when none was written
};

Run CheckAndGenerate(const char* category, const char* reportFile,
                     const std::function<void(const fs::path&)>& prepare) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  prepare(data.path());
  Run run;
  run.check = RunCli({"check", category, "--folder", data.path().string()});
  run.summary = RunCli({"summary", category, "--folder", data.path().string()});
  run.summary.err = ReplaceAll(run.summary.err, data.path().string(), "<carpeta>");
  run.generate = RunCli({"generate", category, "--folder", data.path().string()});
  run.check.out = ReplaceAll(run.check.out, data.path().string(), "<carpeta>");
  run.generate.out = ReplaceAll(run.generate.out, data.path().string(), "<carpeta>");
  run.generate.err = ReplaceAll(run.generate.err, data.path().string(), "<carpeta>");
  run.report = ReadFileBytes(data.path() / reportFile);
  return run;
}

struct ReadRightCase {
  const char* made;
  const char* category;
  const char* reportFile;
  std::function<void(const fs::path&)> prepare;
  const char* note;  // a line check prints before its summary, or nullptr
};

// Files saved these ways read as the sample's own: check finds nothing, the report is the same.
TEST(ListFormats, ListsSavedByEditorsAndSpreadsheetsReadAsTyped) {
  const ReadRightCase cases[] = {
      {"Notepad UTF-8 staff list", "Prof", "DistProf.txt",
       [](const fs::path& d) { Rewrite(d / "Profes.txt", Utf8); }, nullptr},
      {"Excel CSV UTF-8 staff list (mark, quoted names)", "Prof", "DistProf.txt",
       [](const fs::path& d) { Rewrite(d / "Profes.txt", Utf8WithMark); }, nullptr},
      {"LibreOffice UTF-8 course lists", "Prof", "DistProf.txt",
       [](const fs::path& d) {
         Rewrite(d / "Teoricas.txt", Utf8);
         Rewrite(d / "OptNoReg.txt", Utf8WithMark);
       },
       nullptr},
      {"a mark on the store and on the flag", "Prof", "DistProf.txt",
       [](const fs::path& d) {
         Rewrite(d / "DatosAux" / "PrefProf.txt", Utf8WithMark);
         Rewrite(d / "DatosAux" / "claveprof.txt", Utf8WithMark);
       },
       nullptr},
      {"Spanish-locale practical courses", "JtpAy1", "DistJtpAy1.txt",
       [](const fs::path& d) { Rewrite(d / "Practicas.txt", Semicolons); },
       "Archivo <carpeta>/Practicas.txt: usa «;» como separador (una planilla con configuración regional "
       "española): se leyó así\n"},
      {"Spanish-locale practical courses in UTF-8", "AySeg", "DistAySeg.txt",
       [](const fs::path& d) {
         Rewrite(d / "Practicas.txt", [](const std::string& b) { return Utf8WithMark(Semicolons(b)); });
         Rewrite(d / "AySeg.txt", Utf8);
       },
       "Archivo <carpeta>/Practicas.txt: usa «;» como separador (una planilla con configuración regional "
       "española): se leyó así\n"},
  };
  for (const auto& c : cases) {
    const auto sample = CheckAndGenerate(c.category, c.reportFile, [](const fs::path&) {});
    const auto saved = CheckAndGenerate(c.category, c.reportFile, c.prepare);
    EXPECT_EQ(saved.check.exitCode, 0) << c.made << "\n" << saved.check.out;
    EXPECT_EQ(saved.check.out, (c.note == nullptr ? "" : NativePaths(c.note) + "\n") + sample.check.out)
        << c.made;
    EXPECT_EQ(saved.generate.exitCode, 0) << c.made << "\n" << saved.generate.err;
    EXPECT_EQ(saved.generate.out, sample.generate.out) << c.made;
    ASSERT_FALSE(sample.report.empty());
    EXPECT_EQ(saved.report, sample.report) << c.made;
  }
}

struct RefusedCase {
  const char* made;
  const char* category;
  std::function<void(const fs::path&)> prepare;
  const char* checkProblem;   // how check's output starts
  const char* generateError;  // how generate's error starts
};

// Files that cannot be read as the clerk meant them stop check and generate with the cause.
TEST(ListFormats, WhatCannotBeReadRightIsRefusedWithTheCause) {
  const std::string unicode =
      "Archivo <carpeta>/Profes.txt: está guardado como texto Unicode (UTF-16), que el programa no lee: "
      "guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\"";
  const std::string extraColumn =
      "Archivo <carpeta>/Profes.txt, línea 1: la línea termina en una coma, que agrega un docente sin nombre "
      "y "
      "pasa a los siguientes a otra fila de los datos guardados (suele ser una columna de más en la "
      "planilla): borre esa columna o la coma final";
  const std::string control =
      "Archivo <carpeta>/JtpAy1.txt, línea 3: hay un carácter de control (el byte 0x13), que no puede ser "
      "parte de un nombre ni de un número: bórrelo, o guarde el archivo de nuevo como \"Texto "
      "(Windows-1252)\" "
      "si no lo escribió usted";
  const std::string semicolonLine =
      "Archivo <carpeta>/Practicas.txt, línea 2: la materia «Álgebra I;4;2»: faltan los números de turnos "
      "(deben ser dos). Puede deberse al «;» de la línea 2: el programa separa los datos con «,» (o con «;» "
      "cuando todas las líneas tienen el nombre y los dos números separados con «;»)";
  const std::string mixed =
      "Archivo <carpeta>/Profes.txt, línea 17: mezcla dos codificaciones: lo anterior está escrito en UTF-8 "
      "y "
      "esta línea en Windows-1252 (¿dos programas escribieron en el mismo archivo?), y no se puede saber "
      "cuál "
      "es la buena para todo el archivo: ábralo con el programa que escribió esta línea, corrija sus letras "
      "con acento y guárdelo entero como \"CSV UTF-8\" o \"Texto (Windows-1252)\"";
  const std::string twice =
      "Archivo <carpeta>/Profes.txt, línea 2: el archivo parece convertido dos veces: «HÃ©ctor» debería ser "
      "«Héctor» (un texto UTF-8 se abrió como Windows-1252 y se guardó de nuevo). Use una copia anterior del "
      "archivo, o ábralo eligiendo el juego de caracteres «Unicode (UTF-8)» y corrija esas letras antes de "
      "guardarlo";
  const std::string replaced =
      "Archivo <carpeta>/Profes.txt, línea 2: tiene el carácter «�» (U+FFFD), que un programa pone en lugar "
      "de las letras que no pudo leer: el archivo se abrió con un juego de caracteres que no era el suyo y "
      "se "
      "guardó así. Vuelva al archivo anterior y ábralo eligiendo el juego de caracteres «Europeo occidental "
      "(Windows-1252/WinLatin 1)» (en LibreOffice, en el diálogo que aparece al abrirlo; en el Bloc de "
      "notas, "
      "«ANSI»), compruebe que los acentos se ven bien y guárdelo como \"Texto (Windows-1252)\" o \"CSV "
      "UTF-8\"";
  const std::string excelHint =
      "Archivo <carpeta>/Profes.txt, línea 1: la primera línea, «sep=,», es una indicación que Excel agrega "
      "para sí mismo, no un nombre: bórrela";
  const RefusedCase cases[] = {
      {"Notepad Unicode staff list", "Prof", [](const fs::path& d) { Rewrite(d / "Profes.txt", Utf16); },
       unicode.c_str(), unicode.c_str()},
      {"Excel's separator line on top", "Prof",
       [](const fs::path& d) {
         Rewrite(d / "Profes.txt", [](const std::string& b) { return "sep=,\r\n" + b; });
       },
       excelHint.c_str(), excelHint.c_str()},
      {"a UTF-8 staff list with a line added in Windows-1252", "Prof",
       [](const fs::path& d) {
         Rewrite(d / "Profes.txt", Utf8);
         ReplaceLine(d / "Profes.txt", 17,
                     "N\xFA\xF1"
                     "ez Ana");
       },
       mixed.c_str(), mixed.c_str()},
      {"a UTF-8 staff list opened as Windows-1252 and saved as UTF-8", "Prof",
       [](const fs::path& d) { Rewrite(d / "Profes.txt", ConvertedTwice); }, twice.c_str(), twice.c_str()},
      {"a Windows-1252 staff list opened as UTF-8 and saved", "Prof",
       [](const fs::path& d) { Rewrite(d / "Profes.txt", OpenedAsUtf8); }, replaced.c_str(),
       replaced.c_str()},
      {"a note in column B", "Prof",
       [](const fs::path& d) {
         Rewrite(d / "Profes.txt", [](const std::string& b) {
           return EachLine(b, [](const std::string& l, int n) { return l + (n == 5 ? ",licencia" : ","); });
         });
       },
       extraColumn.c_str(), extraColumn.c_str()},
      {"a control byte from an unknown charset", "JtpAy1",
       [](const fs::path& d) { ReplaceLine(d / "JtpAy1.txt", 3, "Ben\x13tez Ra\x19l"); }, control.c_str(),
       control.c_str()},
      {"semicolons on one line only", "AySeg",
       [](const fs::path& d) { ReplaceLine(d / "Practicas.txt", 2, "\xC1lgebra I;4;2"); },
       semicolonLine.c_str(), semicolonLine.c_str()},
  };
  for (const auto& c : cases) {
    const auto run = CheckAndGenerate(c.category, "unused", c.prepare);
    EXPECT_NE(run.check.exitCode, 0) << c.made;
    EXPECT_EQ(run.check.out.rfind("Errores:\n  " + NativePaths(c.checkProblem), 0), 0u) << c.made << "\n"
                                                                                        << run.check.out;
    // The refusal of a line already says what is wrong with it.
    EXPECT_THAT(run.check.out, Not(HasSubstr("hay un docente sin nombre"))) << c.made;
    EXPECT_NE(run.generate.exitCode, 0) << c.made;
    EXPECT_EQ(run.generate.err.rfind(NativePaths(c.generateError), 0), 0u) << c.made << "\n"
                                                                           << run.generate.err;
    EXPECT_EQ(run.generate.out, "") << c.made;
  }
}

struct WarnedCase {
  const char* made;
  std::function<void(const fs::path&)> prepare;
  const char* finding;      // check's first problem, and the first warning generate prints
  bool sameReport = false;  // the report is the sample's, byte for byte
};

// Lists that load but may not say what the clerk meant: check lists the finding as a warning
// (and succeeds, unless --estricto), generate shows it once on standard error, as the window
// does. Both of these lose names that hold saved data, so generate then asks before it saves
// over them, and without --confirmar stops with nothing written; with it, it goes on, and
// its standard output is its completion line alone.
TEST(ListFormats, WarningsAreListedByCheckAndShownOnceByGenerate) {
  const WarnedCase cases[] = {
      {"Excel CSV (MS-DOS)", [](const fs::path& d) { Rewrite(d / "Profes.txt", CodePage850); },
       "Archivo <carpeta>/Profes.txt, línea 2: parece guardado como \"CSV (MS-DOS)\" (página de códigos "
       "850): "
       "«H‚ctor» no se lee como se escribió; guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\""},
      {"a name with an unquoted comma",
       [](const fs::path& d) {
         ReplaceLine(d / "Profes.txt", 17,
                     "N\xFA\xF1"
                     "ez, Ana Bel\xE9n");
       },
       "Archivo <carpeta>/Profes.txt, línea 17: hay 2 nombres en la misma línea («Núñez» y «Ana Belén»), que "
       "se "
       "leen como 2 docentes: si es un solo nombre, escríbalo entre comillas: \"Núñez, Ana Belén\""},
      {"a blank line left at the end of the course list by an editor",
       [](const fs::path& d) {
         std::ofstream(d / "Teoricas.txt", std::ios::binary | std::ios::app) << "\r\n";
       },
       "Archivo <carpeta>/Teoricas.txt, línea 31: las líneas en blanco del final del archivo no se leen (no "
       "agregan ninguna materia): puede borrarlas",
       true},
      {"a quote inside quotes not written twice",
       [](const fs::path& d) {
         ReplaceLine(d / "Profes.txt", 17,
                     "\"N\xFA\xF1"
                     "ez, Ana \"la Negra\" Bel\xE9n\"");
       },
       "Archivo <carpeta>/Profes.txt, línea 17: el nombre \"Núñez, Ana \"la Negra\" Belén\" tiene comillas "
       "adentro que no están escritas dos veces, y se lee «Núñez, Ana la Negra\" Belén\"»: escriba cada "
       "comilla "
       "de adentro dos veces: \"Núñez, Ana \"\"la Negra\"\" Belén\""},
      {"a word processor's curly quotes",
       [](const fs::path& d) {
         ReplaceLine(d / "Profes.txt", 17,
                     "\x93N\xFA\xF1"
                     "ez, Ana Bel\xE9n\x94");
       },
       "Archivo <carpeta>/Profes.txt, línea 17: tiene comillas tipográficas (“ ”), que el programa lee como "
       "letras del nombre y no como comillas: escriba comillas rectas: \"Núñez, Ana Belén\""},
  };
  const auto sample = CheckAndGenerate("Prof", "DistProf.txt", [](const fs::path&) {});
  for (const auto& c : cases) {
    const auto run = CheckAndGenerate("Prof", "DistProf.txt", c.prepare);
    EXPECT_EQ(run.check.exitCode, 0) << c.made;
    EXPECT_EQ(run.check.out.rfind("Avisos:\n  " + NativePaths(c.finding) + "\n", 0), 0u) << c.made << "\n"
                                                                                         << run.check.out;
    EXPECT_EQ(run.generate.err.rfind(
                  "Las listas se cargaron, pero conviene revisarlas:\n\n" + NativePaths(c.finding), 0),
              0u)
        << c.made << "\n"
        << run.generate.err;
    // summary too: its result on standard output, the warnings on standard error.
    EXPECT_EQ(run.summary.exitCode, 0) << c.made;
    EXPECT_EQ(run.summary.err.rfind(
                  "Las listas se cargaron, pero conviene revisarlas:\n\n" + NativePaths(c.finding), 0),
              0u)
        << c.made << "\n"
        << run.summary.err;
    EXPECT_EQ(run.summary.out.rfind("Distribución de Profesores\n", 0), 0u) << c.made;
    if (c.sameReport) {
      EXPECT_EQ(run.generate.exitCode, 0) << c.made << "\n" << run.generate.err;
      EXPECT_EQ(run.generate.out, "La Distribución de Profesores se encuentra en el archivo DistProf.txt\n")
          << c.made;
      EXPECT_EQ(run.report, sample.report) << c.made;
      continue;
    }
    // A name with saved data is read otherwise: generate asks before it saves over it.
    EXPECT_EQ(run.generate.exitCode, 1) << c.made << "\n" << run.generate.err;
    EXPECT_EQ(run.generate.out, "") << c.made;
    EXPECT_THAT(run.generate.err, HasSubstr("que ya no figura")) << c.made;
    EXPECT_THAT(run.generate.err,
                HasSubstr("No se guardó nada. Para guardar igual, repita la orden con --confirmar.\n"))
        << c.made;
    EXPECT_TRUE(run.report.empty()) << c.made;

    const TempFolder data;
    CopySampleDepartment(data.path());
    c.prepare(data.path());
    const auto confirmed = RunCli({"generate", "Prof", "--folder", data.path().string(), "--confirmar"});
    EXPECT_EQ(confirmed.exitCode, 0) << c.made << "\n" << confirmed.err;
    EXPECT_EQ(confirmed.out, "La Distribución de Profesores se encuentra en el archivo DistProf.txt\n")
        << c.made;
  }
}

}  // namespace
}  // namespace tarvelo::cli::testing
