#include "data/workbook.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(WorkbookTest, NamesCellsAsSpreadsheetsDo) {
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto& [index, letters] : cases) EXPECT_EQ(ColumnLetters(index), letters) << index;
  EXPECT_EQ(CellName(1, 3), "B3");
}

}  // namespace
}  // namespace tarvelo
