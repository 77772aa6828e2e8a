/*
 * Shows one generated distribution in five panes and lets the clerk export, print or explain it
 * and fix or unfix a member. The constructor collects m_results once, and the tables, the summary,
 * the spreadsheet and the printed document are built from it. Selecting a row in the members table
 * sets m_explainedMember, which the explanation and the two fixing commands then use. The
 * explanation needs a solve of its own, so it waits until its pane is shown. Fixing changes the
 * saved data, not the distribution on display. The window leaves through backToMenu() or closed(),
 * and its owner acts on them.
 */
#include "results_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#ifdef TARVELO_HAS_PRINTING
#include <QPrintDialog>
#include <QPrinter>
#endif

#include "assignment/distribution_changes.h"
#include "assignment/explain/explanation_text.h"
#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/name_folding.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "entry/fixed_placement_edits.h"
#include "fix_dialog.h"
#include "look.h"
#include "saved/saved_data.h"

namespace tarvelo {
namespace {

constexpr std::string_view kCaptionPrefix = "Resultado: ";
constexpr std::string_view kReportLine = "Informe: %1";
constexpr std::string_view kChooseMember =
    "Elija un docente en «Docentes» para ver por qué obtuvo lo que obtuvo y qué costaría darle una opción "
    "mejor.";
constexpr QSize kPreferredSize{860, 600};
// The same colour as #ffddcc in document(), since 255, 221 and 204 are ff, dd and cc in
// hexadecimal; change both together to keep screen and paper alike.
const QColor kUncoveredBackground(255, 221, 204);
const QColor kFixedBackground(214, 234, 248);
constexpr std::string_view kChooseMemberFirst = "Elija primero un docente en «Docentes».";
constexpr std::string_view kFixedLater =
    "\n\nLa distribución que se muestra es la ya generada: el cambio vale desde la próxima vez que se "
    "genere.";

// The flags leave out editing, so the clerk can select a cell but not change it. The item has no
// owner until the caller hands it to a table with setItem().
QTableWidgetItem* Cell(const QString& text, bool number = false) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Cells start without items, so the caller has to fill them before asking for item(). Selection is
// by whole single rows because the members table takes its selected row as the member to explain.
QTableWidget* Table(const QStringList& headers, int rows, const QString& name) {
  auto* table = new QTableWidget(rows, static_cast<int>(headers.size()));
  table->setObjectName(name);
  table->setHorizontalHeaderLabels(headers);
  table->verticalHeader()->setVisible(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(true);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// Names and other texts from the lists go through here before they enter the markup in document();
// a name holding < or & would otherwise be read as a tag or an entity.
QString Html(const QString& text) { return text.toHtmlEscaped(); }

// The summary's turn figures as horizontal bars, drawn with the window's own painting.
class SatisfactionChart : public QWidget {
 public:
  // Cost figures are left out, because a bar's length compares turns with turns; the text beside
  // the chart still lists them. The least height grows with the bars: three figures need 40 + 3 *
  // 30 = 130 pixels.
  explicit SatisfactionChart(std::vector<SatisfactionFigure> figures) {
    setObjectName(QStringLiteral("Grafico"));
    for (auto& figure : figures) {
      if (!figure.isCost) m_figures.push_back(std::move(figure));
    }
    setMinimumSize(320, 40 + 30 * static_cast<int>(m_figures.size()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    int labelWidth = 0;
    // Starts at 1 and not 0, so that the division for the bar width holds when all figures are
    // zero or there are none.
    long long largest = 1;
    for (const auto& figure : m_figures) {
      labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ShortLabel(figure)));
      largest = std::max(largest, figure.value);
    }
    const int valueWidth = metrics.horizontalAdvance(QStringLiteral("00000"));
    const int left = 8 + labelWidth + 8;
    // What remains for the longest bar after the label, the number and the margins. With a width
    // of 320, labels of 80 and numbers of 35, left is 96 and the bar gets 320 - 96 - 35 - 16 = 173
    // pixels. The lower bound of 10 keeps it positive in a very narrow window.
    const int barSpace = std::max(10, width() - left - valueWidth - 16);
    // The rows share the height evenly but never get lower than their text needs. At a height of
    // 130 with three figures the share is (130 - 16) / 3 = 38 pixels. The inner max avoids
    // dividing by zero when there is no figure.
    const int rowHeight =
        std::max(metrics.height() + 10, (height() - 16) / std::max(1, static_cast<int>(m_figures.size())));
    int y = 8;
    for (std::size_t i = 0; i < m_figures.size(); ++i) {
      const auto& figure = m_figures[i];
      const QRect labelBox(8, y, labelWidth, rowHeight);
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(labelBox, Qt::AlignRight | Qt::AlignVCenter, ShortLabel(figure));
      // Multiplied before dividing, because these are whole numbers: 5 of 20 in a space of 173
      // gives 865 / 20 = 43, while 5 / 20 taken first would give 0.
      const int barWidth = static_cast<int>(barSpace * figure.value / largest);
      // A figure above zero gets at least 2 pixels: 1 of 500 in a space of 173 works out at 0 and
      // would look like none.
      const QRect bar(left, y + 4, std::max(barWidth, figure.value > 0 ? 2 : 0), rowHeight - 8);
      painter.fillRect(bar, BarColour(i));
      painter.drawText(QRect(bar.right() + 6, y, valueWidth + 8, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(figure.value));
      y += rowHeight;
    }
  }

 private:
  // "1ª opción", "Optativa", "Sin asignar", "Sin cubrir": the summary's label after "Turnos ".
  static QString ShortLabel(const SatisfactionFigure& figure) {
    QString label = Text(figure.label);
    // The longest prefixes come first and only the first match is cut. "Turnos " also begins the
    // other two, so trying it first would leave "asignados a la 1ª opción" in place of "1ª
    // opción".
    for (const char* prefix : {"Turnos asignados a la ", "Turnos de materias ", "Turnos "}) {
      if (label.startsWith(QString::fromUtf8(prefix))) {
        label = label.mid(QString::fromUtf8(prefix).size());
        break;
      }
    }
    // The check comes first because an empty label has no first letter to change.
    if (!label.isEmpty()) label[0] = label[0].toUpper();
    return label;
  }
  // The options in blue, darker as they get worse; what went to nobody in orange.
  QColor BarColour(std::size_t i) const {
    const auto& label = m_figures[i].label;
    // Searched in the full label, where the word is still in small letters; ShortLabel()
    // capitalises only its own copy.
    if (label.find("sin") != std::string::npos) return {217, 95, 2};
    // 100 leaves the colour as it is and each further bar adds 15, so the first bar is plain blue
    // and the third uses 130. This relies on the figures coming from best to worst.
    return QColor(49, 130, 189).darker(100 + 15 * static_cast<int>(i));
  }

  // Without the cost figures, so an index here is the bar's position from the top, which
  // BarColour() counts on.
  std::vector<SatisfactionFigure> m_figures;
};

}  // namespace

// m_results is worked out from the member m_generated, because the parameter has been moved from
// by then. Members are initialised in the order of their declaration, so m_generated has to stay
// declared before m_results.
ResultsWindow::ResultsWindow(const CategoryProfile& profile, GeneratedDistribution generated, QWidget* parent)
    : QWidget(parent),
      m_profile(profile),
      m_generated(std::move(generated)),
      m_results(CollectResults(profile, m_generated.lists, m_generated.table, m_generated.outcome)) {
  setObjectName(QStringLiteral("Resultado"));
  setWindowTitle(Text(kCaptionPrefix) + Text(profile.caption));
  setWindowIcon(ProgramIcon());
  // Program holds this window in a unique_ptr; a window that deleted itself on closing would be
  // deleted twice.
  setAttribute(Qt::WA_DeleteOnClose, false);

  // Everything in a scroll area: on a screen smaller than the window's least size, it scrolls.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("Desplazamiento"));
  // Lets the content grow with the window; scroll bars appear only when the window is smaller than
  // the minimum size set on the content below.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(content);

  auto* heading = new QLabel(Text(profile.caption));
  heading->setObjectName(QStringLiteral("Heading"));
  heading->setFont(UiFont(FontFace::Sans, 14, true));
  layout->addWidget(heading);
  auto* path = new QLabel(Text(kReportLine).arg(QDir::toNativeSeparators(Text(PathText(reportPath())))));
  path->setObjectName(QStringLiteral("Informe"));
  path->setTextInteractionFlags(Qt::TextSelectableByMouse);
  path->setWordWrap(true);
  layout->addWidget(path);

  m_panes = new QTabWidget;
  m_panes->setObjectName(QStringLiteral("Paneles"));
  m_panes->addTab(distributionPane(), QStringLiteral("&Distribución"));
  m_panes->addTab(membersPane(), QStringLiteral("D&ocentes"));
  m_panes->addTab(summaryPane(), QStringLiteral("&Resumen"));
  m_panes->addTab(whyPane(), QStringLiteral("¿Por &qué?"));
  m_panes->addTab(changesPane(), QStringLiteral("Cam&bios"));
  // Alt and the underlined letter show each pane, as they press each button.
  layout->addWidget(m_panes, 1);
  layout->addWidget(actionsRow());
  // Connected after the panes are added, because adding the first tab already changes the current
  // one, before m_whyPane has been built.
  connect(m_panes, &QTabWidget::currentChanged, this, [this] {
    if (m_panes->currentWidget() == m_whyPane) showWhy();
  });

  // «¿Por qué?» starts on the first member who missed their first choice, the usual question.
  for (const MemberResult& member : m_results.members) {
    // Someone with no turns to place cannot have missed a choice, hence the test on turns.
    // Selecting the row runs explainMember(), which only notes the member while another pane is
    // showing, so opening the window does not wait for a solve. When nobody missed, no row is
    // selected.
    if (member.turns > 0 && !member.outcome.gotFirstChoice) {
      m_members->selectRow(member.member);
      break;
    }
  }
  // Below this size the scroll area scrolls instead of squeezing the panes.
  content->setMinimumSize(560, 360);
  resize(kPreferredSize);
}

ResultsWindow::~ResultsWindow() = default;

// The heading line, the button that opens the report and the printed document all take the path
// from here, so they name the same file.
std::filesystem::path ResultsWindow::reportPath() const {
  return ResolveDataPath(m_generated.appFolder, m_profile.reportFile);
}

QWidget* ResultsWindow::distributionPane() {
  const auto& lists = m_generated.lists;
  auto* table = Table({QStringLiteral("Materia"), QStringLiteral("Turnos"), QStringLiteral("Docentes"),
                       QStringLiteral("Sin cubrir")},
                      static_cast<int>(m_results.courses.size()), QStringLiteral("Distribucion"));
  // Row and course index are the same number, as the rows are filled in the order of
  // m_results.courses.
  for (int row = 0; row < table->rowCount(); ++row) {
    const CourseResult& course = m_results.courses[static_cast<std::size_t>(row)];
    table->setItem(row, 0, Cell(Text(course.name)));
    table->setItem(row, 1, Cell(QString::number(course.turns), true));
    table->setItem(row, 2, Cell(Text(CoveringText(lists, course))));
    table->setItem(
        row, 3, Cell(course.uncoveredTurns > 0 ? QString::number(course.uncoveredTurns) : QString(), true));
    // A course with fixed staff gets its covering cell coloured, with a tooltip of one line for
    // each placement. The reasons are gathered by going through all the fixed placements of the
    // outcome and keeping those for this course.
    if (!course.fixedStaff.empty()) {
      QStringList reasons;
      for (const FixedPlacement& placement : m_generated.outcome.fixed) {
        if (placement.course == course.course)
          reasons << Text(Quoted(lists.staff[static_cast<std::size_t>(placement.member)]) + ": " +
                          FixedPlacementReasonText(lists, placement));
      }
      table->item(row, 2)->setBackground(kFixedBackground);
      table->item(row, 2)->setToolTip(reasons.join(QLatin1Char('\n')));
    }
    // Runs after the colouring for fixed staff on purpose: a course that has both ends up wholly
    // in the uncovered colour and in bold, and its tooltip with the reasons remains.
    if (course.uncoveredTurns > 0) {
      for (int column = 0; column < table->columnCount(); ++column) {
        auto* item = table->item(row, column);
        item->setBackground(kUncoveredBackground);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
    }
  }
  table->resizeColumnsToContents();
  // The order matters: the columns are fitted first, then a very wide first column is cut to 280
  // pixels, and the rows come last because their height depends on how the text wraps in the final
  // widths.
  table->setColumnWidth(0, std::min(table->columnWidth(0), 280));
  table->resizeRowsToContents();
  return table;
}

QWidget* ResultsWindow::membersPane() {
  auto* pane = new QWidget;
  auto* layout = new QVBoxLayout(pane);
  auto* filterRow = new QHBoxLayout;
  auto* filterLabel = new QLabel(QStringLiteral("Buscar:"));
  m_filter = new QLineEdit;
  m_filter->setObjectName(QStringLiteral("Filtro"));
  m_filter->setPlaceholderText(QStringLiteral("parte del nombre, sin importar mayúsculas ni acentos"));
  m_filter->setClearButtonEnabled(true);
  filterLabel->setBuddy(m_filter);
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(m_filter, 1);
  layout->addLayout(filterRow);

  const auto& lists = m_generated.lists;
  m_members = Table({QStringLiteral("Docente"), QStringLiteral("Turnos"), QStringLiteral("Obtuvo")},
                    static_cast<int>(m_results.members.size()), QStringLiteral("Docentes"));
  // The row number is used as the member number, here, in the selection and in the filter. Rows
  // may therefore be hidden but not sorted, removed or inserted, or the explanation and the fixing
  // commands would work on another member.
  for (int row = 0; row < m_members->rowCount(); ++row) {
    const MemberResult& member = m_results.members[static_cast<std::size_t>(row)];
    m_members->setItem(row, 0, Cell(Text(member.name)));
    m_members->setItem(row, 1, Cell(QString::number(member.turns), true));
    m_members->setItem(row, 2, Cell(Text(OutcomeText(lists, member))));
    const bool missed = member.turns > 0 && !member.outcome.gotFirstChoice;
    if (missed || member.outcome.unassignedTurns > 0)
      m_members->item(row, 2)->setBackground(kUncoveredBackground);
    // The fixed colour replaces the one for a missed choice, since a fixed placement explains the
    // outcome by itself; its reasons go into the tooltip.
    if (!member.fixed.empty()) {
      QStringList reasons;
      for (const FixedPlacement& placement : member.fixed)
        reasons << Text(FixedPlacementReasonText(lists, placement));
      m_members->item(row, 2)->setBackground(kFixedBackground);
      m_members->item(row, 2)->setToolTip(reasons.join(QLatin1Char('\n')));
    }
  }
  m_members->resizeColumnsToContents();
  m_members->setColumnWidth(0, std::min(m_members->columnWidth(0), 260));
  m_members->resizeRowsToContents();
  layout->addWidget(m_members, 1);
  auto* hint = new QLabel(QStringLiteral("Doble clic en un docente: «¿Por qué?» explica lo que obtuvo."));
  layout->addWidget(hint);

  connect(m_filter, &QLineEdit::textChanged, this, &ResultsWindow::filterMembers);
  connect(m_members, &QTableWidget::itemSelectionChanged, this, [this] {
    const auto rows = m_members->selectionModel()->selectedRows();
    // An emptied selection leaves the last explained member in place.
    if (!rows.isEmpty()) explainMember(rows.front().row());
  });
  // The member is noted before the pane changes. Changing it runs showWhy(), which would otherwise
  // first explain the member noted earlier.
  connect(m_members, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    explainMember(row);
    m_panes->setCurrentWidget(m_whyPane);
  });
  return pane;
}

// Both the typed text and the name are folded, so the search compares like with like and finds the
// text anywhere in the name. An empty filter is found in every name and shows all rows again. Rows
// are hidden and not removed, which keeps their numbers valid.
void ResultsWindow::filterMembers(const QString& text) {
  const std::string wanted = FoldName(text.toStdString());
  for (int row = 0; row < m_members->rowCount(); ++row) {
    const std::string name = FoldName(m_results.members[static_cast<std::size_t>(row)].name);
    m_members->setRowHidden(row, name.find(wanted) == std::string::npos);
  }
}

QWidget* ResultsWindow::summaryPane() {
  auto* pane = new QWidget;
  auto* layout = new QHBoxLayout(pane);
  // One list of figures feeds both halves of the pane: the chart draws the turns and the label
  // writes out every figure, costs included.
  const auto figures = SatisfactionFigures(m_profile, m_results.satisfaction);
  layout->addWidget(new SatisfactionChart(figures), 3);
  QString lines;
  for (const auto& figure : figures)
    lines += Text(figure.label) + ": " + QString::number(figure.value) + "\n";
  auto* numbers = new QLabel(lines.trimmed());
  numbers->setObjectName(QStringLiteral("Cifras"));
  numbers->setTextInteractionFlags(Qt::TextSelectableByMouse);
  numbers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(numbers, 2);
  return pane;
}

// Builds the pane with only a prompt in it; showWhy() replaces the text later. Both m_whyPane and
// m_why have to exist before the constructor connects the tab change.
QWidget* ResultsWindow::whyPane() {
  m_whyPane = new QWidget;
  auto* layout = new QVBoxLayout(m_whyPane);
  m_why = new QPlainTextEdit;
  m_why->setObjectName(QStringLiteral("PorQue"));
  m_why->setReadOnly(true);
  m_why->setPlainText(Text(kChooseMember));
  layout->addWidget(m_why);
  return m_whyPane;
}

// Noting the member costs nothing, so it happens on every selection; the text is worked out now
// only if its pane is in view, and otherwise when the clerk turns to it.
void ResultsWindow::explainMember(int member) {
  m_explainedMember = member;
  if (m_panes->currentWidget() == m_whyPane) showWhy();
}

void ResultsWindow::showWhy() {
  if (m_explainedMember < 0) {
    m_why->setPlainText(Text(kChooseMember));
    return;
  }
  // Override cursors are stacked, so this call needs its restore below; a return added between the
  // two would leave the waiting cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The solve happens on the first explanation and is kept for the following members. It is given
  // the placements that were fixed in the shown outcome, so that the explanation starts from the
  // same conditions. If it fails, the explainer stays empty, the text is blank and the next call
  // tries again.
  if (!m_explainer) {
    auto solved = DistributionExplainer::Solve(m_profile, m_generated.lists, m_generated.table,
                                               m_generated.outcome.fixed);
    // The table was solved moments ago, so the builder takes it.
    if (solved) m_explainer.emplace(std::move(solved).value());
  }
  m_why->setPlainText(
      m_explainer ? Text(MemberExplanation(*m_explainer, m_generated.lists, m_explainedMember)) : QString());
  QApplication::restoreOverrideCursor();
}

// Worked out once, while the window is being built. An error becomes the text of this pane, so a
// comparison that fails does not keep the other panes from opening.
QWidget* ResultsWindow::changesPane() {
  auto* text = new QPlainTextEdit;
  text->setObjectName(QStringLiteral("Cambios"));
  text->setReadOnly(true);
  const auto changes = DescribeDistributionChanges(m_profile, m_generated.appFolder, m_generated.lists);
  text->setPlainText(Text(changes ? *changes : changes.error().message()));
  return text;
}

QWidget* ResultsWindow::actionsRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Makes a button, connects it and adds it to the row, so the order of the calls below is the
  // order on screen. The slot is `auto` because each lambda has a type of its own.
  const auto button = [&](const QString& text, const QString& name, auto slot) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, slot);
    layout->addWidget(b);
    return b;
  };
  button(QStringLiteral("Abrir el &informe"), QStringLiteral("AbrirInforme"),
         [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(Text(PathText(reportPath())))); });
  button(QStringLiteral("Abrir la &carpeta"), QStringLiteral("AbrirCarpeta"),
         [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(Text(PathText(m_generated.appFolder)))); });
  button(QStringLiteral("&Exportar a planilla…"), QStringLiteral("Exportar"), [this] { askExportFile(); });
  button(QStringLiteral("Guardar como &PDF…"), QStringLiteral("GuardarPdf"), [this] { askPdfFile(); });
