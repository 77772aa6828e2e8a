#include "entry_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "category_windows.h"
#include "command_bridge.h"
#include "data/windows1252.h"
#include "data/wording.h"
#include "entry/fixed_placement_edits.h"
#include "entry/member_list.h"
#include "fix_dialog.h"
#include "look.h"
#include "member_delegate.h"
#include "member_list_model.h"
#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {
namespace {

constexpr int kLabelGap = 8;     // between a label and the control on its right
constexpr int kLeftMargin = 12;  // of the labels that run to the window's left edge
constexpr int kProgressRefreshMs = 40;
constexpr int kMemberPanelWidth = 300;  // the member panel beside the form
// The compact form: its width, the labels' column and the rows' spacing.
constexpr int kCompactWidth = 540;
constexpr int kCompactMargin = 8;
constexpr int kCompactFrameHeight = 44;
constexpr int kCompactRowStep = 26;
constexpr int kCompactGap = 6;

constexpr std::string_view kFilterHint = "Buscar por nombre";
constexpr std::string_view kReadOnlyNote = "Solo lectura: en esta carpeta no se puede guardar nada.";
constexpr std::string_view kFixButton = "Fijar en una materia…";
constexpr std::string_view kUnfixButton = "Quitar fijación";
constexpr std::string_view kUndoButton = "&Deshacer";
constexpr std::string_view kChooseMemberFirst =
    "Elija primero un docente, en la lista de la derecha o arriba en el formulario.";

// The commands' texts with their accelerators: the letter after "&" is underlined and
// pressed with Alt; the text the clerk reads is the literal one.
constexpr std::string_view kResetText = "&RESET";
constexpr std::string_view kSiguienteText = "&CARGAR DATOS";
constexpr std::string_view kSalvarSalirText = "&SALVAR DATOS CARGADOS Y SALIR";
constexpr std::string_view kDistribText = "&GENERAR DISTRIBUCION";

constexpr std::string_view kTurnsLabel = "Cant. de turnos a cubrir";
constexpr std::string_view kTurnsHint = "(0, 1, 2, ...)";
constexpr std::string_view kOptionLabels[4] = {"Primera opción", "Segunda opción", "Tercera opción",
                                               "Cuarta opción"};
constexpr std::string_view kRecordLabel = "Si todos los datos son correctos haga click en";
constexpr std::string_view kSaveLabel =
    "Si desea continuar con la carga de datos en otro momento haga click en";

QFont LabelFont() { return UiFont(FontFace::Sans, 9.75); }
QFont LargeLabelFont() { return UiFont(FontFace::Sans, 12); }

// The height of `text` wrapped in `width` in `font`.
int WrappedHeight(const QFont& font, std::string_view text, int width) {
  return QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, Text(text)).height();
}

// A command button's explanation stands on its left, from the window's margin, wrapped and
// centred on the button: its width.
int ExplanationWidth(QPoint button) { return button.x() - kLabelGap - kLeftMargin; }

// The same controls as the literal form, closer together: one row after the other, each as
// tall as it needs. Returns the places and the client's size.
std::pair<EntryFormPlaces, QSize> CompactPlaces(const CategoryProfile& profile) {
  EntryFormPlaces places;
  const int right = kCompactWidth - kCompactMargin;
  int y = kCompactMargin;
  places.frame = QRect(kCompactMargin, y, kCompactWidth - 2 * kCompactMargin, kCompactFrameHeight);
  y += kCompactFrameHeight + kCompactGap;

  places.reset = QPoint(kLeftMargin, y);
  places.resetLabel = QPoint(kLeftMargin + kResetSize.width() + kLabelGap, y);
  const int resetLabelWidth = kCompactWidth - places.resetLabel.x() - kLeftMargin;
  y += std::max(kResetSize.height(), WrappedHeight(LargeLabelFont(), profile.resetLabel, resetLabelWidth)) +
       kCompactGap;

  int labels = QFontMetrics(LabelFont()).horizontalAdvance(Text(kTurnsLabel));
  labels = std::max(labels, QFontMetrics(LabelFont()).horizontalAdvance(Text(profile.optionalLabel)));
  const int column = kLeftMargin + labels + kLabelGap;
  const auto nextRow = [&] {
    const QPoint place(column, y);
    y += kCompactRowStep;
    return place;
  };
  places.staff = nextRow();
  places.turns = nextRow();
  for (QPoint& option : places.options) option = nextRow();
  if (profile.hasOptionalCourse) places.optional = nextRow();
  y += kCompactGap;

  // A command row is as tall as its button or its explanation, the button centred on it.
  const auto commandRow = [&](QSize button, std::string_view explanation) {
    QPoint place(right - button.width(), y);
    const int height =
        std::max(button.height(), WrappedHeight(LargeLabelFont(), explanation, ExplanationWidth(place)));
    place.ry() += (height - button.height()) / 2;
    y += height + kCompactGap;
    return place;
  };
  places.siguiente = commandRow(kSiguienteSize, kRecordLabel);
  places.salvarSalir = commandRow(kSalvarSalirSize, kSaveLabel);
  places.distrib = QPoint(right - kDistribSize.width(), y);
  places.progressBar = QPoint(kLeftMargin, y + (kDistribSize.height() - kProgressBarSize.height()) / 2);
  y += kDistribSize.height() + kCompactMargin;
  return {places, QSize(kCompactWidth, y)};
}

