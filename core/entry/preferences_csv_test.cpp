/*
 * These tests feed short sheets, written as string literals, to the CSV reader and compare its
 * whole result: the rows found, the problems in order, and the columns it missed or did not use.
 * Most of them go through one set of helper functions that supplies a tiny fixed department, so
 * the course and member numbers they expect are positions in that department's lists. Two
 * parameterized suites run tables of cases, one for column titles and one for problem messages.
 * Separate tests cover long sheets, repeated names, UTF-16 input and the writing of a table back
 * to CSV.
 */
#include "entry/preferences_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/windows1252.h"

namespace tarvelo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Strips only the space character, not tabs. Text made of nothing but spaces becomes empty: the
// first search returns npos, so everything is erased, and the second returns npos too, which plus
// one is 0.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The result is dereferenced without a check, so the text passed must have a Windows-1252 form.
// The lists hold names in that encoding while the sheets and the expected messages are UTF-8.
std::string Cp1252(std::string_view utf8) { return *Utf8ToWindows1252(utf8); }

// A small professors' department; the last two members share a name.
InputLists SmallLists() {
  InputLists lists;
  lists.staff = {Cp1252("Acosta Natalia"), Cp1252("Núñez, Ana Belén"), Cp1252("Gómez Leo"),
                 Cp1252("Gómez Leo")};
  // Index 0 stands for no course. The next `regularCourseCount` entries are the regular ones, here
  // 1 to 3, and what follows is optional: «Robótica» at index 4 is optional course 1, because
  // optional courses are counted from 1 after the regular ones (4 - 3).
  lists.courses = {"NINGUNA", Cp1252("Física I"), Cp1252("Física II"), Cp1252("Química General"),
                   Cp1252("Robótica")};
  lists.regularCourseCount = 3;
  return lists;
}

const CategoryProfile& Prof() { return ProfileOf(CategoryKey::Prof); }

// Builds fresh lists on every call, so a test that needs other lists calls ReadPreferencesCsv
// itself.
CsvPreferences Read(std::string_view text, const CategoryProfile& profile = Prof()) {
  return ReadPreferencesCsv(profile, SmallLists(), text, "hoja.csv");
}

// Renders each problem as "line member: text". A problem tied to no member leaves that part empty,
// which is why such expectations begin with "1 : " or "0 : ".
std::vector<std::string> ProblemTexts(const CsvPreferences& sheet) {
  std::vector<std::string> texts;
  for (const auto& problem : sheet.problems) {
    texts.push_back(std::to_string(problem.line) + " " + problem.member + ": " + problem.text);
  }
  return texts;
}

struct HeaderCase {
  const char* header;
  const char* column;  // "Docente", "Turnos", "Opción k", "Optativa", or "" for a column not used
};

// GoogleTest finds this by argument-dependent lookup and shows the title in failure messages.
// Without it the struct would be printed as raw bytes, mostly pointer values.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << '"' << c.header << '"'; }

class HeaderMatching : public ::testing::TestWithParam<HeaderCase> {};

// The header cell is put in place of the column it should name (or added), and the row's
// value must land there.
TEST_P(HeaderMatching, NamesTheColumnWhateverTheCaseAccentsAndBlanks) {
  // Three layouts come out of one title. «Nombre» for «Docente» gives "Nombre;Turnos", «Cant
  // Turnos» gives "Docente;Cant Turnos", and any other title becomes a third column, as in
  // "Docente;Turnos;opcion1" with «Física II» below it.
  const std::string column = GetParam().column;
  std::string header = column == "Docente" ? GetParam().header : "Docente";
  header += column == "Turnos" ? std::string(";") + GetParam().header : ";Turnos";
  std::string row = "Acosta Natalia;2";
  // A title that should go unused also gets a value, «Física II», so the checks below show that
  // the value of an unused column reaches no option.
  if (column != "Docente" && column != "Turnos") {
    header += std::string(";") + GetParam().header;
    row += column == "Optativa" ? ";Robótica" : ";Física II";
  }
  const auto sheet = Read(header + "\r\n" + row + "\r\n");

  ASSERT_THAT(ProblemTexts(sheet), IsEmpty());
  // Must stay an ASSERT: `rows[0]` is taken right after it.
  ASSERT_EQ(sheet.rows.size(), 1u);
  const auto& entries = sheet.rows[0].entries;
  EXPECT_EQ(entries.staff, 0);
  EXPECT_EQ(entries.turnsText, "2");
  std::array<int, 4> options{};
  // «Física II» is course 2, so a title for option k must put 2 at index k - 1 and leave the
  // others at 0. For titles of other columns nothing matches and the expected array stays all
  // zeros.
  for (int k = 1; k <= 4; ++k) {
    if (column == "Opción " + std::to_string(k)) options[static_cast<std::size_t>(k - 1)] = 2;
  }
  EXPECT_EQ(entries.options, options);
  EXPECT_EQ(entries.optionalCourse, column == "Optativa" ? 1 : 0);
  if (column.empty()) {
    EXPECT_THAT(sheet.unusedColumns, ElementsAre(Trimmed(GetParam().header)));
  } else {
    EXPECT_THAT(sheet.unusedColumns, IsEmpty());
  }
}

