// `tarvelo-cli historial` and `restaurar` on copies of the sample department: a reset made
// in the window, and a save over a shortened list, are both brought back byte for byte.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_runner.h"
#include "data/category_profile.h"
#include "entry/collecting_toolkit.h"
#include "entry/entry_session.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;
using ::testing::HasSubstr;

TEST(HistoryCommands, AResetInTheWindowIsUndoneByRestaurar) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  const auto store = ReadFileBytes(data.path() / "DatosAux/PrefProf.txt");
  const auto flag = ReadFileBytes(data.path() / "DatosAux/claveprof.txt");
  const auto listing = ReadFileBytes(data.path() / "PrefProf.txt");
  {
    CollectingToolkit toolkit;
    EntrySession window(ProfileOf(CategoryKey::Prof), data.path(), toolkit);
    ASSERT_EQ(window.open(), CommandOutcome::Done);
    ASSERT_EQ(window.reset(), CommandOutcome::Done);
  }
  const auto resetStore = ReadFileBytes(data.path() / "DatosAux/PrefProf.txt");
  ASSERT_NE(resetStore, store);

  const auto listed = RunCli({"historial", "Prof", "--folder", data.path().string()});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_THAT(listed.out, HasSubstr("1. "));
  EXPECT_THAT(listed.out,
              HasSubstr(": 21 docentes con datos; el guardado siguiente agregó 0, cambió 0 y borró 21\n"));
  EXPECT_THAT(listed.out, HasSubstr("Ahora: 0 docentes con datos.\n"));
  const auto beyond = RunCli({"restaurar", "Prof", "2", "--folder", data.path().string()});
  EXPECT_EQ(beyond.exitCode, 1);
  EXPECT_EQ(beyond.err,
            "No hay una copia 2 en el historial de Profesores (hay solo la 1); «tarvelo-cli historial Prof» "
            "las muestra.\n");

  const auto restored = RunCli({"restaurar", "Prof", "1", "--folder", data.path().string()});
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_THAT(restored.out, HasSubstr("Se restauraron los datos de Profesores del "));
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt"), store);
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/claveprof.txt"), flag);
  EXPECT_EQ(ReadFileBytes(data.path() / "PrefProf.txt"), listing);
  // The copy was of data saved without a names file: the reset recorded their fingerprints
  // first (and no names, which nothing said), and that record came back with them.
  const auto names = ReadFileBytes(data.path() / "DatosAux/NombresProf.txt");
  EXPECT_EQ(names.rfind("Tarvelo, datos guardados, 2\r\n", 0), 0u) << names;
  EXPECT_THAT(names, Not(HasSubstr("Docentes")));

  // The reset itself is now the newest copy: the restore can be undone too.
  const auto again = RunCli({"historial", "Prof", "--folder", data.path().string()});
  EXPECT_THAT(again.out, HasSubstr("1. "));
  EXPECT_THAT(again.out,
              HasSubstr("0 docentes con datos; el guardado siguiente agregó 21, cambió 0 y borró 0\n"));
  // Undoing it takes the 21 members' data out of the saved data again: not without --confirmar.
  const auto undo = RunCli({"restaurar", "Prof", "1", "--folder", data.path().string()});
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_EQ(undo.out, "");
  EXPECT_EQ(
      undo.err,
      "La copia 1 no tiene los datos de 21 docentes que están guardados ahora: al restaurarla salen de "
      "los datos guardados (quedan en el historial).\nNo se restauró nada. Para restaurar igual, repita "
      "la orden con --confirmar.\n");
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt"), store);
  const auto confirmed = RunCli({"restaurar", "Prof", "1", "--confirmar", "--folder", data.path().string()});
  EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt"), resetStore);
}

TEST(HistoryCommands, RestaurarRefusesAMissingCopyAndAWindowHoldingTheData) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  const auto none = RunCli({"restaurar", "Prof", "1", "--folder", data.path().string()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err,
            "No hay una copia 1 en el historial de Profesores (está vacío); «tarvelo-cli historial Prof» las "
            "muestra.\n");

  CollectingToolkit toolkit;
  EntrySession window(ProfileOf(CategoryKey::Prof), data.path(), toolkit);
  ASSERT_EQ(window.open(), CommandOutcome::Done);
  ASSERT_EQ(window.reset(), CommandOutcome::Done);
  const auto reset = ReadFileBytes(data.path() / "DatosAux/PrefProf.txt");
  const auto held = RunCli({"restaurar", "Prof", "1", "--folder", data.path().string()});
  EXPECT_EQ(held.exitCode, 1);
  EXPECT_THAT(held.err, HasSubstr("Los datos de Profesores están abiertos en otra ventana (equipo "));
  EXPECT_THAT(held.err, HasSubstr("No se restauró nada."));
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt"), reset);
  // Reading never waits for the lock.
  EXPECT_EQ(RunCli({"historial", "Prof", "--folder", data.path().string()}).exitCode, 0);
  EXPECT_EQ(RunCli({"summary", "Prof", "--folder", data.path().string()}).exitCode, 0);
}

}  // namespace
}  // namespace tarvelo::cli::testing
