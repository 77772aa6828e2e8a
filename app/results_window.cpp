/*
 * Shows one generated distribution in a tabbed window and carries out what the user asks of it:
 * opening, exporting, saving or printing the results and editing the fixed placements. The
 * constructor collects the results once, and the panes, the sheet and the printout work from the
 * shared m_context. A member chosen in the members' pane or in the why pane goes through
 * explainMember, which keeps both panes and the placement buttons on the same member. The ask
 * methods gather input and hand it to methods that do the work and return whether it succeeded.
 * Edits go to the saved data, not to the distribution shown.
 */
#include "results_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#ifdef TARVELO_HAS_PRINTING
#include <QPrintDialog>
#include <QPrinter>
#endif

#include "assignment/satisfaction.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/name_folding.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "entry/category_commands.h"
#include "entry/fixed_placement_edits.h"
#include "file_dialogs.h"
#include "fix_dialog.h"
#include "look.h"
#include "message_boxes.h"
#include "results_changes_pane.h"
#include "results_distribution_pane.h"
#include "results_members_pane.h"
#include "results_printout.h"
#include "results_summary_pane.h"
#include "results_why_pane.h"
#include "texts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCaptionPrefix = "Resultado: ";
constexpr std::string_view kReportLine = "Informe: %1";
constexpr QSize kPreferredSize{860, 600};
constexpr std::string_view kChooseMemberFirst = "Elija primero un docente en «Docentes».";
constexpr std::string_view kFixedLater =
    "\n\nLa distribución que se muestra es la ya generada: el cambio vale desde la próxima vez que se "
    "genere.";
constexpr std::string_view kEnterData = "Cargar sus datos…";
// %1 the file or folder, %2 its folder.
constexpr std::string_view kCannotOpenFile =
    "El sistema no tiene un programa para abrir %1.\n\nEl archivo está en la carpeta %2; puede abrirlo desde "
    "allí, o copiar su ruta y pegarla donde lo necesite.";
constexpr std::string_view kCannotOpenFolder =
    "El sistema no pudo abrir la carpeta %1.\n\nPuede copiar su ruta y pegarla en el explorador de archivos.";
constexpr std::string_view kCopyPath = "Copiar la ruta";

// A name for the file to write: "DistProf.csv".
QString SuggestedFile(const CategoryProfile& profile, const QString& suffix) {
  // Backslashes are removed before QFileInfo reads the name, so "\DistProf.txt" suggests
  // "DistProf.csv". completeBaseName drops only the last extension: "a.b.txt" keeps "a.b".
  QString base = Text(profile.reportFile);
  base.remove(QLatin1Char('\\'));
  return QFileInfo(base).completeBaseName() + suffix;
}

// Always of its own kind (".csv", ".pdf"): never one of the data files, which are .txt.
fs::path WithSuffix(fs::path file, const char* suffix) {
  // The suffix is added, not swapped: "notas.txt" becomes "notas.txt.csv". Case is ignored, so
  // "notas.CSV" stays as it is.
  if (!QString::fromStdString(file.extension().string()).endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
    file += suffix;
  return file;
}

// Runs an edit, asking first when its save would take something out of the saved data.
template <class Edit>
bool RunEdit(QWidget* parent, const Edit& edit) {
  // The first pass runs unconfirmed. Only a refusal that needs confirmation leads to the question
  // and a second pass with true, so `edit` must be callable twice. Answering no returns false
  // without a further message.
  auto done = edit(false);
  if (!done && done.error().needsConfirmation()) {
    if (!AskYesNo(parent, Text(done.error().confirmation->question))) return false;
    done = edit(true);
  }
  // Catches both a first pass that failed for another reason and a confirmed pass that failed.
  if (!done) {
    ShowMessage(parent, Text(done.error().message()));
    return false;
  }
  QString text = Text(done->done) + Text(kFixedLater);
  for (const auto& notice : done->notices) text += QStringLiteral("\n\n") + Text(notice);
  ShowMessage(parent, text);
  return true;
}

}  // namespace

