#include "saved_category.h"

#include "data/data_paths.h"
#include "entry/entry_session.h"
#include "saved/table_location.h"

namespace tarvelo::cli {

std::optional<SavedCategory> LoadSavedCategory(const Invocation& invocation) {
  auto lists = LoadInputLists(invocation.profile, invocation.folder);
  if (!lists.ok()) {
    Fail(invocation, lists.error());
    return std::nullopt;
  }
  // What the lists may not say as the clerk meant: on standard error, as generate does.
  if (const auto warnings = ListWarningsText(lists->warnings); !warnings.empty())
    invocation.err << warnings << "\n";
  auto saved = LoadSavedRows(invocation.profile, invocation.folder, *lists);
  if (!saved.ok()) {
    Fail(invocation, saved.error());
    return std::nullopt;
  }
  for (const auto& notice : saved->notices) invocation.err << notice << "\n";  // rows placed by name
  return SavedCategory{std::move(lists.value()), std::move(saved.value())};
}

std::optional<FixedPlacements> LoadFixedPlacements(const Invocation& invocation,
                                                   const SavedCategory& category) {
  auto fixed =
      ResolveFixedPlacements(invocation.profile, category.lists, category.saved.table, category.saved.fixed,
                             PathText(ResolveCategoryFiles(invocation.profile, invocation.folder).fixed));
  if (!fixed.ok()) {
    invocation.err << "No se puede calcular la distribución.\n" << fixed.error().message() << "\n";
    return std::nullopt;
  }
  return std::move(fixed.value());
}

int RefuseUnsolvable(const Invocation& invocation, const SavedCategory& category, const Error& error) {
  const auto& profile = invocation.profile;
  invocation.err << "No se puede calcular la distribución.\n"
                 << LocatedInStore(error, profile, invocation.folder, category.saved.storedRowOf).message()
                 << "\n"
                 << "Los datos guardados están en "
                 << PathText(ResolveDataPath(invocation.folder, profile.storeFile))
                 << "; «tarvelo-cli revisar " << profile.keyName << "» muestra cada problema.\n";
  return kExitDataError;
}

}  // namespace tarvelo::cli