#ifdef TARVELO_HAS_PRINTING
  button(QStringLiteral("I&mprimir…"), QStringLiteral("Imprimir"), [this] { print(); });
#endif
  button(QStringLiteral("&Fijar en una materia…"), QStringLiteral("FijarMateria"),
         [this] { askFixMember(); });
  button(QStringLiteral("Quitar fi&jación"), QStringLiteral("QuitarFijacion"), [this] { askUnfixMember(); });
  // Takes up the spare width, which sets the way back to the menu apart at the right end.
  layout->addStretch(1);
  // Alt and the underlined letter press each button.
  button(QStringLiteral("&Volver al menú"), QStringLiteral("VolverAlMenu"), [this] { emit backToMenu(); });
  return row;
}

namespace {

// Runs an edit, asking first when its save would take something out of the saved data.
template <class Edit>
bool RunEdit(QWidget* parent, const Edit& edit) {
  // The first try is unconfirmed. If the save would remove something, it comes back as an error
  // whose reason begins with the confirmation prefix, and the edit then runs a second time with
  // the clerk's consent. An edit therefore has to bear being called twice.
  auto done = edit(false);
  // rfind with position 0 looks only at the start of the text, so this asks whether the reason
  // begins with the prefix. What follows the prefix is the question put to the clerk; a no ends
  // quietly with false, as nothing went wrong.
  if (!done && done.error().reason.rfind(kConfirmationNeededPrefix, 0) == 0) {
    if (!AskYesNo(parent, Text(done.error().reason.substr(kConfirmationNeededPrefix.size())))) return false;
    done = edit(true);
  }
  // Reached by both tries, so an error in the confirmed one is reported like an error in the
  // first.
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

// `member` and `course` index the lists and are not checked here, so callers have to pass valid
// ones. The lists hold Windows-1252 text and the request takes UTF-8: an ñ is the one byte F1 in
// the first and the two bytes C3 B1 in the second. The result is true only when the edit was
// saved.
bool ResultsWindow::fixMember(int member, int course, int turns, const QString& reason) {
  const auto& lists = m_generated.lists;
  const FixRequest request{Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(member)]),
                           Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(course)]), turns,
                           reason.toStdString(), TodayText()};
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
  // A negative number means that no member has been chosen yet; it must not reach the staff list
  // as an index.
  if (m_explainedMember < 0) {
    ShowMessage(this, Text(kChooseMemberFirst));
    return;
  }
  const auto choice = AskFixedPlacement(this, m_generated.lists, m_explainedMember);
  // Empty when the clerk cancelled the dialog: nothing is changed and nothing is said.
  if (!choice) return;
  (void)fixMember(m_explainedMember, choice->course, choice->turns, choice->reason);
}

