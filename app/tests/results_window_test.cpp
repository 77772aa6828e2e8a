/*
 * Drives the results window inside a started program, on a temporary copy of the example data, and
 * holds what its panes, messages and files say against what the command line program prints for
 * the same folder. The parameterised tests run once for each of three categories and get their
 * window through the fixture's generate(), which goes by way of the entry window. The data folder
 * is what both sides share: what the window saves is read back by a separate process, so those
 * checks also show that it reached the disk. The last test starts the program twice on one folder,
 * because a placement fixed in the first run shows its effect in the distribution generated by the
 * second.
 */
#include "results_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assignment/satisfaction.h"
#include "data/data_paths.h"
#include "data/distribution_report.h"
#include "data/input_lists.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "entry_window.h"
#include "gui_test_support.h"
#include "history_dialog.h"
#include "look.h"
#include "menu_window.h"
#include "testing/temp_folder.h"
#include "texts.h"

namespace tarvelo::testing {
namespace {

namespace fs = std::filesystem;

// What `tarvelo-cli` prints on standard output for `arguments` on `folder`, its lines ending
// in "\n" (a Windows console program writes "\r\n").
std::string CommandLine(const fs::path& folder, QStringList arguments) {
  // The list is taken by value, so the folder is added to a copy. Callers pass the subcommand and
  // what it works on, and leave `--folder` out.
  arguments << QStringLiteral("--folder") << Text(PathText(folder));
  QProcess cli;
  cli.start(QStringLiteral(TARVELO_CLI_PATH), arguments);
  // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value. After a timeout or a failed run the caller still gets whatever was printed, and its own
  // comparison fails as well.
  EXPECT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  return cli.readAllStandardOutput().replace("\r\n", "\n").toStdString();
}

// Takes the URLs the window asks the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // The handler holds for the whole process and for one URL scheme, so an instance must live only
  // as long as the test that needs it. Qt calls `open` by its name, which is why it is a slot and
  // why the class needs Q_OBJECT and the .moc include at the end.
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  // In the order of the requests, which lets a test tell two clicks apart by position.
  std::vector<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};

// Reads through the table's current model, so `row` counts the rows shown at that moment, after
// any filter. A cell without data comes back as an empty string.
QString Cell(QTableView& table, int row, int column, int role = Qt::DisplayRole) {
  return table.model()->index(row, column).data(role).toString();
}

// The members of a report line as the pane writes them: each once, with its turns there.
QString Covering(const ReportCourseLine& line) {
  // Names stand in the order of their first turn, and the count covers the whole line, not just
  // neighbours: staff A, B, A gives "A (2 turnos), B". They are compared as the report's
  // Windows-1252 bytes and converted only for the text.
  QStringList names;
  std::vector<std::string> shown;
  for (const auto& name : line.staff) {
    if (std::find(shown.begin(), shown.end(), name) != shown.end()) continue;
    shown.push_back(name);
    const auto turns = std::count(line.staff.begin(), line.staff.end(), name);
    QString text = Text(Windows1252ToUtf8(name));
    if (turns > 1) text += QStringLiteral(" (%1 turnos)").arg(turns);
    names << text;
  }
  return names.join(QStringLiteral(", "));
}

// From "Costo total: N" to the first empty line: the summary's figures.
QString Figures(const std::string& summary) {
  // Splitting gives at least one element even for an empty text, so there is always a first line
  // to remove. "Caption\nCosto total: 12\n\nrest" gives "Costo total: 12".
  QStringList lines = Text(summary).split(QLatin1Char('\n'));
  lines.removeFirst();  // the caption
  QStringList figures;
  for (const auto& line : lines) {
    if (line.isEmpty()) break;
    figures << line;
  }
  return figures.join(QLatin1Char('\n'));
}

// A named member's part of `explain`: after the caption, the cost and an empty line, up to
// the next empty line.
QString MemberPart(const std::string& explain) {
  // `start` is the first character after the first empty line, and the length runs to the next
  // one. In "A\nCosto: 5\n\nMember\nx\n\nmore" the first break is at 10, so start is 12; the next
  // is at 20, and the 8 characters between them are "Member\nx".
  const QString text = Text(explain);
  const auto start = text.indexOf(QStringLiteral("\n\n")) + 2;
  return text.mid(start, text.indexOf(QStringLiteral("\n\n"), start) - start);
}

// «¿Por qué?»'s answer, once the explanation, solved beside the window, is ready.
QString WhyText(QWidget& window) {
  // The pane shows a text beginning with "Calculando" while the answer is being worked out, and
  // reading it too early would compare that placeholder. If the wait runs out, the failure is
  // recorded and the text as it stands is returned.
  auto* text = Child<QPlainTextEdit>(window, "PorQue");
  EXPECT_TRUE(WaitFor([text] { return !text->toPlainText().startsWith(QStringLiteral("Calculando")); }));
  return text->toPlainText();
}

// Each test and category gets its own folder, message collector and program, so nothing a test
// fixes or enters reaches another one.
class ResultsWindowTest : public ::testing::TestWithParam<CategoryKey> {
 protected:
  // The body runs after the members are built, `started` included. The examples are therefore not
  // yet in the folder when the program object is made, but they are there before generate() opens
  // a category.
  ResultsWindowTest() { CopyFolderInto(SourceDir() / "examples", folder.path()); }

