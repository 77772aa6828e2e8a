// The menu bar's commands, driven as a clerk drives them (offscreen): the history dialog
// restores a copy, the import dialog applies a sheet, the export dialog writes one, each
// leaving exactly the files that `tarvelo-cli restaurar`, `importar --aplicar` and
// `exportar` leave on a copy of the same folder; a sheet with a problem writes nothing; a
// changed data folder is remembered across a restart (in a settings file of the test's
// own); the guide and what the program is.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <fstream>
#include <map>
#include <set>

#include "check_dialog.h"
#include "data/data_paths.h"
#include "data/remembered_folder.h"
#include "data_folder_chooser.h"
#include "export_dialog.h"
#include "gui_test_support.h"
#include "help_window.h"
#include "history_dialog.h"
#include "import_dialog.h"
#include "menu_window.h"
#include "request_dialog.h"
#include "testing/faulty_file_ops.h"
#include "testing/window_holding_category.h"
#include "texts.h"

namespace tarvelo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The path as the windows' labels and tooltips show it, with the platform's separators. Texts
// shared with the command line are compared with PathText alone.
QString Native(const fs::path& path) { return QDir::toNativeSeparators(Text(PathText(path))); }

struct CliRun {
  int exitCode = -1;
  std::string out, err;
};

// tarvelo-cli with `arguments` on the data folder `folder`.
CliRun RunCli(const fs::path& folder, QStringList arguments) {
  // The folder goes after the caller's arguments, so a call names just the command and its own
  // options.
  arguments << QStringLiteral("--folder") << Text(PathText(folder));
  QProcess cli;
  cli.start(QStringLiteral(TARVELO_CLI_PATH), arguments);
  // A start that fails or a run beyond 60 seconds is reported here, but the function still
  // returns: ASSERT cannot be used where a value is returned. Callers check the exit code
  // themselves.
  EXPECT_TRUE(cli.waitForFinished(60000));
  // Line ends of the output become LF, so the same expected text holds where the console writes
  // CRLF. The error text is kept as it came, since it is shown just in failure messages.
  return {cli.exitCode(), cli.readAllStandardOutput().replace("\r\n", "\n").toStdString(),
          cli.readAllStandardError().toStdString()};
}

// Every file under `folder` with its bytes; a copy of the history is named by its place in
// its category's history (newest first) instead of by the time it was made.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  // Two passes are needed: the place of a copy in its history is known when all the ids of its
  // category have been collected. The descending set puts the newest first as long as the ids sort
  // as text in the order of time.
  std::map<std::string, std::set<std::string, std::greater<>>> copies;  // category: ids, newest first
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Relative names let the contents of two different folders compare equal.
    const auto relative = fs::relative(entry.path(), folder);
    files.push_back(relative);
    std::vector<std::string> parts;
    for (const auto& part : relative) parts.push_back(part.string());
    // Five parts are a file within one copy: folder, Historial, category, id, file name. Files at
    // other depths keep their names.
    if (parts.size() == 5 && parts[1] == "Historial") copies[parts[2]].insert(parts[3]);
  }
  std::map<std::string, std::string> contents;
  for (const auto& relative : files) {
    std::vector<std::string> parts;
    for (const auto& part : relative) parts.push_back(part.string());
    if (parts.size() == 5 && parts[1] == "Historial") {
      const auto& ids = copies[parts[2]];
      // With ids 20 and 10 the set holds 20, 10: the first is at distance 0 and becomes «copia 1»,
      // the second «copia 2». Copies made at different moments by the window and by the command
      // line thus get the same name.
      parts[3] = "copia " + std::to_string(std::distance(ids.begin(), ids.find(parts[3])) + 1);
    }
    std::string name;
    for (const auto& part : parts) name += (name.empty() ? "" : "/") + part;
    // The map sorts by name, so the order in which the directory was walked has no effect. Folders
    // without files leave no trace here, and a comparison does not notice them.
    contents[name] = ReadFileBytes(folder / relative);
  }
  return contents;
}

// Takes a full path and replaces the file. Binary mode keeps the CRLF as given, and the temporary
// stream closes at the end of the statement, so a process started next reads the complete file.
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A copy of the sample department.
class SampleFolder : public TempFolder {
 public:
  // Each test changes its own copy; the examples in the source tree stay as they are.
  SampleFolder() { CopyFolderInto(SourceDir() / "examples", path()); }
};

// The triggered command's dialog, a child of the menu.
template <class Dialog>
Dialog* Opened(MenuWindow& menu, const char* command) {
  auto* action = menu.findChild<QAction*>(QString::fromLatin1(command));
  EXPECT_NE(action, nullptr) << command;
  // The function returns a value, so EXPECT reports the failure and null goes back; callers must
  // ASSERT on the result before using it.
  if (action == nullptr) return nullptr;
  action->trigger();
  // Finds the first child of this type, which could be an earlier dialog that has been closed but
  // not yet deleted. A test that opens the same kind twice first waits until the old one is gone.
  Dialog* dialog = menu.findChild<Dialog*>();
  EXPECT_TRUE(dialog != nullptr && WaitFor([dialog] { return dialog->isVisible(); })) << command;
  return dialog;
}

