// Saved rows stay with the people they belong to when the staff list changes, and a store
// that cannot be read row by row is refused before anything is written. Each case runs on a
// copy of the sample department in a real temporary folder.

#include "saved/row_names.h"
#include "saved/saved_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "data/data_paths.h"
#include "data/preference_store.h"
#include "saved/store_history.h"
#include "testing/save_table.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempFolder;

// Drives the loading and saving of saved rows for one staff category against sample folders edited
// on disk. A test rewrites a list or the store, loads or saves through the copy, then compares
// rows and the clerk's notices with an untouched second copy or with bytes read earlier. The lists
// are read from disk again at each load and save, so an edit counts from the next call on.
// Expected rows are compared as text in the store's own comma form, which keeps an empty cell
// distinct from a 0.
const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);

class SampleCopy {
 public:
  // The recursive option brings DatosAux along, where the store lives. The folder member is built
  // before this body runs, so path() can be used here.
  SampleCopy() { fs::copy(testing::SourceDir() / "examples", path(), fs::copy_options::recursive); }
  [[nodiscard]] const fs::path& path() const { return m_folder.path(); }
  [[nodiscard]] std::string read(const fs::path& relative) const { return m_folder.read(relative); }
  void write(const fs::path& relative, std::string_view bytes) const { m_folder.write(relative, bytes); }
  [[nodiscard]] InputLists lists() const {
    auto lists = LoadInputLists(kProf, path());
    // The error text is evaluated only when the check fails. The check does not stop the test, so
    // a failed read goes on with empty lists.
    EXPECT_TRUE(lists.ok()) << lists.error().message();
    return lists.ok() ? *lists : InputLists{};
  }
  // The saved rows as the next reading places them, and what the clerk is told.
  [[nodiscard]] SavedRows load() const {
    auto saved = LoadSavedRows(kProf, path(), lists());
    EXPECT_TRUE(saved.ok()) << saved.error().message();
    return saved.ok() ? *saved : SavedRows{};
  }
  // A save with nothing recorded, as the window's SALVAR right after opening; the clerk
  // agreed to whatever it takes out of the store (the history keeps it).
  void save(std::vector<Rename> renames = {}) const {
    // The local variable hides the method of the same name, hence the explicit this.
    auto lists = this->lists();
    // Left empty on purpose: with reloadPending set, the save takes its rows from the store
    // instead of from this table.
    PreferenceTable table;
    SaveRequest request;
    request.reloadPending = true;
    request.confirmed = true;
    request.renames = std::move(renames);
    auto saved = SaveCategory(kProf, path(), lists, table, request);
    // A fatal check needs a function returning void, and it leaves only this helper: the calling
    // test carries on after a failed save.
    ASSERT_TRUE(saved.ok()) << saved.error().message();
  }

 private:
  TempFolder m_folder;
};

// Serves for the staff list and the store as well as for names, since it only splits at line ends.
std::vector<std::string> Lines(const std::string& bytes) { return ParseRowNames(bytes); }

std::string Joined(const std::vector<std::string>& lines) { return FormatRowNames(lines); }

// The store's line for a member of the sample, by name.
std::string StoredRowOf(const SampleCopy& copy, const std::string& name) {
  // Row i belongs to member i only while the list is the one the store was saved with, so callers
  // must pass a copy whose list is unedited.
  const auto staff = copy.lists().staff;
  const auto rows = Lines(copy.read("DatosAux/PrefProf.txt"));
  for (std::size_t i = 0; i < staff.size(); ++i) {
    if (staff[i] == name) return rows[i];
  }
  // No stored row reads like this, so callers can tell an unknown name from a member with an empty
  // row.
  return "?";
}

std::string RowText(const PreferenceTable& table, int row) {
  std::string text;
  for (int field = 0; field < table.fields(); ++field) {
    if (field > 0) text += ',';
    // An empty cell adds nothing between its commas: a row of six empty fields gives ",,,,,",
    // while six zeros give "0,0,0,0,0,0".
    if (table.cell(row, field)) text += std::to_string(*table.cell(row, field));
  }
  return text;
}

// Every member of `lists` holds the row that `before` had under their name; new names are empty.
void ExpectRowsFollowNames(const SampleCopy& before, const InputLists& lists, const PreferenceTable& table) {
  for (int r = 0; r < lists.staffCount(); ++r) {
    const auto& name = lists.staff[static_cast<std::size_t>(r)];
    const auto expected = StoredRowOf(before, name);
    // Five commas are the six empty fields of a member without a stored row.
    EXPECT_EQ(RowText(table, r), expected == "?" ? ",,,,," : expected) << name;
  }
}

