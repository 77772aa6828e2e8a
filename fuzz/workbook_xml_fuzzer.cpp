// A workbook's XML without its archive: the first byte chooses .xlsx or .ods; for .xlsx the
// rest is the first sheet, its shared strings and its styles, split at NUL bytes (the
// workbook and its relationships fixed), for .ods the rest is content.xml.

#include <array>
#include <map>
#include <string>

#include "data/workbook.h"
#include "fuzz_checks.h"

namespace {

constexpr std::string_view kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
constexpr std::string_view kRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  if (size == 0) return 0;
  const auto text = BytesOf(data + 1, size - 1);
  std::map<std::string, std::string> members;
  if ((data[0] & 1) == 0) {
    members["xl/workbook.xml"] = kWorkbook;
    members["xl/_rels/workbook.xml.rels"] = kRelationships;
    const std::array<const char*, 3> parts = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                              "xl/styles.xml"};
    std::size_t start = 0;
    for (std::size_t part = 0; part < parts.size() && start <= text.size(); ++part) {
      const auto end = part + 1 < parts.size() ? text.find('\0', start) : std::string_view::npos;
      members[parts[part]] =
          std::string(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  } else {
    members["mimetype"] = "application/vnd.oasis.opendocument.spreadsheet";
    members["content.xml"] = std::string(text);
  }
  CheckWorkbookSheet(ReadWorkbookMembers(members, "hoja"), "hoja");
  return 0;
}
