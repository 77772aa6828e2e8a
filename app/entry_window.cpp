/*
 * Runs one category's entry form over an EntrySession whose commands work on a worker thread, one
 * at a time. run() disables the command buttons and starts the thread; when the work is done,
 * finishCommand() joins it on the window's thread, runs the follow-up and refreshes the form.
 * During a command the session reaches the window only through Bridge, which queues messages and
 * questions to the window's thread and keeps progress in an atomic. Handlers test busy() before
 * they read the session. stop() frees a worker that waits for an answer, so that the destructor
 * can join it.
 */
#include "entry_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "data/windows1252.h"
#include "data/wording.h"
#include "entry/fixed_placement_edits.h"
#include "entry/member_list.h"
#include "fix_dialog.h"
#include "look.h"
#include "saved/category_lock.h"

namespace tarvelo {
namespace {

// Places of one window's controls (left, top), in pixels at 96 dots per inch.
struct EntryLayout {
  QRect frame;
  QPoint reset;
  QPoint resetLabel;
  QPoint staff;
  QPoint turns;
  QPoint options[4];
  QPoint optional;  // Prof only
  QPoint siguiente;
  QPoint salvarSalir;
  QPoint progressBar;
  QPoint distrib;
};

// Gives the fixed places for one category. The tables are function statics, built once, so the
// reference stays valid for the whole run.
const EntryLayout& LayoutOf(CategoryKey key) {
  static const EntryLayout kProf{.frame = {112, 24, 385, 57},
                                 .reset = {80, 112},
                                 .resetLabel = {200, 104},
                                 .staff = {264, 192},
                                 .turns = {264, 224},
                                 .options = {{264, 256}, {264, 296}, {264, 336}, {264, 376}},
                                 .optional = {264, 424},
                                 .siguiente = {376, 464},
                                 .salvarSalir = {312, 528},
                                 .progressBar = {56, 592},
                                 .distrib = {344, 584}};
  static const EntryLayout kJtpAy1{.frame = {32, 16, 545, 65},
                                   .reset = {72, 112},
                                   .resetLabel = {184, 104},
                                   .staff = {216, 176},
                                   .turns = {216, 216},
                                   .options = {{216, 248}, {216, 288}, {216, 328}, {216, 368}},
                                   .optional = {},
                                   .siguiente = {400, 416},
                                   .salvarSalir = {328, 488},
                                   .progressBar = {56, 568},
                                   .distrib = {352, 560}};
  static const EntryLayout kAySeg{.frame = {48, 16, 513, 65},
                                  .reset = {80, 120},
                                  .resetLabel = {192, 112},
                                  .staff = {224, 200},
                                  .turns = {224, 232},
                                  .options = {{224, 264}, {224, 304}, {224, 344}, {224, 384}},
                                  .optional = {},
                                  .siguiente = {376, 440},
                                  .salvarSalir = {304, 504},
                                  .progressBar = {48, 576},
                                  .distrib = {336, 568}};
  switch (key) {
    case CategoryKey::Prof:
      return kProf;
    case CategoryKey::JtpAy1:
      return kJtpAy1;
    case CategoryKey::AySeg:
      return kAySeg;
  }
  // Reached only by a key that no case names; it keeps every path returning a layout.
  return kProf;
}

constexpr QSize kSelectorSize{257, 21};
constexpr QSize kTurnsSize{33, 21};
constexpr QSize kResetSize{81, 25};
constexpr QSize kSiguienteSize{129, 33};
constexpr QSize kSalvarSalirSize{241, 33};
constexpr QSize kProgressBarSize{240, 17};
constexpr QSize kDistribSize{170, 33};
constexpr int kLabelGap = 8;     // between a label and the control on its right
constexpr int kLeftMargin = 12;  // of the labels that run to the window's left edge
// About 25 readings a second (1000 / 40), whatever the rate at which the worker changes the value.
constexpr int kProgressRefreshMs = 40;
// The member panel beside the form: its width where the screen has room, and the least it
// takes where it has not (a 1366 x 768 screen at 150 %).
constexpr int kMemberPanelWidth = 300;
constexpr int kMemberPanelMinimumWidth = 220;
// A list item's data, beside its text (the name and what the member has, on two lines).
constexpr int kMemberRole = Qt::UserRole;        // the StaffList index
constexpr int kNameRole = Qt::UserRole + 1;      // the name
constexpr int kRecordedRole = Qt::UserRole + 2;  // what the member has, or «sin datos»
constexpr int kHasDataRole = Qt::UserRole + 3;   // whether the member has data

constexpr std::string_view kFilterHint = "Buscar por nombre";
constexpr std::string_view kReadOnlyNote = "Solo lectura: en esta carpeta no se puede guardar nada.";
constexpr std::string_view kFixButton = "Fijar en una materia…";
constexpr std::string_view kUnfixButton = "Quitar fijación";
constexpr std::string_view kChooseMemberFirst =
    "Elija primero un docente, en la lista de la derecha o arriba en el formulario.";

constexpr std::string_view kTurnsLabel = "Cant. de turnos a cubrir";
constexpr std::string_view kTurnsHint = "(0, 1, 2, ...)";
constexpr std::string_view kOptionLabels[4] = {"Primera opción", "Segunda opción", "Tercera opción",
                                               "Cuarta opción"};
constexpr std::string_view kRecordLabel = "Si todos los datos son correctos haga click en";
constexpr std::string_view kSaveLabel =
    "Si desea continuar con la carga de datos en otro momento haga click en";

QFont LabelFont() { return UiFont(FontFace::Sans, 9.75); }
QFont LargeLabelFont() { return UiFont(FontFace::Sans, 12); }

// A member of the list on two lines: the name in bold, then what the member has, indented and
// wrapped under it, greyed when the member has no data.
class MemberDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws in two passes: the style paints the item with its text emptied, then the two texts go on
  // top. Their rectangles come from layOut(), as in sizeHint(), so a text wraps when painted just
  // as it did when measured.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    item.text.clear();  // the background, the selection and the focus only
    QStyle* style = item.widget != nullptr ? item.widget->style() : nullptr;
    if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const auto role = selected ? QPalette::HighlightedText : QPalette::Text;
    const Lines lines = layOut(item, index);
    painter->save();
    painter->setPen(item.palette.color(QPalette::Active, role));
    painter->setFont(nameFont(item.font));
    painter->drawText(lines.name, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      index.data(kNameRole).toString());
    painter->setFont(item.font);
    const bool hasData = index.data(kHasDataRole).toBool();
    // The disabled colour greys a member without data, except on the selected row, where the text
    // keeps the active highlighted colour to stand out from the selection.
    painter->setPen(item.palette.color(hasData || selected ? QPalette::Active : QPalette::Disabled, role));
    painter->drawText(lines.recorded, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      index.data(kRecordedRole).toString());
    painter->restore();
  }

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const Lines lines = layOut(item, index);
    // QRect::bottom() is the last pixel inside, hence the + 1. For an item at 0 with two texts 16
    // high, the name covers 3 to 18 and the second text 19 to 34, so the height is 34 + 3 - 0 + 1
    // = 38, which is 3 + 16 + 16 + 3.
    return {lines.recorded.right() + kPadding, lines.recorded.bottom() + kPadding - item.rect.top() + 1};
  }

 private:
  static constexpr int kPadding = 3;
  static constexpr int kIndent = 14;

  struct Lines {
    QRect name, recorded;
  };

  static QFont nameFont(QFont font) {
    font.setBold(true);
    return font;
  }

  // Where the two lines go in the item's width (the list's, where it has one).
  static Lines layOut(const QStyleOptionViewItem& item, const QModelIndex& index) {
    int width = item.rect.width();
    // While sizes are being asked for, the item's rectangle need not have its final width; the
    // viewport's width is the one the text will really wrap at.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(item.widget))
      width = view->viewport()->width();
    // The width never falls below 40 pixels, and the height of 10000 leaves room for any wrapping.
    // A viewport of 280 gives the name 280 - 6 = 274 and the indented text 274 - 14 = 260.
    const QRect area(item.rect.left() + kPadding, item.rect.top() + kPadding,
                     std::max(40, width - 2 * kPadding), 10000);
    Lines lines;
    lines.name = QFontMetrics(nameFont(item.font))
                     .boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                   index.data(kNameRole).toString());
    const QRect below(area.left() + kIndent, lines.name.bottom() + 1, area.width() - kIndent, 10000);
    lines.recorded = QFontMetrics(item.font).boundingRect(
        below, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data(kRecordedRole).toString());
    // boundingRect() shrinks to the text it measured. Both rectangles get their full width back so
    // that drawText() breaks the lines at the same places.
    lines.name.setWidth(area.width());
    lines.recorded.setWidth(below.width());
    return lines;
  }
};

}  // namespace

