// The saved-data flag file: its first number decides whether the saved rows are merged.

#include <charconv>

#include "data/preference_store.h"
#include "data/text_decoding.h"
#include "fuzz_checks.h"

namespace tarvelo::fuzz {
namespace {

constexpr std::string_view kLabel = "claveprof.txt";

bool EndsNumber(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// The first item of the file, found and converted without the data layer's code.
struct Expected {
  bool ok = false;
  int value = 0;
};

Expected ReferenceFlag(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t')) ++start;
  std::size_t end = start;
  while (end < bytes.size() && !EndsNumber(bytes[end])) ++end;
  const auto token = bytes.substr(start, end - start);
  if (token.empty() || token.front() == '+') return {};
  long long value = 0;
  const auto [last, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || last != token.data() + token.size()) return {};
  if (value < -32768 || value > 32767) return {};
  return {true, static_cast<int>(value)};
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const auto bytes = BytesOf(data, size);
  const auto flag = ParseSavedDataFlag(bytes, kLabel);
  // A file that is not 8-bit text (UTF-16, a character Windows-1252 lacks) is refused as such.
  const auto decoded = DecodeText(bytes, std::string(kLabel));
  if (!decoded.ok()) {
    FUZZ_CHECK(!flag.ok() && flag.error().message() == decoded.error().message());
    CheckFileError(flag.error(), kLabel, bytes);
    return 0;
  }
  // A UTF-8 mark before the number is not part of it.
  const auto expected = ReferenceFlag(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
  FUZZ_CHECK(flag.ok() == expected.ok);
  if (!flag.ok()) {
    CheckFileError(flag.error(), kLabel, bytes);
    FUZZ_CHECK(flag.error().line == 1);
    return 0;
  }
  FUZZ_CHECK(*flag == expected.value);
  const auto written = FormatSavedDataFlag(*flag);
  FUZZ_CHECK(written.size() >= 4 && written.ends_with(" \r\n"));
  FUZZ_CHECK(written.front() == (*flag < 0 ? '-' : ' '));
  const auto again = ParseSavedDataFlag(written, kLabel);
  FUZZ_CHECK(again.ok() && *again == *flag);
  return 0;
}
