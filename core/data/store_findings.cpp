/*
 * Gathers up to two findings on a category's saved store: first the notice from loading its rows
 * against the current lists, then a warning when the flag is not 1 although the store holds data.
 * A failed read adds no finding of its own.
 */
#include "data/store_findings.h"

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/input_lists.h"
#include "data/preference_store.h"
#include "data/row_names.h"

namespace tarvelo {

std::vector<Error> SavedDataFindings(const CategoryProfile& profile, const std::filesystem::path& appFolder) {
  std::vector<Error> findings;
  const auto lists = LoadInputLists(profile, appFolder);
  if (!lists.ok()) return findings;
  const auto store = ResolveDataPath(appFolder, profile.storeFile);
  // A failed load is passed over without returning, so the flag check below still runs.
  if (auto saved = LoadSavedRows(profile, appFolder, *lists); saved.ok() && !saved->notice.empty()) {
    findings.push_back(Error{PathText(store), 0, saved->notice});
  }
  const auto flag = ReadSavedDataFlag(profile, appFolder);
  if (!flag.ok() || *flag == 1) return findings;
  const auto bytes = ReadWholeFile(store);
  if (!bytes.ok()) return findings;
  const auto rows = ParseStoreRows(*bytes, profile.fieldsPerRow, PathText(store));
  if (!rows.ok()) return findings;
  int recorded = 0;
  // Only rows holding data count: with flag -1 and three such rows the message says "3 filas con
  // datos"; with none, a flag other than 1 is no finding.
  for (int r = 0; r < rows->rows(); ++r) recorded += RowHoldsData(*rows, r) ? 1 : 0;
  if (recorded == 0) return findings;
  findings.push_back(
      Error{PathText(ResolveDataPath(appFolder, profile.flagFileRead)), 1,
            "el indicador vale " + std::to_string(*flag) + " (no 1), pero " + PathText(store) + " tiene " +
                std::to_string(recorded) + (recorded == 1 ? " fila con datos" : " filas con datos") +
                ": la ventana empezará con la tabla vacía y al guardar las reemplazará (quedarán "
                "en el historial, «tarvelo-cli historial " +
                std::string(profile.keyName) + "»)"});
  return findings;
}

}  // namespace tarvelo
