// tarvelo_make_department FOLDER SCALE: writes a whole department's data folder of random
// preferences for the explain benchmark (scripts/bench_explain.sh). SCALE k gives k times the
// sample department's size (25 professors, 30 regular and 5 optional courses, 40 JtpAy1, 30
// AySeg, 35 practical courses); "max" gives the largest the lists allow for staff (32,767 in
// each category) with 20,000 courses; "crowded" the same sizes with most assistants wanting
// the same few courses (85 % of their options among 5 courses; the professors as in "max").
// The preferences come from the tests' seeded generators, so contention is heavy and the same
// arguments always give the same folder.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "data/input_lists.h"
#include "data/preference_store.h"
#include "saved/saved_data.h"
#include "testing/assistants_instances.h"
#include "testing/professors_instances.h"

namespace {

namespace fs = std::filesystem;
using tarvelo::PreferenceTable;

struct Sizes {
  int professors, regularCourses, optionalCourses, jtpAy1, aySeg, practicalCourses;
};

bool Write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string Numbered(std::string_view prefix, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::string(prefix) + std::to_string(i) + "\r\n";
  return text;
}

tarvelo::testing::AssistantsShape AssistantsShapeOf(int staff, int courses, bool crowded) {
  auto shape = tarvelo::testing::DepartmentShape(1);
  shape.staffCount = staff;
  shape.courseCount = courses;
  shape.popularCourses = crowded ? 5 : std::max(1, courses * 6 / 40);
  if (crowded) shape.popularPercent = 85;
  return shape;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tarvelo_make_department FOLDER SCALE|max|crowded\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string_view scaleText = argv[2];
  Sizes sizes{};
  const bool crowded = scaleText == "crowded";
  if (scaleText == "max" || crowded) {
    sizes = {tarvelo::kMaxListEntries, 18000, 2000, tarvelo::kMaxListEntries,
             tarvelo::kMaxListEntries, 20000};
  } else {
    int k = 0;
    const auto [end, error] = std::from_chars(scaleText.data(), scaleText.data() + scaleText.size(), k);
    if (error != std::errc() || end != scaleText.data() + scaleText.size() || k < 1) {
      std::cerr << "SCALE must be a positive whole number, max or crowded\n";
      return 2;
    }
    sizes = {25 * k, 30 * k, 5 * k, 40 * k, 30 * k, 35 * k};
  }

  fs::create_directories(folder / "DatosAux");
  const auto profs = tarvelo::testing::RandomProfessorsInstance({.professors = sizes.professors,
                                                                 .regularCourses = sizes.regularCourses,
                                                                 .optionalCourses = sizes.optionalCourses},
                                                                1);
  const auto jtp = tarvelo::testing::RandomAssistantsInstance(
      AssistantsShapeOf(sizes.jtpAy1, sizes.practicalCourses, crowded), 2);
  const auto ay = tarvelo::testing::RandomAssistantsInstance(
      AssistantsShapeOf(sizes.aySeg, sizes.practicalCourses, crowded), 3);

  std::string practical;
  for (int c = 1; c <= sizes.practicalCourses; ++c) {
    const auto index = static_cast<std::size_t>(c);
    practical +=
        "Pr\xE1"
        "ctica " +
        std::to_string(c) + "," + std::to_string(jtp.lists.courseTurns[index][0]) + "," +
        std::to_string(ay.lists.courseTurns[index][0]) + "\r\n";
  }
  const bool written = Write(folder / "Profes.txt", Numbered("Profesor ", sizes.professors)) &&
                       Write(folder / "Teoricas.txt", Numbered("Materia ", sizes.regularCourses)) &&
                       Write(folder / "OptNoReg.txt", Numbered("Optativa ", sizes.optionalCourses)) &&
                       Write(folder / "JtpAy1.txt", Numbered("Jefe de trabajos ", sizes.jtpAy1)) &&
                       Write(folder / "AySeg.txt", Numbered("Ayudante ", sizes.aySeg)) &&
                       Write(folder / "Practicas.txt", practical) &&
                       Write(folder / "DatosAux/PrefProf.txt", tarvelo::FormatPreferenceStore(profs.table)) &&
                       Write(folder / "DatosAux/PrefJtpAy1.txt", tarvelo::FormatPreferenceStore(jtp.table)) &&
                       Write(folder / "DatosAux/PrefAySeg.txt", tarvelo::FormatPreferenceStore(ay.table));
  for (const char* flag : {"claveprof.txt", "clavejtpay1.txt", "claveay2.txt"}) {
    if (!Write(folder / "DatosAux" / flag, tarvelo::FormatSavedDataFlag(1))) return 1;
  }
  if (!written) {
    std::cerr << "cannot write the department into " << folder << "\n";
    return 1;
  }
  return 0;
}