// Picks `file` in a file dialog: its folder, its name, then the accept button.
void AcceptFile(QFileDialog* dialog, const fs::path& file) {
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitFor([dialog] { return dialog->isVisible(); }));
  // The folder is set first, because the file is then selected by its bare name.
  dialog->setDirectory(Native(file.parent_path()));
  dialog->selectFile(Text(PathText(file.filename())));
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  // A dialog for opening has an Open button and one for saving has Save; button() returns null for
  // the one that is absent. Both are sought among the child widgets, so this works on Qt's own
  // dialog, not on a native one.
  QPushButton* accept = buttons->button(QDialogButtonBox::Open);
  if (accept == nullptr) accept = buttons->button(QDialogButtonBox::Save);
  ASSERT_NE(accept, nullptr);
  QTest::mouseClick(accept, Qt::LeftButton);
  QApplication::processEvents();
}

// Seven columns, hence six semicolons in each row, with empty fields written out: «Acosta
// Natalia;3;Análisis Matemático I;;;;» is a name, 3 turns, one option and four empty fields.
constexpr const char* kHeader = "Docente;Turnos;Opción 1;Opción 2;Opción 3;Opción 4;Optativa\r\n";
// Two professors' rows of the sample changed: turns, and an option.
const std::string kSheet = std::string(kHeader) +
                           "Acosta Natalia;3;Análisis Matemático I;;;;\r\n"
                           "Aguirre Héctor;1;Física II;Física I;;;\r\n";

// Tests prepare `folder`, call start(), then act through the window on `folder` and through RunCli
// on `copy`, and compare the two. Sheets go to `elsewhere`, where they do not show up in Contents.
// Members are destroyed in reverse order, so the program goes first, while its folders still exist
// and the collector can still answer a box.
class MenuCommandsTest : public ::testing::Test {
 protected:
  SampleFolder folder;  // the window works on it
  TempFolder copy;      // and the command line on a copy
  TempFolder elsewhere;
  MessageCollector messages;
  std::unique_ptr<StartedProgram> started;

  // Needs start() first: until then `started` is null.
  MenuWindow& menu() { return started->program().menu(); }
  // Both folders alike, then the program on `folder`.
  void start() {
    // Copies what the test has prepared so far, history included; a change to `folder` after this
    // is not in `copy`.
    CopyFolderInto(folder.path(), copy.path());
    started = std::make_unique<StartedProgram>(folder.path());
  }
};