  const CategoryProfile& profile() const { return ProfileOf(GetParam()); }

  // Opens the category, presses "GENERAR DISTRIBUCION", accepts the message; the results.
  ResultsWindow* generate() {
    // Returns null when the entry window or the results window does not appear, so callers assert
    // on the result before using it. The completion message stays in `messages`: a test that
    // counts messages either clears them first or allows for that one.
    EntryWindow* entry = started.openCategory(GetParam());
    if (entry == nullptr) return nullptr;
    Click(*entry, QStringLiteral("Distrib"));
    EXPECT_TRUE(WaitFor([this] { return started.program().resultsWindow() != nullptr; }));
    return started.program().resultsWindow();
  }

  // The order of these members matters. The collector is built before the program and destroyed
  // after it, so it is there for every message, and the folder outlasts the program that works in
  // it.
  TempFolder folder;
  MessageCollector messages;
  StartedProgram started{folder.path()};
};

// Walks the panes of one window after a first generate. The expected texts come from the report
// file on disk for the courses and from the command line program for the others.
TEST_P(ResultsWindowTest, EachPaneSaysWhatTheCommandLineSays) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(messages.texts(), QStringList{Text(profile().completionMessage)}) << "the message comes first";
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(started.ended());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Resultado: ") + Text(profile().caption));
  const fs::path report = ResolveDataPath(folder.path(), profile().reportFile);
  EXPECT_EQ(Child<QLabel>(*window, "Informe")->text(), QStringLiteral("Informe: ") + Text(PathText(report)));

  // Distribución: the report's lines, course by course.
  const auto lists = LoadInputLists(profile(), folder.path());
  // The lists are needed to read the report back, and further down to turn the chosen member's
  // number into a name, so the test cannot go on without them.
  ASSERT_TRUE(lists.ok());
  const auto read = ReadDistributionReport(profile(), folder.read(report.filename()), *lists, "informe");
  ASSERT_TRUE(read.ok());
  auto& courses = *Child<QTableView>(*window, "Distribucion");
  // Fatal, because the loop uses the table's row to index the report's courses and a longer table
  // would read past their end.
  ASSERT_EQ(courses.model()->rowCount(), static_cast<int>(read->courses.size()));
  for (int row = 0; row < courses.model()->rowCount(); ++row) {
    const auto& line = read->courses[static_cast<std::size_t>(row)];
    EXPECT_EQ(Cell(courses, row, 0), Text(Windows1252ToUtf8(line.course)));
    EXPECT_EQ(Cell(courses, row, 2), Covering(line)) << line.course;
    // A course with every turn covered has an empty cell, not "0".
    EXPECT_EQ(Cell(courses, row, 3),
              line.uncoveredTurns > 0 ? QString::number(line.uncoveredTurns) : QString());
  }

  // Resumen: the summary's figures.
  const std::string summary =
      CommandLine(folder.path(), {QStringLiteral("summary"), Text(profile().keyName)});
  EXPECT_EQ(Child<QLabel>(*window, "Cifras")->text(), Figures(summary));

  // ¿Por qué?: explain's answer for a member who missed their first choice.
  auto& members = *Child<QTableView>(*window, "Docentes");
  // Looks for someone with turns who missed a first choice that has a rank, so that there is a
  // missed option to explain. The -1 stays if the sample has nobody like that, and the assertion
  // below stops the test before -1 is used as an index.
  int chosen = -1;
  for (const auto& member : window->results().members) {
    if (member.turns > 0 && !member.outcome.gotFirstChoice && member.outcome.firstChoiceRank > 0) {
      chosen = member.member;
      break;
    }
  }
  ASSERT_GE(chosen, 0);
  // The member's number serves as the row: with no filter set, «Docentes» lists the members in the
  // order of their numbers, starting at 0. Other tests here rely on the same.
  members.selectRow(chosen);
  auto& panes = *Child<QTabWidget>(*window, "Paneles");
  // The panes are numbered from 0, and «¿Por qué?» is number 3. It explains the member selected in
  // «Docentes», so the selection is made first.
  panes.setCurrentIndex(3);
  const std::string name = Windows1252ToUtf8(lists->staff[static_cast<std::size_t>(chosen)]);
  const std::string explain =
      CommandLine(folder.path(), {QStringLiteral("explain"), Text(profile().keyName), Text(name)});
  EXPECT_EQ(WhyText(*window).trimmed(), MemberPart(explain));

  // Cambios: the first distribution has none before it.
  EXPECT_EQ(Child<QPlainTextEdit>(*window, "Cambios")->toPlainText(),
            Text(CommandLine(folder.path(), {QStringLiteral("cambios"), Text(profile().keyName)})));

  // Closing it ends the program.
  EXPECT_TRUE(window->close());
  // Counts together with the check near the top that the program had not ended: closing this
  // window is what ends it.
  EXPECT_TRUE(started.ended());
}