// The session's toolkit, called on the worker thread: messages are shown on the window's
// thread while the worker waits; progress goes through an atomic that a timer reads.
class EntryWindow::Bridge : public EntryToolkit {
 public:
  explicit Bridge(EntryWindow& window) : m_window(window) {}

  // Called on the worker, which stays here until the box is closed or stop() is called. The mutex
  // is held from the test of m_stopping to the wait, which releases it, so neither an answer nor a
  // stop can slip in between unnoticed. `answered` is shared because after a stop this call may
  // return while the queued function has still to run and write to it.
  void showMessage(std::string_view text) override {
    auto answered = std::make_shared<bool>(false);
    std::unique_lock lock(m_mutex);
    if (m_stopping) return;
    QMetaObject::invokeMethod(
        &m_window,
        [this, answered, message = Text(text)] {
          // Tested again because a stop may have come while the function was queued. The box is
          // shown without holding the mutex, so stop() can take it while the clerk is still
          // reading.
          if (!stopping()) ShowMessage(&m_window, message);
          {
            std::lock_guard done(m_mutex);
            *answered = true;
          }
          m_answeredOrStopping.notify_all();
        },
        Qt::QueuedConnection);
    m_answeredOrStopping.wait(lock, [&] { return *answered || m_stopping; });
  }

