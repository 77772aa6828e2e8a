#include "data/workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/workbook_writer.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

using ::testing::HasSubstr;

// Workbooks saved by LibreOffice Calc (core/entry/testdata/workbooks/make_fixtures.sh).
std::string Fixture(const std::string& name) {
  return testing::ReadFileBytes(testing::SourceDir() / "core/entry/testdata/workbooks" / name);
}

TEST(WorkbookTest, NamesCellsAsSpreadsheetsDo) {
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto& [index, letters] : cases) EXPECT_EQ(ColumnLetters(index), letters) << index;
  EXPECT_EQ(CellName(1, 3), "B3");
}

#if TARVELO_WORKBOOKS

// The export of the sample department, opened in Calc and saved in either format: the same
// rows, with the blank cells and Calc's repeated empty cells left out.
TEST(WorkbookTest, ReadsTheFirstSheetOfBothFormatsAsCalcSavesThem) {
  for (const auto& [file, format] : {std::pair{"prof_export.xlsx", WorkbookFormat::Xlsx},
                                     std::pair{"prof_export.ods", WorkbookFormat::Ods}}) {
    const auto sheet = ReadWorkbook(Fixture(file), file);
    ASSERT_TRUE(sheet.ok()) << sheet.error().message();
    EXPECT_EQ(sheet->format, format);
    EXPECT_EQ(sheet->name, "prof_export");
    EXPECT_EQ(sheet->sheetCount, 1);
    ASSERT_EQ(sheet->rows.size(), 26U) << file;  // the header and the 25 members
    EXPECT_EQ(sheet->rows[0].cells, (std::vector<std::string>{"Docente", "Turnos", "Opción 1", "Opción 2",
                                                              "Opción 3", "Opción 4", "Optativa"}));
    const auto& first = sheet->rows[1];
    EXPECT_EQ(first.row, 2);
    EXPECT_EQ(first.cells, (std::vector<std::string>{"Acosta Natalia", "2", "Análisis Matemático I",
                                                     "Análisis Matemático II", "Cálculo Numérico"}));
    EXPECT_EQ(first.kinds[0], CellKind::Text);
    EXPECT_EQ(first.kinds[1], CellKind::Number);
    EXPECT_EQ(sheet->rows[3].cells, std::vector<std::string>{"Álvarez Yanina"}) << "a member with no data";
  }
}

// What a sheet of preferences never holds, and what is no workbook, each refused with the
// file's name and, where there is one, the cell; nothing is read from it.
TEST(WorkbookTest, RefusesWhatCannotBeReadAsItWasMeant) {
  const auto good = Fixture("prof_export.xlsx");
  std::string flipped = good;
  for (std::size_t i = flipped.size() / 3; i < flipped.size() / 3 + 64; ++i) flipped[i] = '\x55';
  std::string huge = good;
  huge.resize(kMaxWorkbookBytes + 1, '\0');
  struct Case {
    std::string name;
    std::string bytes;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"formula.xlsx", Fixture("formula.xlsx"), "la celda B2 tiene una fórmula"},
      {"formula.ods", Fixture("formula.ods"), "la celda B2 tiene una fórmula"},
      {"merged.xlsx", Fixture("merged.xlsx"), "las celdas B2:C2 están combinadas"},
      {"merged.ods", Fixture("merged.ods"), "las celdas B2:C2 están combinadas"},
      {"truncated.xlsx", good.substr(0, good.size() / 2), "el archivo está dañado"},
      {"flipped.xlsx", flipped, "el archivo está dañado"},
      {"huge.xlsx", huge, "ocupa más de 50 MB"},
      // The directory says 101 MB: refused before anything is inflated.
      {"bomb.xlsx", Fixture("bomb.xlsx"), "ocuparía más de 100 MB"},
      // The directory says 100 bytes of a member that inflates to 1 MB: never beyond them.
      {"lying.xlsx", Fixture("lying.xlsx"), "xl/workbook.xml no se puede descomprimir"},
      // Entities that expand a thousand times a thousand times: the declaration is refused.
      {"laughs.xlsx", Fixture("laughs.xlsx"), "xl/workbook.xml declara un tipo de documento"},
      {"other.zip", Fixture("other.zip"),
       "es un archivo comprimido .zip, no una planilla: guárdela como .xlsx, "
       ".ods o CSV"},
  };
  for (const auto& c : cases) {
    const auto sheet = ReadWorkbook(c.bytes, c.name);
    ASSERT_FALSE(sheet.ok()) << c.name;
    EXPECT_EQ(sheet.error().file, c.name);
    EXPECT_THAT(sheet.error().reason, HasSubstr(c.reason)) << c.name;
  }
}

