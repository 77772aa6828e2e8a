// The saved data through the real program, on copies of the sample department, when the
// lists change under them: courses follow their names as staff do, a name written with
// other blanks, case or accents is the same member, a typo fixed is asked about (and
// --renombrar answers it), and saved data only leave the store when the clerk agrees.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::TempFolder;
using ::testing::HasSubstr;

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void Prepend(const fs::path& file, const std::string& line) {
  Write(file, line + "\r\n" + ReadFileBytes(file));
}

struct CourseListCase {
  const char* name;
  const char* category;
  const char* courseFile;
  const char* newLine;
  const char* listing;
};

// A course inserted at the top of a course list: every stored option past it would point
// at the next course if positions were kept. By name, each member keeps their courses, and
// the listing (which prints every option by name) comes out the same. Twice: for data
// saved before the names file recorded the courses (read through the listing), and for
// data saved since.
TEST(SavedData, ACourseInsertedInACourseListLeavesEveryOptionOnItsCourse) {
  const CourseListCase cases[] = {
      {"theoretical", "Prof", "Teoricas.txt", "Aaa Nueva Materia", "PrefProf.txt"},
      {"optional", "Prof", "OptNoReg.txt", "Aaa Nueva Optativa", "PrefProf.txt"},
      {"practical", "JtpAy1", "Practicas.txt", "Aaa Nueva Materia", "PrefJtpAy1.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder data;
    CopySampleDepartment(data.path());
    const auto listing = ReadFileBytes(data.path() / c.listing);
    for (const char* round : {"1", "2"}) {
      SCOPED_TRACE(round[0] == '1' ? "saved before the course names" : "saved with them");
      const std::string numbers = c.category[0] == 'J' ? ",1,1" : "";
      Prepend(data.path() / c.courseFile, c.newLine + std::string(" ") + round + numbers);
      const auto run = RunCli({"generate", c.category, "--folder", data.path().string()});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_THAT(run.err,
                  HasSubstr(std::string("La lista ") + c.courseFile +
                            " cambió desde el último guardado: las opciones se asignaron por nombre."));
      EXPECT_EQ(ReadFileBytes(data.path() / c.listing), listing);
      const auto check = RunCli({"check", c.category, "--folder", data.path().string()});
      EXPECT_EQ(check.exitCode, 0) << check.out;
      EXPECT_THAT(check.out, Not(HasSubstr("cambió"))) << "said once, then saved";
    }
  }
}

// A course removed: its options become NINGUNA, named, and only once the clerk agrees.
TEST(SavedData, ACourseRemovedIsNamedAndItsOptionsGoOnlyWhenConfirmed) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  ReplaceLine(data.path() / "Teoricas.txt", 1, std::nullopt);  // Análisis Matemático I
  const auto store = ReadFileBytes(data.path() / "DatosAux/PrefProf.txt");

  const auto check = RunCli({"check", "Prof", "--folder", data.path().string()});
  EXPECT_THAT(check.out,
              HasSubstr("Ya no figura: Análisis Matemático I (era la opción 1 de Acosta Natalia, "));
  const auto refused = RunCli({"generate", "Prof", "--folder", data.path().string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err,
              HasSubstr("pasa a NINGUNA: Análisis Matemático I (era la opción 1 de Acosta Natalia, "));
  EXPECT_THAT(refused.err,
              HasSubstr("No se guardó nada. Para guardar igual, repita la orden con --confirmar."));
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt"), store);
  EXPECT_FALSE(fs::exists(data.path() / "DistProf.txt"));

  const auto confirmed = RunCli({"generate", "Prof", "--folder", data.path().string(), "--confirmar"});
  EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
  EXPECT_THAT(ReadFileBytes(data.path() / "PrefProf.txt"),
              HasSubstr("Acosta Natalia, 2, NINGUNA, An\xE1lisis Matem\xE1tico II, C\xE1lculo Num\xE9rico"));
}

// A course written otherwise (case, accents, blanks) is the same course by the one rule for
// names, and keeps its options when the list's courses move; when two courses of the list
// are that name, neither is taken for sure, and its options wait for the clerk as those of
// a course removed do.
TEST(SavedData, ACourseWrittenOtherwiseKeepsItsOptionsUnlessTwoCoursesAreThatName) {
  const struct {
    const char* how;
    const char* inserted;  // at the top of the list, so that every course moves
    int exitCode;
    const char* listingHolds;
    const char* errorHolds;
  } cases[] = {
      {"one course of that name", "Aaa Nueva Materia", 0,
       "Acosta Natalia, 2, ANALISIS MATEMATICO I, An\xE1lisis Matem\xE1tico II, ", ""},
      {"two courses of that name", "analisis  matematico i", 1, "",
       "pasa a NINGUNA: Análisis Matemático I (era la opción 1 de Acosta Natalia, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const TempFolder data;
    CopySampleDepartment(data.path());
    ASSERT_EQ(RunCli({"generate", "Prof", "--folder", data.path().string()}).exitCode, 0);
    ReplaceLine(data.path() / "Teoricas.txt", 1, "ANALISIS MATEMATICO I");
    Prepend(data.path() / "Teoricas.txt", c.inserted);
    const auto run = RunCli({"generate", "Prof", "--folder", data.path().string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.errorHolds));
    EXPECT_THAT(ReadFileBytes(data.path() / "PrefProf.txt"), HasSubstr(c.listingHolds));
  }
}

// Blanks a copy from a web page or a spreadsheet leaves, and case or accents typed
// otherwise: the same member by the one rule for names, who keeps their row.
TEST(SavedData, ANameWrittenWithOtherBlanksCaseOrAccentsKeepsItsRow) {
  const struct {
    const char* how;
    const char* line;
  } cases[] = {
      {"a no-break space",
       "Acosta\xA0"
       "Natalia"},
      {"two spaces", "Acosta  Natalia"},
      {"a tab", "Acosta\tNatalia"},
      {"lower case and an accent",
       "acosta Natal\xED"
       "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const TempFolder data;
    CopySampleDepartment(data.path());
    ASSERT_EQ(RunCli({"generate", "Prof", "--folder", data.path().string()}).exitCode, 0);
    const auto report = ReadFileBytes(data.path() / "DistProf.txt");
    ReplaceLine(data.path() / "Profes.txt", 1, c.line);
    const auto run = RunCli({"generate", "Prof", "--folder", data.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err,
                HasSubstr("Se tomaron como el mismo nombre escrito de otra forma: Acosta Natalia como"));
    EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt").substr(0, 8), "2,1,2,9,");
  }
}

// A typo fixed in a name: the row is not given away by itself. The command line names the
// pair and takes --renombrar; then the row follows the new name.
TEST(SavedData, ATypoFixedInANameIsAskedAboutAndRenombrarAnswersIt) {
  const TempFolder data;
  CopySampleDepartment(data.path());
  ASSERT_EQ(RunCli({"generate", "Prof", "--folder", data.path().string()}).exitCode, 0);
  const auto lines = ReadFileBytes(data.path() / "Profes.txt");
  const auto at = lines.find("Guti\xE9rrez Ximena");
  ASSERT_NE(at, std::string::npos);
  auto fixed = lines;
  fixed.replace(at, 16, "Guti\xE9rrez Jimena");
  Write(data.path() / "Profes.txt", fixed);
  const auto store = ReadFileBytes(data.path() / "DatosAux/PrefProf.txt");

  const auto asked = RunCli({"generate", "Prof", "--folder", data.path().string()});
  EXPECT_EQ(asked.exitCode, 1);
  EXPECT_THAT(asked.err,
              HasSubstr("«Gutiérrez Jimena» puede ser «Gutiérrez Ximena» con el nombre corregido: si es "
                        "la misma persona, repita la orden con --renombrar \"Gutiérrez Ximena=Gutiérrez "
                        "Jimena\""));
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt"), store);

  const auto renamed = RunCli({"generate", "Prof", "--folder", data.path().string(), "--renombrar",
                               "Gutiérrez Ximena=Gutiérrez Jimena"});
  EXPECT_EQ(renamed.exitCode, 0) << renamed.err;
  EXPECT_THAT(renamed.err, HasSubstr("Con otro nombre: Gutiérrez Ximena es Gutiérrez Jimena."));
  EXPECT_EQ(ReadFileBytes(data.path() / "DatosAux/PrefProf.txt"), store);

  const auto bad = RunCli({"generate", "Prof", "--folder", data.path().string(), "--renombrar", "solo"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_THAT(bad.err, HasSubstr("--renombrar «solo»: se espera \"VIEJO=NUEVO\""));
}

}  // namespace
}  // namespace tarvelo::cli::testing