// The results are collected from m_generated because the parameter has been moved from by then.
// Members initialise in declaration order, so m_generated has to be declared before m_results.
ResultsWindow::ResultsWindow(const CategoryProfile& profile, GeneratedDistribution generated, QWidget* parent)
    : QWidget(parent),
      m_profile(profile),
      m_generated(std::move(generated)),
      m_results(CollectResults(profile, m_generated.lists, m_generated.table, m_generated.outcome)),
      m_context{m_profile, m_generated, m_results} {
  setObjectName(QStringLiteral("Resultado"));
  setWindowTitle(Text(kCaptionPrefix) + Text(profile.caption));
  setWindowIcon(ProgramIcon());
  // Closing the window only hides it; the object stays until its owner destroys it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  const QFileInfo report(Text(PathText(reportPath())));
  // This date goes into the printed footer. The report's modification time stands for the moment
  // of generation; with no report on disk, the time of construction is used.
  m_generatedAt = report.exists() ? report.lastModified() : QDateTime::currentDateTime();

  // Everything in a scroll area: on a screen smaller than the window's least size, it scrolls.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("Desplazamiento"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(content);
  layout->addWidget(header());

  // The members' pane has to exist first, since the why pane's selector shows its model. Sharing
  // it keeps a row number meaning the same member in both.
  m_members = new MembersPane(m_context);
  m_why = new WhyPane(m_context, m_members->members());
  m_panes = new QTabWidget;
  m_panes->setObjectName(QStringLiteral("Paneles"));
  // Alt and the underlined letter show each pane, as they press each button.
  m_panes->addTab(DistributionPane(m_context), QStringLiteral("&Distribución"));
  m_panes->addTab(m_members, QStringLiteral("D&ocentes"));
  m_panes->addTab(SummaryPane(m_context), QStringLiteral("&Resumen"));
  m_panes->addTab(m_why, QStringLiteral("¿Por &qué?"));
  m_panes->addTab(ChangesPane(m_context), QStringLiteral("Cam&bios"));
  layout->addWidget(m_panes, 1);
  layout->addWidget(actionsRow());

  connect(m_members, &MembersPane::memberChosen, this, &ResultsWindow::explainMember);
  // Activating a member also switches to the explanation, while merely choosing one leaves the
  // current tab in front.
  connect(m_members, &MembersPane::memberActivated, this, [this](int member) {
    explainMember(member);
    m_panes->setCurrentWidget(m_why);
  });
  connect(m_why, &WhyPane::memberChosen, this, &ResultsWindow::explainMember);

  // «¿Por qué?» starts on the first member who missed their first choice, the usual question.
  for (const MemberResult& member : m_results.members) {
    // Members without turns are passed over, as they have no option to compare, and the break
    // keeps the first match. When nobody qualifies, no member is chosen here.
    if (member.turns > 0 && !member.outcome.gotFirstChoice) {
      explainMember(member.member);
      break;
    }
  }
  // The scroll area resizes the content with the window down to this size; below it, scroll bars
  // appear instead of the panes being squeezed.
  content->setMinimumSize(560, 360);
  resize(kPreferredSize);
}

ResultsWindow::~ResultsWindow() = default;

QFileDialog* ResultsWindow::fileDialog() const { return m_fileDialog; }

std::filesystem::path ResultsWindow::reportPath() const {
  return ResolveDataPath(m_generated.appFolder, m_profile.reportFile);
}

QString ResultsWindow::reportLine() const { return Text(kReportLine).arg(ShownPath(reportPath())); }

// The caption, the report's place and, when some members have no data, how many and who.
QWidget* ResultsWindow::header() {
  auto* header = new QWidget;
  auto* layout = new QVBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QLabel(Text(m_profile.caption));
  heading->setObjectName(QStringLiteral("Heading"));
  heading->setFont(UiFont(FontFace::Sans, 14, true));
  layout->addWidget(heading);
  auto* path = new QLabel(reportLine());
  path->setObjectName(QStringLiteral("Informe"));
  path->setTextInteractionFlags(Qt::TextSelectableByMouse);
  path->setWordWrap(true);
  layout->addWidget(path);
  if (const auto without = WithoutDataLine(m_generated.lists, m_results.withoutData); !without.empty()) {
    // The label is rich text for the sake of its link, so the names are escaped: a "<" or "&" in
    // one would otherwise be read as markup. The href is only a marker, since linkActivated turns
    // the click into enterData.
    auto* line = new QLabel(QStringLiteral("%1 <a href=\"cargar\">%2</a>")
                                .arg(Text(without).toHtmlEscaped(), Text(kEnterData).toHtmlEscaped()));
    line->setObjectName(QStringLiteral("SinDatos"));
    line->setTextFormat(Qt::RichText);
    line->setWordWrap(true);
    connect(line, &QLabel::linkActivated, this, [this] { emit enterData(); });
    layout->addWidget(line);
  }
  return header;
}