// Whether the literal form and the member panel fit on the screen the window opens on.
bool LiteralFormFits(const QWidget& window, QSize client) {
  const QSize room = ScreenRoom(window);
  return client.width() + kMemberPanelWidth <= room.width() && client.height() <= room.height();
}

}  // namespace

EntryWindow::EntryWindow(const CategoryProfile& profile, std::filesystem::path appFolder, QWidget* parent)
    : QWidget(parent),
      m_profile(profile),
      m_bridge(std::make_unique<CommandBridge>(
          *this, [this] { clearEntries(); },
          [this] {
            // A generate ends the session only once its report is written: then the results
            // follow when the command has finished, instead of the end of the program.
            if (m_generating) {
              m_wroteDistribution = true;
            } else {
              emit endRequested();
            }
          })),
      m_session(profile, std::move(appFolder), *m_bridge, "ventana", SessionAccess::WritesWhereAllowed) {
  const CategoryWindowLook& look = WindowLookOf(profile.key);
  setObjectName(Text(look.entryWindow));
  setFont(LabelFont());

  m_compact = !LiteralFormFits(*this, look.clientSize);
  const auto [places, clientSize] =
      m_compact ? CompactPlaces(profile) : std::pair<EntryFormPlaces, QSize>{look.places, look.clientSize};
  SetUpWindow(*this, Text(profile.caption), clientSize.width() + kMemberPanelWidth, clientSize.height());

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Cliente"));
  client->setFixedSize(clientSize);
  layout->addWidget(client);
  QWidget* panel = createMemberPanel();
  panel->setFixedWidth(kMemberPanelWidth);
  layout->addWidget(panel);
  createForm(*client, places);

  m_progressTimer = new QTimer(this);
  m_progressTimer->setInterval(kProgressRefreshMs);
  m_filterPause = new QTimer(this);
  m_filterPause->setSingleShot(true);
  m_filterPause->setInterval(kFilterPauseMs);
  connectControls();
}

EntryWindow::~EntryWindow() {
  // Must come before the join: a worker waiting for an answer from this thread would otherwise
  // never end. A finishCommand() still queued is discarded with the window.
  stop();
  if (m_worker.joinable()) m_worker.join();
}