void ResultsWindow::askUnfixMember() {
  if (m_explainedMember < 0) {
    ShowMessage(this, Text(kChooseMemberFirst));
    return;
  }
  const auto name = Quoted(m_generated.lists.staff[static_cast<std::size_t>(m_explainedMember)]);
  if (!AskYesNo(this, Text("¿Quitar las asignaciones fijas de " + name + "?"))) return;
  (void)unfixMember(m_explainedMember);
}

// A name for the file to write, offered in the clerk's documents: "DistProf.csv".
static QString SuggestedFile(const CategoryProfile& profile, const QString& suffix) {
  QString base = Text(profile.reportFile);
  // Outside Windows a backslash is an ordinary character of a file name, so QFileInfo would keep
  // it in the name offered.
  base.remove(QLatin1Char('\\'));
  // Only the last suffix is dropped, so a report named a.b.txt is offered as a.b.csv.
  base = QFileInfo(base).completeBaseName() + suffix;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(base);
}

void ResultsWindow::askExportFile() {
  QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar a planilla"),
                                              SuggestedFile(m_profile, QStringLiteral(".csv")),
                                              QStringLiteral("Planilla CSV (*.csv)"));
  // The file dialog returns an empty name when it is cancelled.
  if (file.isEmpty()) return;
  // Always a .csv: never one of the data files, which are .txt.
  if (!file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) file += QStringLiteral(".csv");
  // A failure has already been reported by exportSpreadsheet(), so only success needs a message
  // here.
  if (exportSpreadsheet(PathFromQt(file))) {
    ShowMessage(this, QStringLiteral("La planilla quedó en %1.").arg(QDir::toNativeSeparators(file)));
  }
}

