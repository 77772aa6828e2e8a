#pragma once

// The three staff categories and everything in which they differ: files, fields, texts
// and the solver. Every other module that behaves differently by category reads the value
// from a CategoryProfile instead of testing the category. (How the desktop program sizes
// and names each category's windows lives with the windows, in app/look.h.) Texts are UTF-8 for display; file
// literals are ASCII and use
// "\" as the separator, to be resolved against the data folder (data/data_paths.h).

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tarvelo {

enum class CategoryKey { Prof, JtpAy1, AySeg };
enum class SolverKind { Professors, Assistants };

struct CategoryProfile {
  CategoryKey key;
  std::string_view keyName;   // "Prof", "JtpAy1", "AySeg"
  std::string_view menuText;  // text of the menu's option button (with its leading blanks)

  // Entry window.
  std::string_view caption;
  std::string_view heading;
  std::string_view staffLabel;
  std::string_view missingStaffMessage;
  std::string_view resetLabel;
  bool hasOptionalCourse;
  std::string_view optionalLabel;  // empty when !hasOptionalCourse

  // Input lists.
  std::string_view staffListFile;
  std::string_view courseFile;
  int itemsPerCourse;                   // 1 (name) or 3 (name, JtpAy1 turns, AySeg turns)
  std::optional<int> ownTurnsItem;      // which of the two numbers is this category's: 0 first, 1 second
  std::string_view optionalCourseFile;  // empty when !hasOptionalCourse

  // Preference store, flag and listing.
  int fieldsPerRow;
  std::string_view storeFile;
  std::string_view flagFileRead;
  std::string_view flagFileWritten;
  bool flagReadAtOpening;  // Prof reads the flag when the window opens, the others at the first recording
  std::string_view listingFile;
  std::string_view listingHeader;

  // Distribution report.
  std::string_view reportFile;
  std::string_view completionMessage;
  std::string_view uncoveredWord;     // assistants: written after the count of uncovered turns
  std::string_view closingSeparator;  // "," for Prof, ", " for the assistants
  SolverKind solver;
};

// The three profiles, in menu order: Prof, JtpAy1, AySeg.
[[nodiscard]] std::span<const CategoryProfile, 3> AllProfiles();
[[nodiscard]] const CategoryProfile& ProfileOf(CategoryKey key);
// Looks a profile up by its key name ("Prof", "JtpAy1", "AySeg"), exactly as spelled.
[[nodiscard]] const CategoryProfile* FindProfile(std::string_view keyName);

// Texts shared by all categories.
inline constexpr std::string_view kProgramTitle = "Tarvelo";
inline constexpr std::string_view kNoCourse = "NINGUNA";
inline constexpr std::string_view kNoOptionSelected = "Debe seleccionar una opción";
inline constexpr std::string_view kDuplicateOptions = "Revise las opciones, hay dos que coinciden";
inline constexpr std::string_view kMissingTurns = "Falta completar la carga docente";
inline constexpr std::string_view kInvalidTurns =
    "La cantidad de turnos debe ser un número entero entre 0 y 32767";

// "Profesores", "JTP y Ayudantes de Primera", "Ayudantes de Segunda".
[[nodiscard]] std::string_view CategoryPeople(const CategoryProfile& profile);

}  // namespace tarvelo
