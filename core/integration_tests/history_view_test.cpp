// What the history shows of the copies the saves kept, beside what the saved data does with
// them: a damaged copy is listed as such and never restored.

#include "entry/history_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "saved/saved_data.h"
#include "saved/store_history.h"
#include "testing/history_fixture.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::HistoryTest;
using testing::WriteBytes;

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);

// A copy that lacks a file its record names, or holds one that is not the one saved, is
// damaged: listed as such, never restored, never taken to recover a save cut short.
TEST_F(HistoryTest, ADamagedCopyIsListedAsSuchAndNeverRestored) {
  saveAna(3);
  saveAna(4);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* said;
  } cases[] = {
      {"its store deleted", [](const fs::path& copy) { fs::remove(copy / "Datos.txt"); },
       "le falta Datos.txt"},
      {"store and listing deleted",
       [](const fs::path& copy) {
         fs::remove(copy / "Datos.txt");
         fs::remove(copy / "Listado.txt");
       },
       "le faltan Datos.txt y Listado.txt"},
      {"its store changed",
       [](const fs::path& copy) { WriteBytes(copy / "Datos.txt", "9,,,,,\r\n,,,,,\r\n"); },
       "Datos.txt no es el que se guardó"},
      {"its record deleted", [](const fs::path& copy) { fs::remove(copy / "Nombres.txt"); },
       "le falta Nombres.txt"},
  };
  const auto newest = ListGenerations(kProf, folder.path()).front();
  const auto whole = ReadGeneration(newest);
  ASSERT_TRUE(whole.ok());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(newest.folder);
    fs::create_directory(newest.folder);
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, std::optional<std::string>>>{{"Datos.txt", whole->store},
                                                                         {"Clave.txt", whole->flag},
                                                                         {"Listado.txt", whole->listing},
                                                                         {"Nombres.txt", whole->names}}) {
      if (bytes) WriteBytes(newest.folder / name, *bytes);
    }
    c.damage(newest.folder);
    const auto read = ReadGeneration(newest);
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.error().isDamagedCopy());
    EXPECT_THAT(read.error().reason, HasSubstr(c.said));

    const auto history = ReadCategoryHistory(kProf, folder.path());
    ASSERT_TRUE(history.ok());
    ASSERT_EQ(history->copies.size(), 2u);
    EXPECT_THAT(history->copies[0].text, HasSubstr(std::string(c.said) + "; no se puede restaurar"));

    const auto store = folder.read("DatosAux/PrefProf.txt");
    const auto restored = RestoreGeneration(kProf, folder.path(), newest);
    ASSERT_FALSE(restored.ok());
    EXPECT_THAT(restored.error().message(), HasSubstr(c.said));
    EXPECT_EQ(folder.read("DatosAux/PrefProf.txt"), store) << "nothing restored";
    EXPECT_EQ(ListGenerations(kProf, folder.path()).size(), 2u) << "nothing kept either";
  }
}

}  // namespace
}  // namespace tarvelo
