/*
 * Checks the reading and writing of sheets through two tables of cases, one for ParseCsv and one
 * for DecodeSpreadsheetText, and through single tests for the open-quote error and for writing a
 * record and reading it back. Each table feeds one parameterised test, so a new case is a new row
 * and needs no code.
 */
#include "data/csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvelo {
namespace {

using ::testing::ElementsAre;
using Fields = std::vector<std::string>;

// One text with the separator and records expected from it. Only the starting line and the fields
// are compared; the record's row number is not.
struct ParseCase {
  const char* name;
  std::string text;
  char separator;
  std::vector<std::pair<int, Fields>> records;  // line, fields
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; failures then show the case's name instead of a dump of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CsvParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParsing, GivesEachRecordWithItsLine) {
  const auto& expected = GetParam();
  const auto csv = ParseCsv(expected.text, "hoja.csv");
  // Has to be an ASSERT: it leaves the test on an error, before csv-> reaches for a value that is
  // not there.
  ASSERT_TRUE(csv.ok()) << csv.error().message();
  EXPECT_EQ(csv->separator, expected.separator);
  std::vector<std::pair<int, Fields>> records;
  for (const auto& record : csv->records) records.emplace_back(record.line, record.fields);
  EXPECT_EQ(records, expected.records);
}

const ParseCase kParseCases[] = {
    {"SemicolonsOutnumberCommas",
     "Docente;Turnos\r\n\"Núñez, Ana\";2\r\n",
     ';',
     {{1, {"Docente", "Turnos"}}, {2, {"Núñez, Ana", "2"}}}},
    {"CommasOutnumberSemicolons",
     "Nombre,Turnos,Nota; libre\nA;B,1,x\n",
     ',',
     {{1, {"Nombre", "Turnos", "Nota; libre"}}, {2, {"A;B", "1", "x"}}}},
    // Separators inside quotes in the header do not count.
    {"QuotedSeparatorsDoNotCount", "\"a;b;c\",d\r\n", ',', {{1, {"a;b;c", "d"}}}},
    {"DoubledQuotesAndEmptyFields",
     "a,\"di \"\"hola\"\"\",,\"\"\r\n",
     ',',
     {{1, {"a", "di \"hola\"", "", ""}}}},
    // A line end inside quotes belongs to the field; the next record's line counts it.
    {"LineEndInsideQuotes",
     "a,\"dos\r\nlíneas\"\r\nb,c\r\n",
     ',',
     {{1, {"a", "dos\r\nlíneas"}}, {3, {"b", "c"}}}},
    {"BareLineFeedsAndCarriageReturns",
     "a,b\nc,d\re,f",
     ',',
     {{1, {"a", "b"}}, {2, {"c", "d"}}, {3, {"e", "f"}}}},
    {"BlankLinesAreEmptyRecords", "a\r\n\r\nb\r\n", ',', {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
    {"TrailingSeparatorGivesAnEmptyField", "a;b;\r\n", ';', {{1, {"a", "b", ""}}}},
    // Not RFC 4180, but what hand-made sheets hold: a quote inside an unquoted field is
    // kept, text after a closing quote is added to the field.
    {"StrayQuotesAreKept", "di 5\" ,\"ab\"c\r\n", ',', {{1, {"di 5\" ", "abc"}}}},
    {"EmptyText", "", ',', {}},
    {"ExcelSeparatorHint", "sep=;\r\na,b;c\r\n", ';', {{2, {"a,b", "c"}}}},
    {"ExcelSeparatorHintAlone", "sep=,", ',', {}},
    // The hint as a spreadsheet saves it again: quoted, or with the sheet's empty cells.
    {"ExcelSeparatorHintQuoted", "\"sep=;\"\r\na;b\r\n", ';', {{2, {"a", "b"}}}},
    {"ExcelSeparatorHintWithEmptyCells", "sep=,,,\r\na,b\r\n", ',', {{2, {"a", "b"}}}},
    {"NotAHint", "sep=,x\r\n", ',', {{1, {"sep=", "x"}}}},
    {"TabSeparated", "a\tb,c\td\r\n", '\t', {{1, {"a", "b,c", "d"}}}},
};

// The case name becomes part of the test's name, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Csv, CsvParsing, ::testing::ValuesIn(kParseCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Csv, QuoteLeftOpenNamesTheLineWhereItOpened) {
  const auto csv = ParseCsv("a,b\r\nc,\"abierta\r\nsigue\r\n", "hoja.csv");
  ASSERT_FALSE(csv.ok());
  EXPECT_EQ(csv.error().message(), "Archivo hoja.csv, línea 2: unas comillas abiertas no se cierran");
}

TEST(Csv, FormattedRecordsReadBackAsTheSameFields) {
  // One field for each reason to quote (comma, semicolon, quote, outer blanks, line end), besides
  // an empty and two plain ones that go unquoted.
  const Fields fields{"Núñez, Ana Belén", "2",    "", "di \"hola\"", "a;b", " blancos ",
                      "dos\r\nlíneas",    "llano"};
  for (const char separator : {';', ','}) {
    const auto text = FormatCsvRecord(fields, separator) + FormatCsvRecord({"x"}, separator);
    // The separator is not passed on; ParseCsv has to find it again. The eight fields leave seven
    // separators outside quotes, while the other kind occurs only inside quotes and is not
    // counted.
    const auto csv = ParseCsv(text, "hoja.csv");
    ASSERT_TRUE(csv.ok()) << csv.error().message();
    ASSERT_EQ(csv->records.size(), 2u);
    EXPECT_EQ(csv->records[0].fields, fields) << separator;
    EXPECT_EQ(csv->records[1].line, 3);
  }
  // The comma forces quotes even though the separator is ';', while the empty field and the inner
  // blank of "Física I" do not.
  EXPECT_EQ(FormatCsvRecord({"Núñez, Ana", "2", "", "Física I"}, ';'), "\"Núñez, Ana\";2;;Física I\r\n");
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string utf8;
  TextEncoding encoding;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class SpreadsheetDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(SpreadsheetDecoding, GivesUtf8AndSaysWhatItRead) {
  const auto decoded = DecodeSpreadsheetText(GetParam().bytes);
  EXPECT_EQ(decoded.utf8, GetParam().utf8);
  EXPECT_EQ(decoded.encoding, GetParam().encoding);
}

// Some literals are split because a hex escape takes in every hex digit that follows: "\xB1a"
// would be read as one escape, not as a byte and the letter a. Plain ASCII is valid UTF-8 and is
// reported as such. One invalid sequence turns the whole text into Windows-1252, where C3 alone is
// Ã and 80 is €.
const DecodeCase kDecodeCases[] = {
    {"Utf8WithBom",
     "\xEF\xBB\xBF"
     "Acu\xC3\xB1"
     "a",
     "Acuña", TextEncoding::Utf8WithBom},
    {"Utf8",
     "Acu\xC3\xB1"
     "a",
     "Acuña", TextEncoding::Utf8},
    {"Ascii", "Acosta", "Acosta", TextEncoding::Utf8},
    {"Windows1252",
     "Acu\xF1"
     "a \x80",
     "Acuña €", TextEncoding::Windows1252},
    // Bytes that only look like a UTF-8 sequence: a lead byte without its continuation.
    {"Windows1252ThatStartsLikeUtf8", "G\xC3mez", "GÃmez", TextEncoding::Windows1252},
    // An overlong form is not UTF-8.
    {"OverlongIsNotUtf8", "\xC0\xAF", "À¯", TextEncoding::Windows1252},
};

INSTANTIATE_TEST_SUITE_P(Csv, SpreadsheetDecoding, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tarvelo