// The whole text is made in memory first and handed to ReplaceFile in one piece. The clerk sees an
// error here, and the caller learns of it from the result.
bool ResultsWindow::exportSpreadsheet(const std::filesystem::path& file) {
  if (auto written = ReplaceFile(file, FormatResultsSpreadsheet(m_generated.lists, m_results)); !written) {
    ShowMessage(this, Text(written.error().message()));
    return false;
  }
  return true;
}

// Builds the pages that both the PDF and the printer use, as HTML that QTextDocument lays out. It
// reads m_results afresh on each call, and the caller owns the document returned.
std::unique_ptr<QTextDocument> ResultsWindow::document() const {
  const auto& lists = m_generated.lists;
  QString html =
      QStringLiteral("<h2>%1</h2><p>%2</p>")
          .arg(Html(Text(m_profile.caption)),
               Html(Text(kReportLine).arg(QDir::toNativeSeparators(Text(PathText(reportPath()))))));
  html += QStringLiteral(
      "<h3>Distribución</h3><table border='1' cellspacing='0' cellpadding='3' width='100%'>"
      "<tr><th>Materia</th><th>Turnos</th><th>Docentes</th><th>Sin cubrir</th></tr>");
  for (const CourseResult& course : m_results.courses) {
    // All five texts go into one arg() call, which does not search what it has just inserted. With
    // chained calls, a course name containing %3 would have the next text put into it.
    html +=
        QStringLiteral("<tr%1><td>%2</td><td align='right'>%3</td><td>%4</td><td align='right'>%5</td></tr>")
            .arg(course.uncoveredTurns > 0 ? QStringLiteral(" bgcolor='#ffddcc'") : QString(),
                 Html(Text(course.name)), QString::number(course.turns),
                 Html(Text(CoveringText(lists, course))),
                 course.uncoveredTurns > 0 ? QString::number(course.uncoveredTurns) : QString());
  }
  html += QStringLiteral(
      "</table><h3>Docentes</h3><table border='1' cellspacing='0' cellpadding='3' width='100%'>"
      "<tr><th>Docente</th><th>Turnos</th><th>Obtuvo</th></tr>");
  for (const MemberResult& member : m_results.members) {
    html += QStringLiteral("<tr><td>%1</td><td align='right'>%2</td><td>%3</td></tr>")
                .arg(Html(Text(member.name)), QString::number(member.turns),
                     Html(Text(OutcomeText(lists, member))));
  }
  html += QStringLiteral("</table><h3>Resumen</h3><p>");
  for (const auto& figure : SatisfactionFigures(m_profile, m_results.satisfaction)) {
    html += Html(Text(figure.label)) + QStringLiteral(": ") + QString::number(figure.value) +
            QStringLiteral("<br>");
  }
  html += QStringLiteral("</p>");
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(UiFont(FontFace::Sans, 9));
  doc->setHtml(html);
  return doc;
}