TEST_F(MenuCommandsTest, TheHistoryListsWhatTheCommandLineListsAndRestoresAsItDoes) {
  // One save of the professors' data, so that the history keeps the sample's rows.
  const auto sheet = elsewhere.write("prof.csv", kSheet);
  // Done before start(), so that the copy of the folder receives the same history.
  ASSERT_EQ(RunCli(folder.path(), {"importar", "Prof", Text(PathText(sheet)), "--aplicar"}).exitCode, 0);
  start();

  auto* dialog = Opened<HistoryDialog>(menu(), "Historial");
  ASSERT_NE(dialog, nullptr);
  auto* copies = Child<QListWidget>(*dialog, "Copias");
  // Line by line what `historial` prints, its hint for the command line aside.
  const auto listed = RunCli(folder.path(), {"historial", "Prof"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // The dialog spreads over two labels and a list what the command prints as lines: heading,
  // copies indented by two spaces, present state. With one copy that makes 3 lines shown against 4
  // printed, the last being the hint.
  QStringList shown{Child<QLabel>(*dialog, "Encabezado")->text()};
  for (int i = 0; i < copies->count(); ++i) shown << "  " + copies->item(i)->text();
  shown << Child<QLabel>(*dialog, "Ahora")->text();
  QStringList printed = QString::fromStdString(listed.out).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(printed.size(), shown.size() + 1);
  printed.removeLast();
  EXPECT_EQ(shown, printed);
  ASSERT_EQ(copies->count(), 1);

  // Another category has no copies yet, and nothing to restore.
  Choose(*dialog, "Categoria", 1);
  EXPECT_EQ(Child<QLabel>(*dialog, "Encabezado")->text(),
            QString::fromUtf8("Todavía no hay copias en el historial de JTP y Ayudantes de Primera."));
  EXPECT_EQ(copies->count(), 0);
  EXPECT_FALSE(Child<QPushButton>(*dialog, "Restaurar")->isEnabled());

  Choose(*dialog, "Categoria", 0);
  EXPECT_FALSE(Child<QPushButton>(*dialog, "Restaurar")->isEnabled()) << "no copy chosen yet";
  copies->setCurrentRow(0);
  // The state after the import, which is what a refused restore must leave and an accepted one
  // must change.
  const auto before = Contents(folder.path());

  // «No» to the question restores nothing.
  messages.answerWith("No");
  Click(*dialog, "Restaurar");
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_THAT(messages.texts()[0].toStdString(), HasSubstr("¿Restaurar los datos de Profesores del "));
  EXPECT_EQ(messages.seen()[0].buttons, (QStringList{QString::fromUtf8("Sí"), "No"}));
  EXPECT_EQ(Contents(folder.path()), before);

  // Forgets the first question, so that below index 0 is the new question and index 1 the result.
  messages.clear();
  messages.answerWith(QString::fromUtf8("Sí"));
  copies->setCurrentRow(0);
  Click(*dialog, "Restaurar");
  // The command counts copies from 1 and the list from row 0, so both sides restore the newest
  // copy.
  const auto restored = RunCli(copy.path(), {"restaurar", "Prof", "1"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  ASSERT_EQ(messages.texts().size(), 2);
  // The same words; the date is the copy's, which the copy of the folder took when it was made.
  const QRegularExpression date(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
  // The printed text ends with a line end that the message box lacks, hence the added one.
  EXPECT_EQ(QString(messages.texts()[1]).replace(date, "FECHA") + "\n",
            QString::fromStdString(restored.out).replace(date, "FECHA"));
  // The restore itself adds a copy on each side, made at different times; they match because
  // Contents names copies by their place.
  EXPECT_EQ(Contents(folder.path()), Contents(copy.path()));
  // Guards the comparison above, which would also hold if neither side had restored anything.
  EXPECT_NE(Contents(folder.path()), before);
  // The list follows: what was there before the restore is the newest copy now.
  EXPECT_EQ(copies->count(), 2);
}

// «Revisar los datos…» says what `revisar` says, for each category, and again after a list
// was corrected.
TEST_F(MenuCommandsTest, TheCheckDialogSaysWhatTheCommandLineSays) {
  // Besides two blank lines, the added row has two fields, a name and one number, so the report on
  // the practical courses has something to say. It is written before start(), so the program meets
  // it from the beginning.
  folder.write("Practicas.txt", folder.read("Practicas.txt") + "\r\n\r\nTaller,1\r\n");
  start();
  auto* dialog = Opened<CheckDialog>(menu(), "Revisar");
  ASSERT_NE(dialog, nullptr);
  for (int category = 0; category < 3; ++category) {
    Choose(*dialog, "Categoria", category);
    // Ties the rows of the drop-down list to the order of AllProfiles(): row 0 must show the
    // report of the first profile's key, and so on.
    const auto key = std::string(AllProfiles()[static_cast<std::size_t>(category)].keyName);
    const auto checked = RunCli(folder.path(), {QStringLiteral("revisar"), QString::fromStdString(key)});
    EXPECT_EQ(Child<QPlainTextEdit>(*dialog, "Informe")->toPlainText().toStdString(), checked.out) << key;
  }
  // The loop leaves the third category chosen, so this is its report.
  EXPECT_THAT(Child<QPlainTextEdit>(*dialog, "Informe")->toPlainText().toStdString(),
              HasSubstr("Practicas.txt"));

  folder.write("Practicas.txt", copy.read("Practicas.txt"));
  Click(*dialog, "RevisarDeNuevo");
  EXPECT_EQ(Child<QPlainTextEdit>(*dialog, "Informe")->toPlainText().toStdString(),
            RunCli(folder.path(), {QStringLiteral("revisar"), QStringLiteral("AySeg")}).out);
}

// The clerk answers «Sí», so the refusal comes from the attempt to restore and not from the
// question.
TEST_F(MenuCommandsTest, RestaurarIsRefusedWhileAWindowHoldsTheCategory) {
  const auto sheet = elsewhere.write("prof.csv", kSheet);
  ASSERT_EQ(RunCli(folder.path(), {"importar", "Prof", Text(PathText(sheet)), "--aplicar"}).exitCode, 0);
  start();
  // Holds the category until the end of the test. The ASSERT matters: without a real hold the
  // restore would go through and the test would check the wrong thing.
  const WindowHoldingCategory held(ProfileOf(CategoryKey::Prof), folder.path());
  ASSERT_TRUE(held.held());
  // Taken with the category already held, so that whatever the hold leaves in the folder is in
  // both snapshots.
  const auto before = Contents(folder.path());
  auto* dialog = Opened<HistoryDialog>(menu(), "Historial");
  ASSERT_NE(dialog, nullptr);
  Child<QListWidget>(*dialog, "Copias")->setCurrentRow(0);
  messages.answerWith(QString::fromUtf8("Sí"));
  Click(*dialog, "Restaurar");
  // The question comes first, then the refusal.
  ASSERT_EQ(messages.texts().size(), 2);
  EXPECT_TRUE(messages.texts()[1].startsWith(
      QString::fromUtf8("Los datos de Profesores están abiertos en otra ventana")))
      << messages.texts()[1].toStdString();
  EXPECT_TRUE(messages.texts()[1].endsWith(QString::fromUtf8(". No se restauró nada.")));
  EXPECT_EQ(Contents(folder.path()), before);
}

// The dialog is left on the category it opens with, which has to be the professors' for its
// preview to match that of `importar Prof`.
TEST_F(MenuCommandsTest, TheImportDialogPreviewsAndAppliesASheetAsTheCommandLineDoes) {
  const auto sheet = elsewhere.write("prof.csv", kSheet);
  start();
  auto* dialog = Opened<ImportDialog>(menu(), "ImportarPlanilla");
  ASSERT_NE(dialog, nullptr);
  auto* apply = Child<QPushButton>(*dialog, "Aplicar");
  EXPECT_FALSE(apply->isEnabled()) << "no sheet yet";
  Click(*dialog, "ElegirArchivo");
  AcceptFile(dialog->fileDialog(), sheet);

  // The preview is what `importar` prints, but for how to apply it.
  const auto previewed = RunCli(copy.path(), {"importar", "Prof", Text(PathText(sheet))});
  ASSERT_EQ(previewed.exitCode, 0) << previewed.err;
  const QString preview = Child<QPlainTextEdit>(*dialog, "VistaPrevia")->toPlainText();
  // Empty parts are kept here, since blank lines belong to the comparison; the text after the last
  // line end then counts as one more, empty, line.
  QStringList printed = QString::fromStdString(previewed.out).split('\n');
  printed.removeLast();  // the final line end
  // takeLast() both checks the command line's own hint and removes it, so that the window's
  // wording can stand in its place below.
  EXPECT_EQ(
      printed.takeLast(),
      QString::fromUtf8("No se guardó nada: para guardar estos cambios, repita la orden con --aplicar."));
  EXPECT_EQ(preview,
            printed.join('\n') + "\n" + QString::fromUtf8("Para guardar estos cambios, pulse «Aplicar»."));
  EXPECT_EQ(Contents(folder.path()), Contents(copy.path())) << "the preview writes nothing";
  EXPECT_TRUE(apply->isEnabled());

  Click(*dialog, "Aplicar");
  const auto applied = RunCli(copy.path(), {"importar", "Prof", Text(PathText(sheet)), "--aplicar"});
  ASSERT_EQ(applied.exitCode, 0) << applied.err;
  ASSERT_EQ(messages.texts().size(), 1);
  // Here empty parts are skipped, so last() is the last line with text: the one that says where
  // the data was saved.
  QStringList appliedLines = QString::fromStdString(applied.out).split('\n', Qt::SkipEmptyParts);
  // Each side names the folder it wrote to; the copy's path is replaced by the window's before
  // comparing.
  EXPECT_EQ(messages.texts()[0],
            appliedLines.last().replace(Text(PathText(copy.path())), Text(PathText(folder.path()))));
  EXPECT_THAT(messages.texts()[0].toStdString(), HasSubstr("Guardado en "));
  EXPECT_EQ(Contents(folder.path()), Contents(copy.path()));
  // The sheet has been applied, so there is nothing left to apply.
  EXPECT_FALSE(apply->isEnabled());
}

TEST_F(MenuCommandsTest, ASheetWithAProblemCannotBeAppliedAndWritesNothing) {
  // «tres» stands where the turns need a number; the second row is good, which shows that one bad
  // row holds back the whole sheet.
  const auto sheet = elsewhere.write("prof.csv", std::string(kHeader) +
                                                     "Acosta Natalia;tres;Análisis Matemático I;;;;\r\n"
                                                     "Aguirre Héctor;1;Física II;Física I;;;\r\n");
  start();
  const auto before = Contents(folder.path());
  auto* dialog = Opened<ImportDialog>(menu(), "ImportarPlanilla");
  ASSERT_NE(dialog, nullptr);
  // Hands the sheet over directly, without the file dialog that the test above goes through.
  dialog->previewFile(sheet);
  // Run with --aplicar on purpose: with a problem in the sheet the command ends with 1, and its
  // output is the preview without any hint on how to apply.
  const auto previewed = RunCli(copy.path(), {"importar", "Prof", Text(PathText(sheet)), "--aplicar"});
  EXPECT_EQ(previewed.exitCode, 1);
  const QString preview = Child<QPlainTextEdit>(*dialog, "VistaPrevia")->toPlainText();
  EXPECT_EQ(preview + "\n", QString::fromStdString(previewed.out));
  EXPECT_THAT(preview.toStdString(), HasSubstr("Se encontró 1 problema: no se guardó nada."));
  auto* apply = Child<QPushButton>(*dialog, "Aplicar");
  EXPECT_FALSE(apply->isEnabled());
  // A click on a disabled button has no effect, so neither a message nor a change may follow.
  Click(*dialog, "Aplicar");
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_EQ(Contents(folder.path()), before);

  // A category whose lists do not name these people: every row is a problem too.
  Choose(*dialog, "Categoria", 2);
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(Contents(folder.path()), before);
}

// Faked (the tests may run with permissions that ignore file modes): no file can be made in
// the data folder. The history and the sheet can be looked at; neither can be written.
TEST_F(MenuCommandsTest, WhereNothingCanBeWrittenTheHistoryAndTheSheetAreOnlyShown) {
  const auto sheet = elsewhere.write("prof.csv", kSheet);
  // The save that gives the history a copy must happen before the faults are set up.
  ASSERT_EQ(RunCli(folder.path(), {"importar", "Prof", Text(PathText(sheet)), "--aplicar"}).exitCode, 0);
  start();
  const auto before = Contents(folder.path());
  FaultyFileOps readOnly;
  // The failures are limited to paths that contain the data folder's, which leaves the sheets in
  // `elsewhere` out of them.
  readOnly.failNthOf(FileStep::Create, 0, std::errc::read_only_file_system)
      .onlyFilesContaining(PathText(folder.path()));
  // In force until the end of the test and in this process alone; a command line run is a separate
  // process and would not feel it.
  ScopedFileOps scope(readOnly);

  auto* history = Opened<HistoryDialog>(menu(), "Historial");
  ASSERT_NE(history, nullptr);
  // With a copy chosen, the missing permission to write is what keeps the button disabled, not the
  // lack of a choice.
  Child<QListWidget>(*history, "Copias")->setCurrentRow(0);
  EXPECT_FALSE(Child<QPushButton>(*history, "Restaurar")->isEnabled());
  EXPECT_TRUE(
      Child<QLabel>(*history, "Indicacion")->text().contains(QString::fromUtf8("no se puede guardar nada")));
  // Closes the history before the import dialog is opened.
  history->accept();

  auto* import = Opened<ImportDialog>(menu(), "ImportarPlanilla");
  ASSERT_NE(import, nullptr);
  import->previewFile(
      elsewhere.write("otra.csv", std::string(kHeader) + "Acosta Natalia;4;Física I;;;;\r\n"));
  EXPECT_FALSE(Child<QPushButton>(*import, "Aplicar")->isEnabled());
  EXPECT_THAT(Child<QPlainTextEdit>(*import, "VistaPrevia")->toPlainText().toStdString(),
              HasSubstr("la planilla se puede revisar, pero no aplicar."));
  EXPECT_EQ(Contents(folder.path()), before);
}

// What a save asks: «Sí» saves as `--confirmar` (or `--renombrar`) does, «No» saves nothing.
TEST_F(MenuCommandsTest, TheQuestionsOfTheSaveAreAskedInTheWindow) {
  struct Case {
    const char* name;
    std::string list;        // Profes.txt after the save of the three
    QStringList cliOptions;  // what answers «Sí» on the command line
    const char* question;    // the first question asked
  };
  // In both cases the saved data has a row for Beto while the new list does not. In the first he
  // is simply missing; in the second a similar name, Betto, stands in his place, so the save asks
  // about a renaming first.
  const Case cases[] = {
      {"a member left",
       "Ana\r\nCarla\r\n",
       {"--confirmar"},
       "Al guardar, sale de los datos guardados la fila de «Beto»"},
      {"a name corrected",
       "Ana\r\nBetto\r\nCarla\r\n",
       {"--renombrar", "Beto=Betto"},
       "¿«Betto» es «Beto», con otro nombre?"},
  };
  for (const auto& c : cases) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (yes ? ", Sí" : ", No"));
      // Fresh folders for each of the four rounds, since a round with «Sí» changes the saved data.
      SmallDepartment window;
      TempFolder cli;
      const auto all =
          elsewhere.write("todos.csv", "Docente;Turnos;Opción 1\r\nAna;1;Algebra\r\nBeto;2;Fisica\r\n");
      // Saves while Beto is still on the list; the shorter or corrected list is written
      // afterwards, which is what makes the next save ask.
      ASSERT_EQ(RunCli(window.path(), {"importar", "Prof", Text(PathText(all)), "--aplicar"}).exitCode, 0);
      Write(window.path() / "Profes.txt", c.list);
      // Copied after the list changed and before the window works on it, so both sides start their
      // save from the same state.
      CopyFolderInto(window.path(), cli.path());
      // Names Ana alone, who is on both lists: the questions arise from the saved row of Beto and
      // not from the sheet.
      const auto sheet = elsewhere.write("ana.csv", "Docente;Turnos;Opción 1\r\nAna;3;Quimica\r\n");

      messages.clear();
      messages.answerWith(yes ? QString::fromUtf8("Sí") : QStringLiteral("No"));
      // Lives for one round and is destroyed before the folders declared above it.
      StartedProgram program(window.path());
      auto* dialog = Opened<ImportDialog>(program.program().menu(), "ImportarPlanilla");
      ASSERT_NE(dialog, nullptr);
      dialog->previewFile(sheet);
      const auto before = Contents(window.path());
      // From here the first message is the first question of the save.
      messages.clear();
      Click(*dialog, "Aplicar");
      ASSERT_FALSE(messages.texts().isEmpty());
      EXPECT_THAT(messages.texts()[0].toStdString(), HasSubstr(c.question));
      if (!yes) {
        // More than one question may come before it, so the last message is the one checked.
        EXPECT_EQ(messages.texts().last(), QString::fromUtf8("No se guardó nada."));
        EXPECT_EQ(Contents(window.path()), before);
        continue;
      }
      QStringList arguments{"importar", "Prof", Text(PathText(sheet)), "--aplicar"};
      // The command line cannot be asked, so the options give in advance the answer that the clerk
      // gives with «Sí».
      arguments << c.cliOptions;
      const auto applied = RunCli(cli.path(), arguments);
      ASSERT_EQ(applied.exitCode, 0) << applied.err;
      EXPECT_THAT(messages.texts().last().toStdString(), HasSubstr("Guardado en "));
      EXPECT_EQ(Contents(window.path()), Contents(cli.path()));
    }
  }
}

#if TARVELO_WORKBOOKS
// «Pedir preferencias…» writes the sheets `planillas` writes, and «Importar planilla…» reads
// their folder back, and several files chosen together, as `importar` reads them.
TEST_F(MenuCommandsTest, ThePreferencesSheetsAreWrittenAndTheirFolderReadAsOnTheCommandLine) {
  start();
  auto* request = Opened<RequestDialog>(menu(), "PedirPreferencias");
  ASSERT_NE(request, nullptr);
  const auto sheets = elsewhere.path() / "planillas";
  // Names the target folder directly instead of choosing it in a dialog.
  request->writeInto(sheets);
  const auto written = RunCli(copy.path(), {"planillas", "Prof", Text(PathText(elsewhere.path() / "cli"))});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  ASSERT_EQ(messages.texts().size(), 1);
  // The two sides write to different folders, so the command's path is replaced by the window's
  // before the texts are compared.
  EXPECT_EQ(messages.texts()[0] + "\n",
            QString::fromStdString(written.out)
                .replace(Text(PathText(elsewhere.path() / "cli")), Text(PathText(sheets))));
  QStringList names = QDir(Native(sheets)).entryList(QDir::Files);
  EXPECT_EQ(names.size(), 25);
  // entryList sorts by name unless told otherwise, so equal lists mean the same set of file names.
  EXPECT_EQ(names, QDir(Native(elsewhere.path() / "cli")).entryList(QDir::Files));
  EXPECT_TRUE(WaitFor([&] { return menu().findChild<RequestDialog*>() == nullptr; }))
      << "closed once written";

  auto* import = Opened<ImportDialog>(menu(), "ImportarPlanilla");
  ASSERT_NE(import, nullptr);
  // `chosen` is what the dialog is given and `cliFolder` what the command reads; paths in the
  // printed text are turned into those of `sheets`, which the dialog names in both uses below. The
  // command runs on `copy`, still equal to `folder` because nothing has been applied.
  const auto preview = [&](const std::vector<fs::path>& chosen, const fs::path& cliFolder) {
    import->previewFiles(chosen);
    const auto printed = RunCli(copy.path(), {"importar", "Prof", Text(PathText(cliFolder))});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    QStringList lines = QString::fromStdString(printed.out)
                            .replace(Text(PathText(cliFolder)), Text(PathText(sheets)))
                            .split('\n');
    lines.removeLast();
    EXPECT_EQ(Child<QPlainTextEdit>(*import, "VistaPrevia")->toPlainText(), lines.join('\n'));
  };
  // The folder itself is passed as the single choice, and the dialog reads the sheets in it.
  preview({sheets}, sheets);
  EXPECT_THAT(Child<QLabel>(*import, "Archivo")->text().toStdString(), HasSubstr("Carpeta: "));
  EXPECT_FALSE(Child<QPushButton>(*import, "Aplicar")->isEnabled()) << "nothing to change";

  // Two of them chosen together read as a folder holding only them.
  const TempFolder two;
  for (const char* name : {"Acosta Natalia.xlsx", "Torres Pablo.xlsx"}) {
    fs::copy_file(sheets / name, two.path() / name);
  }
  // The dialog gets two files out of the 25, while the command gets a folder holding just those
  // two; the previews must agree.
  preview({sheets / "Acosta Natalia.xlsx", sheets / "Torres Pablo.xlsx"}, two.path());
  EXPECT_EQ(Child<QLabel>(*import, "Archivo")->text(),
            QString::fromUtf8("Planillas: 2 archivos de %1").arg(Native(sheets)));
}
#endif

TEST_F(MenuCommandsTest, TheExportDialogWritesTheCommandLinesSheetAndRefusesTheDataFiles) {
  start();
  auto* dialog = Opened<ExportDialog>(menu(), "ExportarPlanilla");
  ASSERT_NE(dialog, nullptr);
  Choose(*dialog, "Categoria", 1);
  Click(*dialog, "Exportar");
  AcceptFile(dialog->fileDialog(), elsewhere.path() / "jtp.csv");
  const auto exported =
      RunCli(copy.path(), {"exportar", "JtpAy1", Text(PathText(elsewhere.path() / "cli.csv"))});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(elsewhere.read("jtp.csv"), elsewhere.read("cli.csv"));
  // Guards the comparison above, which two empty results would also satisfy.
  EXPECT_FALSE(elsewhere.read("jtp.csv").empty());
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_EQ(
      messages.texts()[0],
      QString::fromUtf8("Distribución de JTP y Ayudantes de Primera: 40 docentes escritos en %1 (UTF-8 con "
                        "BOM, separado por «;»).")
          .arg(Text(PathText(elsewhere.path() / "jtp.csv"))));
  EXPECT_TRUE(WaitFor([&] { return menu().findChild<ExportDialog*>() == nullptr; })) << "closed once written";

  // A data file is refused, and nothing is written.
  const auto before = Contents(folder.path());
  messages.clear();
  dialog = Opened<ExportDialog>(menu(), "ExportarPlanilla");
  ASSERT_NE(dialog, nullptr);
  // One file in the data folder itself and one under DatosAux: the refusal covers both places, and
  // with the same words.
  for (const fs::path& file : {folder.path() / "Profes.txt", folder.path() / "DatosAux" / "hoja.csv"}) {
    messages.clear();
    dialog->exportTo(file);
    EXPECT_EQ(
        messages.texts(),
        QStringList{QString::fromUtf8("El archivo %1 es uno de los archivos de datos; elija otro nombre para "
                                      "la planilla.")
                        .arg(Text(PathText(file)))});
  }
  // Also shows that no hoja.csv came into being.
  EXPECT_EQ(Contents(folder.path()), before);
  // The dialog stays open after a refusal, so the clerk can choose another name.
  EXPECT_TRUE(dialog->isVisible());
}

// The folder a file dialog shows, as the platform names it.
fs::path ShownFolder(QFileDialog* dialog) {
  // An empty path stands for a missing dialog: the caller's comparison then fails instead of
  // reading through a null pointer.
  EXPECT_NE(dialog, nullptr);
  return dialog == nullptr ? fs::path() : PathFromQt(dialog->directory().absolutePath());
}

// The sheets' dialogs start in the data folder, then where the last sheet was chosen; each in
// Spanish, Qt's own texts and its dates included.
TEST_F(MenuCommandsTest, TheSheetsFileDialogsStartInTheDataFolderThenWhereTheLastSheetWas) {
  start();
  auto* exporting = Opened<ExportDialog>(menu(), "ExportarPlanilla");
  ASSERT_NE(exporting, nullptr);
  Click(*exporting, "Exportar");
  QFileDialog* dialog = exporting->fileDialog();
  EXPECT_EQ(ShownFolder(dialog), folder.path());
  // On its own this would hold with untranslated texts too, as translate() returns the source text
  // when it finds no translation; the next check rules that out.
  EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), QCoreApplication::translate("QFileDialog", "Look in:"));
  EXPECT_NE(dialog->labelText(QFileDialog::LookIn), QStringLiteral("Look in:")) << "Qt's texts in Spanish";
  EXPECT_EQ(QLocale().language(), QLocale::Spanish) << "and its dates";
  // The long form of 4 January 2027 has to spell the month as «enero».
  EXPECT_EQ(QLocale().toString(QDate(2027, 1, 4), QLocale::LongFormat).contains(QStringLiteral("enero")),
            true);
  AcceptFile(dialog, elsewhere.path() / "prof.csv");
  // The dialog closes after writing, so once it is gone the export is over and its folder can be
  // the one offered next.
  ASSERT_TRUE(WaitFor([&] { return menu().findChild<ExportDialog*>() == nullptr; }));

  auto* importing = Opened<ImportDialog>(menu(), "ImportarPlanilla");
  ASSERT_NE(importing, nullptr);
  Click(*importing, "ElegirArchivo");
  EXPECT_EQ(ShownFolder(importing->fileDialog()), elsewhere.path()) << "where the last sheet went";
  importing->fileDialog()->reject();
}

