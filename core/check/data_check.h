#pragma once

// The data check behind `tarvelo-cli check`: reads a category's lists, its DatosAux folder,
// flag file and preference store, writes nothing, and finds every problem it can, each at
// its file and line, rather than stopping at the first as loading does. It asks the same
// readers and the same solver checks that loading and generating use, collecting every
// problem, so each problem has the words it has wherever it is met. Besides, it reports
// what loading accepts but the clerk surely did not mean (an empty name, a name twice, a
// store whose rows do not match the staff list, two options naming one course), and it
// gathers a few figures for a summary.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"

namespace tarvelo {

// Figures of the category as far as its files could be read; nullopt where they could not.
struct CheckFigures {
  std::optional<int> staffCount;
  std::optional<long long> turnsOffered;    // sum of the stored turns (empty counts 0)
  std::optional<long long> turnsNeeded;     // assistants: the practical courses' own turns
  std::optional<int> regularCourseCount;    // Prof: theoretical courses
  std::optional<int> optionalCourseCount;   // Prof: optional non-regular courses
  std::optional<int> membersRecorded;       // stored rows whose turns are filled in
  std::optional<int> membersWithoutOption;  // members with turns to cover and no course chosen
  bool storeMissing = false;                // nothing saved yet for the category
  int fixedPlacements = 0;                  // fixed placements saved (shown only when there are any)
};

struct CheckReport {
  // What stops the entry window or `generate` (errors), and what loads but deserves a look
  // (warnings), each in the order the files are read: lists, DatosAux, flag, store.
  std::vector<Error> problems;
  std::vector<Error> warnings;
  std::vector<Error> notes;  // how a list was read, when that is worth saying (not problems)
  CheckFigures figures;

  // Whether the command fails: on any error, and with `strict` on any warning too.
  [[nodiscard]] bool fails(bool strict) const { return !problems.empty() || (strict && !warnings.empty()); }
};

[[nodiscard]] CheckReport CheckCategory(const CategoryProfile& profile, const std::filesystem::path& folder);

// The command's output: the errors under «Errores:» and the warnings under «Avisos:», one
// line each, then the summary and the verdict.
[[nodiscard]] std::string FormatCheckReport(const CategoryProfile& profile, const CheckReport& report);

}  // namespace tarvelo