  // Works as showMessage() does, with the answer carried in a second shared flag. Both flags are
  // set under one lock, so a worker that sees `answered` also sees the right `yes`.
  bool confirm(Question, std::string_view text) override {
    auto answered = std::make_shared<bool>(false);
    auto yes = std::make_shared<bool>(false);
    std::unique_lock lock(m_mutex);
    if (m_stopping) return false;
    QMetaObject::invokeMethod(
        &m_window,
        [this, answered, yes, question = Text(text)] {
          const bool agreed = !stopping() && AskYesNo(&m_window, question);
          {
            std::lock_guard done(m_mutex);
            *yes = agreed;
            *answered = true;
          }
          m_answeredOrStopping.notify_all();
        },
        Qt::QueuedConnection);
    m_answeredOrStopping.wait(lock, [&] { return *answered || m_stopping; });
    // A stop counts as no, even when the clerk's yes arrived at the same moment.
    return *yes && !m_stopping;
  }

  void setProgress(int value) override { m_progress.store(value); }

  // Does not wait for the window. Queued events of one receiver run in the order they were sent,
  // so the form is cleared before the finishCommand() that run() queues after the work.
  void clearEntries() override {
    QMetaObject::invokeMethod(
        &m_window, [this] { m_window.clearEntries(); }, Qt::QueuedConnection);
  }

  // A generate ends the session only once its report is written: then the results follow
  // when the command has finished, instead of the end of the program.
  void endProgram() override {
    QMetaObject::invokeMethod(
        &m_window,
        [this] {
          // m_generating is still true here for a generate: it is reset by that command's
          // follow-up, which finishCommand() runs from an event queued later than this one.
          if (m_window.m_generating) {
            m_window.m_wroteDistribution = true;
          } else {
            emit m_window.endRequested();
          }
        },
        Qt::QueuedConnection);
  }

  [[nodiscard]] int progress() const { return m_progress.load(); }

  void stop() {
    {
      // Set under the mutex, so a worker that has just seen false is already waiting when the
      // notification goes out and cannot miss it.
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_answeredOrStopping.notify_all();
  }

 private:
  // Takes the mutex itself, and std::mutex is not recursive: never call this with m_mutex already
  // held.
  [[nodiscard]] bool stopping() {
    std::lock_guard lock(m_mutex);
    return m_stopping;
  }

  EntryWindow& m_window;
  std::atomic<int> m_progress{0};
  std::mutex m_mutex;
  std::condition_variable m_answeredOrStopping;
  bool m_stopping = false;  // guarded by m_mutex
};

// The bridge is made before the session, which is given a reference to it. Nothing is read from
// the data folder by a command yet: the opening sequence runs from the first showEvent().
EntryWindow::EntryWindow(const CategoryProfile& profile, std::filesystem::path appFolder, QWidget* parent)
    : QWidget(parent),
      m_profile(profile),
      m_bridge(std::make_unique<Bridge>(*this)),
      m_session(profile, std::move(appFolder), *m_bridge, "ventana", SessionAccess::WritesWhereAllowed) {
  const CategoryWindowLook& look = WindowLookOf(profile.key);
  setObjectName(Text(look.entryWindow));
  SetUpWindow(*this, Text(profile.caption), look.clientSize.width(), look.clientSize.height());
  createControls();

  m_progressTimer = new QTimer(this);
  m_progressTimer->setInterval(kProgressRefreshMs);
  connect(m_progressTimer, &QTimer::timeout, this, &EntryWindow::showProgress);
  // What is typed while a command runs is not lost: finishCommand() lists the members again with
  // the filter's text of that moment.
  connect(m_filter, &QLineEdit::textChanged, this, [this] {
    if (!busy() && m_opened && !m_session.ended()) showFilteredMembers();
  });
  // Choosing a member, with the mouse or the keys; a click also puts the clerk in the turns box.
  connect(m_members, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item != nullptr) loadMember(item->data(kMemberRole).toInt());
  });
  // Clicking the row that is already current sends no currentItemChanged, so the click loads the
  // member itself; this brings the recorded entries back over edits in the form. A click on
  // another row loads it twice, with the same result.
  connect(m_members, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    loadMember(item->data(kMemberRole).toInt());
    m_turns->setFocus();
    m_turns->selectAll();
  });
  // Picking a name in the selector only moves the highlight in the list; it does not replace what
  // is typed in the form.
  connect(m_staff, &QComboBox::currentIndexChanged, this, [this] { followStaffSelector(); });
  connect(m_siguiente, &QPushButton::clicked, this,
          [this] { run([this, entries = entries()] { (void)m_session.record(entries); }); });
  connect(m_reset, &QPushButton::clicked, this, [this] { run([this] { (void)m_session.reset(); }); });
  connect(m_salvarSalir, &QPushButton::clicked, this,
          [this] { run([this] { (void)m_session.saveAndExit(); }); });
  connect(m_distrib, &QPushButton::clicked, this, [this] {
    // run() makes the same test, but by then m_generating would already be true, with no follow-up
    // coming to reset it.
    if (busy() || m_session.ended()) return;
    m_generating = true;
    run([this] { (void)m_session.generate(); },
        [this] {
          m_generating = false;
          // The flag is read and cleared in one step, so a later generate that writes nothing does
          // not announce this one's result. After a stop nobody is told.
          if (std::exchange(m_wroteDistribution, false) && !m_stopped) emit distributionWritten();
        });
  });
}