void EntryWindow::connectControls() {
  connect(m_progressTimer, &QTimer::timeout, this, &EntryWindow::showProgress);
  connect(m_filter, &QLineEdit::textChanged, m_filterPause, qOverload<>(&QTimer::start));
  connect(m_filterPause, &QTimer::timeout, this, &EntryWindow::filterMembers);
  // Enter in the filter chooses the member the list shows first (or the one marked in it).
  connect(m_filter, &QLineEdit::returnPressed, this, [this] {
    if (m_filterPause->isActive()) {
      m_filterPause->stop();
      filterMembers();
    }
    if (m_model->rowCount() == 0) return;
    const QModelIndex current = m_members->currentIndex();
    chooseMember(m_model->memberAt(current.isValid() ? current.row() : 0));
    m_turns->setFocus();
    m_turns->selectAll();
  });
  // Choosing a member with the mouse or the keys in the list; a click also puts the clerk in
  // the turns box.
  connect(m_members->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) chooseMember(m_model->memberAt(current.row()));
          });
  connect(m_members, &QListView::clicked, this, [this](const QModelIndex& index) {
    chooseMember(m_model->memberAt(index.row()));
    m_turns->setFocus();
    m_turns->selectAll();
  });
  // Choosing a member in the staff selector, with the mouse or the keys.
  connect(m_staff, &QComboBox::currentIndexChanged, this, [this](int member) {
    if (m_fillingForm) return;
    if (member >= 0) {
      chooseMember(member);
    } else {
      followStaffSelector();
    }
  });
  connect(m_turns, &QLineEdit::textChanged, this, &EntryWindow::showFormState);
  for (QComboBox* option : m_options)
    connect(option, &QComboBox::currentIndexChanged, this, &EntryWindow::showFormState);
  if (m_optional != nullptr)
    connect(m_optional, &QComboBox::currentIndexChanged, this, &EntryWindow::showFormState);

  connect(m_record, &QPushButton::clicked, this,
          [this] { run([this, entries = entries()] { (void)m_session.record(entries); }); });
  connect(m_reset, &QPushButton::clicked, this, [this] { run([this] { (void)m_session.reset(); }); });
  connect(m_undo, &QPushButton::clicked, this, [this] { run([this] { (void)m_session.undoReset(); }); });
  connect(m_saveAndExit, &QPushButton::clicked, this,
          [this] { run([this] { (void)m_session.saveAndExit(); }); });
  connect(m_generate, &QPushButton::clicked, this, [this] {
    if (busy() || m_session.ended()) return;
    m_generating = true;
    run([this] { (void)m_session.generate(); },
        [this] {
          m_generating = false;
          if (std::exchange(m_wroteDistribution, false) && !m_stopped) emit distributionWritten();
        });
  });
  connect(m_fix, &QPushButton::clicked, this, &EntryWindow::askFixMember);
  connect(m_unfix, &QPushButton::clicked, this, &EntryWindow::askUnfixMember);
}