// Starts programs that look for their data folder themselves. The folder of the executable and the
// settings file are replaced by temporary ones, so the settings of whoever runs the tests are
// neither read nor changed. Calling started() again plays a restart: a new Program with the same
// settings file.
class DataFolderChangeTest : public ::testing::Test {
 protected:
  TempFolder programFolder, settings;
  SmallDepartment first, second;
  MessageCollector messages;
  // Built from `settings`, so it has to be declared after it.
  fs::path settingsFile = settings.path() / "Tarvelo" / "Tarvelo.ini";

  // std::nullopt as the argument is a start without a folder on the command line.
  std::unique_ptr<Program> started(std::optional<fs::path> commandLine) {
    auto program = std::make_unique<Program>(
        DataFolderSearch{std::move(commandLine), programFolder.path(), settingsFile, std::nullopt});
    program->start();
    return program;
  }
};

TEST_F(DataFolderChangeTest, ACommandLineFolderIsRememberedButNotTheProgramsOwn) {
  // A list in the program's folder makes it a data folder of its own.
  programFolder.write("Profes.txt", "Ana\r\n");
  auto own = started(programFolder.path());
  EXPECT_EQ(own->dataFolder(), programFolder.path());
  // Nothing was remembered, although the folder had been given on the command line: it is the
  // program's own.
  EXPECT_EQ(ReadRememberedFolder(settingsFile), std::nullopt);

  auto given = started(first.path());
  EXPECT_EQ(given->dataFolder(), first.path());
  EXPECT_EQ(ReadRememberedFolder(settingsFile), first.path());
}