// Generates twice in one run of the program with one entry changed in between, so that the second
// window has an earlier distribution to compare with.
TEST_P(ResultsWindowTest, BackToTheMenuASecondGenerateShowsWhatChanged) {
  ResultsWindow* first = generate();
  ASSERT_NE(first, nullptr);
  // A member who teaches something now gets no turns: they lose it.
  int changed = -1;
  for (const auto& member : first->results().members) {
    // Somebody with at least one assignment is needed, because taking the turns away from a member
    // who teaches nothing would leave no loss to report.
    if (!member.outcome.assignments.empty()) {
      changed = member.member;
      break;
    }
  }
  ASSERT_GE(changed, 0);
  // From here on `first` must not be used: the program lets go of its results window on the way
  // back to the menu, as the checks below confirm.
  Click(*first, QStringLiteral("VolverAlMenu"));
  ASSERT_TRUE(WaitFor([this] { return started.program().menu().isVisible(); }));
  EXPECT_EQ(started.program().resultsWindow(), nullptr);
  EXPECT_EQ(started.program().entryWindow(), nullptr);
  EXPECT_FALSE(started.ended());

  // Opened by hand and not with generate(), because the entry has to be changed between opening
  // the category and pressing «Distrib».
  EntryWindow* entry = started.openCategory(GetParam());
  ASSERT_NE(entry, nullptr) << "the category opens again in the same run";
  Choose(*entry, Text(WindowLookOf(GetParam()).staffSelector), changed);
  Type(*entry, QStringLiteral("Text1"), QStringLiteral("0"));
  Click(*entry, QStringLiteral("Siguiente"));
  // The program has to finish with «Siguiente» before the next click, so that the 0 turns are part
  // of the data the second distribution is made from.
  ASSERT_TRUE(started.waitUntilIdle());
  messages.clear();
  Click(*entry, QStringLiteral("Distrib"));
  ASSERT_TRUE(WaitFor([this] { return started.program().resultsWindow() != nullptr; }));
  ResultsWindow* second = started.program().resultsWindow();

  const QString shown = Child<QPlainTextEdit>(*second, "Cambios")->toPlainText();
  // Equality alone would also hold if both sides reported no change. The check for the changed
  // member's name below rules that out.
  EXPECT_EQ(shown, Text(CommandLine(folder.path(), {QStringLiteral("cambios"), Text(profile().keyName)})));
  const auto lists = LoadInputLists(profile(), folder.path());
  ASSERT_TRUE(lists.ok());
  EXPECT_THAT(shown.toStdString(),
              ::testing::HasSubstr(Quoted(lists->staff[static_cast<std::size_t>(changed)]) + ": "));
}

TEST_P(ResultsWindowTest, ItsCommandsOpenTheReportAndWriteOnlyTheFileChosen) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  // Taken after the generate, which writes the report itself, so that any difference at the end
  // comes from the window's own commands.
  const auto before = FolderFiles(folder.path());

  // Has to be in place before the two clicks, which would otherwise go to the platform. The first
  // URL is then the report's and the second the folder's.
  UrlCatcher urls;
  Click(*window, QStringLiteral("AbrirInforme"));
  Click(*window, QStringLiteral("AbrirCarpeta"));
  ASSERT_EQ(urls.opened.size(), 2U);
  EXPECT_EQ(PathFromQt(urls.opened[0].toLocalFile()), window->reportPath());
  EXPECT_EQ(PathFromQt(urls.opened[1].toLocalFile()), PathFromQt(Text(PathText(folder.path()))));

  TempFolder elsewhere;
  ASSERT_TRUE(window->exportSpreadsheet(elsewhere.path() / "resultado.csv"));
  const std::string sheet = elsewhere.read("resultado.csv");
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. Without it
  // the accents in the names could be read wrongly.
  EXPECT_EQ(sheet.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_THAT(sheet, ::testing::StartsWith("\xEF\xBB\xBF"
                                           "Docente;Materia;Opci\xC3\xB3n;Turnos\r\n"));
  for (const auto& member : window->results().members) {
    // A name with a comma or semicolon is not written as it stands, so the plain search below
    // would miss it. For the others, the line break before and the ";" after make sure the name is
    // the whole first field of a row.
    if (member.name.find_first_of(",;") != std::string::npos) continue;  // those are quoted
    EXPECT_THAT(sheet, ::testing::HasSubstr("\r\n" + member.name + ";")) << "every member has a row";
  }

  ASSERT_TRUE(window->savePdf(elsewhere.path() / "resultado.pdf"));
  // A PDF file begins with this signature, so this tells a real document from an empty or wrongly
  // written file.
  EXPECT_EQ(elsewhere.read("resultado.pdf").substr(0, 5), "%PDF-");

  // Every pane is shown once before the folder is compared, so that anything written on showing a
  // pane would be noticed too.
  for (const int pane : {0, 1, 2, 3, 4}) Child<QTabWidget>(*window, "Paneles")->setCurrentIndex(pane);
  EXPECT_EQ(FolderFiles(folder.path()), before) << "the results window only reads";
  // The one message is the completion message from generate(). A second would mean that one of the
  // commands had something to report.
  EXPECT_TRUE(messages.seen().size() == 1U) << "nothing went wrong";
}