void EntryWindow::createForm(QWidget& client, const EntryFormPlaces& places) {
  auto* frame = new QGroupBox(&client);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(places.frame);
  auto* heading = new QLabel(Text(m_profile.heading), frame);
  heading->setObjectName(QStringLiteral("Heading"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setGeometry(4, 4, places.frame.width() - 8, places.frame.height() - 8);
  heading->setFont(FittedFont(UiFont(FontFace::Sans, 18, true), heading->text(), heading->width() - 8));

  // Enter presses a command button that has the focus, as in every Windows program.
  const auto commandButton = [&client](std::string_view text, const QString& name) {
    auto* button = new QPushButton(Text(text), &client);
    button->setObjectName(name);
    button->setAutoDefault(true);
    return button;
  };
  m_reset = commandButton(kResetText, QStringLiteral("Reset"));
  m_reset->setGeometry(QRect(places.reset, kResetSize));
  auto* resetLabel = new QLabel(Text(m_profile.resetLabel), &client);
  resetLabel->setObjectName(QStringLiteral("ResetLabel"));
  resetLabel->setFont(LargeLabelFont());
  resetLabel->setWordWrap(true);
  resetLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int resetLabelWidth = client.width() - places.resetLabel.x() - kLeftMargin;
  resetLabel->setGeometry(
      QRect(places.resetLabel, QSize(resetLabelWidth, resetLabel->heightForWidth(resetLabelWidth))));

  // A label on the left of `control`, right-aligned against it, naming it for screen readers.
  const auto labelFor = [&client](QWidget* control, std::string_view text, const QString& name) {
    auto* label = new QLabel(Text(text), &client);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(kLeftMargin, control->y(), control->x() - kLabelGap - kLeftMargin, control->height());
    label->setBuddy(control);
  };
  const auto selector = [&client](QPoint place, std::string_view name) {
    auto* combo = new QComboBox(&client);
    combo->setObjectName(Text(name));
    combo->setEditable(false);  // a selector always names an entry of its list, never -1 as a course
    combo->setGeometry(QRect(place, kSelectorSize));
    // Every entry is one line of text: opening the list lays out one row, not tens of thousands.
    if (auto* list = qobject_cast<QListView*>(combo->view())) list->setUniformItemSizes(true);
    return combo;
  };

  const CategoryWindowLook& look = WindowLookOf(m_profile.key);
  m_staff = selector(places.staff, look.staffSelector);
  labelFor(m_staff, m_profile.staffLabel, QStringLiteral("StaffLabel"));

  m_turns = new QLineEdit(&client);
  m_turns->setObjectName(QStringLiteral("Text1"));
  m_turns->setGeometry(QRect(places.turns, kTurnsSize));
  labelFor(m_turns, kTurnsLabel, QStringLiteral("TurnsLabel"));
  auto* hint = new QLabel(Text(kTurnsHint), &client);
  hint->setObjectName(QStringLiteral("TurnsHint"));
  hint->setGeometry(m_turns->geometry().right() + 1 + kLabelGap, m_turns->y(), 120, m_turns->height());

  for (int k = 0; k < 4; ++k) {
    m_options[k] = selector(places.options[k], "Combo" + std::to_string(k + 2));
    labelFor(m_options[k], kOptionLabels[k], QStringLiteral("Option%1Label").arg(k + 1));
  }
  if (m_profile.hasOptionalCourse) {
    m_optional = selector(places.optional, look.optionalSelector);
    labelFor(m_optional, m_profile.optionalLabel, QStringLiteral("OptionalLabel"));
  }

  // A command button with its explanation on the left, wrapped and centred on the button.
  const auto command = [&](QPoint place, QSize size, std::string_view text, const QString& name,
                           std::string_view explanation) {
    QPushButton* button = commandButton(text, name);
    button->setGeometry(QRect(place, size));
    if (!explanation.empty()) {
      auto* label = new QLabel(Text(explanation), &client);
      label->setObjectName(name + QStringLiteral("Label"));
      label->setFont(LargeLabelFont());
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const int labelWidth = ExplanationWidth(place);
      const int labelHeight = std::max(size.height(), label->heightForWidth(labelWidth));
      label->setGeometry(kLeftMargin, place.y() + (size.height() - labelHeight) / 2, labelWidth, labelHeight);
    }
    return button;
  };
  m_record =
      command(places.siguiente, kSiguienteSize, kSiguienteText, QStringLiteral("Siguiente"), kRecordLabel);
  m_saveAndExit = command(places.salvarSalir, kSalvarSalirSize, kSalvarSalirText,
                          QStringLiteral("SalvarSalir"), kSaveLabel);
  m_generate = command(places.distrib, kDistribSize, kDistribText, QStringLiteral("Distrib"), {});

  m_progressBar = new QProgressBar(&client);
  m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
  m_progressBar->setGeometry(QRect(places.progressBar, kProgressBarSize));
  m_progressBar->setRange(0, EntrySession::kProgressMaximum);
  m_progressBar->setValue(0);
  m_progressBar->setTextVisible(false);

  // The clerk's path through one staff member, then the commands; RESET, which clears
  // everything, comes last so that it is never one Tab away from the entries. The member
  // panel follows.
  QWidget* order[] = {m_staff,    m_turns,  m_options[0],  m_options[1], m_options[2], m_options[3],
                      m_optional, m_record, m_saveAndExit, m_generate,   m_reset,      m_filter,
                      m_members,  m_undo,   m_fix,         m_unfix};
  QWidget* previous = nullptr;
  for (QWidget* widget : order) {
    if (widget == nullptr) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
  for (QWidget* entry :
       {static_cast<QWidget*>(m_staff), static_cast<QWidget*>(m_turns), static_cast<QWidget*>(m_options[0]),
        static_cast<QWidget*>(m_options[1]), static_cast<QWidget*>(m_options[2]),
        static_cast<QWidget*>(m_options[3]), static_cast<QWidget*>(m_optional)}) {
    if (entry != nullptr) entry->installEventFilter(this);
  }
  setCommandsEnabled(false);  // until the opening sequence has run
}

QWidget* EntryWindow::createMemberPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelDocentes"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(8, m_compact ? 8 : 16, 12, m_compact ? 8 : 12);
  layout->setSpacing(m_compact ? 4 : 6);

  auto* title = new QLabel(Text(CategoryPeople(m_profile)), panel);
  title->setObjectName(QStringLiteral("TituloDocentes"));
  title->setFont(UiFont(FontFace::Sans, 12, true));
  title->setWordWrap(true);
  layout->addWidget(title);

  const auto note = [panel, layout](const QString& name, const QColor& colour) {
    auto* label = new QLabel(panel);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(UiFont(FontFace::Sans, 9.75, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->hide();
    layout->addWidget(label);
    return label;
  };
  m_readOnlyNote = note(QStringLiteral("SoloLectura"), QColor(0xa0, 0, 0));
  m_readOnlyNote->setText(Text(kReadOnlyNote));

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

  m_formState = note(QStringLiteral("EstadoFormulario"), QColor(0x80, 0x50, 0));

  // After a RESET: what it cleared, and the button that brings it back.
  m_undoNote = note(QStringLiteral("NotaReset"), QColor(0xa0, 0, 0));
  m_undo = new QPushButton(Text(kUndoButton), panel);
  m_undo->setObjectName(QStringLiteral("Deshacer"));
  m_undo->setAutoDefault(true);
  m_undo->hide();
  auto* undoRow = new QHBoxLayout;
  undoRow->addWidget(m_undoNote, 1);
  undoRow->addWidget(m_undo, 0, Qt::AlignVCenter);
  layout->removeWidget(m_undoNote);
  layout->addLayout(undoRow);

  m_model = new MemberListModel(panel);
  m_members = new QListView(panel);
  m_members->setObjectName(QStringLiteral("ListaDocentes"));
  m_members->setAccessibleName(Text(CategoryPeople(m_profile)));
  m_members->setUniformItemSizes(true);
  m_members->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // each line is cut with "…"
  m_members->setSelectionMode(QAbstractItemView::SingleSelection);
  m_members->setAlternatingRowColors(true);
  m_members->setItemDelegate(new MemberDelegate(m_members));
  m_members->setModel(m_model);
  layout->addWidget(m_members, 1);

  m_filterNote = new QLabel(panel);
  m_filterNote->setObjectName(QStringLiteral("NotaFiltro"));
  m_filterNote->setWordWrap(true);
  m_filterNote->hide();
  layout->addWidget(m_filterNote);

  m_fix = new QPushButton(Text(kFixButton), panel);
  m_fix->setObjectName(QStringLiteral("FijarMateria"));
  m_fix->setAutoDefault(true);
  m_unfix = new QPushButton(Text(kUnfixButton), panel);
  m_unfix->setObjectName(QStringLiteral("QuitarFijacion"));
  m_unfix->setAutoDefault(true);
  auto* fixing = new QHBoxLayout;
  fixing->addWidget(m_fix);
  fixing->addWidget(m_unfix);
  layout->addLayout(fixing);
  return panel;
}

void EntryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_opened) return;
  m_opened = true;
  run([this] { (void)m_session.open(); },
      [this] {
        if (m_session.ended()) return;
        fillSelectors();
        showReadOnly();
        m_staff->setFocus();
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

// Enter in a selector or the turns box moves on as Tab does (a selector's open list takes
// its own Enter; a button's Enter presses it).
bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      focusNextChild();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void EntryWindow::showReadOnly() {
  const auto& refused = m_session.readOnlyBecause();
  if (!refused) return;
  setWindowTitle(Text(m_profile.caption) + Text(kReadOnlyCaptionSuffix));
  m_readOnlyNote->setToolTip(Text(refused->file + ": " + refused->reason));
  m_readOnlyNote->show();
}

void EntryWindow::showMembers() {
  MemberListing listing = m_session.memberListing();
  m_count->setText(Text(listing.count));
  m_model->setListing(std::move(listing));
  followStaffSelector();
  showFormState();
  showUndo();
}

void EntryWindow::filterMembers() {
  if (!m_opened || m_session.ended()) return;
  if (busy()) {
    m_filterPause->start();  // the lists are the command's until it is done
    return;
  }
  const std::string typed = m_filter->text().toStdString();
  const auto shown = MembersMatching(m_session.lists(), typed);
  m_model->setShown(shown);
  const auto note = FilterText(typed, static_cast<int>(shown.size()), m_session.lists().staffCount());
  m_filterNote->setText(Text(note));
  m_filterNote->setVisible(!note.empty());
  followStaffSelector();
  emit membersFiltered();
}

void EntryWindow::followStaffSelector() {
  const QSignalBlocker quiet(m_members->selectionModel());
  const int row = m_model->rowOf(m_staff->currentIndex());
  if (row < 0) {
    m_members->selectionModel()->clear();
    m_members->viewport()->update();
    return;
  }
  const QModelIndex index = m_model->index(row);
  m_members->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  m_members->scrollTo(index);
  // The blocked signals are also the ones the view repaints on: it is told here instead.
  m_members->viewport()->update();
}

void EntryWindow::chooseMember(int member) {
  if (m_session.ended() || member < 0 || member >= m_staff->count()) return;
  if (busy()) {
    m_memberToLoad = member;  // the table is the command's until it is done
    return;
  }
  const RecordingEntries entries = m_session.entriesOf(member);
  {
    const QScopedValueRollback filling(m_fillingForm, true);
    m_staff->setCurrentIndex(entries.staff);
    m_turns->setText(Text(entries.turnsText));
    for (std::size_t k = 0; k < 4; ++k) m_options[k]->setCurrentIndex(entries.options[k]);
    if (m_optional != nullptr) m_optional->setCurrentIndex(entries.optionalCourse);
  }
  followStaffSelector();
  showFormState();
}

void EntryWindow::showFormState() {
  if (m_fillingForm || busy() || !m_opened || m_session.ended()) return;
  const int member = m_staff->currentIndex();
  const bool differs = member >= 0 && FormDiffers(entries(), m_session.entriesOf(member));
  if (differs) {
    m_formState->setText(
        Text(FormDiffersText(Windows1252ToUtf8(m_session.lists().staff[static_cast<std::size_t>(member)]))));
  }
  m_formState->setVisible(differs);
}

void EntryWindow::showUndo() {
  const auto cleared = m_session.undoableReset();
  m_undoNote->setText(cleared ? Text(*cleared) : QString());
  m_undoNote->setVisible(cleared.has_value());
  m_undo->setVisible(cleared.has_value());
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

void EntryWindow::fillSelectors() {
  const InputLists& lists = m_session.lists();
  const QScopedValueRollback filling(m_fillingForm, true);
  const auto names = [&](int first, int last) {
    QStringList entries;
    entries.reserve(last - first + 1);
    for (int i = first; i <= last; ++i)
      entries << Text(Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(i)]));
    return entries;
  };
  QStringList staff;
  staff.reserve(lists.staffCount());
  for (const auto& name : lists.staff) staff << Text(Windows1252ToUtf8(name));
  m_staff->addItems(staff);
  const QStringList courses = names(0, lists.regularCourseCount);
  for (QComboBox* option : m_options) option->addItems(courses);
  if (m_optional != nullptr) {
    m_optional->addItem(Text(kNoCourse));
    m_optional->addItems(names(lists.regularCourseCount + 1, lists.lastCourseIndex()));
  }
  m_staff->setCurrentIndex(-1);
  for (QComboBox* option : m_options) option->setCurrentIndex(0);
  if (m_optional != nullptr) m_optional->setCurrentIndex(0);
}

void EntryWindow::clearEntries() {
  {
    const QScopedValueRollback filling(m_fillingForm, true);
    m_staff->setCurrentIndex(-1);
    m_turns->clear();
    for (QComboBox* option : m_options) option->setCurrentIndex(0);
    if (m_optional != nullptr) m_optional->setCurrentIndex(0);
  }
  m_memberToLoad = -1;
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
  m_worker.join();
  m_progressTimer->stop();
  showProgress();
  if (m_afterwards) std::exchange(m_afterwards, {})();
  if (!m_session.ended()) {
    setCommandsEnabled(true);
    showMembers();  // every recording, reset or failed save shows at once
    if (const int member = std::exchange(m_memberToLoad, -1); member >= 0) chooseMember(member);
  }
  emit commandFinished();
}

// Every command writes (a recording is only worth what its save keeps), so a session that
// reads only keeps them all disabled.
void EntryWindow::setCommandsEnabled(bool enabled) {
  const bool on = enabled && m_session.writes();
  for (QPushButton* button : {m_record, m_reset, m_saveAndExit, m_generate, m_fix, m_unfix, m_undo})
    button->setEnabled(on);
}

// Called by the timer while the worker may be writing the value; the atomic makes a lock
// unnecessary.
void EntryWindow::showProgress() { m_progressBar->setValue(m_bridge->progress()); }

}  // namespace tarvelo