EntryWindow::~EntryWindow() {
  // Must come before the join: a worker waiting for an answer from this thread would otherwise
  // never end. A finishCommand() still queued is discarded with the window.
  stop();
  if (m_worker.joinable()) m_worker.join();
}

void EntryWindow::createControls() {
  const EntryLayout& layout = LayoutOf(m_profile.key);
  setFont(LabelFont());
  // The controls keep their places on the client, which scrolls on a screen too small for it;
  // the member panel stands on its right.
  QWidget* client =
      ScrollingClient(*this, {createMemberPanel(), kMemberPanelWidth, kMemberPanelMinimumWidth});

  auto* frame = new QGroupBox(client);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(layout.frame);
  auto* heading = new QLabel(Text(m_profile.heading), frame);
  heading->setObjectName(QStringLiteral("Heading"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setGeometry(4, 4, layout.frame.width() - 8, layout.frame.height() - 8);
  // Fitted after the geometry is set, because it uses the label's width. In the Prof frame, 385
  // wide, the label gets 385 - 8 = 377 and the text must fit in 369.
  heading->setFont(FittedFont(UiFont(FontFace::Sans, 18, true), heading->text(), heading->width() - 8));

  m_reset = new QPushButton(QStringLiteral("RESET"), client);
  m_reset->setObjectName(QStringLiteral("Reset"));
  m_reset->setGeometry(QRect(layout.reset, kResetSize));
  auto* resetLabel = new QLabel(Text(m_profile.resetLabel), client);
  resetLabel->setObjectName(QStringLiteral("ResetLabel"));
  resetLabel->setFont(LargeLabelFont());
  resetLabel->setWordWrap(true);
  resetLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int resetLabelWidth = client->width() - layout.resetLabel.x() - kLeftMargin;
  // heightForWidth() depends on the font and the wrapping, so both are set before this.
  resetLabel->setGeometry(
      QRect(layout.resetLabel, QSize(resetLabelWidth, resetLabel->heightForWidth(resetLabelWidth))));

  // A label on the left of `control`, right-aligned against it, naming it for screen readers.
  const auto labelFor = [client](QWidget* control, std::string_view text, const QString& name) {
    auto* label = new QLabel(Text(text), client);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label runs from the left margin to 8 pixels before the control: for one at x = 264 it
    // starts at 12, is 264 - 8 - 12 = 244 wide and ends at 256.
    label->setGeometry(kLeftMargin, control->y(), control->x() - kLabelGap - kLeftMargin, control->height());
    label->setBuddy(control);
  };
  const auto selector = [client](QPoint place, std::string_view name) {
    auto* combo = new QComboBox(client);
    combo->setObjectName(Text(name));
    combo->setEditable(false);  // a selector always names an entry of its list, never -1 as a course
    combo->setGeometry(QRect(place, kSelectorSize));
    return combo;
  };

  m_staff = selector(layout.staff, WindowLookOf(m_profile.key).staffSelector);
  labelFor(m_staff, m_profile.staffLabel, QStringLiteral("StaffLabel"));

  m_turns = new QLineEdit(client);
  m_turns->setObjectName(QStringLiteral("Text1"));
  m_turns->setGeometry(QRect(layout.turns, kTurnsSize));
  labelFor(m_turns, kTurnsLabel, QStringLiteral("TurnsLabel"));
  auto* hint = new QLabel(Text(kTurnsHint), client);
  hint->setObjectName(QStringLiteral("TurnsHint"));
  // right() is the last pixel inside the box, hence the + 1: a box at 264, 33 wide, ends at 296
  // and the hint starts at 296 + 1 + 8 = 305.
  hint->setGeometry(m_turns->geometry().right() + 1 + kLabelGap, m_turns->y(), 120, m_turns->height());

  for (int k = 0; k < 4; ++k) {
    // Object names run from Combo2 to Combo5, while the labels run from Option1Label to
    // Option4Label.
    m_options[k] = selector(layout.options[k], "Combo" + std::to_string(k + 2));
    labelFor(m_options[k], kOptionLabels[k], QStringLiteral("Option%1Label").arg(k + 1));
  }
  // In the other categories m_optional stays null, so code that uses it has to test it first.
  if (m_profile.hasOptionalCourse) {
    m_optional = selector(layout.optional, WindowLookOf(m_profile.key).optionalSelector);
    labelFor(m_optional, m_profile.optionalLabel, QStringLiteral("OptionalLabel"));
  }

  // A command button with its explanation on the left, wrapped and centred on the button.
  const auto command = [client](QPoint place, QSize size, std::string_view text, const QString& name,
                                std::string_view explanation) {
    auto* button = new QPushButton(Text(text), client);
    button->setObjectName(name);
    button->setGeometry(QRect(place, size));
    if (!explanation.empty()) {
      auto* label = new QLabel(Text(explanation), client);
      label->setObjectName(name + QStringLiteral("Label"));
      label->setFont(LargeLabelFont());
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const int labelWidth = place.x() - kLabelGap - kLeftMargin;
      const int labelHeight = std::max(size.height(), label->heightForWidth(labelWidth));
      // A label taller than its button sticks out equally above and below: with a button 33 high
      // and a label 57 high, (33 - 57) / 2 = -12 starts it 12 pixels higher.
      label->setGeometry(kLeftMargin, place.y() + (size.height() - labelHeight) / 2, labelWidth, labelHeight);
    }
    return button;
  };
  m_siguiente =
      command(layout.siguiente, kSiguienteSize, "CARGAR DATOS", QStringLiteral("Siguiente"), kRecordLabel);
  m_salvarSalir = command(layout.salvarSalir, kSalvarSalirSize, "SALVAR DATOS CARGADOS Y SALIR",
                          QStringLiteral("SalvarSalir"), kSaveLabel);
  // No explanation here, since the progress bar takes the space on its left.
  m_distrib = command(layout.distrib, kDistribSize, "GENERAR DISTRIBUCION", QStringLiteral("Distrib"), {});

  m_progressBar = new QProgressBar(client);
  m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
  m_progressBar->setGeometry(QRect(layout.progressBar, kProgressBarSize));
  m_progressBar->setRange(0, EntrySession::kProgressMaximum);
  m_progressBar->setValue(0);
  m_progressBar->setTextVisible(false);

  // The clerk's path through one staff member, then the commands; RESET, which clears
  // everything, comes last so that it is never one Tab away from the entries.
  QWidget* order[] = {m_staff,    m_turns,     m_options[0],  m_options[1], m_options[2], m_options[3],
                      m_optional, m_siguiente, m_salvarSalir, m_distrib,    m_reset};
  QWidget* previous = nullptr;
  for (QWidget* widget : order) {
    // Skipping a null m_optional joins its neighbours, so Tab goes from the fourth option straight
    // to m_siguiente.
    if (widget == nullptr) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
  setCommandsEnabled(false);  // until the opening sequence has run
}

// Makes the panel without a parent, for createControls() to hand to ScrollingClient(). The list is
// still empty: showMembers() fills it after the first command.
QWidget* EntryWindow::createMemberPanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("PanelDocentes"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(8, 16, 12, 12);
  layout->setSpacing(6);

  auto* title = new QLabel(Text(CategoryPeople(m_profile)), panel);
  title->setObjectName(QStringLiteral("TituloDocentes"));
  title->setFont(UiFont(FontFace::Sans, 12, true));
  title->setWordWrap(true);
  layout->addWidget(title);

  m_readOnlyNote = new QLabel(Text(kReadOnlyNote), panel);
  m_readOnlyNote->setObjectName(QStringLiteral("SoloLectura"));
  m_readOnlyNote->setWordWrap(true);
  m_readOnlyNote->setFont(UiFont(FontFace::Sans, 9.75, true));
  QPalette warning = m_readOnlyNote->palette();
  warning.setColor(QPalette::WindowText, QColor(0xa0, 0, 0));
  m_readOnlyNote->setPalette(warning);
  m_readOnlyNote->hide();
  layout->addWidget(m_readOnlyNote);

  m_filter = new QLineEdit(panel);
  m_filter->setObjectName(QStringLiteral("FiltroDocentes"));
  m_filter->setPlaceholderText(Text(kFilterHint));
  m_filter->setClearButtonEnabled(true);
  m_filter->setAccessibleName(Text(kFilterHint));
  layout->addWidget(m_filter);

  m_count = new QLabel(panel);
  m_count->setObjectName(QStringLiteral("CuentaDocentes"));
  m_count->setWordWrap(true);
  layout->addWidget(m_count);

  m_members = new QListWidget(panel);
  m_members->setObjectName(QStringLiteral("ListaDocentes"));
  m_members->setAccessibleName(Text(CategoryPeople(m_profile)));
  m_members->setWordWrap(true);
  m_members->setUniformItemSizes(false);
  m_members->setSelectionMode(QAbstractItemView::SingleSelection);
  m_members->setResizeMode(QListView::Adjust);
  m_members->setAlternatingRowColors(true);
  // The delegate paints from the data roles that showFilteredMembers() sets on each item, not from
  // the item's text.
  m_members->setItemDelegate(new MemberDelegate(m_members));
  layout->addWidget(m_members, 1);

  m_filterNote = new QLabel(panel);
  m_filterNote->setObjectName(QStringLiteral("NotaFiltro"));
  m_filterNote->setWordWrap(true);
  m_filterNote->hide();
  layout->addWidget(m_filterNote);

  m_fix = new QPushButton(Text(kFixButton), panel);
  m_fix->setObjectName(QStringLiteral("FijarMateria"));
  m_unfix = new QPushButton(Text(kUnfixButton), panel);
  m_unfix->setObjectName(QStringLiteral("QuitarFijacion"));
  auto* fixing = new QHBoxLayout;
  fixing->addWidget(m_fix);
  fixing->addWidget(m_unfix);
  layout->addLayout(fixing);
  connect(m_fix, &QPushButton::clicked, this, &EntryWindow::askFixMember);
  connect(m_unfix, &QPushButton::clicked, this, &EntryWindow::askUnfixMember);
  return panel;
}

// A window can be shown many times, for instance after being minimised; m_opened makes the session
// open only on the first. Opening from here also means that the session's messages have a window
// to appear over.
void EntryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_opened) return;
  m_opened = true;
  run([this] { (void)m_session.open(); },
      [this] {
        if (m_session.ended()) return;
        // The follow-up runs before finishCommand() lists the members, so the selectors are filled
        // by the time the list looks up the selected member. A session that ended while opening
        // has nothing to show.
        fillSelectors();
        showReadOnly();
        m_turns->setFocus();
      });
}

// Recordings not yet saved are not lost to a click on the title bar's X: the clerk saves
// them as "SALVAR DATOS CARGADOS Y SALIR" does (the window stays when that save fails or a
// question of it is answered no), closes without them, or goes on.
void EntryWindow::closeEvent(QCloseEvent* event) {
  // busy() is tested before the session is asked about unsaved recordings, because a running
  // command is using the session on the worker.
  if (!m_stopped && !busy() && !m_session.ended() && m_session.hasUnsavedRecordings()) {
    switch (AskAboutUnsavedWork(this, Text(m_session.closingQuestion()))) {
      case UnsavedWorkAnswer::Cancel:
        event->ignore();
        return;
      case UnsavedWorkAnswer::Save:
        // The save runs on the worker, so this close is refused for now. If the session then ends
        // the program, Bridge::endProgram() sends endRequested().
        event->ignore();
        run([this] { (void)m_session.saveAndExit(); });
        return;
      case UnsavedWorkAnswer::Discard:
        break;
    }
  }
  event->accept();
  // Leaves m_stopped true, so another close event asks nothing more.
  stop();
  emit endRequested();
}

void EntryWindow::showReadOnly() {
  const auto& refused = m_session.readOnlyBecause();
  if (!refused) return;
  setWindowTitle(Text(m_profile.caption) + Text(kReadOnlyCaptionSuffix));
  m_readOnlyNote->setToolTip(Text(refused->file + ": " + refused->reason));
  m_readOnlyNote->show();
}

// Takes a fresh listing from the session and keeps it in m_listing; typing in the filter then
// reuses it and does not ask for the summaries again. Call it only when no command is running.
void EntryWindow::showMembers() {
  m_listing = m_session.memberListing();
  m_count->setText(Text(m_listing.count));
  showFilteredMembers();
}

// Rebuilds the whole list from m_listing for the text now in the filter. Rows are not staff
// indices: if members 3 and 17 match, they take rows 0 and 1, which is why each item carries its
// own index in kMemberRole.
void EntryWindow::showFilteredMembers() {
  const std::string typed = m_filter->text().toStdString();
  const auto shown = MembersMatching(m_session.lists(), typed);
  {
    // Clearing and filling can change the current item, and the handler would then load a member
    // over what the clerk is typing.
    const QSignalBlocker quiet(m_members);
    m_members->clear();
    for (const int member : shown) {
      const MemberSummary& summary = m_listing.members[static_cast<std::size_t>(member)];
      // The text itself is not painted, but keyboard search in the list and screen readers still
      // use it.
      auto* item = new QListWidgetItem(Text(summary.name + "\n    " + summary.recorded), m_members);
      item->setData(kMemberRole, member);
      item->setData(kNameRole, Text(summary.name));
      item->setData(kRecordedRole, Text(summary.recorded));
      item->setData(kHasDataRole, summary.hasData);
      if (!summary.details.empty()) item->setToolTip(Text(summary.details));
    }
  }
  const auto note = FilterText(typed, static_cast<int>(shown.size()), m_session.lists().staffCount());
  m_filterNote->setText(Text(note));
  m_filterNote->setVisible(!note.empty());
  // The new items have no current row yet; this highlights the selected member again if the filter
  // lets it through.
  followStaffSelector();
}

// Makes the list's highlight follow the selector, with the list's signals blocked so that
// loadMember() does not run. When nobody is selected, or the filter hides the member, no row
// matches and the list keeps no current item.
void EntryWindow::followStaffSelector() {
  const QSignalBlocker quiet(m_members);
  const int member = m_staff->currentIndex();
  m_members->setCurrentItem(nullptr);
  for (int row = 0; row < m_members->count(); ++row) {
    if (m_members->item(row)->data(kMemberRole).toInt() == member) m_members->setCurrentRow(row);
  }
}

// Puts the entries that the session holds for a member into the form, replacing what was there.
// The test against count() also covers the time before fillSelectors(), when the selector is
// empty.
void EntryWindow::loadMember(int member) {
  if (busy() || m_session.ended() || member < 0 || member >= m_staff->count()) return;
  const RecordingEntries entries = m_session.entriesOf(member);
  {
    // Without the blocker the change would call followStaffSelector(), which resets the list's
    // current item while the list is still reporting a change of it.
    const QSignalBlocker quiet(m_staff);
    m_staff->setCurrentIndex(entries.staff);
  }
  m_turns->setText(Text(entries.turnsText));
  for (std::size_t k = 0; k < 4; ++k) m_options[k]->setCurrentIndex(entries.options[k]);
  if (m_optional != nullptr) m_optional->setCurrentIndex(entries.optionalCourse);
}

// The member in the staff selector, fixed on a course with the rows the window holds (its
// recordings saved with it, in one commit).
void EntryWindow::askFixMember() {
  // The selector's index serves as the index in lists.staff because fillSelectors() adds the names
  // in that order, without leaving any out.
  const int member = m_staff->currentIndex();
  if (busy() || m_session.ended()) return;
  if (member < 0) {
    ShowMessage(this, Text(kChooseMemberFirst));
    return;
  }
  const InputLists& lists = m_session.lists();
  const auto choice = AskFixedPlacement(this, lists, member);
  if (!choice) return;
  // The request carries names in UTF-8, not indices; the lists hold them in Windows-1252.
  // Everything is converted here, so the worker gets strings of its own and needs nothing from the
  // dialog.
  FixRequest request{Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(member)]),
                     Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(choice->course)]),
                     choice->turns, choice->reason.toStdString(), TodayText()};
  run([this, request = std::move(request)] { (void)m_session.fixMember(request); });
}