TEST_F(DataFolderChangeTest, TheFolderChangedFromTheMenuIsInUseAndRememberedAcrossARestart) {
  auto program = started(first.path());
  ASSERT_TRUE(program->menu().isVisible());
  program->menu().findChild<QAction*>("CambiarCarpeta")->trigger();
  DataFolderChooser* chooser = program->chooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(WaitFor([&] { return chooser->isVisible(); }));
  EXPECT_THAT(Child<QLabel>(*chooser, "Explicacion")->text().toStdString(),
              HasSubstr("Tarvelo trabaja ahora en la carpeta " + Native(first.path()).toStdString()));
  // The button named Salir reads «Cancelar» here, because the program already has a folder to go
  // on with.
  EXPECT_EQ(Child<QPushButton>(*chooser, "Salir")->text(), "Cancelar");

  // Cancelling keeps the folder and the program.
  Click(*chooser, "Salir");
  EXPECT_TRUE(WaitFor([&] { return program->chooser() == nullptr; }));
  EXPECT_FALSE(program->hasEnded());
  EXPECT_EQ(program->dataFolder(), first.path());

  program->menu().findChild<QAction*>("CambiarCarpeta")->trigger();
  // Fetched anew: the chooser of the first round is gone and its pointer must not be used.
  chooser = program->chooser();
  ASSERT_NE(chooser, nullptr);
  Click(*chooser, "ElegirCarpeta");
  QFileDialog* dialog = chooser->folderDialog();
  ASSERT_TRUE(dialog != nullptr && WaitFor([&] { return dialog->isVisible(); }));
  dialog->setDirectory(Native(second.path()));
  // No name is selected in the dialog, so accepting takes the folder it shows.
  QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return program->chooser() == nullptr; }));
  EXPECT_EQ(program->dataFolder(), second.path());
  EXPECT_EQ(program->menu().findChild<QLabel*>("CarpetaDeDatos")->toolTip(), Native(second.path()));
  EXPECT_TRUE(program->menu().isVisible());
  // No notice is due here: the program's folder holds no lists, so the chosen folder will be used
  // at the next start. The test further down covers the other case.
  EXPECT_TRUE(messages.seen().empty());

  // A fresh program, started without a folder, reads the settings and takes it.
  auto again = started(std::nullopt);
  EXPECT_EQ(again->dataFolder(), second.path());
  EXPECT_TRUE(again->menu().isVisible());
}

