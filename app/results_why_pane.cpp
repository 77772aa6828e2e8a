/*
 * Explains one member at a time from answers solved in the background, on a thread started by the
 * constructor. A choice arrives through setMember, from the selector or from the owner, and
 * explain writes the text once the pane is visible. Until the thread is done, explain shows a
 * waiting text and polls; it then takes the answers out of the future once and keeps them in
 * m_answers for later choices.
 */
#include "results_why_pane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

#include "assignment/fixed_placements.h"
#include "data/wording.h"
#include "message_boxes.h"
#include "texts.h"

namespace tarvelo {
namespace {

constexpr std::string_view kSolving = "Calculando la explicación…";
constexpr int kSolvingPollMs = 20;
constexpr std::string_view kChooseMember =
    "Elija un docente aquí arriba o en «Docentes» para ver por qué obtuvo lo que obtuvo y qué costaría "
    "darle una opción mejor.";

}  // namespace

WhyPane::WhyPane(const ResultsContext& context, QAbstractItemModel* members, QWidget* parent)
    : QWidget(parent), m_context(context) {
  // The thread works on copies of its own: nothing it reads goes away with the window.
  m_solving = std::async(
      std::launch::async,
      [&profile = context.profile, lists = context.generated.lists, table = context.generated.table,
       fixed = context.generated.outcome.fixed] { return WhyAnswers::Solve(profile, lists, table, fixed); });
  auto* layout = new QVBoxLayout(this);
  auto* scale = new QLabel(Text(CostScaleCaption(context.profile)));
  scale->setObjectName(QStringLiteral("Escala"));
  scale->setWordWrap(true);
  scale->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(scale);

  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Docen&te:"));
  m_selector = new QComboBox;
  m_selector->setObjectName(QStringLiteral("DocenteExplicado"));
  // Its size from a name's usual length, not from every name of the list.
  m_selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_selector->setMinimumContentsLength(32);
  m_selector->setModel(members);
  // Setting the model makes the combo box select its first row; this clears it to agree with
  // m_member, which starts at -1.
  m_selector->setCurrentIndex(-1);
  label->setBuddy(m_selector);
  row->addWidget(label);
  row->addWidget(m_selector, 1);
  auto* fixed = new QPushButton(Text(ShowFixedPlacementsCaption()));
  fixed->setObjectName(QStringLiteral("VerFijadas"));
  fixed->setEnabled(!context.generated.outcome.fixed.empty());
  row->addWidget(fixed);
  layout->addLayout(row);

  m_text = new QPlainTextEdit;
  m_text->setObjectName(QStringLiteral("PorQue"));
  m_text->setReadOnly(true);
  m_text->setPlainText(Text(kChooseMember));
  layout->addWidget(m_text, 1);

  // activated fires only on the user's own choice, so the setCurrentIndex call in setMember does
  // not come back through here.
  connect(m_selector, &QComboBox::activated, this, [this](int index) {
    setMember(index);
    emit memberChosen(index);
  });
  connect(fixed, &QPushButton::clicked, this, &WhyPane::showFixedPlacements);
}

// The future comes from std::async, so destroying m_solving waits for a solve that is still
// running.
WhyPane::~WhyPane() = default;

void WhyPane::setMember(int member) {
  m_member = member;
  if (m_selector->currentIndex() != member) m_selector->setCurrentIndex(member);
  // While the pane is hidden only the member is recorded; showEvent explains it later.
  if (isVisible()) explain();
}

void WhyPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  explain();
}

void WhyPane::explain() {
  // m_explained starts at -2, which is neither a member nor "none", so the first call writes the
  // prompt even with m_member at -1. Later calls for the same member stop here.
  if (m_explained == m_member) return;
  m_explained = m_member;
  if (m_member < 0) {
    m_text->setPlainText(Text(kChooseMember));
    return;
  }
  const auto& generated = m_context.generated;
  // get() leaves the future invalid, so this block is not entered again even when the solve
  // yielded no answers; the text is then left empty.
  if (!m_answers && m_solving.valid()) {
    if (m_solving.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      m_text->setPlainText(Text(kSolving));
      m_explained = -2;  // asked again when the solution is ready
      // The pane is the timer's context, so the call is dropped if the pane is destroyed. Hiding
      // the pane ends the polling, and showEvent starts it again because m_explained was reset.
      QTimer::singleShot(kSolvingPollMs, this, [this] {
        if (isVisible()) explain();
      });
      return;
    }
    m_answers = m_solving.get();
  }
  m_text->setPlainText(m_answers ? Text(m_answers->ofMember(generated.lists, m_member)) : QString());
}

// The placements this distribution was made with, each with its member and reason.
void WhyPane::showFixedPlacements() {
  const auto& generated = m_context.generated;
  QString text = QStringLiteral("Asignaciones fijas de esta distribución:");
  for (const FixedPlacement& placement : generated.outcome.fixed) {
    text += QStringLiteral("\n\n") +
            Text(Quoted(generated.lists.staff[static_cast<std::size_t>(placement.member)]) + ": " +
                 FixedPlacementReasonText(generated.lists, placement));
  }
  ShowMessage(this, text);
}

}  // namespace tarvelo