// Choices from both panes end here, so each pane also learns of a choice made in the other.
// m_explainedMember is what the two placement buttons act on.
void ResultsWindow::explainMember(int member) {
  m_explainedMember = member;
  m_members->selectMember(member);
  m_why->setMember(member);
}

// Two rows of buttons: what to do with the report, then with the member chosen and the window.
QWidget* ResultsWindow::actionsRow() {
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QHBoxLayout;
  column->addLayout(layout);
  // `layout` is captured by reference, so pointing it at a new row further down sends the later
  // buttons there without changing this helper.
  const auto button = [&](const QString& text, const QString& name, auto slot) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, slot);
    layout->addWidget(b);
    return b;
  };
  // Alt and the underlined letter press each button.
  button(QStringLiteral("Abrir el &informe"), QStringLiteral("AbrirInforme"),
         [this] { (void)openInSystem(reportPath()); });
  button(QStringLiteral("Abrir la &carpeta"), QStringLiteral("AbrirCarpeta"),
         [this] { (void)openInSystem(m_generated.appFolder); });
  button(QStringLiteral("&Exportar a planilla…"), QStringLiteral("Exportar"), [this] { askExportFile(); });
  button(QStringLiteral("Guardar como &PDF…"), QStringLiteral("GuardarPdf"), [this] { askPdfFile(); });
#ifdef TARVELO_HAS_PRINTING
  button(QStringLiteral("I&mprimir…"), QStringLiteral("Imprimir"), [this] { print(); });
#endif
  layout->addStretch(1);
  layout = new QHBoxLayout;
  column->addLayout(layout);
  button(QStringLiteral("&Fijar en una materia…"), QStringLiteral("FijarMateria"),
         [this] { askFixMember(); });
  button(QStringLiteral("Quitar fi&jación"), QStringLiteral("QuitarFijacion"), [this] { askUnfixMember(); });
  layout->addStretch(1);
  button(QStringLiteral("&Volver al menú"), QStringLiteral("VolverAlMenu"), [this] { emit backToMenu(); });
  return rows;
}

// Returns true only when the system took the path. Otherwise the user is told and offered the path
// to copy, and the result is false even if they copy it.
bool ResultsWindow::openInSystem(const fs::path& path) {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(Text(PathText(path))))) return true;
  std::error_code error;
  // The overload with an error code does not throw. A path that cannot be examined counts as a
  // file and gets the file's wording.
  const bool folder = fs::is_directory(path, error);
  const QString text =
      folder ? Text(kCannotOpenFolder).arg(ShownPath(path))
             : Text(kCannotOpenFile).arg(ShownPath(path.filename()), ShownPath(path.parent_path()));
  if (ShowMessageOffering(this, text, Text(kCopyPath)))
    QGuiApplication::clipboard()->setText(ShownPath(path));
  return false;
}

// `member` and `course` must be valid positions in the generated lists. The request identifies
// both by name, converted from the lists' Windows-1252 to UTF-8, so it does not depend on
// positions in the saved data.
bool ResultsWindow::fixMember(int member, int course, int turns, const QString& reason) {
  const auto& lists = m_generated.lists;
  const FixRequest request{Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(member)]),
                           Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(course)]), turns,
                           reason.toStdString(), TodayText()};
  // RunEdit may call this twice with the same request; only `confirmed` differs between the
  // passes.
  return RunEdit(this, [&](bool confirmed) {
    return FixMember(m_profile, m_generated.appFolder, request,
                     {.program = "tarvelo", .confirmed = confirmed});
  });
}

bool ResultsWindow::unfixMember(int member) {
  const auto name = Windows1252ToUtf8(m_generated.lists.staff[static_cast<std::size_t>(member)]);
  return RunEdit(this, [&](bool confirmed) {
    return UnfixMember(m_profile, m_generated.appFolder, name, "",
                       {.program = "tarvelo", .confirmed = confirmed});
  });
}

void ResultsWindow::askFixMember() {
  // A negative member means none is chosen. Stopping here also keeps the value from being used as
  // an index into the staff list.
  if (m_explainedMember < 0) {
    ShowMessage(this, Text(kChooseMemberFirst));
    return;
  }
  const auto choice = AskFixedPlacement(this, m_generated.lists, m_explainedMember);
  // Leaving the dialog without a choice ends the action quietly, with nothing saved.
  if (!choice) return;
  (void)fixMember(m_explainedMember, choice->course, choice->turns, choice->reason);
}