struct ListChange {
  const char* name;
  // Takes the lines of Profes.txt and returns the lines to write in their place.
  std::function<std::vector<std::string>(std::vector<std::string>)> change;
  std::string notice;  // UTF-8
};

TEST(RowsFollowNames, AChangedStaffListKeepsEveryRowWithItsMember) {
  const std::string kHeading =
      "La lista Profes.txt cambió desde el último guardado: los datos se asignaron por nombre.";
  const ListChange cases[] = {
      {"a new hire in alphabetical order",
       [](auto staff) {
         // Every row from the second on shifts by one, so keeping positions would hand each member
         // a neighbour's data.
         staff.insert(staff.begin() + 1, "Aaron Nuevo");
         return staff;
       },
       kHeading + " Sin datos: Aaron Nuevo."},
      {"an unquoted name with a comma, read as two",
       [](auto staff) {
         // One line is added to the file but two members to the list, so the rows after them move
         // by two.
         staff.insert(staff.begin(), "Smith, John");
         return staff;
       },
       kHeading + " Sin datos: Smith; John."},
      {"a member gone and the rest reordered",
       [](auto staff) {
         // The first member leaves and the next two trade places; the notice names only the one
         // who left, not those who moved.
         staff.erase(staff.begin());
         std::swap(staff[0], staff[1]);
         return staff;
       },
       kHeading + " Ya no figuran (sus datos se conservan en el historial): Acosta Natalia."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the second copy is edited; the first keeps the original pairing of names and rows. Both
    // are new for each case, so no change carries over.
    SampleCopy before, copy;
    copy.write("Profes.txt", Joined(c.change(Lines(copy.read("Profes.txt")))));
    const auto lists = copy.lists();
    const auto saved = copy.load();
    EXPECT_EQ(testing::Notices(saved), c.notice);
    ExpectRowsFollowNames(before, lists, saved.table);

    // Saved, the rows stay put and the next reading has nothing more to say.
    copy.save();
    // The save must write the new order of names along with the moved rows; otherwise the next
    // reading would move them again.
    EXPECT_EQ(testing::SavedNames(copy.read("DatosAux/NombresProf.txt")), FormatRowNames(lists.staff));
    const auto again = copy.load();
    EXPECT_EQ(testing::Notices(again), "");
    ExpectRowsFollowNames(before, lists, again.table);
  }
}

TEST(RowsFollowNames, AListShortenedForAWhileGivesItsRowsBackFromTheHistory) {
  SampleCopy before, copy;
  const auto full = Lines(copy.read("Profes.txt"));
  // Ten of the sample's 25 members stay, so fifteen rows are set aside.
  copy.write("Profes.txt", Joined({full.begin(), full.begin() + 10}));
  EXPECT_THAT(testing::Notices(copy.load()),
              HasSubstr("Ya no figuran (sus datos se conservan en el historial): "));
  copy.save();
  EXPECT_EQ(Lines(copy.read("DatosAux/PrefProf.txt")).size(), 10u);

  // The list back whole: the fifteen have no data now, and the history has it.
  copy.write("Profes.txt", Joined(full));
  EXPECT_THAT(testing::Notices(copy.load()),
              HasSubstr("Sin datos: Gonz\xC3\xA1lez Agust\xC3\xADn; Guti\xC3\xA9rrez Ximena; "));
  const auto generations = ListGenerations(kProf, copy.path());
  // Stops here when the history is empty, since front() needs at least one element.
  ASSERT_FALSE(generations.empty());
  ASSERT_TRUE(RestoreGeneration(kProf, copy.path(), generations.front()).ok());
  const auto restored = copy.load();
  // Silence means the names match the full list again, so the restore brought back more than the
  // rows.
  EXPECT_EQ(testing::Notices(restored), "");
  ExpectRowsFollowNames(before, copy.lists(), restored.table);
}

TEST(RowsFollowNames, AListingThatDoesNotBelongToTheStoreKeepsPositionsAndSaysWhichRowMoved) {
  SampleCopy copy;
  auto staff = Lines(copy.read("Profes.txt"));
  // Index 2 is row 3 in the notice, which counts from 1.
  staff.insert(staff.begin() + 2, "Aaron Nuevo");
  copy.write("Profes.txt", Joined(staff));
  // A course renamed since the save: the listing no longer prints as the store's rows do.
  auto courses = copy.read("Teoricas.txt");
  // One changed byte in a course name is enough: a single listing line that no longer ends as its
  // row prints makes the whole listing untrusted.
  courses.replace(0, 1, "X");
  copy.write("Teoricas.txt", courses);
  const auto saved = copy.load();
  EXPECT_THAT(testing::Notices(saved),
              HasSubstr("se asignaron por posición porque el listado PrefProf.txt no corresponde a "
                        "los datos guardados: la fila 3, que era de \xC3\x81lvarez Yanina, es ahora "
                        "de Aaron Nuevo"));
}

// Rows follow names, so a staff list may not name one member twice: refused at the second.
TEST(RowsFollowNames, ANameTwiceInTheStaffListIsRefusedAtTheSecond) {
  SampleCopy copy;
  auto staff = Lines(copy.read("Profes.txt"));
  staff.insert(staff.begin(), staff[4]);
  copy.write("Profes.txt", Joined(staff));
  const auto lists = LoadInputLists(kProf, copy.path());
  ASSERT_FALSE(lists.ok());
  EXPECT_EQ(lists.error().line, 6);
  EXPECT_THAT(lists.error().reason, HasSubstr("figura dos veces (también en la línea 1)"));
}

TEST(RowsFollowNames, TheUnchangedSampleSaysNothingAndSavesTheSameBytes) {
  SampleCopy copy;
  const auto store = copy.read("DatosAux/PrefProf.txt");
  const auto listing = copy.read("PrefProf.txt");
  EXPECT_EQ(testing::Notices(copy.load()), "");
  copy.save();
  // The store must survive reading and writing byte for byte: an empty cell turned into 0 would
  // show here.
  EXPECT_EQ(copy.read("DatosAux/PrefProf.txt"), store);
  EXPECT_EQ(copy.read("PrefProf.txt"), listing);
}

TEST(StoreLines, ABrokenStoreIsRefusedAtItsLineBeforeAnythingIsWritten) {
  const struct {
    const char* name;
    // Each case finds the second row, "1,4,5,0,0,0", which is 11 characters long. Keeping 13 from
    // its start includes CR LF, so two whole rows remain and only the count of names reveals the
    // cut; keeping 5 leaves "1,4,5" with no line end, reported as a cut row rather than as too few
    // items.
    std::function<std::string(std::string)> breakIt;
    std::string message;  // after "Archivo <store>, "
  } cases[] = {
      {"a row with five items",
       [](std::string store) { return store.replace(store.find("1,4,5,0,0,0"), 11, "1,4,5,0,0"); },
       "línea 2: la fila tiene 5 datos y deben ser 6 (turnos, cuatro opciones y la optativa)"},
      {"cut at the end of a line, after a save that wrote its names",
       [](std::string store) { return store.substr(0, store.find("1,4,5,0,0,0") + 13); },
       "línea 3: faltan filas: tiene 2 y NombresProf.txt nombra 25 (el archivo parece cortado); «tarvelo-cli "
       "historial Prof» muestra las copias anteriores"},
      {"cut in the middle of a line",
       [](std::string store) { return store.substr(0, store.find("1,4,5,0,0,0") + 5); },
       "línea 2: la fila está cortada: el archivo termina en medio de ella"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SampleCopy copy;
    // The second case depends on this file: its 25 names against two rows show that rows are
    // missing.
    copy.write("DatosAux/NombresProf.txt", FormatRowNames(copy.lists().staff));
    copy.write("DatosAux/PrefProf.txt", c.breakIt(copy.read("DatosAux/PrefProf.txt")));
    const auto listing = copy.read("PrefProf.txt");
    auto lists = copy.lists();
    // Nothing recorded, so the save has to read the broken store before it can write.
    PreferenceTable table;
    auto saved = SaveCategory(
        kProf, copy.path(), lists, table,
        SaveRequest{
            .reloadPending = true, .replacesReport = false, .flag = 1, .confirmed = false, .renames = {}});
    // The error may be read only after a failure, so a save that succeeds ends the test here.
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message(),
              "Archivo " + PathText(copy.path() / "DatosAux" / "PrefProf.txt") + ", " + c.message);
    EXPECT_EQ(copy.read("PrefProf.txt"), listing);
    // Keeping the history comes before the files are replaced, so a missing folder shows that the
    // refusal came earlier still.
    EXPECT_FALSE(fs::exists(copy.path() / "DatosAux" / "Historial"));
  }
}

}  // namespace
}  // namespace tarvelo