// Several entries differ by little on purpose of coverage: «Nombre» and «Nombre del docente» name
// the staff column but «Nombre de usuario» does not, so a matching prefix alone cannot decide. One
// title also has two blanks between its words.
const HeaderCase kHeaderCases[] = {
    {"Nombre", "Docente"},
    {"  PROFESOR ", "Docente"},
    {"Apellido y nombre", "Docente"},
    {"Cant Turnos", "Turnos"},
    {"Cantidad de turnos", "Turnos"},
    {"Cant. de turnos a cubrir", "Turnos"},
    {"Opción 1", "Opción 1"},
    {"opcion1", "Opción 1"},
    {"Primera opción", "Opción 1"},
    {"1ª opción", "Opción 1"},
    {"SEGUNDA OPCIÓN", "Opción 2"},
    {"Preferencia 3", "Opción 3"},
    {"Opcion4", "Opción 4"},
    {"Cuarta  preferencia", "Opción 4"},
    {"Optativa no regular", "Optativa"},
    {"Materias que prefiere [Segunda opción]", "Opción 2"},
    {"Materias [Otra]", ""},
    {"Marca temporal", ""},
    // A longer title that starts with the column's name or holds it.
    {"Opción 1 (la que más prefiere)", "Opción 1"},
    {"¿Segunda opción?", "Opción 2"},
    {"¿Cuántos turnos puede cubrir?", "Turnos"},
    {"Materia elegida en tercera opción", "Opción 3"},
    {"Nombre de usuario", ""},
    {"Nombre del docente", "Docente"},
    {"Dirección de correo electrónico", ""},
};

// No name generator is given, since these titles hold blanks and signs that test names may not
// contain. The cases are numbered instead, and PrintTo tells which title a number is.
INSTANTIATE_TEST_SUITE_P(PreferencesCsv, HeaderMatching, ::testing::ValuesIn(kHeaderCases));

// The same «Optativa» title that the other profile reads must land among the unused columns here,
// and must not be listed as missing either. Columns that are absent are reported apart from the
// problems, so a sheet with only names and turns is still accepted.
TEST(PreferencesCsv, AssistantsHaveNoOptionalColumn) {
  const auto sheet =
      Read("Docente;Turnos;Optativa\r\nAcosta Natalia;1;Robótica\r\n", ProfileOf(CategoryKey::JtpAy1));
  EXPECT_THAT(ProblemTexts(sheet), IsEmpty());
  EXPECT_THAT(sheet.unusedColumns, ElementsAre("Optativa"));
  EXPECT_THAT(sheet.missingColumns, ElementsAre("Opción 1", "Opción 2", "Opción 3", "Opción 4"));
}

// `name` becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores. `text` is a C string and ends at its first NUL byte, so a sheet that
// holds NULs cannot be a case here.
struct SheetProblemCase {
  const char* name;
  const char* text;
  std::vector<std::string> problems;  // "line member: text"
};

void PrintTo(const SheetProblemCase& c, std::ostream* os) { *os << c.name; }

class SheetProblems : public ::testing::TestWithParam<SheetProblemCase> {};

// Compares the complete list, so an extra, missing or reordered problem fails the case as well as
// a wrong wording.
TEST_P(SheetProblems, AreNamedWithTheirLine) {
  EXPECT_EQ(ProblemTexts(Read(GetParam().text)), GetParam().problems);
}

