#pragma once

// A data folder of the Prof category with two staff members and three courses, whose saves
// fill the category's history: what the tests of the history and of what is shown of it
// share. Header-only because the test-support library itself does not link GoogleTest.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "saved/saved_data.h"
#include "testing/temp_folder.h"

namespace tarvelo::testing {

// Writes `bytes` as the whole of `file`.
inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class HistoryTest : public ::testing::Test {
 protected:
  static inline const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);

  HistoryTest() {
    folder.write("Profes.txt", "Ana\r\nBeto\r\n");
    folder.write("Teoricas.txt", "Algebra\r\nFisica\r\n");
    folder.write("OptNoReg.txt", "Logica\r\n");
    folder.write("DatosAux/claveprof.txt", " 1 \r\n");
    folder.write("DatosAux/PrefProf.txt", "1,1,0,0,0,0\r\n2,2,1,0,0,0\r\n");
    lists = *LoadInputLists(kProf, folder.path());
  }

  // A save of Ana with `turns` turns; gives what the clerk was told.
  std::vector<std::string> saveAna(int turns) {
    auto table = PreferenceTable(2, 6);
    table.cell(0, kTurnsField) = static_cast<std::int16_t>(turns);
    auto saved = SaveCategory(
        kProf, folder.path(), lists, table,
        SaveRequest{
            .reloadPending = false, .replacesReport = false, .flag = 1, .confirmed = false, .renames = {}});
    EXPECT_TRUE(saved.ok()) << saved.error().message();
    return saved.ok() ? *saved : std::vector<std::string>{};
  }

  TempFolder folder;
  InputLists lists;
};

}  // namespace tarvelo::testing