// The folder of the last sheet is remembered with the data folder, for the next start.
TEST_F(DataFolderChangeTest, TheLastSheetsFolderIsRememberedAcrossARestart) {
  {
    // The inner scope destroys the first program before the second one starts, as in a real
    // restart.
    auto program = started(first.path());
    program->menu().findChild<QAction*>("ExportarPlanilla")->trigger();
    auto* exporting = program->menu().findChild<ExportDialog*>();
    ASSERT_NE(exporting, nullptr);
    Click(*exporting, "Exportar");
    AcceptFile(exporting->fileDialog(), second.path() / "prof.csv");
    ASSERT_TRUE(fs::exists(second.path() / "prof.csv"));
  }
  // Started without a folder, it takes both from the settings: the data folder and the folder of
  // the last sheet.
  auto again = started(std::nullopt);
  again->menu().findChild<QAction*>("ImportarPlanilla")->trigger();
  auto* importing = again->menu().findChild<ImportDialog*>();
  ASSERT_NE(importing, nullptr);
  Click(*importing, "ElegirArchivo");
  EXPECT_EQ(ShownFolder(importing->fileDialog()), second.path());
  importing->fileDialog()->reject();
}

// A copy of the program kept beside its lists starts there whatever was chosen: the clerk
// who changes the folder is told.
TEST_F(DataFolderChangeTest, BesideItsOwnListsTheProgramSaysItWillStartThereAgain) {
  programFolder.write("Profes.txt", "Ana\r\n");
  auto program = started(std::nullopt);
  // With no folder given and nothing remembered, the lists beside the program decide.
  ASSERT_EQ(program->dataFolder(), programFolder.path());
  program->menu().findChild<QAction*>("CambiarCarpeta")->trigger();
  DataFolderChooser* chooser = program->chooser();
  ASSERT_NE(chooser, nullptr);
  Click(*chooser, "ElegirCarpeta");
  QFileDialog* dialog = chooser->folderDialog();
  ASSERT_TRUE(dialog != nullptr && WaitFor([&] { return dialog->isVisible(); }));
  dialog->setDirectory(Native(second.path()));
  QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return program->chooser() == nullptr; }));
  EXPECT_EQ(program->dataFolder(), second.path());
  // arg() fills both places marked %1 with the new folder and %2 with the program's.
  EXPECT_EQ(
      messages.texts(),
      QStringList{QString::fromUtf8("Tarvelo trabaja ahora en la carpeta %1. El programa está en una carpeta "
                                    "con las listas del departamento, %2, y al abrirlo otra vez trabajará de "
                                    "nuevo en ella; para que abra %1, ábralo con esa carpeta (tarvelo "
                                    "CARPETA) o quite las listas de la carpeta del programa.")
                      .arg(Native(second.path()), Native(programFolder.path()))});
  // The program's own lists win over the folder chosen a moment ago, just as the message said.
  EXPECT_EQ(started(std::nullopt)->dataFolder(), programFolder.path());
}

