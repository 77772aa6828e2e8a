// The command line itself: Spanish help with exit status 0, usage errors with exit status 2
// and a Spanish message on standard error, and data that are not there.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

using tarvelo::testing::TempFolder;

// Help is an answer and not an error: it goes to standard output with status 0 and leaves standard
// error empty, while a command line with no order at all ends with 2 (NoCommand below).
TEST(Usage, HelpListsTheCommandsInSpanish) {
  const auto run = RunCli({"--help"});

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the output begins with this title and usage line. A plain find would also accept them
  // after other text.
  EXPECT_EQ(run.out.rfind("Tarvelo sin ventanas: genera, revisa y resume la distribución de una "
                          "categoría.\nUso: tarvelo-cli [OPCIONES] [ORDEN]\n",
                          0),
            0u)
      << run.out;
  // These pieces are looked for one by one, so the text between them may change freely. The
  // leading line break ties each to the start of a line: "generar" inside a sentence would not
  // count as its entry in the list.
  for (const char* line :
       {"\nÓrdenes:\n", "\n  generar ", "\n  revisar ", "\n  resumen ",
        "\nCATEGORÍA es Prof, JtpAy1 o AySeg. Sin --carpeta, ",
        "\nEstado de salida: 0 si todo anduvo bien, 1 si hay un problema en los datos o en "
        "un archivo, 2 si la orden está mal escrita, 130 si se detuvo con Ctrl+C.\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
}

// Each command's help names the data folder's option by its Spanish name alone (--folder
// still works, for the scripts that use it), and its columns line up whatever the letters.
TEST(Usage, EachCommandHasItsOwnHelp) {
  for (const char* command : {"generar", "revisar", "resumen"}) {
    const auto run = RunCli({command, "--help"});

    EXPECT_EQ(run.exitCode, 0) << command;
    // The line break after CATEGORÍA is part of what is searched, so these three commands must
    // show no further argument in their usage line.
    EXPECT_NE(run.out.find(std::string("Uso: tarvelo-cli ") + command + " [OPCIONES] CATEGORÍA\n"),
              std::string::npos)
        << run.out;
    // Both descriptions start 22 columns after the indent: CATEGORÍA is 9 letters and 13 blanks,
    // --carpeta CARPETA is 17 characters and 5 blanks. The Í takes two bytes in UTF-8, so padding
    // counted in bytes would leave one blank too few here and the search would fail.
    EXPECT_NE(run.out.find("\n  CATEGORÍA             La categoría: Prof, JtpAy1 o AySeg\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n  --carpeta CARPETA     La carpeta de datos "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("--folder"), std::string::npos) << run.out;
  }
  EXPECT_NE(RunCli({"resumen", "--help"}).out.find("  --csv ARCHIVO "), std::string::npos);
}

// The commands' English names of earlier versions still run them, for the scripts that use
// them, but the help shows the Spanish names alone.
TEST(Usage, TheEnglishNamesStillRunTheirCommands) {
  // The pairs include explain, which the test above leaves out. A new English name needs its pair
  // here to be covered.
  for (const auto& [english, spanish] : std::vector<std::pair<std::string, std::string>>{
           {"generate", "generar"}, {"check", "revisar"}, {"summary", "resumen"}, {"explain", "explicar"}}) {
    // Asking for help needs neither a category nor a data folder, so status 0 shows just that the
    // name was recognized; an unknown one would end with 2.
    const auto run = RunCli({english, "--help"});

    EXPECT_EQ(run.exitCode, 0) << english;
    // Help answers with the Spanish name even when the English one was typed. The usage errors
    // below differ: they point to the help with the name as it was typed, such as «tarvelo-cli
    // check --help».
    EXPECT_NE(run.out.find("Uso: tarvelo-cli " + spanish + " [OPCIONES] CATEGORÍA"), std::string::npos)
        << run.out;
    // The blanks on both sides make this a search for the name as an entry of the command list,
    // not for the same letters within a longer word.
    EXPECT_EQ(RunCli({"--help"}).out.find("  " + english + " "), std::string::npos) << english;
  }
}

// Spelled in English, as every program answers it, or in Spanish, as a clerk may type it.
TEST(Usage, VersionIsTheProjectsOwn) {
  const auto run = RunCli({"--version"});

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  // Checked by hand: GoogleTest's regular expressions differ between Linux and Windows.
  ASSERT_TRUE(run.out.starts_with("tarvelo-cli ") && run.out.ends_with("\n")) << run.out;
  // "tarvelo-cli " is 12 characters and the line break is one more, hence 13. With "tarvelo-cli
  // 1.2.3\n", 18 characters long, this takes 5 from position 12: "1.2.3". The assertion above must
  // come first, since substr throws when the output is shorter than 12.
  const auto version = run.out.substr(12, run.out.size() - 13);
  // Two dots, together with the checks below, leave exactly three numbers. "1..2" also has two
  // dots and fails only for the pair of them, "1.2." for the one at its end.
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  // The test for an empty version has to stay first: front and back are undefined on an empty
  // string, and && stops before reaching them.
  EXPECT_TRUE(!version.empty() && version.find_first_not_of("0123456789.") == std::string::npos &&
              version.front() != '.' && version.back() != '.' && version.find("..") == std::string::npos)
      << version;

  // The accented spelling must give the same output to the byte, so the checks on the format above
  // hold for it too.
  const auto spanish = RunCli({"--versión"});
  EXPECT_EQ(spanish.exitCode, 0);
  EXPECT_EQ(spanish.out, run.out);
}

// A command line that must be refused before any work is done. The text <carpeta> in an argument
// stands for the test's own folder, known only at run time. The message gets no such replacement,
// so a case whose error shows the folder's path does not fit here.
struct UsageCase {
  // Ends up as the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  // the whole of standard error
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// UsageCase. Without it a failure would show the case as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageError : public ::testing::TestWithParam<UsageCase> {};

// Standard error is compared whole, so a second message or a missing pointer to the help fails as
// well. The folder is left empty on purpose: a command that looked for its lists before checking
// its arguments would report a missing file with status 1, as in MissingInput.
TEST_P(UsageError, ExitsWithTwo) {
  const TempFolder data;
  // A copy, because GetParam gives a constant reference and the placeholder is replaced in place.
  auto arguments = GetParam().arguments;
  for (auto& argument : arguments) argument = ReplaceAll(argument, "<carpeta>", data.path().string());

  const auto run = RunCli(arguments);

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().message);
  // The folder started empty, so whatever a refused command wrote there would show.
  EXPECT_TRUE(FolderContents(data.path()).empty());
}

// The number cases sit right outside the range of 1 to 32767: 0 below and 32768 above, plus a word
// and a decimal. Of the unknown commands, «generat» is near enough to «generar» to get a
// suggestion and «distribuir» gets none. Messages repeat the command and option as typed, English
// or Spanish, so the expected text must follow the arguments of its own case. Adding a command to
// the program changes the lists in the first three messages.
INSTANTIATE_TEST_SUITE_P(
    Usage, UsageError,
    ::testing::Values(
        UsageCase{"NoCommand",
                  {},
                  "Falta la orden: generar, revisar, resumen, explicar, cambios, exportar, importar, "
                  "planillas, historial, "
                  "restaurar, fijar, liberar o fijados.\nUse «tarvelo-cli --help» para ver la ayuda.\n"},
        UsageCase{"UnknownCommand",
                  {"distribuir", "Prof"},
                  "Orden desconocida «distribuir»: use generar, revisar, resumen, explicar, cambios, "
                  "exportar, importar, planillas, "
                  "historial, restaurar, fijar, liberar o fijados.\nUse «tarvelo-cli --help» "
                  "para ver la ayuda.\n"},
        UsageCase{"MistypedCommand",
                  {"generat", "Prof"},
                  "Orden desconocida «generat»: use generar, revisar, resumen, explicar, cambios, exportar, "
                  "importar, planillas, "
                  "historial, restaurar, fijar, liberar o fijados. ¿Quiso decir «generar»?\nUse «tarvelo-cli "
                  "--help» para ver la ayuda.\n"},
        UsageCase{
            "MissingCopyNumber",
            {"restaurar", "Prof", "--folder", "<carpeta>"},
            "Falta N: el número de la copia, como lo muestra «tarvelo-cli historial».\nUse «tarvelo-cli "
            "restaurar --help» para ver la ayuda.\n"},
        UsageCase{"CopyNumberNotANumber",
                  {"restaurar", "Prof", "x", "--folder", "<carpeta>"},
                  "N debe ser un número entero (el número de la copia, como lo muestra «tarvelo-cli "
                  "historial»), no «x».\nUse «tarvelo-cli restaurar --help» para ver la ayuda.\n"},
        UsageCase{
            "TurnsInWords",
            {"fijar", "Prof", "Acosta Natalia", "Física I", "--motivo", "m", "--turnos", "dos", "--folder",
             "<carpeta>"},
            "--turnos espera un número entero de 1 a 32767: «dos».\nUse «tarvelo-cli fijar --help» para "
            "ver la ayuda.\n"},
        UsageCase{
            "TurnsWithADecimalPoint",
            {"fijar", "Prof", "Acosta Natalia", "Física I", "--motivo", "m", "--turnos=1.5", "--carpeta",
             "<carpeta>"},
            "--turnos espera un número entero de 1 a 32767: «1.5».\nUse «tarvelo-cli fijar --help» para "
            "ver la ayuda.\n"},
        UsageCase{"NoTurns",
                  {"fijar", "Prof", "Acosta Natalia", "Física I", "--motivo", "m", "--turnos", "0",
                   "--folder", "<carpeta>"},
                  "--turnos espera un número entero de 1 a 32767: «0».\nUse «tarvelo-cli fijar --help» para "
                  "ver la ayuda.\n"},
        UsageCase{"MoreTurnsThanTheFilesHold",
                  {"fijar", "Prof", "Acosta Natalia", "Física I", "--motivo", "m", "--turnos", "32768",
                   "--folder", "<carpeta>"},
                  "--turnos espera un número entero de 1 a 32767: «32768».\nUse «tarvelo-cli fijar --help» "
                  "para ver la ayuda.\n"},
        UsageCase{"FlagWithAValue",
                  {"importar", "Prof", "x.csv", "--aplicar=x", "--folder", "<carpeta>"},
                  "La opción --aplicar no lleva valor: se escribe sola.\nUse «tarvelo-cli importar --help» "
                  "para ver la ayuda.\n"},
        UsageCase{
            "NoCategory",
            {"check"},
            "Falta la categoría: Prof, JtpAy1 o AySeg.\nUse «tarvelo-cli check --help» para ver la ayuda.\n"},
        UsageCase{"UnknownCategory",
                  {"generate", "Profesores", "--folder", "<carpeta>"},
                  "Categoría desconocida «Profesores»: use Prof, JtpAy1 o AySeg.\nUse «tarvelo-cli generate "
                  "--help» para ver la ayuda.\n"},
        UsageCase{"SecondCategory",
                  {"summary", "Prof", "JtpAy1", "--folder", "<carpeta>"},
                  "Argumento inesperado «JtpAy1».\nUse «tarvelo-cli summary --help» para ver la ayuda.\n"},
        UsageCase{"UnknownOption",
                  {"check", "Prof", "--quiet", "--folder", "<carpeta>"},
                  "Argumento inesperado «--quiet».\nUse «tarvelo-cli check --help» para ver la ayuda.\n"},
        UsageCase{
            "FolderWithoutValue",
            {"generar", "Prof", "--carpeta"},
            "Falta el valor de la opción --carpeta.\nUse «tarvelo-cli generar --help» para ver la ayuda.\n"},
        // The earlier English name, as typed.
        UsageCase{
            "FolderByItsEnglishNameWithoutValue",
            {"generate", "Prof", "--folder"},
            "Falta el valor de la opción --folder.\nUse «tarvelo-cli generate --help» para ver la ayuda.\n"},
        UsageCase{"EmptyFolder",
                  {"revisar", "Prof", "--carpeta", ""},
                  "La opción --carpeta necesita una carpeta.\nUse «tarvelo-cli revisar --help» para ver la "
                  "ayuda.\n"},
        UsageCase{
            "FolderTwice",
            {"check", "AySeg", "--folder", "<carpeta>", "--folder", "<carpeta>"},
            "La opción --folder se dio más de una vez.\nUse «tarvelo-cli check --help» para ver la ayuda.\n"},
        UsageCase{"OptionOfAnotherCommand",
                  {"generate", "--csv", "x.csv", "Prof", "--folder", "<carpeta>"},
                  "Argumento inesperado «--csv».\nUse «tarvelo-cli generate --help» para ver la ayuda.\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// Command and category names are taken whatever their letter case, the folder by the
// option's Spanish or English name.
TEST(Usage, LetterCaseDoesNotMatter) {
  const TempFolder data;
  CopySampleDepartment(data.path());

  // The rows mix the spellings: a Spanish command with either option name, and an English one with
  // the Spanish option. The options themselves stay in lower case.
  for (const auto& [command, category, folder] :
       std::vector<std::array<std::string, 3>>{{"revisar", "jtpay1", "--carpeta"},
                                               {"Revisar", "JtpAy1", "--folder"},
                                               {"CHECK", "JTPAY1", "--carpeta"}}) {
    const auto run = RunCli({command, category, folder, data.path().string()});

    EXPECT_EQ(run.exitCode, 0) << command << " " << category << "\n" << run.err;
    // The title shows that jtpay1 and JTPAY1 were taken as the category JtpAy1, which status 0
    // alone would not prove.
    EXPECT_EQ(run.out.rfind("Distribución de JTP y Ayudantes de Primera\n", 0), 0u) << run.out;
  }
}

// An input the category cannot do without is not there: every command that reads it stops
// with exit status 1 before writing anything and names what is missing where it looked.
struct MissingInputCase {
  const char* name;
  const char* category;
  const char* file;  // removed from a copy of the sample department; nullptr: the folder itself
  // Run one after another on the same folder, which works because none of them may change it.
  std::vector<const char*> commands;
  const char* message;  // the whole of standard error, the data folder written as <carpeta>
};

void PrintTo(const MissingInputCase& c, std::ostream* os) { *os << c.name; }

class MissingInput : public ::testing::TestWithParam<MissingInputCase> {};

// The folder is prepared once and compared after each command, so a file left by one of them is
// reported under that command's name and again under those that follow.
TEST_P(MissingInput, StopsTheCommandAndNamesIt) {
  const MissingInputCase& c = GetParam();
  const TempFolder data;
  // A copy of the path, since it may be extended below while data.path() goes on naming the folder
  // that exists.
  auto folder = data.path();
  if (c.file == nullptr) {
    // The parent does exist, so a command that created the missing folder would change the
    // parent's contents and fail the last check.
    folder /= "no-existe";
  } else {
    CopySampleDepartment(folder);
    // remove gives false, not an error, when there is no such file. A misspelled name in a case
    // would leave the sample whole, and the checks on status and message would then fail.
    std::filesystem::remove(folder / c.file);
  }
  // Taken after the removal, so that the missing file is part of the expected state.
  const auto before = FolderContents(data.path());

  for (const char* command : c.commands) {
    const auto run = RunCli({command, c.category, "--folder", folder.string()});

    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_EQ(run.out, "") << command;
    // The temporary folder's path is not known beforehand, so it is put back to <carpeta> in the
    // output, while the expected text, written with forward slashes, goes through NativePaths.
    EXPECT_EQ(ReplaceAll(run.err, folder.string(), "<carpeta>"), NativePaths(c.message)) << command;
    EXPECT_EQ(FolderContents(data.path()), before) << command;
  }
}

// Shared by the rows that lack a single file. The check command is not among them: here it is run
// only against a folder that does not exist.
const std::vector<const char*> kReadingCommands = {"generate", "summary", "explain"};

// Each row pairs a file with a category that needs it: Prof reads its staff list and two course
// lists, while Practicas.txt is tried through AySeg. A category that comes to need another file
// should get a row here.
INSTANTIATE_TEST_SUITE_P(
    Usage, MissingInput,
    ::testing::Values(MissingInputCase{"DataFolder",
                                       "Prof",
                                       nullptr,
                                       {"generate", "check", "summary", "explain"},
                                       "Carpeta de datos <carpeta>: no existe.\n"},
                      MissingInputCase{"ProfessorsList", "Prof", "Profes.txt", kReadingCommands,
                                       "Archivo <carpeta>/Profes.txt: no existe\n"},
                      MissingInputCase{"TheoreticalCourses", "Prof", "Teoricas.txt", kReadingCommands,
                                       "Archivo <carpeta>/Teoricas.txt: no existe\n"},
                      MissingInputCase{"OptionalCourses", "Prof", "OptNoReg.txt", kReadingCommands,
                                       "Archivo <carpeta>/OptNoReg.txt: no existe\n"},
                      MissingInputCase{"JtpAy1List", "JtpAy1", "JtpAy1.txt", kReadingCommands,
                                       "Archivo <carpeta>/JtpAy1.txt: no existe\n"},
                      MissingInputCase{"PracticalCourses", "AySeg", "Practicas.txt", kReadingCommands,
                                       "Archivo <carpeta>/Practicas.txt: no existe\n"},
                      MissingInputCase{"AySegList", "AySeg", "AySeg.txt", kReadingCommands,
                                       "Archivo <carpeta>/AySeg.txt: no existe\n"}),
    [](const ::testing::TestParamInfo<MissingInputCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvelo::cli::testing
