// Load the store, save with SalvarDatos, load again: the table must come back unchanged, in
// every category, on real files. The first byte chooses the number of staff members (1 to
// 64), the rest is the store file. A store that does not load must make the save fail
// without touching any file.

#include <memory>
#include <string>

#include "data/data_paths.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "fuzz_checks.h"
#include "saved/row_names.h"
#include "saved/saved_data.h"
#include "saved/store_history.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo::fuzz {
namespace {

constexpr std::string_view kOldFlag = "-1 \r\n";
constexpr std::string_view kOldListing = "listado anterior\r\n";

InputLists ListsFor(const CategoryProfile& profile, int staffCount) {
  InputLists lists;
  for (int i = 1; i <= staffCount; ++i) lists.staff.push_back("Mu\xF1oz " + std::to_string(i));
  lists.courses = {"NINGUNA", "\xC1lgebra", "F\xEDsica I", "F\xEDsica II", "Qu\xEDmica"};
  lists.regularCourseCount = 4;
  if (profile.hasOptionalCourse) {
    lists.courses.insert(lists.courses.end(), {"Rob\xF3tica",
                                               "Astronom\xED"
                                               "a"});
  } else {
    lists.courseTurns = {{0, 0}, {2, 1}, {1, 1}, {3, 0}, {0, 2}};
  }
  return lists;
}

std::size_t CountOf(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
    ++count;
  return count;
}

void CheckListing(const CategoryProfile& profile, const std::string& listing, int staffCount) {
  FUZZ_CHECK(listing.starts_with(std::string(profile.listingHeader) + "\r\n"));
  FUZZ_CHECK(listing.ends_with("\r\n"));
  FUZZ_CHECK(CountOf(listing, "\r\n") == static_cast<std::size_t>(staffCount) + 1);
  // Every line: the name, the turns and the courses, one separator fewer than fields.
  FUZZ_CHECK(CountOf(listing, ", ") ==
             static_cast<std::size_t>(staffCount + 1) * static_cast<std::size_t>(profile.fieldsPerRow));
}

class RoundTrip {
 public:
  RoundTrip() { std::filesystem::create_directory(m_folder.path() / "DatosAux"); }

  void run(const CategoryProfile& profile, int staffCount, std::string_view storeBytes) {
    const auto store = ResolveDataPath(m_folder.path(), profile.storeFile);
    const auto flag = ResolveDataPath(m_folder.path(), profile.flagFileWritten);
    const auto listing = ResolveDataPath(m_folder.path(), profile.listingFile);
    m_folder.write(store.lexically_relative(m_folder.path()), storeBytes);
    m_folder.write(flag.lexically_relative(m_folder.path()), kOldFlag);
    m_folder.write(listing.lexically_relative(m_folder.path()), kOldListing);
    // The row names and the history of the previous input describe another store.
    std::filesystem::remove(ResolveDataPath(m_folder.path(), RowNamesFile(profile)));
    std::filesystem::remove_all(HistoryFolder(profile, m_folder.path()));
    const auto lists = ListsFor(profile, staffCount);

    // Confirmed: a store longer than the list, read by position, asks before its extra rows go.
    const auto loaded = LoadSavedRows(profile, m_folder.path(), lists);
    PreferenceTable table;
    const auto saved = testing::SaveTable(profile, m_folder.path(), lists, table, /*reloadPending=*/true,
                                          /*confirmed=*/true);
    if (!loaded.ok()) {
      CheckFileError(loaded.error(), PathText(store), storeBytes);
      FUZZ_CHECK(!saved.ok());
      FUZZ_CHECK(saved.error().message() == loaded.error().message());
      FUZZ_CHECK(testing::ReadFileBytes(store) == storeBytes);
      FUZZ_CHECK(testing::ReadFileBytes(flag) == kOldFlag);
      FUZZ_CHECK(testing::ReadFileBytes(listing) == kOldListing);
      return;
    }
    FUZZ_CHECK(saved.ok());
    FUZZ_CHECK(table == loaded->table);
    const auto storeAfter = testing::ReadFileBytes(store);
    const auto listingAfter = testing::ReadFileBytes(listing);
    FUZZ_CHECK(storeAfter == FormatPreferenceStore(loaded->table));
    FUZZ_CHECK(testing::ReadFileBytes(flag) == " 1 \r\n");
    CheckListing(profile, listingAfter, staffCount);

    const auto reloaded = LoadSavedRows(profile, m_folder.path(), lists);
    FUZZ_CHECK(reloaded.ok());
    FUZZ_CHECK(reloaded->table == loaded->table);

    // A second save with nothing recorded copies the files through byte for byte, and so
    // does a save of the table itself.
    PreferenceTable second;
    FUZZ_CHECK(testing::SaveTable(profile, m_folder.path(), lists, second, /*reloadPending=*/true).ok());
    FUZZ_CHECK(second == loaded->table);
    FUZZ_CHECK(testing::SaveTable(profile, m_folder.path(), lists, table, /*reloadPending=*/false).ok());
    FUZZ_CHECK(testing::ReadFileBytes(store) == storeAfter);
    FUZZ_CHECK(testing::ReadFileBytes(listing) == listingAfter);
  }

 private:
  testing::TempFolder m_folder;
};

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  if (size == 0) return 0;
  static RoundTrip roundTrip;  // one data folder for the whole run: files are rewritten per input
  const int staffCount = data[0] % 64 + 1;
  const auto storeBytes = BytesOf(data + 1, size - 1);
  for (const auto& profile : AllProfiles()) roundTrip.run(profile, staffCount, storeBytes);
  return 0;
}