void EntryWindow::askUnfixMember() {
  const int member = m_staff->currentIndex();
  if (busy() || m_session.ended()) return;
  if (member < 0) {
    ShowMessage(this, Text(kChooseMemberFirst));
    return;
  }
  const auto& name = m_session.lists().staff[static_cast<std::size_t>(member)];
  if (!AskYesNo(this, Text("¿Quitar las asignaciones fijas de " + Quoted(name) + "?"))) return;
  // The name is copied and converted into the command, so the worker does not depend on the
  // reference into the session's lists.
  run([this, member = Windows1252ToUtf8(name)] { (void)m_session.unfixMember(member); });
}

// Tells the session and the bridge to give up, without waiting for the worker; the destructor does
// that. It may run twice, from closeEvent() and then from the destructor, and the second time
// changes nothing.
void EntryWindow::stop() {
  m_stopped = true;
  m_session.requestStop();
  m_bridge->stop();
  // Ends the boxes still open, so that the calls waiting on them return. The bridge is stopped
  // first, so whatever answer a closed box yields counts as no.
  for (auto* box : findChildren<QMessageBox*>()) box->done(0);
  setCommandsEnabled(false);
}

// Fills the selectors so that positions match the lists: staff and options use the list's own
// index. The optional selector starts with kNoCourse and goes on after the regular courses. With 5
// regular courses and a last index of 7, the options offer courses 0 to 5, and the optional
// selector's positions 1 and 2 are courses 6 and 7. Called once, after opening; a second call
// would add every name again.
void EntryWindow::fillSelectors() {
  const InputLists& lists = m_session.lists();
  for (const auto& name : lists.staff) m_staff->addItem(Text(Windows1252ToUtf8(name)));
  for (QComboBox* option : m_options) {
    for (int c = 0; c <= lists.regularCourseCount; ++c) {
      option->addItem(Text(Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(c)])));
    }
  }
  if (m_optional != nullptr) {
    m_optional->addItem(Text(kNoCourse));
    for (int c = lists.regularCourseCount + 1; c <= lists.lastCourseIndex(); ++c) {
      m_optional->addItem(Text(Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(c)])));
    }
  }
  // A combo box selects its first item when it is filled; -1 undoes that, so the first member is
  // not taken for a choice of the clerk's.
  m_staff->setCurrentIndex(-1);
  for (QComboBox* option : m_options) option->setCurrentIndex(0);
  if (m_optional != nullptr) m_optional->setCurrentIndex(0);
}