TEST_F(DataFolderChangeTest, TheGuideOpensInAWindowOfTheProgramOrSaysWhereItWasLookedFor) {
  auto program = started(first.path());
  program->menu().findChild<QAction*>("Ayuda")->trigger();
  auto* help = program->menu().findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(WaitFor([&] { return help->isVisible(); }));
  // No guide has been written yet, so the window opens all the same and names the places that were
  // searched.
  const QString missing = help->browser().toPlainText();
  EXPECT_THAT(missing.toStdString(), HasSubstr("No se encontró la guía del usuario"));
  for (const auto& place : UserGuidePlaces(programFolder.path())) {
    EXPECT_THAT(missing.toStdString(), HasSubstr(Native(place).toStdString()));
  }
  help->close();
  // The closed window must be deleted first, or findChild below could return it instead of the new
  // one.
  ASSERT_TRUE(WaitFor([&] { return program->menu().findChild<HelpWindow*>() == nullptr; }));

  // Written while the program is running: the guide is looked for at each opening, so no restart
  // is needed.
  programFolder.write(
      "guia/index.html",
      "<html><body><h1>Guía de prueba</h1><p><a href=\"lista.html\">Las listas</a></p></body></html>");
  programFolder.write("guia/lista.html",
                      "<html><body><p>Cada lista es un archivo de texto.</p></body></html>");
  program->menu().findChild<QAction*>("Ayuda")->trigger();
  help = program->menu().findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  EXPECT_THAT(help->browser().toPlainText().toStdString(), HasSubstr("Guía de prueba"));
  // The guide's own pages open in the same window.
  help->browser().setSource(QUrl(QStringLiteral("lista.html")));
  EXPECT_THAT(help->browser().toPlainText().toStdString(), HasSubstr("Cada lista es un archivo de texto."));
}