void ResultsWindow::askUnfixMember() {
  if (m_explainedMember < 0) {
    ShowMessage(this, Text(kChooseMemberFirst));
    return;
  }
  const auto& staff = m_generated.lists.staff[static_cast<std::size_t>(m_explainedMember)];
  const auto name = Quoted(staff);
  // Said here, in the window's words: the edit's own refusal points to the command line.
  if (const auto fixed = HasSavedFixedPlacement(m_profile, m_generated.appFolder, m_generated.lists, staff);
      fixed && !*fixed) {
    // Reached only when the look-up worked and found no placement. If the look-up itself fails,
    // the flow goes on to the question, and a failure of the edit is then reported by RunEdit.
    ShowMessage(this, Text(name + " no tiene ninguna asignación fija."));
    return;
  }
  // This question is separate from the one RunEdit may ask when the save itself needs
  // confirmation, so the user can see two.
  if (!AskYesNo(this, Text("¿Quitar las asignaciones fijas de " + name + "?"))) return;
  (void)unfixMember(m_explainedMember);
}

void ResultsWindow::askExportFile() {
  // Export and PDF share m_fileDialog, so while it is set neither button opens another dialog.
  if (m_fileDialog) return;
  m_fileDialog =
      AskForFile(this, m_generated.appFolder,
                 {.kind = FileKind::Sheet,
                  .title = QStringLiteral("Exportar a planilla"),
                  .filter = QStringLiteral("Planilla CSV (*.csv)"),
                  .suggestedName = SuggestedFile(m_profile, QStringLiteral(".csv")),
                  .suffix = QStringLiteral("csv"),
                  .save = true,
                  .filterSuffixes = {}},
                 [this](const fs::path& chosen) {
                   // Settled before writing, so that the file written and the one named in the
                   // message are the same: "notas" becomes "notas.csv" in both.
                   const fs::path file = WithSuffix(chosen, ".csv");
                   if (exportSpreadsheet(file))
                     ShowMessage(this, QStringLiteral("La planilla quedó en %1.").arg(ShownPath(file)));
                 });
}

// Reports a failure to the user itself, so a caller only has to announce success.
bool ResultsWindow::exportSpreadsheet(const fs::path& file) {
  if (auto written = WriteResultsSheet(m_context, file); !written) {
    ShowMessage(this, Text(written.error().message()));
    return false;
  }
  return true;
}

void ResultsWindow::askPdfFile() {
  // The same guard as for the sheet: an export dialog still open blocks this one too.
  if (m_fileDialog) return;
  m_fileDialog = AskForFile(this, m_generated.appFolder,
                            {.kind = FileKind::Document,
                             .title = QStringLiteral("Guardar como PDF"),
                             .filter = QStringLiteral("Documento PDF (*.pdf)"),
                             .suggestedName = SuggestedFile(m_profile, QStringLiteral(".pdf")),
                             .suffix = QStringLiteral("pdf"),
                             .save = true,
                             .filterSuffixes = {}},
                            [this](const fs::path& chosen) {
                              const fs::path file = WithSuffix(chosen, ".pdf");
                              if (savePdf(file))
                                ShowMessage(this, QStringLiteral("El PDF quedó en %1.").arg(ShownPath(file)));
                            });
}

bool ResultsWindow::savePdf(const fs::path& file) {
  // The whole document is built in memory before the file is touched. The view passed to
  // ReplaceFile points into `bytes`, which therefore has to stay alive and unchanged through the
  // call.
  const QByteArray bytes =
      ResultsPdf(ResultsForPrinting(m_context, reportLine(), m_generatedAt), windowTitle());
  // Replaced whole, like every file the program writes.
  if (auto written =
          ReplaceFile(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      !written) {
    ShowMessage(this, Text(written.error().message()));
    return false;
  }
  return true;
}

// Built without TARVELO_HAS_PRINTING, this does nothing, and actionsRow adds no button that would
// call it.
void ResultsWindow::print() {
#ifdef TARVELO_HAS_PRINTING
  QPrinter printer;
  printer.setDocName(windowTitle());
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  // The dialog writes the user's settings into `printer`. The pages are laid out for the device's
  // page size and resolution, so PrintResults has to come after the dialog is accepted; cancelling
  // prints nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  PrintResults(ResultsForPrinting(m_context, reportLine(), m_generatedAt), printer);
#endif
}

void ResultsWindow::closeEvent(QCloseEvent* event) {
  // Because WA_DeleteOnClose is off, accepting hides the window without deleting it, and whoever
  // handles closed() still has a live object.
  event->accept();
  emit closed();
}

}  // namespace tarvelo
