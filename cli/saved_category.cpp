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

int RefuseUnsolvable(const Invocation& invocation, const SolveRefusal& refusal) {
  invocation.err << "No se puede calcular la distribución.\n" << refusal.error.message() << "\n";
  if (refusal.storedValue) {
    invocation.err << "Los datos guardados están en "
                   << PathText(ResolveDataPath(invocation.folder, invocation.profile.storeFile))
                   << "; «tarvelo-cli revisar " << invocation.profile.keyName << "» muestra cada problema.\n";
  }
  return kExitDataError;
}

}  // namespace tarvelo::cli