TEST_P(ResultsWindowTest, TheFilterShowsTheMembersWhoseNameHoldsWhatIsTyped) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  // The last member is chosen so that its place is known: the filter keeps the order, so wherever
  // that member is shown it is in the last row.
  const auto& target = window->results().members.back();
  // A part of the last name, in capitals and without its accents.
  QString typed = Text(target.name).left(4).toUpper();
  // Decomposing splits an accented letter into the letter and a combining mark, and the expression
  // then removes the marks. A name beginning "Lógica" is cut to "Lógi", raised to "LÓGI" and typed
  // as "LOGI", so the filter has to ignore both case and accents.
  typed = typed.normalized(QString::NormalizationForm_D);
  typed.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
  Type(*window, QStringLiteral("Filtro"), typed);
  auto& members = *Child<QTableView>(*window, "Docentes");
  const int all = static_cast<int>(window->results().members.size());
  const int shown = members.model()->rowCount();
  EXPECT_GT(shown, 0);
  // Strictly fewer, so a filter that lets everybody through fails. It relies on the sample having
  // someone whose name does not hold the typed letters.
  EXPECT_LT(shown, all);
  EXPECT_EQ(Cell(members, shown - 1, 0), Text(target.name)) << "the last member is among them";
  Type(*window, QStringLiteral("Filtro"), QString());
  EXPECT_EQ(members.model()->rowCount(), all);
}

// Follows one fixed placement through its whole life: refused without a reason, saved, listed by
// the command line, recorded in the history, marked in three panes after the next generate, and
// removed again.
TEST_P(ResultsWindowTest, AMemberFixedHereIsOnTheCourseAtTheNextGenerateMarkedAndExplainedUntilTakenBack) {
  ResultsWindow* first = generate();
  ASSERT_NE(first, nullptr);
  const auto lists = LoadInputLists(profile(), folder.path());
  ASSERT_TRUE(lists.ok());
  // The first member with turns, on the last course that takes a turn.
  int member = -1;
  for (const auto& m : first->results().members) {
    if (m.turns > 0) {
      member = m.member;
      break;
    }
  }
  int course = -1;
  // There is no break here, unlike in the loop above, so the last course with turns wins. Course
  // numbers start at 1, which is why the assertion below asks for at least 1.
  for (const auto& c : first->results().courses) {
    if (c.turns > 0) course = c.course;
  }
  ASSERT_GE(member, 0);
  ASSERT_GE(course, 1);
  const std::string memberName = Windows1252ToUtf8(lists->staff[static_cast<std::size_t>(member)]);
  const std::string courseName = Windows1252ToUtf8(lists->courses[static_cast<std::size_t>(course)]);

  messages.clear();
  // A reason made only of spaces counts as missing: the call returns false and the message says
  // why.
  EXPECT_FALSE(first->fixMember(member, course, 1, QStringLiteral("  ")));
  EXPECT_THAT(messages.texts().join(QStringLiteral("|")).toStdString(),
              ::testing::HasSubstr("Falta el motivo"));
  messages.clear();
  ASSERT_TRUE(first->fixMember(member, course, 1, QStringLiteral("coordina la materia")));
  // Exactly one message, so saving a placement confirms it once and asks nothing.
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_THAT(messages.texts().front().toStdString(),
              ::testing::StartsWith("Se fijó a «" + memberName + "» en «" + courseName + "» (1 turno)"));
  EXPECT_THAT(CommandLine(folder.path(), {QStringLiteral("fijados"), Text(profile().keyName)}),
              ::testing::HasSubstr("«" + memberName + "» en «" + courseName + "», 1 turno"));

  Click(*first, QStringLiteral("VolverAlMenu"));
  ASSERT_TRUE(WaitFor([this] { return started.program().menu().isVisible(); }));
  // The history's newest copy says what the save of the placement changed: only that.
  started.program().menu().findChild<QAction*>(QStringLiteral("Historial"))->trigger();
  auto* history = started.program().menu().findChild<HistoryDialog*>();
  ASSERT_NE(history, nullptr);
  // The category's enumerator value is used as the position in the box, so the box must list the
  // categories in the order of CategoryKey.
  Choose(*history, QStringLiteral("Categoria"), static_cast<int>(GetParam()));
  auto* copies = Child<QListWidget>(*history, "Copias");
  ASSERT_GT(copies->count(), 0);
  // Only the end of the line is compared. The zeros matter as much as the 1: they show that saving
  // a placement touched none of the members' entries.
  EXPECT_THAT(copies->item(0)->text().toStdString(),
              ::testing::EndsWith("; el guardado siguiente agregó 0, cambió 0 y borró 0; de las asignaciones "
                                  "fijas agregó 1, cambió 0 y quitó 0"));
  history->close();
  ResultsWindow* second = generate();
  ASSERT_NE(second, nullptr);
  auto& courses = *Child<QTableView>(*second, "Distribucion");
  // Courses are numbered from 1 and table rows from 0, so course 5 is in row 4. Members need no
  // such shift.
  EXPECT_THAT(Cell(courses, course - 1, 2).toStdString(), ::testing::HasSubstr(memberName + " (fijado)"));
  // The expected text stops at "(desde el " because what follows is the day of the run.
  EXPECT_THAT(Cell(courses, course - 1, 2, Qt::ToolTipRole).toStdString(),
              ::testing::HasSubstr("Fijado en " + courseName + ": coordina la materia (desde el "));
  auto& members = *Child<QTableView>(*second, "Docentes");
  EXPECT_THAT(Cell(members, member, 2).toStdString(),
              ::testing::StartsWith("fijado en " + courseName + " (coordina la materia)"));
  members.selectRow(member);
  Child<QTabWidget>(*second, "Paneles")->setCurrentIndex(3);
  EXPECT_THAT(WhyText(*second).toStdString(), ::testing::StartsWith("«" + memberName + "»: Fijado en " +
                                                                    courseName + ": coordina la materia"));

  messages.clear();
  // Called directly, this removes the placement without a question: the first message is already
  // the confirmation. The question belongs to the «Quitar fijación» button. As this was the only
  // placement, the command line then reports none.
  ASSERT_TRUE(second->unfixMember(member));
  EXPECT_THAT(messages.texts().front().toStdString(),
              ::testing::StartsWith("Se quitó la asignación fija de"));
  EXPECT_THAT(CommandLine(folder.path(), {QStringLiteral("fijados"), Text(profile().keyName)}),
              ::testing::HasSubstr("No hay asignaciones fijas"));
}

