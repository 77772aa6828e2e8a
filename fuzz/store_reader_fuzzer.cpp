// The preference store: the first byte chooses the table's shape (rows, 5 or 6 fields), the
// rest is the store file.

#include "data/preference_store.h"
#include "fuzz_checks.h"

namespace tarvelo::fuzz {
namespace {

constexpr std::string_view kLabel = "PrefProf.txt";

int CountLines(std::string_view formatted) {
  int lines = 0;
  for (std::size_t at = formatted.find("\r\n"); at != std::string_view::npos;
       at = formatted.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  if (size == 0) return 0;
  const int rows = data[0] & 0x3F;
  const int fields = (data[0] & 0x40) != 0 ? 6 : 5;
  const auto bytes = BytesOf(data + 1, size - 1);

  const auto table = ParsePreferenceStore(bytes, rows, fields, kLabel);
  if (!table.ok()) {
    CheckFileError(table.error(), kLabel, bytes);
    return 0;
  }
  FUZZ_CHECK(table->rows() == rows && table->fields() == fields);

  // What the writer makes of the table reads back as the same table, one line per row.
  const auto formatted = FormatPreferenceStore(*table);
  FUZZ_CHECK(CountLines(formatted) == rows);
  FUZZ_CHECK(formatted.find_first_not_of("0123456789-,\r\n") == std::string::npos);
  const auto again = ParsePreferenceStore(formatted, rows, fields, kLabel);
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(*again == *table);
  FUZZ_CHECK(FormatPreferenceStore(*again) == formatted);

  // Rows are positional: a shorter staff list reads the same first rows.
  if (rows > 0) {
    const auto shorter = ParsePreferenceStore(bytes, rows - 1, fields, kLabel);
    FUZZ_CHECK(shorter.ok());
    for (int row = 0; row < rows - 1; ++row) {
      for (int field = 0; field < fields; ++field)
        FUZZ_CHECK(shorter->cell(row, field) == table->cell(row, field));
    }
  }
  return 0;
}
