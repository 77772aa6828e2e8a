/*
 * Lists the members with what they got, narrows the list by what is typed and reports who is
 * chosen. MembersModel reads the results and NameFilter stands between it and the table, so a row
 * on screen may differ from the member's position. The signals and selectMember use the position
 * in results.members; memberAt converts from the screen to it, and mapFromSource the other way.
 * Both models keep references into the context, which must outlive the pane.
 */
#include "results_members_pane.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "assignment/fixed_placements.h"
#include "data/name_folding.h"
#include "results_colours.h"
#include "results_table.h"
#include "texts.h"

namespace tarvelo {
namespace {

enum Column { kName, kTurns, kGot };

class MembersModel final : public ResultsTableModel {
 public:
  MembersModel(const ResultsContext& context, QObject* parent)
      : ResultsTableModel({QStringLiteral("Docente"), QStringLiteral("Turnos"), QStringLiteral("Obtuvo")},
                          static_cast<int>(context.results.members.size()), parent),
        m_context(context) {}

  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const MemberResult& member = m_context.results.members[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
      case Qt::DisplayRole:
        if (column == kName) return Text(member.name);
        // A member without data has no turns entered: not the same as 0.
        if (column == kTurns) return member.hasData ? QString::number(member.turns) : QString();
        return got(member);
      case Qt::ToolTipRole:
        if (column == kGot && !member.fixed.empty()) return fixedReasons(member);
        // The name and the outcome repeat their text as a tooltip, so what a narrow column cuts
        // off can still be read.
        return column == kTurns ? QVariant() : data(index, Qt::DisplayRole);
      case Qt::TextAlignmentRole:
        return column == kTurns ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
      case Qt::ForegroundRole:
        return member.hasData ? QVariant() : QVariant(kWithoutDataText);
      case Qt::BackgroundRole:
        if (column != kGot) return {};
        // Fixed members are tested first, so they keep the fixed colour even when turns are left
        // unassigned. Of the rest, a member with 4 turns and no first choice is marked; one with 0
        // turns is marked only if unassignedTurns is above 0.
        if (!member.fixed.empty()) return kFixedBackground;
        if ((member.turns > 0 && !member.outcome.gotFirstChoice) || member.outcome.unassignedTurns > 0)
          return kUncoveredBackground;
        return {};
      default:
        return {};
    }
  }

 private:
  [[nodiscard]] QString got(const MemberResult& member) const {
    return Text(OutcomeText(m_context.generated.lists, member));
  }
  [[nodiscard]] QString fixedReasons(const MemberResult& member) const {
    QStringList reasons;
    for (const FixedPlacement& placement : member.fixed)
      reasons << Text(FixedPlacementReasonText(m_context.generated.lists, placement));
    return reasons.join(QLatin1Char('\n'));
  }

  const ResultsContext& m_context;
};

// The members whose name holds what is typed, by the one rule for names (letter case and
// accents aside); the names folded once, at the first filter.
class NameFilter final : public QSortFilterProxyModel {
 public:
  NameFilter(const std::vector<MemberResult>& members, QObject* parent)
      : QSortFilterProxyModel(parent), m_members(members) {}

  void setTyped(const QString& typed) {
    m_wanted = FoldName(typed.toStdString());
    // An empty m_folded means the names have not been folded yet. They must be in place before
    // invalidateFilter, which makes filterAcceptsRow look them up; the member list must not change
    // afterwards.
    if (m_folded.empty() && !m_wanted.empty()) {
      m_folded.reserve(m_members.size());
      for (const MemberResult& member : m_members) m_folded.push_back(FoldName(member.name));
    }
    invalidateFilter();
  }

 protected:
  [[nodiscard]] bool filterAcceptsRow(int row, const QModelIndex&) const override {
    // The row is the source model's, the same index as in m_members and m_folded. The empty test
    // comes first because m_folded has no entries until something is typed.
    return m_wanted.empty() || m_folded[static_cast<std::size_t>(row)].find(m_wanted) != std::string::npos;
  }

 private:
  const std::vector<MemberResult>& m_members;  // names in UTF-8, as typed
  std::string m_wanted;
  std::vector<std::string> m_folded;
};

}  // namespace

MembersPane::MembersPane(const ResultsContext& context, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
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

  m_model = new MembersModel(context, this);
  auto* filter = new NameFilter(context.results.members, this);
  filter->setSourceModel(m_model);
  m_shown = filter;
  m_table = ResultsTable(m_shown, QStringLiteral("Docentes"), 260);
  layout->addWidget(m_table, 1);
  layout->addWidget(
      new QLabel(QStringLiteral("Doble clic en un docente: «¿Por qué?» explica lo que obtuvo.")));

  connect(m_filter, &QLineEdit::textChanged, this, [filter](const QString& text) { filter->setTyped(text); });
  // This also runs when selectMember changes the selection, so memberChosen follows a choice made
  // in code too; an emptied selection emits nothing. The connection belongs to the current
  // selection model, which setting another model on the table would replace.
  connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const auto rows = m_table->selectionModel()->selectedRows();
    if (!rows.isEmpty()) emit memberChosen(memberAt(rows.front()));
  });
  connect(m_table, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { emit memberActivated(memberAt(index)); });
}

int MembersPane::memberAt(const QModelIndex& index) const { return m_shown->mapToSource(index).row(); }

void MembersPane::selectMember(int member) {
  if (member < 0) {
    m_table->clearSelection();
    return;
  }
  // A member hidden by the filter maps to an invalid index. Clearing the text refilters at once
  // through textChanged, so the second mapping finds the row.
  QModelIndex shown = m_shown->mapFromSource(m_model->index(member, 0));
  if (!shown.isValid()) {
    m_filter->clear();
    shown = m_shown->mapFromSource(m_model->index(member, 0));
  }
  // Leaving a selected row alone keeps a receiver of memberChosen that calls selectMember back
  // from starting another round.
  if (m_table->selectionModel()->isRowSelected(shown.row(), {})) return;
  m_table->selectRow(shown.row());
  m_table->scrollTo(shown);
}

}  // namespace tarvelo