// «Fijar en una materia…» asks the course, the turns and the reason in a dialog of its own.
TEST_P(ResultsWindowTest, TheFixDialogFixesTheMemberChosenAndQuitarFijacionAsksFirst) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  int member = -1;
  for (const auto& m : window->results().members) {
    if (m.turns > 0) {
      member = m.member;
      break;
    }
  }
  ASSERT_GE(member, 0);
  Child<QTableView>(*window, "Docentes")->selectRow(member);
  int course = -1;
  for (const auto& c : window->results().courses) {
    if (c.turns > 0) course = c.course;
  }
  messages.clear();
  // Tells whether the dialog was found and filled in. Without it, a click that opened no dialog
  // would show up only in the later checks, where the cause is harder to see.
  bool filled = false;
  // Has to be queued before the click, because the click does not return while the modal dialog is
  // open. The timer then fires inside the dialog's own event loop, where the dialog is the active
  // modal widget.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->objectName() != QStringLiteral("Fijar")) return;
    auto* courses = dialog->findChild<QComboBox*>(QStringLiteral("Materia"));
    // Looks the course up by the number stored with each item, so the test does not depend on the
    // order of the list. The turns are left as the dialog offers them, which gives the "(1 turno)"
    // expected below.
    courses->setCurrentIndex(courses->findData(course));
    dialog->findChild<QLineEdit*>(QStringLiteral("Motivo"))->setText(QStringLiteral("dicta la cátedra"));
    filled = true;
    dialog->accept();
  });
  Click(*window, QStringLiteral("FijarMateria"));
  ASSERT_TRUE(filled);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_THAT(messages.texts().front().toStdString(), ::testing::HasSubstr("(1 turno): dicta la cátedra."));
  // The line break at the end shows that the reason is listed whole and closes its line.
  EXPECT_THAT(CommandLine(folder.path(), {QStringLiteral("fijados"), Text(profile().keyName)}),
              ::testing::HasSubstr(": dicta la cátedra\n"));

  // «Quitar fijación» of a member without fixed placements says so, in the window's words.
  int unfixed = -1;
  for (const auto& m : window->results().members) {
    if (m.member != member) {
      unfixed = m.member;
      break;
    }
  }
  // Makes this member the one the button acts on. The same call further down goes back to the
  // member who does have a placement.
  window->explainMember(unfixed);
  messages.clear();
  Click(*window, QStringLiteral("QuitarFijacion"));
  ASSERT_EQ(messages.texts().size(), 1);
  const auto lists = LoadInputLists(profile(), folder.path());
  ASSERT_TRUE(lists.ok());
  EXPECT_EQ(messages.texts().front(), Text(Quoted(lists->staff[static_cast<std::size_t>(unfixed)]) +
                                           " no tiene ninguna asignación fija."));
  window->explainMember(member);

  // «Quitar fijación» asks first; «No» keeps it.
  messages.clear();
  // The reply has to be set before the click, since the question is answered while the click is
  // being handled. One message in all means that no confirmation of a removal followed the «No».
  messages.answerWith(QStringLiteral("No"));
  Click(*window, QStringLiteral("QuitarFijacion"));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_THAT(messages.texts().front().toStdString(),
              ::testing::StartsWith("¿Quitar las asignaciones fijas de «"));
  EXPECT_THAT(CommandLine(folder.path(), {QStringLiteral("fijados"), Text(profile().keyName)}),
              ::testing::HasSubstr(": dicta la cátedra\n"));
}

