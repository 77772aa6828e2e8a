#include "saved_category.h"

#include <string>
#include "data/data_paths.h"

namespace tarvelo::cli {

std::optional<SavedCategory> LoadSavedCategory(const Invocation& invocation) {
  // What the lists may not say as the clerk meant: on standard error, as generate does.
  auto category =
      LoadCategoryForSolving(invocation.profile, invocation.folder,
                             [&](const std::string& warnings) { invocation.err << warnings << "\n"; });
  if (!category.ok()) {
    Fail(invocation, category.error());
    return std::nullopt;
  }
  for (const auto& notice : category->saved.notices) invocation.err << notice << "\n";  // rows placed by name
  return std::move(category.value());
}

std::optional<FixedPlacements> LoadFixedPlacements(const Invocation& invocation,
                                                   const SavedCategory& category) {
  auto fixed = SavedFixedPlacements(invocation.profile, invocation.folder, category);
  if (!fixed.ok()) {
    invocation.err << "No se puede calcular la distribución.\n" << fixed.error().message() << "\n";
    return std::nullopt;
  }
  return std::move(fixed.value());
}

int RefuseUnsolvable(const Invocation& invocation, const SavedCategory& category, const Error& error) {
  const auto& profile = invocation.profile;
  invocation.err << "No se puede calcular la distribución.\n"
                 << LocatedInSavedStore(error, profile, invocation.folder, category).message() << "\n"
                 << "Los datos guardados están en "
                 << PathText(ResolveDataPath(invocation.folder, profile.storeFile))
                 << "; «tarvelo-cli revisar " << profile.keyName << "» muestra cada problema.\n";
  return kExitDataError;
}

}  // namespace tarvelo::cli