void EntryWindow::clearEntries() {
  // The selector's signal also takes the highlight off the member list, through
  // followStaffSelector().
  m_staff->setCurrentIndex(-1);
  m_turns->clear();
  for (QComboBox* option : m_options) option->setCurrentIndex(0);
  if (m_optional != nullptr) m_optional->setCurrentIndex(0);
  m_staff->setFocus();
}

// Reads the form as it stands. The staff index may be -1 and the turns are passed on as typed
// text, neither of them checked here; a course selector without a selection, at -1, counts as
// position 0.
RecordingEntries EntryWindow::entries() const {
  RecordingEntries entries;
  entries.staff = m_staff->currentIndex();
  entries.turnsText = m_turns->text().toStdString();
  for (std::size_t k = 0; k < 4; ++k) entries.options[k] = std::max(0, m_options[k]->currentIndex());
  entries.optionalCourse = m_optional != nullptr ? std::max(0, m_optional->currentIndex()) : 0;
  return entries;
}

// Starts `command` on the worker and returns at once; `afterwards` runs later on the window's
// thread. A call made while another command runs, or after the session has ended, is dropped along
// with its follow-up. `command` must not touch widgets.
void EntryWindow::run(std::function<void()> command, std::function<void()> afterwards) {
  if (busy() || m_session.ended()) return;
  setCommandsEnabled(false);
  // Stored before the thread starts, so it is in place however soon the command finishes.
  m_afterwards = std::move(afterwards);
  m_progressTimer->start();
  m_worker = std::thread([this, work = std::move(command)] {
    work();
    // Queued, because a thread cannot join itself and the widgets belong to the window's thread.
    QMetaObject::invokeMethod(
        this, [this] { finishCommand(); }, Qt::QueuedConnection);
  });
}

