// `tarvelo-cli cambios` on a copy of the sample department: nothing to compare before a
// second generate; after one in which a member gives up their turns, that member among those
// who lost courses. And `generate` naming the report's full path on a terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli_runner.h"
#include "commands.h"
#include "data/category_profile.h"
#include "data/data_paths.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

using tarvelo::testing::TempFolder;
using ::testing::HasSubstr;

TEST(CambiosCommand, WhatTheSecondGenerateChanged) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  const std::string folder = data.path().string();
  auto run = RunCli({"cambios", "Prof", "--folder", folder});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.out, HasSubstr("Todavía no se generó la distribución"));

  ASSERT_EQ(RunCli({"generate", "Prof", "--folder", folder}).exitCode, 0);
  run = RunCli({"cambios", "Prof", "--folder", folder});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Distribución de Profesores\n"
            "El historial no guarda ninguna distribución anterior: los cambios se verán a partir de la "
            "próxima vez que se genere.\n");

  // Acosta Natalia (the first row) now has no turns: her two courses go to others or stay uncovered.
  ReplaceLine(data.path() / "DatosAux" / "PrefProf.txt", 1, "0,1,2,9,0,0");
  ASSERT_EQ(RunCli({"generate", "Prof", "--folder", folder}).exitCode, 0);
  run = RunCli({"cambios", "Prof", "--folder", folder});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Cambios respecto de la distribución anterior (reemplazada el "));
  EXPECT_THAT(run.out, HasSubstr("Perdieron materias"));
  EXPECT_THAT(run.out, HasSubstr("  «Acosta Natalia»: «Análisis Matemático II», «Cálculo Numérico»\n"));
  EXPECT_EQ(run.err, "");
}

TEST(GenerateCommand, OnATerminalNamesTheReportsFullPathOnStandardError) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  std::ostringstream out, err;
  const auto& profile = ProfileOf(CategoryKey::JtpAy1);
  const Invocation invocation{profile, data.path(), out, err, /*showProgress=*/true};
  EXPECT_EQ(MakeGenerarCommand()->run(invocation), kExitOk);
  EXPECT_EQ(out.str(), std::string(profile.completionMessage) + "\n")
      << "standard output is the result alone";
  EXPECT_THAT(
      err.str(),
      ::testing::EndsWith("Informe: " + PathText(ResolveDataPath(data.path(), profile.reportFile)) + "\n"));
}

}  // namespace
}  // namespace tarvelo::cli::testing
