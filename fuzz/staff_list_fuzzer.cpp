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
  if (WriteQuotedList(names, rewritten)) {
    const auto again = ParseNameList({rewritten, "copia"});
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == names);
  }
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const auto bytes = BytesOf(data, size);
  const auto lists =
      ParseInputLists(ProfileOf(CategoryKey::Prof), {bytes, std::string(kLabel)},
                      {"\xC1lgebra\r\nF\xEDsica\r\n", "Teoricas.txt"}, {"Rob\xF3tica\r\n", "OptNoReg.txt"});
  const auto names = ParseNameList({bytes, std::string(kLabel)});
  if (!lists.ok()) {
    CheckFileError(lists.error(), kLabel, bytes);
    return 0;
  }
  FUZZ_CHECK(names.ok());
  FUZZ_CHECK(lists->staff == *names);
  CheckNames(lists->staff);
  FUZZ_CHECK(lists->courses.size() == 4);
  return 0;
}
