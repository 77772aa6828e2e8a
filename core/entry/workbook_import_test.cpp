// Workbooks through the import as a clerk uses it: the export saved by LibreOffice Calc,
// a member's reply, the sheets of `planillas` read back, folders of replies, and the bad
// workbooks, against a copy of the sample department.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "entry/bulk_entry.h"
#include "entry/member_sheets.h"
#include "testing/temp_folder.h"

namespace tarvelo {
namespace {

#if TARVELO_WORKBOOKS

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::TempFolder;

fs::path Fixtures() { return testing::SourceDir() / "core/entry/testdata/workbooks"; }
// Returns the workbook's bytes, since the import takes content and a label, not a path.
std::string Fixture(const std::string& name) { return testing::ReadFileBytes(Fixtures() / name); }

const CategoryProfile& Prof() { return ProfileOf(CategoryKey::Prof); }
const CategoryProfile& JtpAy1() { return ProfileOf(CategoryKey::JtpAy1); }

// Each instance copies the examples into its own temporary folder, so a test that saves changes
// neither the source tree nor another test's data. `data` is constructed before the constructor's
// body runs, which is why its path can be used there.
struct SampleDepartment {
  SampleDepartment() { testing::CopyFolderInto(testing::SourceDir() / "examples", data.path()); }
  // Raw bytes of the saved preferences. Tests take them before and after an import to show that a
  // refused one wrote nothing at all.
  [[nodiscard]] std::string store(const CategoryProfile& profile) const {
    return testing::ReadFileBytes(ResolveDataPath(data.path(), profile.storeFile));
  }
  TempFolder data;
};

// With `apply` left false the import is a preview: it reports what would change and saves nothing.
// `label` is the file name that reports and problems show.
Result<PreferencesImport> Import(const CategoryProfile& profile, const SampleDepartment& sample,
                                 const std::string& bytes, const std::string& label, bool apply = false) {
  return ImportPreferences(profile, sample.data.path(), bytes, label, apply);
}

std::vector<std::string> ProblemTexts(const PreferencesImport& import) {
  std::vector<std::string> texts;
  for (const auto& problem : import.problems) texts.push_back(problem.text);
  return texts;
}

// The export, opened in Calc and saved as a workbook, says what is saved.
TEST(WorkbookImport, TheExportSavedByCalcHasNothingToChange) {
  // One department serves all three files because none of these imports applies anything.
  const SampleDepartment sample;
  // The profiles travel as pointers because a pair deduced from the references would hold copies
  // of them.
  for (const auto& [profile, file] :
       {std::pair{&Prof(), "prof_export.xlsx"}, std::pair{&Prof(), "prof_export.ods"},
        std::pair{&JtpAy1(), "jtpay1_export.xlsx"}}) {
    const auto import = Import(*profile, sample, Fixture(file), file);
    ASSERT_TRUE(import.ok()) << import.error().message();
    EXPECT_THAT(ProblemTexts(*import), IsEmpty()) << file;
    // Both checks are needed: a sheet that lacked some members could also have nothing to change,
    // and the next line rules that out.
    EXPECT_FALSE(import->changesSomething()) << file;
    EXPECT_THAT(import->membersNotInSheet, IsEmpty()) << file;
    EXPECT_EQ(ImportOutcome(*profile, sample.data.path(), *import),
              "No hay nada que cambiar: no se guardó nada.");
    // The expected kind is derived from the file name: the extension ".ods" loses its dot through
    // substr(1) and gives «libro .ods».
    EXPECT_THAT(FormatImportReport(*profile, *import, file),
                HasSubstr(std::string("Archivo ") + file + ": libro ." +
                          fs::path(file).extension().string().substr(1) + ", hoja «"));
  }
}

// A member's own sheet, changed and saved by Calc as .xlsx or as .ods, applies as a CSV
// row would; read again, it changes nothing.
TEST(WorkbookImport, AReplyEditedInAMembersSheetApplies) {
  // The department is made anew for each format. With a shared one, the first reply would already
  // be saved and the second would have nothing to change.
  for (const std::string file : {"reply_acosta.xlsx", "reply_acosta.ods"}) {
    const SampleDepartment sample;
    const auto preview = Import(Prof(), sample, Fixture(file), file);
    ASSERT_TRUE(preview.ok()) << preview.error().message();
    EXPECT_THAT(
        FormatImportReport(Prof(), *preview, file),
        HasSubstr("Cambian (1):\n  Acosta Natalia: turnos 2 → 3; opción 3: Cálculo Numérico → Física I\n"));
    // The workbook has three sheets and only the first is read, which the report must tell the
    // user.
    EXPECT_THAT(FormatImportReport(Prof(), *preview, file),
                HasSubstr("la primera de 3 (las demás no se leen)"));

    const auto applied = Import(Prof(), sample, Fixture(file), file, /*apply=*/true);
    ASSERT_TRUE(applied.ok()) << applied.error().message();
    EXPECT_TRUE(applied->saved) << file;
    // Reads the same bytes against the store just saved. Finding no change shows that the save
    // kept everything the preview announced.
    const auto again = Import(Prof(), sample, Fixture(file), file);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again->changesSomething()) << file;
  }
}

// Cells that hold what no entry can be: refused with the cell, the member and nothing saved.
TEST(WorkbookImport, ADateOrADecimalInTheTurnsColumnIsAProblemNamingTheCell) {
  const SampleDepartment sample;
  const auto saved = sample.store(Prof());
  // Each fault comes in both workbook formats and must give the same wording, with the date as
  // day/month/year and the decimal with a comma.
  for (const auto& [file, text] :
       {std::pair{"date_turns.xlsx", "la celda B2 tiene una fecha (02/03/2027)"},
        std::pair{"date_turns.ods", "la celda B2 tiene una fecha (02/03/2027)"},
        std::pair{"decimal_turns.xlsx", "la celda B2 tiene un número con decimales (2,5)"},
        std::pair{"decimal_turns.ods", "la celda B2 tiene un número con decimales (2,5)"}}) {
    // Applying is requested on purpose: only then does `saved` being false show that the problem
    // stopped the save.
    const auto import = Import(Prof(), sample, Fixture(file), file, /*apply=*/true);
    ASSERT_TRUE(import.ok()) << import.error().message();
    // An ASSERT, as the lines below index the first problem. Exactly one is expected, so the
    // cell's problem must not be followed by a second one about the same turns value.
    ASSERT_EQ(import->problems.size(), 1U) << file << ": the window's own check is not said twice";
    EXPECT_EQ(import->problems[0].line, 2);
    EXPECT_EQ(import->problems[0].member, "Aguirre Héctor");
    EXPECT_THAT(import->problems[0].text, HasSubstr(text));
    EXPECT_FALSE(import->saved);
  }
  // Compared once after the loop, which covers all four attempts, since any write would remain in
  // the shared department.
  EXPECT_EQ(sample.store(Prof()), saved);
}

// A file that is no sheet, or a workbook refused whole: its problem names the file, the
// members are not all listed as missing from it, and nothing is saved.
TEST(WorkbookImport, FilesThatCannotBeReadAreNamedAndNothingIsSaved) {
  const SampleDepartment sample;
  const auto saved = sample.store(Prof());
  // The first three are not sheets at all. The others are workbooks refused as a whole, for a
  // formula, for merged cells and for the size they would unpack to.
  for (const auto& [file, text] :
       {std::pair{"prof_export.xls",
                  "prof_export.xls es un libro de Excel 97-2003 (.xls), no una planilla: "
                  "guárdela como .xlsx, .ods o CSV"},
        std::pair{"prof_export.pdf", "prof_export.pdf es un documento PDF, no una planilla"},
        std::pair{"other.zip", "other.zip: es un archivo comprimido .zip, no una planilla"},
        std::pair{"formula.xlsx", "formula.xlsx: la celda B2 tiene una fórmula"},
        std::pair{"merged.ods", "merged.ods: las celdas B2:C2 están combinadas"},
        std::pair{"bomb.xlsx", "bomb.xlsx: al descomprimirlo ocuparía más de 100 MB"}}) {
    const auto import = Import(Prof(), sample, Fixture(file), file, /*apply=*/true);
    // The import itself succeeds even for a file it cannot read. The refusal comes as a problem in
    // the result, so callers must look at the problems and not only at ok().
    ASSERT_TRUE(import.ok()) << import.error().message();
    EXPECT_THAT(ProblemTexts(*import), ElementsAre(HasSubstr(text))) << file;
    const auto report = FormatImportReport(Prof(), *import, file);
    // An unread file has no rows, which would otherwise make the whole staff look absent from it.
    EXPECT_THAT(report, Not(HasSubstr("No figuran"))) << file;
    EXPECT_FALSE(import->saved);
  }
  EXPECT_EQ(sample.store(Prof()), saved);
}

// A round trip through the disk: the exported file is read back as bytes and must match the saved
// data with no problem and no change. The export picks the format from the file's extension, and
// .ods is only read, never written.
TEST(WorkbookImport, ExportsAWorkbookThatReadsBackAsSavedAndRefusesOds) {
  const SampleDepartment sample;
  const TempFolder out;
  const auto file = out.path() / "prof.xlsx";
  const auto exported = ExportPreferences(Prof(), sample.data.path(), file);
  ASSERT_TRUE(exported.ok()) << exported.error().message();
  EXPECT_EQ(ExportSummary(Prof(), *exported, "prof.xlsx"),
            "Distribución de Profesores: 25 docentes escritos en prof.xlsx (libro .xlsx).");
  const auto import = Import(Prof(), sample, out.read("prof.xlsx"), "prof.xlsx");
  ASSERT_TRUE(import.ok());
  EXPECT_THAT(ProblemTexts(*import), IsEmpty());
  EXPECT_FALSE(import->changesSomething());

  const auto ods = ExportPreferences(Prof(), sample.data.path(), out.path() / "prof.ods");
  ASSERT_FALSE(ods.ok());
  EXPECT_THAT(ods.error().reason, HasSubstr("no escribe libros .ods"));
  // The refusal must also leave no empty or partial file behind.
  EXPECT_FALSE(out.exists("prof.ods"));
}

// The sheets of `planillas` read back by the same reader, a whole folder at once; written
// again, this program's own sheets are replaced, anything else is kept.
TEST(MemberSheets, ReadBackAsTheSavedDataAndAreNeverWrittenOverAReply) {
  const SampleDepartment sample;
  const TempFolder out;
  const auto folder = out.path() / "planillas";
  const auto written = WriteMemberSheets(Prof(), sample.data.path(), folder);
  ASSERT_TRUE(written.ok()) << written.error().message();
  EXPECT_EQ(written->written.size(), 25U);
  // The name has accents, so it goes through PathFromUtf8: on Windows a path built from a plain
  // narrow string would be read in the system's code page.
  EXPECT_TRUE(out.exists(PathFromUtf8("planillas/Núñez, Ana Belén.xlsx")));

  // Reads the folder just written, so the 25 sheets must together cover every member and repeat
  // the saved values.
  auto sources = ReadSheetSources(folder);
  ASSERT_TRUE(sources.ok()) << sources.error().message();
  EXPECT_TRUE(sources->folder);
  auto import = ImportPreferences(Prof(), sample.data.path(), *sources, false);
  ASSERT_TRUE(import.ok());
  EXPECT_THAT(ProblemTexts(*import), IsEmpty());
  EXPECT_FALSE(import->changesSomething());
  EXPECT_THAT(import->membersNotInSheet, IsEmpty());

  // A reply saved over its member's sheet, and a file of someone else's under a member's name.
  out.write("planillas/Acosta Natalia.xlsx", Fixture("reply_acosta.xlsx"));
  // This is an export of the whole category, not a member's sheet, so only its name makes it look
  // like one.
  out.write(PathFromUtf8("planillas/Aguirre Héctor.xlsx"), Fixture("prof_export.xlsx"));
  // The reply was never imported, so its answers differ from the store and overwriting it would
  // lose them. Of the 25 sheets, those two are kept and the other 23 are replaced.
  const auto again = WriteMemberSheets(Prof(), sample.data.path(), folder);
  ASSERT_TRUE(again.ok()) << again.error().message();
  EXPECT_EQ(again->replaced.size(), 23U);
  // An ASSERT because both entries are indexed next. The entries are expected in the order of the
  // two members' names.
  ASSERT_EQ(again->kept.size(), 2U);
  EXPECT_THAT(again->kept[0].reason, HasSubstr("tiene respuestas que no están guardadas"));
  EXPECT_THAT(again->kept[1].reason, HasSubstr("no es una planilla de este programa"));
  // Byte equality shows that the kept reply was not even rewritten with the same content.
  EXPECT_EQ(out.read("planillas/Acosta Natalia.xlsx"), Fixture("reply_acosta.xlsx"));
  EXPECT_THAT(
      MemberSheetsSummary(Prof(), *again, "planillas"),
      HasSubstr("No se tocaron (2), y esos docentes no tienen planilla nueva:\n  Acosta Natalia.xlsx: "));
}

// A folder of replies: each file named with what it changes, all saved in one save, or
// nothing when a member answered twice.
TEST(FolderImport, AppliesEveryFileTogetherOrNothing) {
  const SampleDepartment sample;
  const TempFolder replies;
  replies.write("Acosta Natalia.xlsx", Fixture("reply_acosta.xlsx"));
  replies.write("otros.csv", "Docente;Turnos\r\nAguirre Héctor;4\r\n");
  // Neither this owner file, despite its .xlsx extension, nor the text file may count as a sheet,
  // so four files give two sources.
  replies.write("~$Acosta Natalia.xlsx", "owner file of an open workbook");
  replies.write("notas.txt", "not a sheet");
  auto sources = ReadSheetSources(replies.path());
  ASSERT_TRUE(sources.ok());
  ASSERT_EQ(sources->sheets.size(), 2U);

  const auto preview = ImportPreferences(Prof(), sample.data.path(), *sources, false);
  ASSERT_TRUE(preview.ok());
  const auto report = FormatImportReport(Prof(), *preview, "respuestas");
  EXPECT_THAT(report, HasSubstr("Carpeta respuestas: 2 planillas\n"));
  EXPECT_THAT(report, HasSubstr("  Archivo otros.csv: UTF-8, separado por «;»\n    Columnas que faltan"));
  // The CSV has only the name and turns columns. The others are reported as missing, and the file
  // still changes its member.
  EXPECT_THAT(report, HasSubstr("«Optativa»\n    cambia a Aguirre Héctor\n"));
  EXPECT_THAT(report, HasSubstr("  Acosta Natalia (Acosta Natalia.xlsx): turnos 2 → 3"));

  const auto applied = ImportPreferences(Prof(), sample.data.path(), *sources, true);
  ASSERT_TRUE(applied.ok());
  EXPECT_TRUE(applied->saved);
  // The same sources are read against the new store. No remaining change means that both files
  // were saved, not just one.
  const auto after = ImportPreferences(Prof(), sample.data.path(), *sources, false);
  ASSERT_TRUE(after.ok());
  EXPECT_FALSE(after->changesSomething()) << "both files were saved";

  // Taken after the first save, so the comparison at the end concerns only the second attempt.
  const auto saved = sample.store(Prof());
  replies.write("otros.csv", "Docente;Turnos\r\nAguirre Héctor;1\r\nAcosta Natalia;1\r\n");
  sources = ReadSheetSources(replies.path());
  ASSERT_TRUE(sources.ok());
  const auto twice = ImportPreferences(Prof(), sample.data.path(), *sources, true);
  // Two answers from one member are a problem inside a successful result, not an error, so the
  // report can name both places.
  ASSERT_TRUE(twice.ok());
  EXPECT_THAT(
      FormatImportReport(Prof(), *twice, "respuestas"),
      HasSubstr("  otros.csv, línea 3, Acosta Natalia: figura también en Acosta Natalia.xlsx (fila 2): "));
  EXPECT_FALSE(twice->saved);
  EXPECT_EQ(sample.store(Prof()), saved);
}

// Having nothing to read is an error of the call, unlike a bad sheet, which becomes a problem in
// the import. The folder holds a text file to show that files of other kinds do not count.
TEST(FolderImport, AFolderWithNoSheetIsAnError) {
  const TempFolder empty;
  empty.write("notas.txt", "nada");
  const auto sources = ReadSheetSources(empty.path());
  ASSERT_FALSE(sources.ok());
  EXPECT_THAT(sources.error().reason, HasSubstr("no tiene ninguna planilla"));
}

TEST(MemberSheets, FileNamesHoldOnlyWhatWindowsTakes) {
  // The result has no extension. Each forbidden sign becomes one underscore and blanks inside
  // stay, so `A/B: "C"?` gives `A_B_ _C__`. Dots and blanks at the end are dropped. Device names
  // that Windows reserves get an underscore at the very end, in lower case and with an extension
  // too, and an empty name becomes a single underscore.
  const std::vector<std::pair<std::string, std::string>> cases = {{"Núñez, Ana Belén", "Núñez, Ana Belén"},
                                                                  {"A/B: \"C\"?", "A_B_ _C__"},
                                                                  {"Pérez J. ", "Pérez J"},
                                                                  {"CON", "CON_"},
                                                                  {"nul.txt", "nul.txt_"},
                                                                  {"", "_"}};
  for (const auto& [name, file] : cases) EXPECT_EQ(MemberFileName(name), file) << name;
}

#endif

}  // namespace
}  // namespace tarvelo
