/*
 * Builds test instances of staff, courses and preference rows, either from a seed or from
 * hand-written values. RandomAssistantsInstance fills the lists first and then the table, taking
 * its values from one generator whose state moves on with each draw. The order and number of draws
 * are therefore part of the result: adding, dropping or reordering one changes what a seed
 * produces. Index 0 is the "no course" entry in both builders, so real courses count from 1 while
 * staff count from 0.
 */
#include "testing/assistants_instances.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tarvelo::testing {
namespace {

// SplitMix64: small, fast and identical everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : m_state(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high]; \pre low <= high.
  int between(int low, int high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
  }
  // The draw lies in 0 to 99, so a chance of 0 never succeeds and 100 always does; either way one
  // draw is used up.
  bool percent(int chance) { return between(0, 99) < chance; }

 private:
  std::uint64_t m_state;
};

// Names as the lists hold them, Windows-1252 bytes, some with accented letters.
std::string StaffName(int i) {
  // A hex escape takes in every hex digit that follows it, and "a" is one, so the second surname
  // is split into two literals.
  static constexpr const char* kSurnames[] = {"P\xE9rez",
                                              ("Garc\xED"
                                               "a"),
                                              "L\xF3pez",
                                              "Mu\xF1oz",
                                              "Ortiz",
                                              "Ruiz"};
  return std::string(kSurnames[i % 6]) + " " + std::to_string(i + 1);
}
std::string CourseName(int c) {
  static constexpr const char* kSubjects[] = {"An\xE1lisis", "F\xEDsica", "Qu\xEDmica", "\xC1lgebra",
                                              "Dibujo"};
  return std::string(kSubjects[c % 5]) + " " + std::to_string(c);
}

std::int16_t Small(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

AssistantsInstance RandomAssistantsInstance(const AssistantsShape& shape, std::uint64_t seed) {
  Random random(seed * 0x2545F4914F6CDD1Dull + 0x632BE59BD9B4E019ull);
  AssistantsInstance instance;
  instance.label = "seed " + std::to_string(seed) + ": " + std::to_string(shape.staffCount) + " docentes, " +
                   std::to_string(shape.courseCount) + " materias";

  InputLists& lists = instance.lists;
  for (int i = 0; i < shape.staffCount; ++i) lists.staff.push_back(StaffName(i));
  lists.courses.emplace_back("NINGUNA");
  lists.courseTurns.push_back({0, 0});
  for (int c = 1; c <= shape.courseCount; ++c) {
    lists.courses.push_back(CourseName(c));
    // Braced initialisers are evaluated left to right, so column 0 takes the first draw on every
    // compiler; plain function arguments would not guarantee that.
    lists.courseTurns.push_back(
        {Small(random.between(0, shape.maxCourseTurns)), Small(random.between(0, shape.maxCourseTurns))});
  }
  lists.regularCourseCount = shape.courseCount;

  std::vector<int> order(static_cast<std::size_t>(shape.courseCount));
  std::iota(order.begin(), order.end(), 1);
  // Shuffles from the back: with 5 courses, position 4 swaps with one of 0 to 4, then position 3
  // with one of 0 to 3. The first `popular` entries then serve as distinct popular courses.
  for (std::size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1], order[static_cast<std::size_t>(random.between(0, static_cast<int>(i) - 1))]);
  }
  const int popular = std::min(shape.popularCourses, shape.courseCount);

  const auto drawOption = [&](const std::vector<int>& earlier) -> int {
    // The tests run in order on what the earlier ones left: with 10 % none and 4 % repeats, a
    // repeat gets 4 % of the remaining 90 %, once there is an earlier option. With no courses this
    // returns before drawing, since between(1, 0) would break the precondition.
    if (shape.courseCount == 0 || random.percent(shape.noOptionPercent)) return 0;
    if (!earlier.empty() && random.percent(shape.repeatPercent)) {
      return earlier[static_cast<std::size_t>(random.between(0, static_cast<int>(earlier.size()) - 1))];
    }
    if (popular > 0 && random.percent(shape.popularPercent)) {
      return order[static_cast<std::size_t>(random.between(0, popular - 1))];
    }
    return random.between(1, shape.courseCount);
  };

  PreferenceTable& table = instance.table;
  table = PreferenceTable(shape.staffCount, 5);
  for (int i = 0; i < shape.staffCount; ++i) {
    // One draw picks the kind by subtracting the percentages in turn. With 4, 2, 4 and 50, a draw
    // of 7 becomes 3, then 1, then −3, so the member gets zero turns; 60 to 99 are left for
    // several turns.
    int kind = random.between(0, 99);
    if ((kind -= shape.neverRecordedPercent) < 0) continue;  // every cell stays empty
    std::vector<int> options;
    for (int k = 1; k <= 4; ++k) {
      const int option = drawOption(options);
      table.cell(i, k) = Small(option);
      if (option != 0) options.push_back(option);
    }
    if ((kind -= shape.emptyTurnsPercent) < 0) continue;
    if ((kind -= shape.zeroTurnsPercent) < 0) {
      table.cell(i, 0) = Small(0);
    } else if ((kind -= shape.oneTurnPercent) < 0) {
      table.cell(i, 0) = Small(1);
    } else {
      // The inner max keeps the range valid when maxTurns is below 2; such a shape gives exactly 2
      // turns.
      table.cell(i, 0) = Small(random.between(2, std::max(2, shape.maxTurns)));
    }
  }
  return instance;
}

