// ReadWorkbook in a build without the workbook libraries: every workbook refused with the fix.

#include "data/workbook.h"

namespace tarvelo {

Result<WorkbookSheet> ReadWorkbook(std::string_view /*bytes*/, std::string_view fileLabel) {
  return Error{std::string(fileLabel), 0, "este programa no lee planillas .xlsx/.ods: guárdela como CSV"};
}

Result<WorkbookSheet> ReadWorkbookMembers(const std::map<std::string, std::string>& /*members*/,
                                          std::string_view fileLabel) {
  return ReadWorkbook({}, fileLabel);
}

}  // namespace tarvelo