const SheetProblemCase kSheetProblemCases[] = {
    {"NoStaffColumn",
     "Correo;Turnos;Opción 1\r\nana@x.ar;2;Física I\r\n",
     {"1 : la primera fila debe nombrar las columnas y falta la columna «Docente» (las columnas son Docente, "
      "Turnos, Opción 1 a Opción 4 y Optativa)"}},
    // A title meant as a column and naming none: a problem, so that no option is left out.
    {"ATitleThatLooksLikeAColumn",
     "Docente;Turnos;Opción uno;Opción 2\r\nAcosta Natalia;2;Física I;\r\n",
     {"1 : la columna «Opción uno» no es ninguna de las que lee el programa. ¿Quiso decir «Opción 1»?"}},
    {"TwoLongerTitlesForOneOption",
     "Docente;Opción 1 (la que más prefiere);Opción 1 (si no)\r\n",
     {"1 : dos columnas son «Opción 1»: la 2ª y la 3ª"}},
    {"AMistypedTitle",
     "Docente;Tunros\r\nAcosta Natalia;2\r\n",
     {"1 : la columna «Tunros» no es ninguna de las que lee el programa. ¿Quiso decir «Turnos»?"}},
    {"TwoColumnsForOneOption",
     "Docente;Turnos;Opción 1;Primera opción\r\n",
     {"1 : dos columnas son «Opción 1»: la 3ª y la 4ª"}},
    {"EmptySheet", "\r\n  \r\n,,\r\n", {"0 : el archivo no tiene ninguna fila"}},
    {"UnknownNameWithATypo",
     "Docente;Turnos\r\nAcsota Natalia;1\r\n",
     {"2 : no hay ningún docente llamado «Acsota Natalia» en Profes.txt. ¿Quiso decir «Acosta Natalia»?"}},
    {"NameMissingWordsOfTheList",
     "Docente;Turnos\r\nnunez ana;1\r\n",
     {"2 : no hay ningún docente llamado «nunez ana» en Profes.txt. ¿Quiso decir «Núñez, Ana Belén»?"}},
    {"NameOfTwoMembers",
     "Docente;Turnos\r\ngomez leo;1\r\n",
     {"2 : hay 2 docentes llamados «gomez leo» en Profes.txt: no se sabe a cuál corresponde esta fila"}},
    {"ValuesWithoutName", "Docente;Turnos;Opción 1\r\n;2;Física I\r\n", {"2 : falta el nombre del docente"}},
    {"OptionalCourseAsAnOption",
     "Docente;Turnos;Opción 2\r\nAcosta Natalia;1;robotica\r\n",
     {"2 Acosta Natalia: Opción 2: «robotica» es una optativa no regular: va en la columna Optativa"}},
    {"RegularCourseAsTheOptional",
     "Docente;Turnos;Optativa\r\nAcosta Natalia;1;Física I\r\n",
     {"2 Acosta Natalia: Optativa: «Física I» no es una optativa no regular: va en una opción"}},
    {"UnknownCourses",
     "Docente;Turnos;Opción 1;Opción 4;Optativa\r\nAcosta Natalia;1;Quimica Genral;Biología;Robotika\r\n",
     {"2 Acosta Natalia: Opción 1: no hay ninguna materia llamada «Quimica Genral» en Teoricas.txt. ¿Quiso "
      "decir "
      "«Química General»?",
      "2 Acosta Natalia: Opción 4: no hay ninguna materia llamada «Biología» en Teoricas.txt",
      "2 Acosta Natalia: Optativa: no hay ninguna optativa llamada «Robotika» en OptNoReg.txt. ¿Quiso decir "
      "«Robótica»?"}},
};

