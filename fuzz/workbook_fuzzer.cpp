// A workbook's bytes, whole: the zip archive (minizip) and, when it opens, its XML (expat).
// Besides not crashing: a sheet read has its rows in order, a kind per cell and no empty
// row; a refusal names the file.

#include "data/workbook.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const auto sheet = ReadWorkbook(BytesOf(data, size), "hoja.xlsx");
  CheckWorkbookSheet(sheet, "hoja.xlsx");
  return 0;
}
