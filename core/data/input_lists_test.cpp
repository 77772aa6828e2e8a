/*
 * Checks how department lists are read, from raw bytes up to the assembled lists. Most tests pass
 * byte strings straight to ParseInputLists, giving valid contents to the lists not under test so
 * that the result depends on the one that is; the last group writes files in a temporary folder
 * and goes through LoadInputLists. Names are expected as Windows-1252 bytes, written as hex
 * escapes, while messages are expected as UTF-8 text. Many cases sit in tables whose rows hold the
 * input and the exact names, warnings or error it must give, so rewording a message in the reader
 * means changing these tables too.
 */
#include "data/input_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "data/windows1252.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;

// The three profiles are shared by all the tests below; the error table keeps their addresses, so
// they must stay objects that outlive it.
const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);
const CategoryProfile& kAySeg = ProfileOf(CategoryKey::AySeg);

using Turns = std::array<std::int16_t, 2>;

// ---- Pure parsing

TEST(ParseInputLists, ProfessorsGetTheirCoursesThenTheOptionalOnes) {
  // Some literals are cut in two right after a hex escape because the escape takes every hex digit
  // that follows: "\xEDa" would be read as one number too large for a byte, not as í and a.
  const auto lists = ParseInputLists(kProf, {"Ana\r\nBeto\r\nCarla\r\n", "Profes.txt"},
                                     {"\xC1lgebra\r\nF\xEDsica\r\n", "Teoricas.txt"},
                                     {"Rob\xF3tica\r\nAstronom\xED"
                                      "a\r\n",
                                      "OptNoReg.txt"});
  // An ASSERT, not an EXPECT, because it must end the test before lists-> is used on a result that
  // holds no lists.
  ASSERT_TRUE(lists.ok()) << lists.error().message();
  EXPECT_THAT(lists->staff, ElementsAre("Ana", "Beto", "Carla"));
  EXPECT_THAT(lists->courses, ElementsAre("NINGUNA", "\xC1lgebra", "F\xEDsica", "Rob\xF3tica",
                                          "Astronom\xED"
                                          "a"));
  // The course file has two courses, so the regular ones take indexes 1 and 2. With five entries
  // the last index is 4, and 4 - 2 gives the two optional courses checked next.
  EXPECT_EQ(lists->regularCourseCount, 2);
  EXPECT_EQ(lists->optionalCourseCount(), 2);
  EXPECT_TRUE(lists->courseTurns.empty());
}

