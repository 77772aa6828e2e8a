// The staff list of a category, read as the entry window reads it: one name per item.

#include <algorithm>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "fuzz_checks.h"

namespace tarvelo::fuzz {
namespace {

constexpr std::string_view kLabel = "Profes.txt";

void CheckNames(const std::vector<std::string>& names) {
  FUZZ_CHECK(!names.empty());
  FUZZ_CHECK(names.size() <= static_cast<std::size_t>(kMaxListEntries));
  FUZZ_CHECK(std::any_of(names.begin(), names.end(), [](const std::string& name) { return !name.empty(); }));
  FUZZ_CHECK(std::none_of(names.begin(), names.end(), HasLineEnd));
  // Written back one quoted name per line, the list reads as the same names.
  std::string rewritten;
  WriteQuotedList(names, rewritten);
  const auto again = ParseStaffList({rewritten, "copia"});
  if (RefusedAsDoublyConverted(again)) return;
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(*again == names);
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const auto bytes = BytesOf(data, size);
  const auto load = [](std::string_view staff) {
    return ParseInputLists(ProfileOf(CategoryKey::Prof), {staff, std::string(kLabel)},
                           {"\xC1lgebra\r\nF\xEDsica\r\n", "Teoricas.txt"},
                           {"Rob\xF3tica\r\n", "OptNoReg.txt"});
  };
  const auto lists = load(bytes);
  const auto names = ParseStaffList({bytes, std::string(kLabel)});
  // The same list saved as UTF-8 reads the same, errors and warnings included.
  if (const auto utf8 = SavedAsUtf8(bytes)) {
    const auto again = load(*utf8);
    if (lists.ok() && RefusedAsDoublyConverted(again)) return 0;
    FUZZ_CHECK(again.ok() == lists.ok());
    if (lists.ok()) {
      FUZZ_CHECK(again->staff == lists->staff);
      FUZZ_CHECK(again->warnings.size() == lists->warnings.size());
      for (std::size_t i = 0; i < lists->warnings.size(); ++i) {
        FUZZ_CHECK(again->warnings[i].message() == lists->warnings[i].message());
      }
    } else {
      FUZZ_CHECK(again.error().message() == lists.error().message());
    }
  }
  if (!lists.ok()) {
    CheckFileError(lists.error(), kLabel, bytes);
    return 0;
  }
  FUZZ_CHECK(names.ok());
  FUZZ_CHECK(lists->staff == *names);
  for (const auto& warning : lists->warnings) CheckFileError(warning, kLabel, bytes);
  // A staff list never loads with a line that ends in its separator.
  for (const auto& finding : ListFindings({bytes, std::string(kLabel)}, ListRole::Staff)) {
    CheckFileError(finding, kLabel, bytes);
  }
  CheckNames(lists->staff);
  FUZZ_CHECK(lists->courses.size() == 4);
  return 0;
}
