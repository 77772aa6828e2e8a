// WorkbookBytes in a build without the workbook libraries.

#include "data/workbook_writer.h"

namespace tarvelo {

bool CanWriteWorkbooks() { return false; }

Result<std::string> WorkbookBytes(const std::vector<SheetToWrite>& /*sheets*/) {
  return Error{{}, 0, "este programa no escribe planillas .xlsx: exporte como CSV"};
}

}  // namespace tarvelo