// OpenDocument's repetitions written out stay within a sheet's size: a cell repeated over
// two million places, a text of spaces longer than a cell holds, are refused, not unpacked.
TEST(WorkbookTest, RepetitionsAreRefusedBeyondWhatASheetHolds) {
  const auto content = [](const std::string& rows) {
    return std::map<std::string, std::string>{
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
         "<table:table table:name=\"Hoja1\">" +
             rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}};
  };
  const std::string cell =
      "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";
  const auto small = ReadWorkbookMembers(
      content(
          "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell "
          "table:number-columns-repeated=\"2\" "
          "office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
          "<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row>"
          "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell/></table:table-row>"),
      "hoja.ods");
  ASSERT_TRUE(small.ok()) << small.error().message();
  ASSERT_EQ(small->rows.size(), 3U) << "the empty repetitions are only counted";
  EXPECT_EQ(small->rows[2].row, 3);
  EXPECT_EQ(small->rows[2].cells, (std::vector<std::string>{"x", "x"}));

  for (const auto& rows :
       {"<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
        "table:number-columns-repeated=\"2000\" "
        "office:value-type=\"string\"><text:p>x</text:p></table:table-cell></table:table-row>",
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p><text:s text:c=\"30000\"/>"
        "<text:s text:c=\"30000\"/></text:p></table:table-cell></table:table-row>"}) {
    const auto large = ReadWorkbookMembers(content(rows), "hoja.ods");
    ASSERT_FALSE(large.ok());
    EXPECT_THAT(large.error().reason, HasSubstr("la hoja es más grande de lo que una planilla puede ser"));
  }
  EXPECT_TRUE(
      ReadWorkbookMembers(content("<table:table-row>" + cell + "</table:table-row>"), "hoja.ods").ok());
}

#endif

TEST(WorkbookTest, NamesFilesThatAreNoSheetByWhatTheyAre) {
  EXPECT_EQ(KnownNonSheetKind(Fixture("prof_export.xls")), "un libro de Excel 97-2003 (.xls)");
  EXPECT_EQ(KnownNonSheetKind(Fixture("prof_export.pdf")), "un documento PDF");
  // What Excel saves with a password: a compound document holding an encrypted package.
  std::string encrypted = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(500, '\0');
  for (const char c : std::string_view("EncryptedPackage")) encrypted += std::string{c, '\0'};
  EXPECT_THAT(KnownNonSheetKind(encrypted).value_or(""), HasSubstr("un libro protegido con contraseña"));
  EXPECT_EQ(KnownNonSheetKind("Docente;Turnos\r\n"), std::nullopt);
  EXPECT_EQ(KnownNonSheetKind(Fixture("prof_export.xlsx")), std::nullopt) << "a zip is looked into";
  EXPECT_TRUE(LooksLikeZip(Fixture("prof_export.ods")));
}

#if TARVELO_WORKBOOKS

// What the writer writes reads back as written: texts, whole numbers as numbers, the sheets
// in order (a hidden one counted), empty cells in the middle of a row kept as empty.
TEST(WorkbookWriterTest, WritesWhatTheReaderReadsBack) {
  SheetToWrite first;
  first.name = "Preferencias";
  first.rows = {{"Docente", "Turnos", "Opción 1"}, {"Núñez, Ana Belén", "3", ""}, {"Pérez", "", "Física I"}};
  first.lists = {{2, "Materias", 0, "Materia", "Elija una de la lista."}};
  first.protectedSheet = true;
  first.openColumns = {1, 2};
  SheetToWrite courses;
  courses.name = "Materias";
  courses.rows = {{"Física I"}, {"Química"}};
  courses.headerRow = false;
  courses.hidden = true;
  const auto bytes = WorkbookBytes({first, courses});
  ASSERT_TRUE(bytes.ok()) << bytes.error().message();

  const auto sheet = ReadWorkbook(*bytes, "hoja.xlsx");
  ASSERT_TRUE(sheet.ok()) << sheet.error().message();
  EXPECT_EQ(sheet->name, "Preferencias");
  EXPECT_EQ(sheet->sheetCount, 2);
  ASSERT_EQ(sheet->rows.size(), 3U);
  EXPECT_EQ(sheet->rows[1].cells, (std::vector<std::string>{"Núñez, Ana Belén", "3"}));
  EXPECT_EQ(sheet->rows[1].kinds[1], CellKind::Number);
  EXPECT_EQ(sheet->rows[2].cells, (std::vector<std::string>{"Pérez", "", "Física I"}));
}

#endif

}  // namespace
}  // namespace tarvelo