// A member never entered is «sin datos», not «0 turnos»: in «Docentes», and counted and named
// in the header as `resumen` says it, a click away from the entry window.
TEST_P(ResultsWindowTest, MembersWithoutDataAreSaidSoAndCountedInTheHeader) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  const auto& without = window->results().withoutData;
  ASSERT_FALSE(without.empty()) << "the sample leaves some members out in each category";
  auto& members = *Child<QTableView>(*window, "Docentes");
  for (const auto& member : window->results().members) {
    const bool none = std::find(without.begin(), without.end(), member.member) != without.end();
    // Compares two truths, so it checks both directions: members without data read «sin datos»,
    // and no other member does.
    EXPECT_EQ(Cell(members, member.member, 2) == QStringLiteral("sin datos"), none) << member.name;
    if (none) {
      EXPECT_EQ(Cell(members, member.member, 1), QString()) << member.name << ": no turns entered";
    }
  }
  const std::string summary =
      CommandLine(folder.path(), {QStringLiteral("resumen"), Text(profile().keyName)});
  const auto* header = Child<QLabel>(*window, "SinDatos");
  ASSERT_NE(header, nullptr);
  // The header is rich text with a link in it. Its markup is removed and the line cut before the
  // link's words, which leaves the sentence that `resumen` prints. The line breaks around it below
  // require it to be a whole line there.
  const QString line = QTextDocumentFragment::fromHtml(header->text()).toPlainText();
  const QString said = line.left(line.lastIndexOf(QStringLiteral(" Cargar sus datos…")));
  EXPECT_THAT(said.toStdString(), ::testing::StartsWith(std::to_string(without.size()) + " de "));
  EXPECT_THAT(summary, ::testing::HasSubstr("\n" + said.toStdString() + "\n")) << "the same line as resumen";

  // The link leads to the category's entry window, with the members to enter in its list.
  QMetaObject::invokeMethod(const_cast<QLabel*>(header), "linkActivated",
                            Q_ARG(QString, QStringLiteral("cargar")));
  // Two waits, because the entry window can exist before it is on screen.
  ASSERT_TRUE(WaitFor([this] { return started.program().entryWindow() != nullptr; }));
  EXPECT_TRUE(WaitFor([this] { return started.program().entryWindow()->isVisible(); }));
  EXPECT_EQ(started.program().resultsWindow(), nullptr);
  EXPECT_FALSE(started.program().menu().isVisible());
  // Compares addresses: both sides have to be the one profile object of this category, not merely
  // equal ones.
  EXPECT_EQ(&started.program().entryWindow()->session().profile(), &profile());
}

// Where the system has no program for the report or the folder, the clerk is told where it
// is and can copy its path.
TEST_P(ResultsWindowTest, OpeningWhatTheSystemCannotOpenSaysWhereItIsAndCopiesThePath) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  // The offscreen platform opens nothing, as a system without a program for .txt files.
  for (const auto& [button, path] : {std::pair{QStringLiteral("AbrirInforme"), window->reportPath()},
                                     std::pair{QStringLiteral("AbrirCarpeta"), folder.path()}}) {
    // Messages and clipboard are emptied in each round, so that the second button cannot pass on
    // what the first one left.
    messages.clear();
    QGuiApplication::clipboard()->clear();
    messages.answerWith(QStringLiteral("Copiar la ruta"));
    Click(*window, button);
    ASSERT_EQ(messages.seen().size(), 1U) << button.toStdString();
    const auto& seen = messages.seen().front();
    QStringList buttons = seen.buttons;
    buttons.sort();  // in the platform's order
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Aceptar"), QStringLiteral("Copiar la ruta")}));
    const QString native = QDir::toNativeSeparators(Text(PathText(path)));
    // For the report the message is checked for the file name and its folder separately, so the
    // two may stand apart in the text. For the folder the path has to appear in one piece. The
    // clipboard gets the full path in both cases.
    if (button == QStringLiteral("AbrirInforme")) {
      EXPECT_THAT(seen.text.toStdString(),
                  ::testing::HasSubstr(Text(PathText(path.filename())).toStdString()));
      EXPECT_THAT(
          seen.text.toStdString(),
          ::testing::HasSubstr(QDir::toNativeSeparators(Text(PathText(path.parent_path()))).toStdString()));
    } else {
      EXPECT_THAT(seen.text.toStdString(), ::testing::HasSubstr(native.toStdString()));
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), native);
  }
  messages.answerWith(QString());
}

