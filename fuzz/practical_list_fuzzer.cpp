// The practical course file shared by both assistant categories: a name and two numbers
// of turns per course.

#include <string>

#include "data/category_profile.h"
#include "data/input_lists.h"
#include "fuzz_checks.h"

namespace tarvelo::fuzz {
namespace {

constexpr std::string_view kLabel = "Practicas.txt";

// Writes the parsed courses out as a quoted CSV file and parses that again, so a name holding
// commas or quotes must survive: A"b with 2 and 1 turns becomes "A""b",2,1.
void CheckCourses(const std::vector<PracticalCourse>& courses) {
  FUZZ_CHECK(courses.size() <= static_cast<std::size_t>(kMaxListEntries));
  std::string rewritten;
  for (const auto& course : courses) {
    FUZZ_CHECK(course.firstTurns >= 0 && course.secondTurns >= 0);
    // The rewritten file holds one course per line, so a name with a line end inside would break
    // that form.
    FUZZ_CHECK(!HasLineEnd(course.name));
    rewritten += QuotedCell(course.name) + "," + std::to_string(course.firstTurns) + "," +
                 std::to_string(course.secondTurns) + "\r\n";
  }
  rewritten = "\xEF\xBB\xBF" + Windows1252ToUtf8(rewritten);  // see WriteQuotedList
  // Written back one course per line, the file reads as the same courses.
  const auto again = ParsePracticalCourses({rewritten, "copia"});
  // Such a refusal is allowed, so it ends the check without failing the run.
  if (RefusedAsDoublyConverted(again)) return;
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again->size() == courses.size());
  for (std::size_t i = 0; i < courses.size(); ++i) {
    FUZZ_CHECK((*again)[i].name == courses[i].name);
    FUZZ_CHECK((*again)[i].firstTurns == courses[i].firstTurns);
    FUZZ_CHECK((*again)[i].secondTurns == courses[i].secondTurns);
  }
}

}  // namespace
}  // namespace tarvelo::fuzz

// Parses the same bytes on their own and as the course list of each assistant category, and
// requires the three results to agree. Broken properties abort; the return value is 0 on every
// path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const auto bytes = BytesOf(data, size);
  // One plain staff member, so that a failure of ParseInputLists can only be blamed on the course
  // file.
  const ListSource staff{"Ana\r\n", "JtpAy1.txt"};
  const ListSource file{bytes, std::string(kLabel)};
  const auto courses = ParsePracticalCourses(file);
  const auto jtp = ParseInputLists(ProfileOf(CategoryKey::JtpAy1), staff, file, {});
  const auto seg = ParseInputLists(ProfileOf(CategoryKey::AySeg), staff, file, {});
  FUZZ_CHECK(courses.ok() == jtp.ok() && jtp.ok() == seg.ok());
  if (!courses.ok()) {
    CheckFileError(courses.error(), kLabel, bytes);
    // Both categories must pass on the course parser's own message, not wrap or reword it.
    FUZZ_CHECK(jtp.error().message() == courses.error().message());
    FUZZ_CHECK(seg.error().message() == courses.error().message());
    return 0;
  }
  // The same file saved as UTF-8 reads as the same courses.
  if (const auto utf8 = SavedAsUtf8(bytes)) {
    const auto again = ParsePracticalCourses({*utf8, std::string(kLabel)});
    // Leaves the whole input here, so the checks further down are skipped too.
    if (RefusedAsDoublyConverted(again)) return 0;
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again->size() == courses->size());
    for (std::size_t i = 0; i < courses->size(); ++i) FUZZ_CHECK((*again)[i].name == (*courses)[i].name);
  }
  CheckCourses(*courses);
  // Both categories see the same courses, each with its own number of turns in column 0.
  FUZZ_CHECK(jtp->courses == seg->courses);
  // The lists hold one entry more than the file, at index 0 and with no turns, so course c of the
  // lists is entry c - 1 of the file.
  FUZZ_CHECK(jtp->courses.size() == courses->size() + 1);
  FUZZ_CHECK(jtp->courseTurns.size() == jtp->courses.size() &&
             seg->courseTurns.size() == seg->courses.size());
  FUZZ_CHECK(jtp->courseTurns[0][0] == 0 && jtp->courseTurns[0][1] == 0);
  for (std::size_t c = 1; c < jtp->courses.size(); ++c) {
    const auto& course = (*courses)[c - 1];
    FUZZ_CHECK(jtp->courses[c] == course.name);
    // The two categories read the numbers in opposite order: a line with 2 and 1 gives {2, 1} for
    // JtpAy1 and {1, 2} for AySeg.
    FUZZ_CHECK(jtp->courseTurns[c][0] == course.firstTurns && jtp->courseTurns[c][1] == course.secondTurns);
    FUZZ_CHECK(seg->courseTurns[c][0] == course.secondTurns && seg->courseTurns[c][1] == course.firstTurns);
  }
  // Practical courses are all regular, so the regular ones run up to the last index.
  FUZZ_CHECK(jtp->regularCourseCount == jtp->lastCourseIndex() && jtp->optionalCourseCount() == 0);
  return 0;
}
