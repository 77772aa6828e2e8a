/*
 * Checks the text of the distribution report byte for byte and then how it is written to disk.
 * Each test builds input lists and a hand-made Distribution whose entries pair staff indices with
 * a count of turns left uncovered, so no solver runs here. The formatting tests compare the
 * returned string for the professors' layout and for the assistants' layout. The last two write
 * into a temporary folder and look at the resulting files or at the error. Accented letters are
 * single-byte escapes and lines end in CRLF, so re-encoding a literal would break the comparisons.
 */
#include "data/distribution_report.h"

#include <gtest/gtest.h>

#include "data/file_system.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
const CategoryProfile& kJtpAy1 = ProfileOf(CategoryKey::JtpAy1);
const CategoryProfile& kAySeg = ProfileOf(CategoryKey::AySeg);

// Puts "NINGUNA" at index 0, so entry i of a distribution describes lists.courses[i + 1], while
// staff indices start at 0 with no offset.
InputLists Lists(std::vector<std::string> staff, std::vector<std::string> courses) {
  InputLists lists;
  lists.staff = std::move(staff);
  lists.courses = {"NINGUNA"};
  lists.courses.insert(lists.courses.end(), courses.begin(), courses.end());
  lists.regularCourseCount = lists.lastCourseIndex();
  return lists;
}

TEST(DistributionReport, ProfessorsLayout) {
  // Ana covers Álgebra and part of her turns went nowhere; Beto covers two courses;
  // Química stays uncovered; the optional Robótica is covered by Carla.
  auto lists = Lists({"Ana", "Beto", "Mu\xF1oz, Carla", "Dami\xE1n"},
                     {"\xC1lgebra", "F\xEDsica", "Qu\xEDmica", "An\xE1lisis"});
  // Appended after Lists() has set regularCourseCount, so the count still covers just the four
  // regular courses.
  lists.courses.push_back("Rob\xF3tica");  // optional course after the regular ones
  Distribution distribution;
  distribution.courses = {{{0}, 0}, {{1}, 0}, {{}, 1}, {{1}, 0}, {{2}, 0}};
  // Ana (0) is listed as lacking a course although she covers one: the closing section follows
  // this field, not the absence from courses.
  distribution.unassignedStaff = {0, 3};
  EXPECT_EQ(FormatDistributionReport(kProf, lists, distribution),
            "\xC1lgebra ..... Ana\r\n"
            "F\xEDsica ..... Beto\r\n"
            "Qu\xEDmica ..... Nadie\r\n"
            "An\xE1lisis ..... Beto\r\n"
            "Rob\xF3tica ..... Mu\xF1oz, Carla\r\n"
            "\r\n"
            "\r\n"
            "Falta asignar alguna materia a:\r\n"
            "\r\n"
            "Ana,Dami\xE1n\r\n");
}

TEST(DistributionReport, ProfessorsEdgeLines) {
  const auto lists = Lists({"Ana", "Beto"}, {"A", "B"});
  Distribution distribution;
  // Several professors on one course are listed in order, "Nadie" last; a course with
  // nothing at all is its name alone.
  distribution.courses = {{{0, 1}, 1}, {{}, 0}};
  // With unassignedStaff left empty, the closing section shows "----" instead of names.
  EXPECT_EQ(
      FormatDistributionReport(kProf, lists, distribution),
      "A ..... Ana ..... Beto ..... Nadie\r\nB\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n");
}

TEST(DistributionReport, AssistantsLayout) {
  const auto lists =
      Lists({"Ana", "Beto", "Carla"}, {"F\xEDsica I", "F\xEDsica II", "Qu\xEDmica", "Laboratorio"});
  Distribution distribution;
  // Staff come out in the order stored, so {2, 0} gives "Carla, Ana". An entry with neither staff
  // nor missing turns keeps its dots here, unlike in the professors' layout.
  distribution.courses = {
      {{2, 0}, 0},  // a member of several turns first, then one of one turn
      {{1}, 2},     // partly covered
      {{}, 3},      // nobody
      {{}, 0},      // needs no turns
  };
  distribution.unassignedStaff = {0, 2};
  const std::string courseSection =
      "F\xEDsica I......Carla, Ana\r\n"
      "F\xEDsica II......Beto, faltan asignar 2%\r\n"
      "Qu\xEDmica......faltan asignar 3%\r\n"
      "Laboratorio......\r\n"
      "\r\n"
      "\r\n"
      "Falta asignar alguna materia a:\r\n"
      "\r\n"
      "Ana, Carla\r\n";
  // Fills each '%' in a copy of the shared text with the category's noun. The search restarts from
  // the beginning, so a word containing '%' would never finish.
  auto expected = [&](std::string_view word) {
    std::string text = courseSection;
    for (auto at = text.find('%'); at != std::string::npos; at = text.find('%')) text.replace(at, 1, word);
    return text;
  };
  EXPECT_EQ(FormatDistributionReport(kJtpAy1, lists, distribution), expected(" docentes"));
  EXPECT_EQ(FormatDistributionReport(kAySeg, lists, distribution), expected(" ayudantes"));
}

TEST(DistributionReport, AssistantsWithEveryoneAssigned) {
  const auto lists = Lists({"Ana"}, {"A"});
  Distribution distribution;
  // Index 0 appears twice and must print twice; repeated names are not merged.
  distribution.courses = {{{0, 0}, 0}};  // named once per option node
  EXPECT_EQ(FormatDistributionReport(kJtpAy1, lists, distribution),
            "A......Ana, Ana\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n");
}

TEST(DistributionReport, IsWrittenIntoTheDataFolderReplacingTheOldOne) {
  testing::TempFolder folder;
  // Longer than the new report, so an overwrite that failed to truncate would leave a visible
  // tail.
  folder.write("distprof.txt", "informe anterior, mucho m\xE1s largo que el nuevo\r\n");
  // The literal is split because 'a' is a hex digit and would be absorbed into the \xED escape.
  folder.write("DistAySeg.txt",
               "otra categor\xED"
               "a\r\n");
  const auto lists = Lists({"Ana"}, {"A"});
  Distribution distribution;
  distribution.courses = {{{0}, 0}};
  ASSERT_TRUE(WriteDistributionReport(kProf, folder.path(), lists, distribution).ok());
  EXPECT_EQ(folder.read("distprof.txt"),
            "A ..... Ana\r\n\r\n\r\nFalta asignar alguna materia a:\r\n\r\n----\r\n");
  EXPECT_EQ(folder.read("DistAySeg.txt"),
            "otra categor\xED"
            "a\r\n");
  // Just the two reports may remain; a leftover temporary would make the count three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(DistributionReport, AnUnwritableReportIsAnErrorNamingIt) {
  testing::TempFolder folder;
  // A folder bearing the report's name makes the write fail whatever permissions the test runs
  // with.
  fs::create_directory(folder.path() / "DistJtpAy1.txt");
  const auto lists = Lists({"Ana"}, {"A"});
  Distribution distribution;
  distribution.courses = {{{}, 1}};
  const auto status = WriteDistributionReport(kJtpAy1, folder.path(), lists, distribution);
  // Stops the test here on success, since error() is read below.
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().file, (folder.path() / "DistJtpAy1.txt").string());
  EXPECT_EQ(status.error().reason, "es una carpeta, no un archivo");
}

}  // namespace
}  // namespace tarvelo