TEST_F(DataFolderChangeTest, AboutNamesTheVersionTheLicenceAndTheDataFolder) {
  auto program = started(first.path());
  program->menu().findChild<QAction*>("AcercaDe")->trigger();
  // The box is modal and the collector answers it while trigger() is still running, so its text is
  // already there.
  ASSERT_EQ(messages.texts().size(), 1);
  QProcess cli;
  cli.start(QStringLiteral(TARVELO_CLI_PATH), {QStringLiteral("--version")});
  ASSERT_TRUE(cli.waitForFinished(60000));
  // Takes the last word of the output: from «name 1.2» it keeps «1.2».
  const QString version = QString::fromUtf8(cli.readAllStandardOutput()).trimmed().section(' ', -1);
  ASSERT_FALSE(version.isEmpty());
  const QString text = messages.texts()[0];
  EXPECT_TRUE(text.startsWith("Tarvelo " + version + "\n")) << text.toStdString();
  EXPECT_THAT(text.toStdString(), HasSubstr("Licencia: "));
  // endsWith also fixes the order: the data folder is the last line, with nothing after it.
  EXPECT_TRUE(text.endsWith("Carpeta de datos: " + Native(first.path()))) << text.toStdString();
}

}  // namespace
}  // namespace tarvelo::testing
