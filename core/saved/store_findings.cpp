/*
 * Gathers what a check should report about a category's saved data into one list: first the
 * notices that loading left in `saved`, then stray entries of the history folder, then at most one
 * finding about the flag. The early returns skip only that last one and hand back whatever was
 * gathered before.
 */
#include "saved/store_findings.h"

#include "data/data_paths.h"
#include "data/preference_store.h"
#include "saved/row_names.h"

namespace tarvelo {

std::vector<Error> SavedDataFindings(const CategoryProfile& profile, const std::filesystem::path& appFolder,
                                     const SavedRows& saved) {
  return SavedDataFindings(OpenCategoryFolder(profile, appFolder), saved);
}

std::vector<Error> SavedDataFindings(const CategoryFolder& category, const SavedRows& saved) {
  const auto& profile = category.profile;
  const auto& files = category.files;
  const auto store = PathText(files.store);
  std::vector<Error> findings;
  for (const auto& notice : saved.notices) findings.push_back(Error{store, 0, notice});
  const auto& history = files.history;
  for (const auto& stray : StrayHistoryEntries(category)) {
    findings.push_back(
        Error{PathText(history / stray), 0,
              "no es una copia guardada por Tarvelo: el historial no la usa ni la borra (puede "
              "sacarla de ahí)"});
  }
  // A flag that was not read, a flag of 1 or an absent store each rule the last finding out; the
  // test also guards the dereferences below.
  if (!saved.flag || *saved.flag == 1 || !saved.snapshot.store) return findings;
  const auto rows = ParseStoreRows(*saved.snapshot.store, profile.fieldsPerRow, store);
  if (!rows.ok()) return findings;
  int recorded = 0;
  // Counts rows with data rather than all rows, so a store of 40 rows with 3 filled in reports 3,
  // and one with none filled in reports nothing.
  for (int r = 0; r < rows->rows(); ++r) recorded += RowHoldsData(*rows, r) ? 1 : 0;
  if (recorded == 0) return findings;
  findings.push_back(
      Error{PathText(files.flagRead), 1,
            "el indicador vale " + std::to_string(*saved.flag) + " (no 1), pero " + store + " tiene " +
                std::to_string(recorded) + (recorded == 1 ? " fila con datos" : " filas con datos") +
                ": la ventana empezará con la tabla vacía y al guardar las reemplazará (quedarán "
                "en el historial, «tarvelo-cli historial " +
                std::string(profile.keyName) + "»)"});
  return findings;
}

}  // namespace tarvelo
