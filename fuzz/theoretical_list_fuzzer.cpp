// The professors' course files: the theoretical courses and the optional non-regular ones,
// each fuzzed in turn while the other holds a fixed list.

#include <algorithm>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "fuzz_checks.h"

namespace tarvelo::fuzz {
namespace {

constexpr std::string_view kStaff = "Ana\r\nBeto\r\n";
// Accented letters are single Latin-1 bytes. A hex escape swallows every hex digit after it, so a
// name with a letter from a to f right after the accent needs its literal split there.
constexpr std::string_view kRegular = "\xC1lgebra\r\nF\xEDsica\r\nQu\xEDmica\r\n";
constexpr std::string_view kOptional = "Rob\xF3tica\r\n";

// Lists read with `courses` and `optional`; `fuzzedLabel` is the one holding the fuzzer's bytes.
void CheckLoad(std::string_view courses, std::string_view optional, std::string_view fuzzed,
               std::string_view fuzzedLabel) {
  const auto lists = ParseInputLists(ProfileOf(CategoryKey::Prof), {kStaff, "Profes.txt"},
                                     {courses, "Teoricas.txt"}, {optional, "OptNoReg.txt"});
  if (!lists.ok()) {
    // The staff and the other course list are fixed, so a refusal has to be reported against the
    // fuzzed file, under its label.
    CheckFileError(lists.error(), fuzzedLabel, fuzzed);
    return;
  }
  const auto regular = ParseNameList({courses, "Teoricas.txt"});
  const auto extra = ParseNameList({optional, "OptNoReg.txt"});
  // Lists that load together must also parse one by one; the checks below take these two results
  // as the reference.
  FUZZ_CHECK(regular.ok() && extra.ok());
  FUZZ_CHECK(lists->courses.front() == "NINGUNA");
  FUZZ_CHECK(lists->regularCourseCount == static_cast<int>(regular->size()));
  FUZZ_CHECK(lists->optionalCourseCount() == static_cast<int>(extra->size()));
  FUZZ_CHECK(lists->lastCourseIndex() <= kMaxListEntries);
  FUZZ_CHECK(std::equal(regular->begin(), regular->end(), lists->courses.begin() + 1));
  // Optional courses follow the regular ones after the entry at index 0: with the three names of
  // kRegular, they start at 1 + 3 = 4.
  FUZZ_CHECK(
      std::equal(extra->begin(), extra->end(), lists->courses.begin() + 1 + lists->regularCourseCount));
  FUZZ_CHECK(lists->courseTurns.empty());
  FUZZ_CHECK(std::none_of(lists->courses.begin(), lists->courses.end(), HasLineEnd));
  std::string rewritten;
  WriteQuotedList(*regular, rewritten);
  const auto again = ParseNameList({rewritten, "copia"});
  // A copy refused as doubly converted ends the check quietly; any other refusal fails below.
  if (RefusedAsDoublyConverted(again)) return;
  FUZZ_CHECK(again.ok() && *again == *regular);
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo::fuzz;
  const auto bytes = BytesOf(data, size);
  CheckLoad(bytes, kOptional, bytes, "Teoricas.txt");
  // The label must name the file that receives the bytes, since CheckLoad checks errors against
  // it.
  CheckLoad(kRegular, bytes, bytes, "OptNoReg.txt");
  return 0;
}
