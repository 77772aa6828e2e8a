#pragma once

// Workbooks written as .xlsx, through libxlsxwriter: sheets of text and whole numbers, the
// first row of a sheet bold and frozen, columns as wide as their texts, columns whose cells
// choose from a list kept on another sheet, protection without a password that leaves some
// cells open, hidden sheets. The bytes are made in a temporary file and handed back, so that
// the caller replaces its file whole as it replaces every other (data/file_system.h).

#include <optional>
#include <string>
#include <vector>

#include "data/result.h"

namespace tarvelo {

// A column whose cells below the first row accept only the texts of column `listColumn` of
// the sheet `listSheet` (its rows from the first down to the last filled one).
struct ListValidation {
  std::size_t column = 0;
  std::string listSheet;
  std::size_t listColumn = 0;
  std::string errorTitle;
  std::string errorMessage;
};

struct SheetToWrite {
  std::string name;
  std::vector<std::vector<std::string>> rows;  // UTF-8; a cell of only digits is written as a number
  bool headerRow = true;                       // the first row bold and frozen
  std::optional<double> fixedWidth;            // every column this wide, or fitted to its texts
  bool wrapText = false;                       // long texts wrap within the column
  std::vector<ListValidation> lists;
  // Protected without a password: only the cells of `openColumns` below the first row,
  // down to the last row, can be changed.
  bool protectedSheet = false;
  std::vector<std::size_t> openColumns;
  bool hidden = false;
};

// Whether this build writes workbooks (it is made without the library for some systems).
[[nodiscard]] bool CanWriteWorkbooks();

// The .xlsx bytes of `sheets` (the first one is the one a spreadsheet opens on). Errors: the
// temporary file could not be written or read, the library refused (its reason).
[[nodiscard]] Result<std::string> WorkbookBytes(const std::vector<SheetToWrite>& sheets);

}  // namespace tarvelo