INSTANTIATE_TEST_SUITE_P(PreferencesCsv, SheetProblems, ::testing::ValuesIn(kSheetProblemCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The repeated name goes in at index 3, among the regular courses, and differs from index 1 only
// in case. Raising the count from 3 to 4 keeps «Robótica» the first optional course. The message
// must give both positions, 1 and 3, in place of picking one.
TEST(PreferencesCsv, CourseNamedTwiceInTheListsIsNotGuessed) {
  auto lists = SmallLists();
  lists.courses.insert(lists.courses.begin() + 3, Cp1252("FÍSICA I"));
  lists.regularCourseCount = 4;

  const auto sheet = ReadPreferencesCsv(
      Prof(), lists, "Docente;Turnos;Opción 1\r\nAcosta Natalia;1;fisica i\r\n", "hoja.csv");

  EXPECT_THAT(ProblemTexts(sheet),
              ElementsAre("2 Acosta Natalia: Opción 1: «fisica i» es el nombre de 2 materias de "
                          "Teoricas.txt, la 1ª y la 3ª: no se sabe cuál"));
}

TEST(PreferencesCsv, Utf16SheetIsRefusedWithAHint) {
  // The length is given because the text holds NUL bytes that would otherwise end it: two bytes of
  // byte order mark and two characters of two bytes each make 6. The literal is split after "\xFE"
  // because the D that follows is a hexadecimal digit and would be read as part of the escape.
  const auto sheet =
      Read(std::string("\xFF\xFE"
                       "D\0o\0",
                       6));
  EXPECT_THAT(ProblemTexts(sheet),
              ElementsAre("0 : el archivo está en UTF-16 (como «Texto Unicode» de Excel): "
                          "guárdelo como «CSV UTF-8» o «CSV (delimitado por comas)»"));
  EXPECT_THAT(sheet.rows, IsEmpty());
}

TEST(PreferencesCsv, RowsKeepTheirLinesAndTellBlankRowsApart) {
  const auto sheet = Read(
      "Docente;Turnos;Opción 1;Opción 2;Opción 3;Opción 4;Optativa\r\n"
      "\r\n"
      "núñez, ana belén ; 3 ;FISICA I;ninguna;;Química General;Robótica\r\n"
      "Acosta Natalia;;;;;;\r\n"
      "Acosta Natalia;1;Nada que ver\r\n");

  EXPECT_THAT(
      ProblemTexts(sheet),
      ElementsAre(
          "5 Acosta Natalia: Opción 1: no hay ninguna materia llamada «Nada que ver» en Teoricas.txt"));
  ASSERT_EQ(sheet.rows.size(), 3u);
  EXPECT_EQ(sheet.rows[0].line, 3);
  EXPECT_EQ(sheet.rows[0].staff, 1);
  EXPECT_FALSE(sheet.rows[0].blank);
  EXPECT_TRUE(sheet.rows[0].resolved);
  EXPECT_EQ(sheet.rows[0].entries.turnsText, "3");
  // An empty cell and «ninguna» both read as 0, so the cells «FISICA I», «ninguna», empty and
  // «Química General» give 1, 0, 0, 3.
  EXPECT_EQ(sheet.rows[0].entries.options, (std::array<int, 4>{1, 0, 0, 3}));
  EXPECT_EQ(sheet.rows[0].entries.optionalCourse, 1);
  EXPECT_EQ(sheet.rows[1].line, 4);
  EXPECT_TRUE(sheet.rows[1].blank);
  // The unknown course reads as "NINGUNA" so that the row's other checks can still be made.
  EXPECT_FALSE(sheet.rows[2].resolved);
  EXPECT_EQ(sheet.rows[2].entries.options, (std::array<int, 4>{}));
}

// A sheet long enough that its staff names are looked up on several threads says of each
// row what the same rows say read a few at a time (one thread): the same problems, in the
// same order, with the same suggestions, and the same members found.
TEST(PreferencesCsv, ALongSheetSaysOfEachRowWhatItsRowsSayAFewAtATime) {
  InputLists lists;
  // The last name, number 5999, is the one listed twice. Since 5999 % 5 is 4, no row of the "as
  // listed" kind asks for it, so those rows each match exactly one member.
  constexpr int kMembers = 6000;
  for (int i = 0; i < kMembers; ++i) lists.staff.push_back(Cp1252("Pérez Núñez " + std::to_string(i)));
  lists.staff.push_back(lists.staff.back());  // a name twice
  lists.courses = {"NINGUNA", Cp1252("Física I")};
  lists.regularCourseCount = 1;
  const auto& profile = ProfileOf(CategoryKey::JtpAy1);
  // Each row's name: as listed, a typing mistake, a word short, the name listed twice, or
  // nothing like any name.
  const auto nameOfRow = [](int i) {
    switch (i % 5) {
      case 0:
        return "Pérez Núñez " + std::to_string(i);
      case 1:
        return "Perez Nuñes " + std::to_string(i);
      case 2:
        return "Núñez " + std::to_string(i);
      case 3:
        return "Pérez Núñez " + std::to_string(kMembers - 1);
      default:
        return std::string("Zapata");
    }
  };
  const std::string header = "Docente;Turnos;Opción 1;Opción 2;Opción 3;Opción 4\r\n";
  const auto sheetOf = [&](int first, int last) {
    std::string text = header;
    for (int i = first; i < last; ++i) text += nameOfRow(i) + ";1;Física I;;;\r\n";
    return text;
  };
  // Leaves line numbers out, because the same row has another line in a short sheet than in the
  // long one. Problems come first and rows after them, an order the joined parts must reproduce.
  const auto said = [](const CsvPreferences& sheet) {
    std::vector<std::string> texts;
    for (const auto& problem : sheet.problems) texts.push_back(problem.member + ": " + problem.text);
    for (const auto& row : sheet.rows) texts.push_back("fila de " + std::to_string(row.staff));
    return texts;
  };

  const auto whole = ReadPreferencesCsv(profile, lists, sheetOf(0, kMembers), "hoja.csv");
  std::vector<std::string> byParts;
  // Must divide kMembers (6000 / 500 gives 12 parts). Otherwise the last part would hold rows
  // beyond kMembers that the whole sheet does not have.
  constexpr int kPart = 500;
  std::vector<std::string> rowsByParts;
  for (int first = 0; first < kMembers; first += kPart) {
    const auto part = said(ReadPreferencesCsv(profile, lists, sheetOf(first, first + kPart), "hoja.csv"));
    // Sorts each part's texts by their prefix into problems and rows. Joined as they come, the
    // rows of one part would stand before the problems of the next, while the whole sheet gives
    // all its problems first.
    for (const auto& text : part) (text.rfind("fila de ", 0) == 0 ? rowsByParts : byParts).push_back(text);
  }
  byParts.insert(byParts.end(), rowsByParts.begin(), rowsByParts.end());

  EXPECT_EQ(said(whole), byParts);
  // Guards the index below, and keeps the comparison above from passing with no problem found on
  // either side.
  ASSERT_FALSE(whole.problems.empty());
  // Row 0 holds an exact name, so the first problem belongs to row 1, «Perez Nuñes 1».
  EXPECT_THAT(whole.problems[0].text, ::testing::HasSubstr("¿Quiso decir «Pérez Núñez 1»?"));
}

TEST(PreferencesCsv, WritesTheTableForSpanishSpreadsheets) {
  // Four members by six fields: turns, the four options and the optional course. Members 0 and 3
  // are never filled in and must come out with empty cells, whereas turns set to 0 must be written
  // as "0".
  PreferenceTable table(4, 6);
  const std::vector<PreferenceCell> recorded{2, 1, 3, 0, 0, 1};
  // Course 9 and optional course 7 lie past the ends of the lists (3 regular, 1 optional), so they
  // must be written as «¿materia 9?» and «¿optativa 7?» and not be dropped.
  const std::vector<PreferenceCell> afterShortenedLists{0, 9, 0, 0, 0, 7};
  for (int field = 0; field < 6; ++field) {
    table.cell(1, field) = recorded[static_cast<std::size_t>(field)];
    table.cell(2, field) = afterShortenedLists[static_cast<std::size_t>(field)];
  }

  // The byte order mark has a literal of its own because the D of «Docente» would extend its last
  // hexadecimal escape. The name with a comma is expected in quotes although the separator is a
  // semicolon.
  EXPECT_EQ(FormatPreferencesCsv(Prof(), SmallLists(), table),
            "\xEF\xBB\xBF"
            "Docente;Turnos;Opción 1;Opción 2;Opción 3;Opción 4;Optativa\r\n"
            "Acosta Natalia;;;;;;\r\n"
            "\"Núñez, Ana Belén\";2;Física I;Química General;;;Robótica\r\n"
            "Gómez Leo;0;¿materia 9?;;;;¿optativa 7?\r\n"
            "Gómez Leo;;;;;;\r\n");
}

}  // namespace
}  // namespace tarvelo