// «Exportar a planilla…» and «Guardar como PDF…» start in the data folder; each then where
// its kind of file was last written.
TEST_P(ResultsWindowTest, ItsFileDialogsStartInTheDataFolderThenWhereTheirKindWasLastWritten) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  // Asks for the dialog anew at each call, so it may be called only while one is open. That is why
  // a fatal check for null comes before each use.
  const auto shown = [window] { return PathFromQt(window->fileDialog()->directory().absolutePath()); };
  TempFolder elsewhere;
  Click(*window, QStringLiteral("Exportar"));
  ASSERT_NE(window->fileDialog(), nullptr);
  EXPECT_EQ(shown(), folder.path());
  // The suggested name is the report's with .csv in place of its last suffix, once any backslash
  // in the profile's file name is removed: "\a.b.txt" would give "a.b.csv". The section call keeps
  // what follows the last slash of the selected path.
  EXPECT_EQ(window->fileDialog()->selectedFiles().value(0).section(QLatin1Char('/'), -1),
            QFileInfo(Text(profile().reportFile).remove(QLatin1Char('\\'))).completeBaseName() + ".csv");
  window->fileDialog()->setDirectory(Text(PathText(elsewhere.path())));
  // Typed without a suffix. That the file is then found as resultado.csv shows that the suffix is
  // added on saving.
  window->fileDialog()->selectFile(QStringLiteral("resultado"));
  QTest::mouseClick(window->fileDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save),
                    Qt::LeftButton);
  // The dialog has to be gone before the file is read and before another command opens the next
  // one.
  ASSERT_TRUE(WaitFor([window] { return window->fileDialog() == nullptr; }));
  EXPECT_FALSE(elsewhere.read("resultado.csv").empty()) << "written, as a .csv";

  Click(*window, QStringLiteral("GuardarPdf"));
  ASSERT_NE(window->fileDialog(), nullptr);
  EXPECT_EQ(shown(), folder.path()) << "a PDF is another kind of file";
  window->fileDialog()->reject();
  ASSERT_TRUE(WaitFor([window] { return window->fileDialog() == nullptr; }));

  Click(*window, QStringLiteral("Exportar"));
  ASSERT_NE(window->fileDialog(), nullptr);
  // The folder of the first export is remembered for spreadsheets, and the PDF dialog opened and
  // cancelled in between has not changed it.
  EXPECT_EQ(shown(), elsewhere.path());
  window->fileDialog()->reject();
}

// Alt and a letter lead to one thing only: a button, a pane or the box a label names.
TEST_P(ResultsWindowTest, EachAltLetterLeadsToOneThing) {
  ResultsWindow* window = generate();
  ASSERT_NE(window, nullptr);
  QStringList texts;
  for (auto* button : window->findChildren<QPushButton*>()) texts << button->text();
  for (auto* label : window->findChildren<QLabel*>()) {
    // A label passes its Alt letter on only when it has a buddy, so other labels cannot clash and
    // are left out.
    if (label->buddy() != nullptr) texts << label->text();
  }
  auto* panes = Child<QTabWidget>(*window, "Paneles");
  for (int pane = 0; pane < panes->count(); ++pane) texts << panes->tabText(pane);
  std::map<QChar, QString> letters;
  // Finds the letter after the "&" that marks it: "E&xportar" gives "x". Texts without a mark are
  // skipped, and letters are compared in lower case because Alt+X and Alt+x are the same key.
  const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
  for (const QString& text : texts) {
    const auto match = mnemonic.match(text);
    if (!match.hasMatch()) continue;
    const QChar letter = match.captured(1).at(0).toLower();
    // emplace reports false when the letter is already taken and leaves the first text in the map,
    // so the failure message can name both texts that share it.
    EXPECT_TRUE(letters.emplace(letter, text).second)
        << "Alt+" << QString(letter).toStdString() << ": «" << letters[letter].toStdString() << "» and «"
        << text.toStdString() << "»";
  }
}

// The key name becomes part of the test's name, so it has to be unique and hold only characters
// that GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(EachCategory, ResultsWindowTest,
                         ::testing::Values(CategoryKey::Prof, CategoryKey::JtpAy1, CategoryKey::AySeg),
                         [](const ::testing::TestParamInfo<CategoryKey>& param) {
                           return std::string(ProfileOf(param.param).keyName);
                         });

