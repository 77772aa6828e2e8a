#pragma once

// Fixing a member on a course, and taking the placement back, as one command of the window
// or the command line: the category's lock taken as a window takes it, the saved data read by
// the one reader, the placement added or removed (assignment/fixed_placements.h) and the
// whole saved with the one commit (saved/saved_data.h), the rows as they were. Nothing is
// written when anything is refused.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assignment/fixed_placements.h"
#include "data/category_profile.h"
#include "data/result.h"

namespace tarvelo {

// What a fix or an unfix did, for the clerk (UTF-8): the line that says so, and the notices
// of the saved data (rows placed by name, a save that did not finish).
struct FixedPlacementEdit {
  std::string done;
  std::vector<std::string> notices;
};

// How the edit is to be made: who makes it (for the lock), and whether the clerk already
// agreed to what the save would otherwise ask (SavedRows::needsConfirmation).
struct EditOptions {
  std::string_view program = "tarvelo";
  bool confirmed = false;
};

// "25/12/2026": today, as a placement records the day it was made.
[[nodiscard]] std::string TodayText();

// Adds (or replaces) a placement. Refused with the clerk's message (AddFixedPlacement's), the
// lock's, a file's; a save that needs the clerk's word first is refused with the question in
// Error::confirmation.
[[nodiscard]] Result<FixedPlacementEdit> FixMember(const CategoryProfile& profile,
                                                   const std::filesystem::path& appFolder,
                                                   const FixRequest& request,
                                                   const EditOptions& options = {});

// Removes the placements of `member` (UTF-8) on `course` (every course when empty).
[[nodiscard]] Result<FixedPlacementEdit> UnfixMember(const CategoryProfile& profile,
                                                     const std::filesystem::path& appFolder,
                                                     std::string_view member, std::string_view course,
                                                     const EditOptions& options = {});

// The saved placements, one line each, with a warning on those that cannot hold
// (FixedPlacementLines), and the notices of the reading.
struct FixedPlacementListing {
  std::vector<std::string> lines;
  std::vector<std::string> notices;
};
[[nodiscard]] Result<FixedPlacementListing> ListFixedPlacements(const CategoryProfile& profile,
                                                                const std::filesystem::path& appFolder);

}  // namespace tarvelo