void EntryWindow::finishCommand() {
  // Joined first: from here on nothing else uses the session, and the follow-up and showMembers()
  // can read it.
  m_worker.join();
  m_progressTimer->stop();
  // One last reading after the timer stops, so the bar shows the final value even when the command
  // ended between two ticks.
  showProgress();
  // Emptied before it is called, so a follow-up runs once and does not linger for the next
  // command.
  if (m_afterwards) std::exchange(m_afterwards, {})();
  if (!m_session.ended()) {
    setCommandsEnabled(true);
    showMembers();  // every recording, reset or failed save shows at once
  }
  emit commandFinished();
}

// Every command writes (a recording is only worth what its save keeps), so a session that
// reads only keeps them all disabled.
void EntryWindow::setCommandsEnabled(bool enabled) {
  const bool on = enabled && m_session.writes();
  // m_fix and m_unfix belong to the member panel, which therefore has to exist by the first call,
  // at the end of createControls(). The selectors, the turns box and the filter are not disabled.
  for (QPushButton* button : {m_siguiente, m_reset, m_salvarSalir, m_distrib, m_fix, m_unfix})
    button->setEnabled(on);
}

// Called by the timer while the worker may be writing the value; the atomic makes a lock
// unnecessary.
void EntryWindow::showProgress() { m_progressBar->setValue(m_bridge->progress()); }

}  // namespace tarvelo
