// The sample department in examples/ is what a new user first opens, so it must load
// cleanly in every category and its saved files must agree with one another. Expected
// names are written as the Windows-1252 bytes of the files (octal escapes), not as UTF-8.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "data/preference_table.h"
#include "data/text_decoding.h"
#include "data/windows1252.h"
#include "saved/saved_data.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo {

// A category parameter shows as its key name ("Prof") in the tests' names and messages.
void PrintTo(CategoryKey key, std::ostream* os) { *os << ProfileOf(key).keyName; }

namespace {

using Turns = std::array<std::int16_t, 2>;

std::filesystem::path SampleFolder() { return testing::SourceDir() / "examples"; }

InputLists LoadSample(CategoryKey key) {
  auto lists = LoadInputLists(ProfileOf(key), SampleFolder());
  EXPECT_TRUE(lists.ok()) << (lists.ok() ? "" : lists.error().message());
  return lists.ok() ? std::move(lists).value() : InputLists{};
}

// The file's bytes, from the sample folder; `relative` uses "/" as the separator.
std::string SampleBytes(const std::filesystem::path& relative) {
  return testing::ReadFileBytes(SampleFolder() / relative);
}

TEST(SampleDepartment, ProfessorsListsLoad) {
  const InputLists lists = LoadSample(CategoryKey::Prof);
  ASSERT_EQ(lists.staffCount(), 25);
  EXPECT_EQ(lists.staff[0], "Acosta Natalia");
  EXPECT_EQ(lists.staff[1], "Aguirre H\351ctor");
  // Quoted in the file because of the comma; the quotes are not part of the name.
  EXPECT_EQ(lists.staff[16], "N\372\361ez, Ana Bel\351n");
  EXPECT_EQ(lists.staff[17], "P\351rez, Juan Ignacio");
  EXPECT_EQ(lists.staff[24], "Torres Pablo");

  EXPECT_EQ(lists.regularCourseCount, 30);
  ASSERT_EQ(lists.lastCourseIndex(), 35);
  EXPECT_EQ(lists.optionalCourseCount(), 5);
  EXPECT_EQ(lists.courses[0], "NINGUNA");
  EXPECT_EQ(lists.courses[1], "An\341lisis Matem\341tico I");
  EXPECT_EQ(lists.courses[30], "Proyecto Final");
  EXPECT_EQ(lists.courses[31], "Computaci\363n Gr\341fica");
  EXPECT_EQ(lists.courses[35], "T\363picos de Optimizaci\363n Combinatoria");
  EXPECT_TRUE(lists.courseTurns.empty());
}

struct AssistantCase {
  CategoryKey key;
  int staffCount;
  int quotedIndex;
  const char* quotedName;
  // Own and other category's turns of "Análisis Matemático I" (1), "Sistemas Operativos"
  // (16) and "Seminario de Integración" (32), and the sum of the own column.
  Turns firstCourse, operatingSystems, seminar;
  int ownTurnsTotal;
};

void PrintTo(const AssistantCase& c, std::ostream* os) { *os << ProfileOf(c.key).keyName; }

class SampleAssistants : public ::testing::TestWithParam<AssistantCase> {};

TEST_P(SampleAssistants, ListsLoadWithTheirOwnTurnsFirst) {
  const AssistantCase& expected = GetParam();
  const InputLists lists = LoadSample(expected.key);
  ASSERT_EQ(lists.staffCount(), expected.staffCount);
  EXPECT_EQ(lists.staff[static_cast<std::size_t>(expected.quotedIndex)], expected.quotedName);

  ASSERT_EQ(lists.lastCourseIndex(), 35);
  EXPECT_EQ(lists.courses[1], "An\341lisis Matem\341tico I");
  EXPECT_EQ(lists.courses[16], "Sistemas Operativos");
  EXPECT_EQ(lists.courses[32], "Seminario de Integraci\363n");
  EXPECT_EQ(lists.courses[35], "Curso de Nivelaci\363n");

  ASSERT_EQ(lists.courseTurns.size(), 36u);
  EXPECT_EQ(lists.courseTurns[0], (Turns{0, 0}));
  EXPECT_EQ(lists.courseTurns[1], expected.firstCourse);
  EXPECT_EQ(lists.courseTurns[16], expected.operatingSystems);
  EXPECT_EQ(lists.courseTurns[32], expected.seminar);
  int ownTotal = 0;
  for (const auto& turns : lists.courseTurns) ownTotal += turns[0];
  EXPECT_EQ(ownTotal, expected.ownTurnsTotal);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, SampleAssistants,
    ::testing::Values(AssistantCase{CategoryKey::JtpAy1, 40, 17, "Ib\341\361ez, Tom\341s Agust\355n",
                                    Turns{4, 2}, Turns{2, 0}, Turns{0, 1}, 56},
                      AssistantCase{CategoryKey::AySeg, 30, 0, "Acu\361a, Mar\355a Jos\351", Turns{2, 4},
                                    Turns{0, 2}, Turns{1, 0}, 38}),
    [](const auto& testInfo) { return std::string(ProfileOf(testInfo.param.key).keyName); });

class SampleStores : public ::testing::TestWithParam<CategoryKey> {};

// The saved rows come back one per staff member, the flag says they exist, and writing
// them again gives the very files in the sample folder: store and listing agree.
TEST_P(SampleStores, LoadAndWriteBackTheSameFiles) {
  const CategoryProfile& profile = ProfileOf(GetParam());
  const InputLists lists = LoadSample(profile.key);
  ASSERT_GT(lists.staffCount(), 0);

  const auto flag = ReadSavedDataFlag(profile, SampleFolder());
  ASSERT_TRUE(flag.ok()) << flag.error().message();
  EXPECT_EQ(*flag, 1);

  const auto table = testing::StoredTable(profile, SampleFolder(), lists.staffCount());
  ASSERT_TRUE(table.ok()) << table.error().message();
  ASSERT_EQ(table->rows(), lists.staffCount());
  ASSERT_EQ(table->fields(), profile.fieldsPerRow);

  const std::string storeName = "Pref" + std::string(profile.keyName) + ".txt";
  EXPECT_EQ(FormatPreferenceStore(*table), SampleBytes(std::filesystem::path("DatosAux") / storeName));
  EXPECT_EQ(FormatPreferenceListing(profile, lists, *table), SampleBytes(storeName));
}

// Every recorded row is one the entry form could have recorded: distinct options naming
// courses of the category's own list, and for professors an optional course of the list.
// Rows never recorded stay wholly empty.
TEST_P(SampleStores, RowsAreWhatTheEntryFormRecords) {
  const CategoryProfile& profile = ProfileOf(GetParam());
  const InputLists lists = LoadSample(profile.key);
  const auto table = testing::StoredTable(profile, SampleFolder(), lists.staffCount());
  ASSERT_TRUE(table.ok()) << table.error().message();
  const int lastOption = profile.hasOptionalCourse ? lists.regularCourseCount : lists.lastCourseIndex();

  int neverRecorded = 0;
  for (int row = 0; row < table->rows(); ++row) {
    SCOPED_TRACE(lists.staff[static_cast<std::size_t>(row)]);
    if (!table->cell(row, kTurnsField)) {
      ++neverRecorded;
      for (int field = 0; field < table->fields(); ++field) EXPECT_FALSE(table->cell(row, field));
      continue;
    }
    for (int field = 0; field < table->fields(); ++field) EXPECT_TRUE(table->cell(row, field));
    EXPECT_GE(table->turns(row), 0);
    std::set<int> named;
    for (int k = 1; k <= 4; ++k) {
      const int option = table->option(row, k);
      EXPECT_GE(option, 0);
      EXPECT_LE(option, lastOption);
      if (option != 0) {
        EXPECT_TRUE(named.insert(option).second) << "option " << k << " repeats";
      }
    }
    if (profile.hasOptionalCourse) {
      EXPECT_GE(table->value(row, kOptionalCourseField), 0);
      EXPECT_LE(table->value(row, kOptionalCourseField), lists.optionalCourseCount());
    }
  }
  EXPECT_GT(neverRecorded, 0);
  EXPECT_LT(neverRecorded, table->rows());
}

INSTANTIATE_TEST_SUITE_P(Categories, SampleStores,
                         ::testing::Values(CategoryKey::Prof, CategoryKey::JtpAy1, CategoryKey::AySeg),
                         [](const auto& testInfo) { return std::string(ProfileOf(testInfo.param).keyName); });

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

// Every file of the sample department reads as the very bytes it holds: no mark, no
// conversion, no separator but the comma, and nothing to warn about.
TEST(SampleDepartment, EveryFileReadsAsItsOwnBytes) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SampleFolder())) {
    if (!entry.is_regular_file()) continue;
    const auto bytes = testing::ReadFileBytes(entry.path());
    const auto decoded = DecodeText(bytes, entry.path().string());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded->text, bytes) << entry.path();
    EXPECT_EQ(decoded->encoding, ListEncoding::Windows1252) << entry.path();
    EXPECT_FALSE(CodePage850Finding(bytes, "x")) << entry.path();
  }
  for (const auto& profile : AllProfiles()) {
    const auto staffBytes = SampleBytes(std::string(profile.staffListFile.substr(1)));
    const auto courseBytes = SampleBytes(std::string(profile.courseFile.substr(1)));
    const ListSource staff{staffBytes, "s"};
    const ListSource courses{courseBytes, "c"};
    EXPECT_EQ(ListSeparator(staff, ListRole::Staff), ',');
    EXPECT_EQ(ListSeparator(courses, ListRole::PracticalCourses), ',');
    EXPECT_TRUE(LoadSample(profile.key).warnings.empty()) << profile.keyName;
  }
}