// Two members whose names are one under the name rule, or a byte order mark inside the
// file: the staff list is refused at the line of the second, saying why.
TEST(ParseInputLists, ANameTwiceOrAByteOrderMarkInsideIsRefusedAtItsLine) {
  const struct {
    const char* name;
    std::string staff;
    int line;  // 0: accepted
    const char* said;
  } cases[] = {
      {"the same bytes", "Ana\r\nBeto\r\nAna\r\n", 3, "«Ana» figura dos veces (también en la línea 1)"},
      {"accents and case", "Gonz\xE1lez Agust\xEDn\r\nBeto\r\nGONZALEZ AGUSTIN\r\n", 3,
       "«GONZALEZ AGUSTIN» es el mismo nombre que «González Agustín» de la línea 1"},
      {"a no-break space and a run of blanks",
       "Beto\r\nG\xF3mez  Ana\r\nG\xF3mez\xA0"
       "Ana\r\n",
       3, "es el mismo nombre que «Gómez  Ana» de la línea 2"},
      {"two names on one line", "Ana,Beto\r\nbeto\r\n", 2, "es el mismo nombre que «Beto» de la línea 1"},
      {"names that differ",
       "Ana\r\nAna Mar\xED"
       "a\r\n\"Ana, Mar\xED"
       "a\"\r\n",
       0, ""},
      {"a byte order mark at the start",
       "\xEF\xBB\xBF"
       "Ana\r\nBeto\r\n",
       0, ""},
      {"a byte order mark inside, the rest Windows-1252", "Mu\xF1oz\r\nBeto\r\n\xEF\xBB\xBFZapata Ana\r\n", 3,
       "hay una marca de orden de bytes de UTF-8"},
      {"a byte order mark inside, the rest UTF-8", "\xEF\xBB\xBFMu\xC3\xB1oz\r\n\xEF\xBB\xBFZapata Ana\r\n",
       2, "hay una marca de orden de bytes de UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The course files are valid in every row, so a failure can come only from the staff bytes.
    const auto lists = ParseInputLists(kProf, {c.staff, "Profes.txt"}, {"\xC1lgebra\r\n", "Teoricas.txt"},
                                       {"", "OptNoReg.txt"});
    if (c.line == 0) {
      // The streamed text is evaluated only when the expectation fails, so error() is not called
      // on a result that loaded.
      EXPECT_TRUE(lists.ok()) << lists.error().message();
      continue;
    }
    ASSERT_FALSE(lists.ok());
    EXPECT_EQ(lists.error().file, "Profes.txt");
    EXPECT_EQ(lists.error().line, c.line);
    // Only a part is compared, since the reason may go on after the words that matter to the row.
    EXPECT_THAT(lists.error().reason, ::testing::HasSubstr(c.said));
  }
}

TEST(ParseInputLists, EmptyOptionalFileLeavesOnlyTheRegularCourses) {
  // "Ana" has no line break after it and still counts as a name. An optional course file with no
  // bytes is accepted, while a staff list with none is refused (see the error table below).
  const auto lists = ParseInputLists(kProf, {"Ana", "p"}, {"A\r\nB\r\n", "t"}, {"", "o"});
  ASSERT_TRUE(lists.ok());
  EXPECT_THAT(lists->courses, ElementsAre("NINGUNA", "A", "B"));
  EXPECT_EQ(lists->optionalCourseCount(), 0);
}

TEST(ParseInputLists, TheTwoAssistantCategoriesSwapTheNumbersOfACourse) {
  // The second course has a comma inside quotes, which belongs to the name, and blanks around its
  // numbers, which are ignored: " 0 , 2" reads as 0 and 2.
  const std::string practicas = "F\xEDsica I,3,1\r\n\"Qu\xEDmica, General\", 0 , 2\r\n";
  const auto jtp = ParseInputLists(kJtpAy1, {"Ana\r\n", "JtpAy1.txt"}, {practicas, "Practicas.txt"}, {});
  const auto seg = ParseInputLists(kAySeg, {"Ana\r\n", "AySeg.txt"}, {practicas, "Practicas.txt"}, {});
  ASSERT_TRUE(jtp.ok() && seg.ok());
  EXPECT_THAT(jtp->courses, ElementsAre("NINGUNA", "F\xEDsica I", "Qu\xEDmica, General"));
  // Both categories number the courses alike; only the columns of turns change places.
  EXPECT_EQ(seg->courses, jtp->courses);
  // The row for "NINGUNA" keeps courseTurns in step with courses, so one index serves both.
  // "Física I,3,1" gives {3, 1} for JtpAy1 and {1, 3} for AySeg.
  EXPECT_THAT(jtp->courseTurns, ElementsAre(Turns{0, 0}, Turns{3, 1}, Turns{0, 2}));
  EXPECT_THAT(seg->courseTurns, ElementsAre(Turns{0, 0}, Turns{1, 3}, Turns{2, 0}));
  EXPECT_EQ(jtp->regularCourseCount, 2);
  EXPECT_EQ(jtp->optionalCourseCount(), 0);
}

TEST(ParseInputLists, StaffPositionsKeepQuotedCommas) {
  const auto lists =
      ParseInputLists(kProf, {"\"P\xE9rez, Ana\"\r\nP\xE9rez, Ana\r\n", "Profes.txt"}, {"A", "t"}, {"", "o"});
  ASSERT_TRUE(lists.ok());
  EXPECT_THAT(lists->staff, ElementsAre("P\xE9rez, Ana", "P\xE9rez", "Ana"));
  ASSERT_EQ(lists->warnings.size(), 1u);
  EXPECT_EQ(lists->warnings[0].line, 2);
}

// ---- Lists as editors and spreadsheets save them

// The warnings as "line: reason" lines.
std::string WarningLines(const std::vector<Error>& warnings) {
  // The file name is left out, so a test that must tell the lists apart relies on the order of the
  // warnings. A list without warnings gives an empty string, which the tables use as the expected
  // outcome of a clean reading.
  std::string out;
  for (const auto& warning : warnings) out += std::to_string(warning.line) + ": " + warning.reason + "\n";
  return out;
}

// A blank line is no item in any list: at the end of a file (where editors add them unseen)
// it is dropped with a warning; between items it stops the loading (below).
TEST(ParseInputLists, BlankLinesAtTheEndAddNothingAndAreWarnedOf) {
  const auto prof = ParseInputLists(kProf, {"Ana\r\nBeto\r\n\r\n  \r\n", "Profes.txt"},
                                    {"A\r\nB\n\n", "Teoricas.txt"}, {"O\r\n\r\n", "OptNoReg.txt"});
  ASSERT_TRUE(prof.ok());
  EXPECT_THAT(prof->staff, ElementsAre("Ana", "Beto"));
  EXPECT_THAT(prof->courses, ElementsAre("NINGUNA", "A", "B", "O"));
  EXPECT_EQ(WarningLines(prof->warnings),
            "3: las líneas en blanco del final del archivo no se leen (no agregan ningún docente): puede "
            "borrarlas\n"
            "3: las líneas en blanco del final del archivo no se leen (no agregan ninguna materia): puede "
            "borrarlas\n"
            "2: las líneas en blanco del final del archivo no se leen (no agregan ninguna materia): puede "
            "borrarlas\n");
  // In the practical file the blank last line must be dropped before courses are counted;
  // otherwise it would be taken for a course whose numbers are missing and stop the loading.
  const auto jtp =
      ParseInputLists(kJtpAy1, {"Ana", "JtpAy1.txt"}, {"F\xEDsica,1,1\r\n\r\n", "Practicas.txt"}, {"", "o"});
  ASSERT_TRUE(jtp.ok()) << jtp.error().message();
  EXPECT_THAT(jtp->courses, ElementsAre("NINGUNA", "F\xEDsica"));
  EXPECT_EQ(WarningLines(jtp->warnings),
            "2: las líneas en blanco del final del archivo no se leen (no agregan ninguna materia): puede "
            "borrarlas\n");
}

// An empty staff vector marks a row that must fail. This leaves no success out of reach, because a
// staff list without any name is itself refused.
struct StaffCase {
  const char* made;
  std::string bytes;
  std::vector<std::string> staff;  // empty when loading stops
  std::string outcome;             // the warnings' lines, or the error's message
};

const StaffCase kStaffCases[] = {
    {"Notepad UTF-8",
     "Aguirre H\xC3\xA9"
     "ctor\r\n\xC3\x81lvarez Luis\r\n",
     {"Aguirre H\xE9"
      "ctor",
      "\xC1lvarez Luis"},
     ""},
    {"Excel CSV UTF-8, a quoted first name",
     "\xEF\xBB\xBF\"Acu\xC3\xB1"
     "a, Ana\"\r\nAcosta Natalia\r\n",
     {"Acu\xF1"
      "a, Ana",
      "Acosta Natalia"},
     ""},
    {"Windows-1252 unchanged",
     "N\xFA\xF1"
     "ez Ana\r\n\x80uro Luis\r\n",
     {"N\xFA\xF1"
      "ez Ana",
      "\x80uro Luis"},
     ""},
    {"doubled quotes", "\"Juan \"\"Pepe\"\" P\xE9rez\"\r\n", {"Juan \"Pepe\" P\xE9rez"}, ""},
    {"Notepad Unicode",
     std::string("\xFF\xFE"
                 "A\0n\0a\0\r\0\n\0",
                 12),
     {},
     "Archivo Profes.txt: está guardado como texto Unicode (UTF-16), que el programa no lee: guárdelo como "
     "\"Texto (Windows-1252)\" o \"CSV UTF-8\""},
    {"Excel CSV (MS-DOS)",
     "P\x82rez Juan\r\nN\xA3\xA4"
     "ez Ana\r\n",
     {"P\x82rez Juan",
      "N\xA3\xA4"
      "ez Ana"},
     "1: parece guardado como \"CSV (MS-DOS)\" (página de códigos 850): «P‚rez» no se lee como se escribió; "
     "guárdelo como \"Texto (Windows-1252)\" o \"CSV UTF-8\"\n"},
    {"a name with an unquoted comma",
     "Acosta Natalia\r\nN\xFA\xF1"
     "ez, Ana Bel\xE9n\r\n",
     {"Acosta Natalia",
      "N\xFA\xF1"
      "ez",
      "Ana Bel\xE9n"},
     "2: hay 2 nombres en la misma línea («Núñez» y «Ana Belén»), que se leen como 2 docentes: si es un solo "
     "nombre, escríbalo entre comillas: \"Núñez, Ana Belén\"\n"},
    {"surname and given name in two columns",
     "P\xE9rez,Juan\r\nG\xF3mez,Luis\r\n",
     {"P\xE9rez", "Juan", "G\xF3mez", "Luis"},
     "1: hay 2 nombres en la misma línea («Pérez» y «Juan»), que se leen como 2 docentes: si es un solo "
     "nombre, escríbalo entre comillas: \"Pérez, Juan\"\n"
     "2: hay 2 nombres en la misma línea («Gómez» y «Luis»), que se leen como 2 docentes: si es un solo "
     "nombre, escríbalo entre comillas: \"Gómez, Luis\"\n"},
    {"a note in column B",
     "P\xE9rez Juan,\r\nG\xF3mez Luis,licencia\r\nRuiz Eva,\r\n",
     {},
     "Archivo Profes.txt, línea 1: la línea termina en una coma, que agrega un docente sin nombre y pasa a "
     "los siguientes a otra fila de los datos guardados (suele ser una columna de más en la planilla): borre "
     "esa columna o la coma final"},
    {"a note in column B, semicolon export",
     "P\xE9rez Juan;\r\nN\xFA\xF1"
     "ez, Ana Bel\xE9n;licencia\r\n",
     {},
     "Archivo Profes.txt, línea 1: la línea termina en un punto y coma, que agrega un docente sin nombre y "
     "pasa a los siguientes a otra fila de los datos guardados (suele ser una columna de más en la "
     "planilla): "
     "borre esa columna o el punto y coma final"},
    {"an unquoted comma and a trailing one",
     "N\xFA\xF1"
     "ez, Ana,\r\n",
     {},
     "Archivo Profes.txt, línea 1: la línea termina en una coma, que agrega un docente sin nombre y pasa a "
     "los siguientes a otra fila de los datos guardados (suele ser una columna de más en la planilla): borre "
     "esa columna o la coma final; si es un solo nombre, escríbalo entre comillas: \"Núñez, Ana\""},
    {"an empty column A before the names",
     ",P\xE9rez Juan\r\n,G\xF3mez Luis\r\n",
     {},
     "Archivo Profes.txt, línea 1: la línea empieza con una coma, que agrega un docente sin nombre y pasa a "
     "los siguientes a otra fila de los datos guardados (suele ser una columna vacía en la planilla): borre "
     "esa columna o la coma inicial"},
    {"an empty column between two names, semicolon export",
     "P\xE9rez;;Juan\r\nG\xF3mez;;Luis\r\n",
     {},
     "Archivo Profes.txt, línea 1: la línea tiene dos puntos y coma seguidos, que agregan un docente sin "
     "nombre y pasan a los siguientes a otra fila de los datos guardados: borre uno de los dos"},
    {"a control byte",
     "Ana\r\nBe\x13to\r\n",
     {},
     "Archivo Profes.txt, línea 2: hay un carácter de control (el byte 0x13), que no puede ser parte de un "
     "nombre ni de un número: bórrelo, o guarde el archivo de nuevo como \"Texto (Windows-1252)\" si no lo "
     "escribió usted"},
    {"semicolons in only some lines stay characters",
     "P\xE9rez;Juan\r\nG\xF3mez Luis\r\n\"Ruiz;Eva\"\r\n",
     {"P\xE9rez;Juan", "G\xF3mez Luis", "Ruiz;Eva"},
     "1: el nombre «Pérez;Juan» tiene «;», que el programa lee como parte del nombre: si la planilla lo usó "
     "como "
     "separador, guárdela con «,» (una lista se lee con «;» solo cuando todas sus líneas lo tienen)\n"},
};

TEST(ParseInputLists, StaffListsAsClerksMakeThem) {
  for (const auto& c : kStaffCases) {
    // The course "A" and the empty optional file give no findings, so the warnings compared below
    // are the staff list's alone.
    const auto lists = ParseInputLists(kProf, {c.bytes, "Profes.txt"}, {"A", "t"}, {"", "o"});
    if (c.staff.empty()) {
      ASSERT_FALSE(lists.ok()) << c.made;
      // Compares the whole message, with file and line, whereas the warnings of a list that loads
      // are compared without the file name.
      EXPECT_EQ(lists.error().message(), c.outcome) << c.made;
      continue;
    }
    ASSERT_TRUE(lists.ok()) << c.made << ": " << lists.error().message();
    EXPECT_EQ(lists->staff, c.staff) << c.made;
    EXPECT_EQ(WarningLines(lists->warnings), c.outcome) << c.made;
    // The check lists the same findings.
    EXPECT_EQ(WarningLines(ListFindings({c.bytes, "Profes.txt"}, ListRole::Staff)), c.outcome) << c.made;
  }
}

TEST(ParseInputLists, PracticalCoursesFromASemicolonExport) {
  const std::string practicas =
      "An\xE1lisis Matem\xE1tico I;4;2\r\n\"F\xEDsica; Lab\";3 ; 1\r\nQu\xEDmica, General;0;2\r\n";
  const auto jtp = ParseInputLists(kJtpAy1, {"Ana\r\n", "JtpAy1.txt"}, {practicas, "Practicas.txt"}, {});
  ASSERT_TRUE(jtp.ok()) << jtp.error().message();
  EXPECT_THAT(jtp->courses,
              ElementsAre("NINGUNA", "An\xE1lisis Matem\xE1tico I", "F\xEDsica; Lab", "Qu\xEDmica, General"));
  EXPECT_THAT(jtp->courseTurns, ElementsAre(Turns{0, 0}, Turns{4, 2}, Turns{3, 1}, Turns{0, 2}));
  // The check says how it read the file, from the reading of the data folder it makes.
  TempFolder folder;
  folder.write("JtpAy1.txt", "Ana\r\n");
  folder.write("Practicas.txt", practicas);
  // The notes are part of what ReadInputLists returns, not of InputLists or of the log, so this
  // test needs real files and a collecting log.
  ProblemLog log(ProblemLog::Mode::CollectAll);
  const auto reading = ReadInputLists(kJtpAy1, folder.path(), log);
  // Exactly one note: the staff list, read with ',', adds none.
  ASSERT_EQ(reading.notes.size(), 1u);
  EXPECT_EQ(reading.notes.front().message(),
            "Archivo " + PathText(folder.path() / "Practicas.txt") +
                ": usa «;» como separador (una planilla con configuración regional española): se leyó así");
}

TEST(ParseInputLists, SemicolonsOnlyWhereTheWholeFileAgrees) {
  const struct {
    const char* name;
    std::string practicas;
    std::string outcome;  // the first course's name, or the error
  } cases[] = {
      {"a comma file with a semicolon in a name", "Qu\xEDmica; Lab,3,1\r\n", "Química; Lab"},
      {"one line with commas", "An\xE1lisis;4;2\r\nF\xEDsica,3,1\r\n",
       "Archivo Practicas.txt, línea 1: la materia «Análisis;4;2»: faltan los números de turnos (deben ser "
       "dos). Puede "
       "deberse al «;» de la línea 1: el programa separa los datos con «,» (o con «;» cuando todas las "
       "líneas "
       "tienen el nombre y los dos números separados con «;»)"},
      {"a line with one number", "An\xE1lisis;4;2\r\nF\xEDsica;3\r\n",
       "Archivo Practicas.txt, línea 1: la materia «Análisis;4;2»: faltan los números de turnos (deben ser "
       "dos). Puede "
       "deberse al «;» de la línea 1: el programa separa los datos con «,» (o con «;» cuando todas las "
       "líneas "
       "tienen el nombre y los dos números separados con «;»)"},
  };
  for (const auto& c : cases) {
    const auto lists = ParseInputLists(kJtpAy1, {"Ana", "JtpAy1.txt"}, {c.practicas, "Practicas.txt"}, {});
    // The row doesn't say whether it should load, but the two kinds of outcome can't be confused:
    // an error message begins with "Archivo", a course name here does not.
    if (lists.ok()) {
      // Index 1 is the first real course, after "NINGUNA". It is converted because the expected
      // text is UTF-8.
      EXPECT_EQ(Windows1252ToUtf8(lists->courses[1]), c.outcome) << c.name;
    } else {
      EXPECT_EQ(lists.error().message(), c.outcome) << c.name;
    }
  }
}

struct ErrorCase {
  const char* name;
  const CategoryProfile* profile;
  std::string staff;
  std::string courses;
  std::string optional;
  std::string message;
};

TEST(ParseInputLists, ErrorsNameTheFileTheLineAndTheProblem) {
  const ErrorCase cases[] = {
      {"empty staff list", &kProf, "", "A", "", "Archivo Profes.txt: no contiene ningún nombre"},
      {"staff list of blank lines", &kJtpAy1, "\r\n  \r\n", "A,1,1", "",
       "Archivo Profes.txt: no contiene ningún nombre"},
      {"quote left open", &kProf, "Ana\r\n\"Beto\r\n", "A", "",
       "Archivo Profes.txt, línea 2: hay unas comillas sin cerrar"},
      {"practical course without numbers", &kJtpAy1, "Ana", "F\xEDsica,1,1\r\nQu\xEDmica\r\n", "",
       "Archivo Practicas.txt, línea 2: la materia «Química»: faltan los números de turnos (deben ser dos)"},
      {"practical course with one number", &kAySeg, "Ana", "F\xEDsica,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: faltan los números de turnos (deben ser dos)"},
      {"blank line between the practical courses", &kJtpAy1, "Ana", "F\xEDsica,1,1\r\n\r\nQu\xEDmica,1,1\r\n",
       "",
       "Archivo Practicas.txt, línea 2: la línea está en blanco: sería una materia sin nombre y cambiaría el "
       "número de las siguientes, con el que se guardan las opciones elegidas: bórrela"},
      {"blank line between the staff", &kProf, "Ana\r\n \r\nBeto", "A", "",
       "Archivo Profes.txt, línea 2: la línea está en blanco: sería un docente sin nombre y pasaría a los "
       "siguientes a otra fila de los datos guardados: bórrela"},
      {"blank line between the theoretical courses", &kProf, "Ana", "A\n\nB", "",
       "Archivo Teoricas.txt, línea 2: la línea está en blanco: sería una materia sin nombre y cambiaría el "
       "número de las siguientes, con el que se guardan las opciones elegidas: bórrela"},
      {"empty number", &kJtpAy1, "Ana", "F\xEDsica,,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: falta la cantidad de turnos"},
      {"not a whole number", &kJtpAy1, "Ana", "A,1,1\r\nF\xEDsica,dos,1\r\n", "",
       "Archivo Practicas.txt, línea 2: la materia «Física»: «dos» no es un número entero"},
      {"fraction", &kAySeg, "Ana", "F\xEDsica,1,1.5\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: «1.5» no es un número entero"},
      {"out of range", &kJtpAy1, "Ana", "F\xEDsica,40000,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Física»: «40000» está fuera del rango de 0 a 32767"},
      {"line that ends after one number, before the next course", &kJtpAy1, "Ana",
       "\xC1lgebra,2\r\nF\xEDsica,1,1\r\n", "",
       "Archivo Practicas.txt, línea 1: la materia «Álgebra»: faltan los números de turnos (deben ser dos)"},
      {"negative turns, the other category's number", &kJtpAy1, "Ana", "F\xEDsica,1\r\n-2\r\n", "",
       "Archivo Practicas.txt, línea 2: la materia «Física»: la cantidad de turnos no puede ser negativa "
       "(-2)"},
      // A list's findings are told before the problems of its names or courses, wherever they
      // stand; the staff list's before the courses'.
      {"a name twice before a blank line", &kProf, "Ana\r\nAna\r\n \r\nBeto", "A", "",
       "Archivo Profes.txt, línea 3: la línea está en blanco: sería un docente sin nombre y pasaría a los "
       "siguientes a otra fila de los datos guardados: bórrela"},
      {"a bad number before a blank line", &kJtpAy1, "Ana", "F\xEDsica,dos,1\r\n\r\nQu\xEDmica,1,1\r\n", "",
       "Archivo Practicas.txt, línea 2: la línea está en blanco: sería una materia sin nombre y cambiaría el "
       "número de las siguientes, con el que se guardan las opciones elegidas: bórrela"},
      {"problems in both lists", &kAySeg, "Ana\r\n\"Beto\r\n", "F\xEDsica,dos,1\r\n", "",
       "Archivo Profes.txt, línea 2: hay unas comillas sin cerrar"},
  };
  for (const auto& c : cases) {
    // Three items per course (a name and two numbers) means the category reads the practical file,
    // so the expected messages name that one; otherwise they name the theoretical one.
    const auto lists =
        ParseInputLists(*c.profile, {c.staff, "Profes.txt"},
                        {c.courses, c.profile->itemsPerCourse == 3 ? "Practicas.txt" : "Teoricas.txt"},
                        {c.optional, "OptNoReg.txt"});
    ASSERT_FALSE(lists.ok()) << c.name;
    EXPECT_EQ(lists.error().message(), c.message) << c.name;
  }
}

// Builds numbered lines: Lines(2, ",1,1") gives "n0,1,1" and "n1,1,1". The names must differ,
// because a staff list with a repeated name is refused before its size could be tested. The suffix
// is turned into a string since a string and a string_view can't be joined with +.
std::string Lines(int count, std::string_view suffix = "") {
  std::string text;
  for (int i = 0; i < count; ++i) text += "n" + std::to_string(i) + std::string(suffix) + "\r\n";
  return text;
}

TEST(ParseInputLists, NoListHoldsMoreEntriesThanSixteenBitsCanNumber) {
  // The limit counts courses without "NINGUNA". With 32767 of them the last index is 32767, the
  // highest a 16-bit signed number holds.
  EXPECT_TRUE(ParseInputLists(kProf, {Lines(32767), "p"}, {Lines(32767), "t"}, {"", "o"}).ok());
  const auto staff = ParseInputLists(kProf, {Lines(32768), "Profes.txt"}, {"A", "t"}, {"", "o"});
  ASSERT_FALSE(staff.ok());
  EXPECT_EQ(
      staff.error().message(),
      "Archivo Profes.txt, línea 32768: tiene más de 32767 elementos, el máximo que admite el programa");
  // The practical file is limited by courses, not by items: at three items each, 32767 courses
  // hold 98301 items and are still within the limit, so the error falls on the line of course
  // 32768.
  const auto practical = ParseInputLists(kJtpAy1, {"A", "p"}, {Lines(32768, ",1,1"), "Practicas.txt"}, {});
  ASSERT_FALSE(practical.ok());
  EXPECT_EQ(practical.error().line, 32768);
  // Each file is within the limit by itself, but 32000 + 768 = 32768 is one too many. The excess
  // belongs to the sum, so the error names the optional file and gives no line.
  const auto optional = ParseInputLists(kProf, {"A", "p"}, {Lines(32000), "t"}, {Lines(768), "OptNoReg.txt"});
  ASSERT_FALSE(optional.ok());
  EXPECT_EQ(
      optional.error().message(),
      "Archivo OptNoReg.txt: con las materias regulares suma más de 32767 materias, el máximo que admite "
      "el programa");
  // 32000 + 767 = 32767 just fits. The optional names repeat regular ones (n0, n1 and so on),
  // which loading accepts: the refusal of repeated names holds for the staff list, not between
  // course lists.
  EXPECT_TRUE(ParseInputLists(kProf, {"A", "p"}, {Lines(32000), "t"}, {Lines(767), "o"}).ok());
}

// ---- From the data folder

TEST(LoadInputLists, FindsTheFilesWhateverTheirLetterCase) {
  TempFolder folder;
  // The three files also differ in how their lines end: LF here, CR alone in the next and no line
  // end in the last. All must give the same kind of list.
  folder.write("PROFES.TXT", "Ana\nBeto\n");
  folder.write("teoricas.txt", "A\rB\r");
  folder.write("OptNoReg.TXT", "C");
  const auto lists = LoadInputLists(kProf, folder.path());
  ASSERT_TRUE(lists.ok()) << lists.error().message();
  EXPECT_THAT(lists->staff, ElementsAre("Ana", "Beto"));
  EXPECT_THAT(lists->courses, ElementsAre("NINGUNA", "A", "B", "C"));
}

TEST(LoadInputLists, AMissingFileSaysWhereItWasLookedFor) {
  TempFolder folder;
  folder.write("Profes.txt", "Ana\r\n");
  folder.write("Teoricas.txt", "A\r\n");
  // The optional file must exist even when the department has no such courses: an empty one loads,
  // a missing one is an error.
  const auto lists = LoadInputLists(kProf, folder.path());
  ASSERT_FALSE(lists.ok());
  EXPECT_EQ(lists.error().message(), "Archivo " + PathText(folder.path() / "OptNoReg.txt") + ": no existe");

  const auto assistants = LoadInputLists(kAySeg, folder.path());
  ASSERT_FALSE(assistants.ok());
  // The practical course file is missing too, but the staff list's error is the one returned.
  EXPECT_EQ(assistants.error().file, PathText(folder.path() / "AySeg.txt"));
}

TEST(LoadInputLists, ParseErrorsNameTheResolvedFile) {
  TempFolder folder;
  folder.write("JtpAy1.txt", "Ana\r\n");
  // Written in lower case so the error shows the name found on disk, not the spelling the program
  // looks for. The bad value is the second number, which JtpAy1 keeps only in column 1, and it
  // still stops the loading.
  folder.write("practicas.txt", "A,1,x\r\n");
  const auto lists = LoadInputLists(kJtpAy1, folder.path());
  ASSERT_FALSE(lists.ok());
  EXPECT_EQ(lists.error().file, PathText(folder.path() / "practicas.txt"));
  EXPECT_EQ(lists.error().line, 1);
}

TEST(LoadInputLists, TheSampleDepartmentLoadsForEveryCategory) {
  const auto examples = testing::SourceDir() / "examples";
  // Runs on the example files kept with the sources, so a change to those files or to the reading
  // rules that makes them disagree shows up here for each category.
  for (const auto& profile : AllProfiles()) {
    const auto lists = LoadInputLists(profile, examples);
    ASSERT_TRUE(lists.ok()) << profile.keyName << ": " << lists.error().message();
    EXPECT_GT(lists->staffCount(), 1) << profile.keyName;
    EXPECT_GT(lists->regularCourseCount, 1) << profile.keyName;
    EXPECT_EQ(lists->courses[0], "NINGUNA");
    if (profile.hasOptionalCourse) {
      EXPECT_GT(lists->optionalCourseCount(), 0);
    } else {
      // One row per course, "NINGUNA" included; if the sizes differed, a valid course index could
      // fall outside courseTurns.
      EXPECT_EQ(lists->courseTurns.size(), lists->courses.size());
    }
  }
}

}  // namespace
}  // namespace tarvelo