// «¿Por qué?» speaks to a clerk: the cost scale once, above the answer, in `explicar`'s words;
// a member chosen in the pane itself; and where an answer points to the fixed placements, the
// button that shows them, never a command line.
TEST(WhyPane, HoldsTheScaleChoosesItsMemberAndOffersTheFixedPlacementsInsteadOfACommand) {
  // The folder, the messages and the lists stand outside the inner block because both runs of the
  // program use them.
  TempFolder folder;
  CopyFolderInto(SourceDir() / "examples", folder.path());
  MessageCollector messages;
  const CategoryProfile& prof = ProfileOf(CategoryKey::Prof);
  const auto lists = LoadInputLists(prof, folder.path());
  ASSERT_TRUE(lists.ok());
  // A member who missed their first choice, and someone else fixed on that course: the course
  // has all its turns fixed, which the answer must point to.
  int asker = -1;
  int course = 0;
  {
    // The block ends the first program before the second one starts. Only the files in the folder
    // and the two numbers declared above carry over.
    StartedProgram started(folder.path());
    EntryWindow* entry = started.openCategory(CategoryKey::Prof);
    ASSERT_NE(entry, nullptr);
    Click(*entry, QStringLiteral("Distrib"));
    ASSERT_TRUE(WaitFor([&] { return started.program().resultsWindow() != nullptr; }));
    ResultsWindow* window = started.program().resultsWindow();
    for (const auto& member : window->results().members) {
      // The rank has to be exactly 1, because the search below looks for the words "1ª opción" in
      // the explanation.
      if (member.turns > 0 && !member.outcome.gotFirstChoice && member.outcome.firstChoiceRank == 1) {
        asker = member.member;
        break;
      }
    }
    ASSERT_GE(asker, 0);
    const auto table = window->results();
    // The course of the asker's first option.
    const auto explained =
        CommandLine(folder.path(), {QStringLiteral("explain"), QStringLiteral("Prof"),
                                    Text(Windows1252ToUtf8(lists->staff[static_cast<std::size_t>(asker)]))});
    // Course numbers run from 1, so 0 can stand for not found, and the loop stops at the first
    // match. The marks and the bracket around the name are part of the search, so a course whose
    // name merely begins another's is not taken for it.
    for (int c = 1; c <= lists->lastCourseIndex() && course == 0; ++c) {
      if (explained.find("1ª opción («" + Windows1252ToUtf8(lists->courses[static_cast<std::size_t>(c)]) +
                         "»)") != std::string::npos)
        course = c;
    }
    ASSERT_GT(course, 0);
    int other = -1;
    for (const auto& member : window->results().members) {
      if (member.turns > 0 && member.member != asker) {
        other = member.member;
        break;
      }
    }
    // One turn is enough only if the course has a single turn to give. The later check that all
    // its turns are fixed relies on the sample data for this.
    ASSERT_TRUE(window->fixMember(other, course, 1, QStringLiteral("coordina la materia")));
    window->close();
  }

  StartedProgram started(folder.path());
  EntryWindow* entry = started.openCategory(CategoryKey::Prof);
  ASSERT_NE(entry, nullptr);
  Click(*entry, QStringLiteral("Distrib"));
  ASSERT_TRUE(WaitFor([&] { return started.program().resultsWindow() != nullptr; }));
  ResultsWindow* window = started.program().resultsWindow();
  Child<QTabWidget>(*window, "Paneles")->setCurrentIndex(3);
  const std::string name = Windows1252ToUtf8(lists->staff[static_cast<std::size_t>(asker)]);
  // Run again after the placement was saved. The explanation read in the first run knew nothing of
  // it and could not be compared with the pane.
  const std::string explain =
      CommandLine(folder.path(), {QStringLiteral("explain"), QStringLiteral("Prof"), Text(name)});

  // The scale must match a whole line of the command's output, hence the line breaks around it in
  // the check below.
  const QString scale = Child<QLabel>(*window, "Escala")->text();
  EXPECT_TRUE(scale.startsWith(QStringLiteral("Escala de costos: ")));
  EXPECT_THAT(explain, ::testing::HasSubstr("\n" + scale.toStdString() + "\n")) << "explicar's own words";

  // Chosen in the pane's own selector; «Docentes» follows.
  Choose(*window, QStringLiteral("DocenteExplicado"), asker);
  const QString answer = WhyText(*window);
  EXPECT_THAT(
      answer.toStdString(),
      ::testing::HasSubstr("tiene todos sus turnos fijados (a quién y por qué: «Ver asignaciones fijas…»)"));
  // With nothing selected, value(0) is an invalid index whose row is -1, which can never equal the
  // asker's number.
  EXPECT_EQ(Child<QTableView>(*window, "Docentes")->selectionModel()->selectedRows().value(0).row(), asker);
  // The rest as explicar says it.
  QString cli = MemberPart(explain);
  // The one difference allowed between the two answers: where the command line names its own
  // subcommand, the pane names its button. Everything else has to match.
  cli.replace(QStringLiteral("(«tarvelo-cli fijados» muestra a quién y por qué)"),
              QStringLiteral("(a quién y por qué: «Ver asignaciones fijas…»)"));
  EXPECT_EQ(answer.trimmed(), cli);

  // No text of the window names a command line.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // Gathers the tooltip of each widget with the text of labels, text panes and push buttons. It
    // runs after the answer is shown, so the explanation itself is searched too.
    QString text = widget->toolTip();
    if (auto* label = qobject_cast<QLabel*>(widget)) text += label->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) text += edit->toPlainText();
    if (auto* button = qobject_cast<QPushButton*>(widget)) text += button->text();
    EXPECT_FALSE(text.contains(QStringLiteral("tarvelo-cli"))) << widget->objectName().toStdString();
  }

  messages.clear();
  Click(*window, QStringLiteral("VerFijadas"));
  ASSERT_EQ(messages.texts().size(), 1);
  // Shows that the button leads to what the answer left out: the course and the reason given in
  // the first run.
  EXPECT_THAT(messages.texts().front().toStdString(),
              ::testing::HasSubstr(": Fijado en " +
                                   Windows1252ToUtf8(lists->courses[static_cast<std::size_t>(course)]) +
                                   ": coordina la materia"));
}

}  // namespace
}  // namespace tarvelo::testing

#include "results_window_test.moc"