// The sample lists saved again the ways editors and spreadsheets save them load as the same lists.
TEST(SampleDepartment, ListsSavedAsUtf8OrWithSemicolonsLoadTheSame) {
  const auto asUtf8 = [](const std::string& bytes) { return Windows1252ToUtf8(bytes); };
  const auto withMark = [](const std::string& bytes) { return "\xEF\xBB\xBF" + Windows1252ToUtf8(bytes); };
  const auto withSemicolons = [](const std::string& bytes) {
    // The practical courses a Spanish-locale spreadsheet exports: no quotes, ';' between cells.
    std::string out;
    const auto courses = ParsePracticalCourses({bytes, "p"});
    EXPECT_TRUE(courses.ok());
    for (const auto& course : *courses) {
      out += course.name + ";" + std::to_string(course.firstTurns) + ";" +
             std::to_string(course.secondTurns) + "\r\n";
    }
    return out;
  };
  const std::function<std::string(const std::string&)> savers[] = {asUtf8, withMark, withSemicolons};
  for (const auto& save : savers) {
    for (const auto& profile : AllProfiles()) {
      const testing::TempFolder folder;
      const auto copy = [&](std::string_view literal, bool converted) {
        const std::string relative(literal.substr(1));
        const auto bytes = SampleBytes(relative);
        folder.write(relative, converted ? save(bytes) : bytes);
      };
      const bool semicolons = &save == &savers[2];
      copy(profile.staffListFile, !semicolons);
      copy(profile.courseFile, !semicolons || profile.itemsPerCourse == 3);
      if (profile.hasOptionalCourse) copy(profile.optionalCourseFile, !semicolons);
      const auto lists = LoadInputLists(profile, folder.path());
      ASSERT_TRUE(lists.ok()) << lists.error().message();
      const auto sample = LoadSample(profile.key);
      EXPECT_EQ(lists->staff, sample.staff) << profile.keyName;
      EXPECT_EQ(lists->courses, sample.courses) << profile.keyName;
      EXPECT_EQ(lists->courseTurns, sample.courseTurns) << profile.keyName;
      EXPECT_TRUE(lists->warnings.empty()) << profile.keyName;
    }
  }
}

}  // namespace
}  // namespace tarvelo