AssistantsInstance HandInstance(const std::vector<int>& courseTurns,
                                const std::vector<std::array<PreferenceCell, 5>>& rows) {
  AssistantsInstance instance;
  instance.label = "a mano";
  InputLists& lists = instance.lists;
  lists.courses.emplace_back("NINGUNA");
  lists.courseTurns.push_back({0, 0});
  for (std::size_t c = 0; c < courseTurns.size(); ++c) {
    lists.courses.push_back("C" + std::to_string(c + 1));
    lists.courseTurns.push_back({Small(courseTurns[c]), Small(courseTurns[c])});
  }
  lists.regularCourseCount = static_cast<int>(courseTurns.size());
  instance.table = PreferenceTable(static_cast<int>(rows.size()), 5);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lists.staff.push_back("M" + std::to_string(i));
    for (int field = 0; field < 5; ++field) {
      instance.table.cell(static_cast<int>(i), field) = rows[i][static_cast<std::size_t>(field)];
    }
  }
  return instance;
}

AssistantsShape DepartmentShape(int scale) {
  AssistantsShape shape;
  shape.staffCount = 100 * scale;
  shape.courseCount = 40 * scale;
  shape.maxTurns = 4;
  shape.maxCourseTurns = 6;
  shape.neverRecordedPercent = 3;
  shape.emptyTurnsPercent = 1;
  shape.zeroTurnsPercent = 3;
  shape.oneTurnPercent = 51;  // 42 % several turns, with ~3.6 options each: ~150 option nodes
  shape.noOptionPercent = 10;
  shape.repeatPercent = 4;
  shape.popularPercent = 50;
  shape.popularCourses = 6 * scale;
  return shape;
}

AssistantsShape RandomSmallShape(std::uint64_t seed, int maxStaff, int maxCourses) {
  Random random(seed ^ 0xD1B54A32D192ED03ull);
  AssistantsShape shape;
  shape.staffCount = random.between(1, maxStaff);
  shape.courseCount = random.between(0, maxCourses);
  shape.maxTurns = random.between(2, 6);
  shape.maxCourseTurns = random.between(0, 6);
  shape.neverRecordedPercent = random.between(0, 15);
  shape.emptyTurnsPercent = random.between(0, 10);
  shape.zeroTurnsPercent = random.between(0, 15);
  // The three kinds above take at most 15 + 10 + 15 = 40. The upper bound keeps the four together
  // at 100 or below, and what remains is the share with several turns.
  shape.oneTurnPercent =
      random.between(0, 100 - shape.neverRecordedPercent - shape.emptyTurnsPercent - shape.zeroTurnsPercent);
  shape.noOptionPercent = random.between(0, 40);
  shape.repeatPercent = random.between(0, 30);
  shape.popularPercent = random.between(0, 95);
  shape.popularCourses = random.between(1, 4);
  return shape;
}

}  // namespace tarvelo::testing