void ResultsWindow::askPdfFile() {
  QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como PDF"),
                                              SuggestedFile(m_profile, QStringLiteral(".pdf")),
                                              QStringLiteral("Documento PDF (*.pdf)"));
  if (file.isEmpty()) return;
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  if (savePdf(file))
    ShowMessage(this, QStringLiteral("El PDF quedó en %1.").arg(QDir::toNativeSeparators(file)));
}

bool ResultsWindow::savePdf(const QString& file) {
  QBuffer pdf;
  // The PDF is made in memory, so a file already at the chosen place is not touched until the
  // document is complete.
  pdf.open(QIODevice::WriteOnly);
  {
    // The inner block ends the writer's life before the buffer is read, so it has written all it
    // has to write by then.
    QPdfWriter writer(&pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(windowTitle());
    writer.setCreator(Text(kProgramTitle));
    // The temporary document lives until the end of this statement, which is long enough because
    // print() has drawn everything when it returns.
    document()->print(&writer);
  }
  // Replaced whole, like every file the program writes.
  const QByteArray& bytes = pdf.data();
  // The length is given explicitly, because PDF data may hold zero bytes that would end a plain C
  // string. The view points into the buffer, which has to outlive this call.
  if (auto written = ReplaceFile(PathFromQt(file),
                                 std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      !written) {
    ShowMessage(this, Text(written.error().message()));
    return false;
  }
  return true;
}

void ResultsWindow::print() {
#ifdef TARVELO_HAS_PRINTING
  QPrinter printer;
  printer.setDocName(windowTitle());
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  // Cancelling the print dialog leaves before any page is drawn.
  if (dialog.exec() != QDialog::Accepted) return;
  document()->print(&printer);
#endif
}

void ResultsWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Program connects this to its end(), so closing the results ends the program. Hiding the window
  // does not come through here, which is how the way back to the menu avoids that.
  emit closed();
}

}  // namespace tarvelo
