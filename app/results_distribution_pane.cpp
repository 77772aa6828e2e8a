/*
 * Shows each course's turns, staff and uncovered turns as a table row. The model keeps a reference
 * to the window's results and builds each cell when the view asks for it, so the context must
 * outlive the table. Only the reasons for fixed members are prepared beforehand, joined by course
 * in the constructor for the tooltips.
 */
#include "results_distribution_pane.h"

#include <QColor>
#include <QFont>
#include <QTableView>
#include <map>

#include "assignment/fixed_placements.h"
#include "data/wording.h"
#include "results_colours.h"
#include "results_table.h"
#include "texts.h"

namespace tarvelo {
namespace {

enum Column { kCourse, kTurns, kStaff, kUncovered };

class DistributionModel final : public ResultsTableModel {
 public:
  DistributionModel(const ResultsContext& context, QObject* parent)
      : ResultsTableModel({QStringLiteral("Materia"), QStringLiteral("Turnos"), QStringLiteral("Docentes"),
                           QStringLiteral("Sin cubrir")},
                          static_cast<int>(context.results.courses.size()), parent),
        m_context(context) {
    const auto& lists = context.generated.lists;
    for (const FixedPlacement& placement : context.generated.outcome.fixed) {
      // The first placement of a course creates its empty entry, and later ones add a line: two
      // fixed members give two lines with one break between them.
      QString& reasons = m_fixedReasons[placement.course];
      if (!reasons.isEmpty()) reasons += QLatin1Char('\n');
      reasons += Text(Quoted(lists.staff[static_cast<std::size_t>(placement.member)]) + ": " +
                      FixedPlacementReasonText(lists, placement));
    }
  }

  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const CourseResult& course = m_context.results.courses[static_cast<std::size_t>(index.row())];
    const bool uncovered = course.uncoveredTurns > 0;
    const int column = index.column();
    switch (role) {
      case Qt::DisplayRole:
        return text(course, column);
      case Qt::ToolTipRole:
        // at() throws for a course without an entry. The lookup relies on outcome.fixed naming
        // each course that has fixedStaff, which holds while both come from the same generate.
        if (column == kStaff && !course.fixedStaff.empty()) return m_fixedReasons.at(course.course);
        return column == kCourse || column == kStaff ? text(course, column) : QVariant();
      case Qt::TextAlignmentRole:
        if (column == kTurns || column == kUncovered) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
      case Qt::BackgroundRole:
        // Uncovered turns win over fixed staff: a course with 1 turn uncovered has its whole row
        // in the uncovered colour, and its fixed members then show only in the tooltip.
        if (uncovered) return kUncoveredBackground;
        if (column == kStaff && !course.fixedStaff.empty()) return kFixedBackground;
        return {};
      case Qt::FontRole:
        if (uncovered) {
          QFont bold;
          bold.setBold(true);
          return bold;
        }
        return {};
      default:
        return {};
    }
  }

 private:
  [[nodiscard]] QString text(const CourseResult& course, int column) const {
    switch (column) {
      case kCourse:
        return Text(course.name);
      case kTurns:
        return QString::number(course.turns);
      case kStaff:
        return Text(CoveringText(m_context.generated.lists, course));
      default:
        return course.uncoveredTurns > 0 ? QString::number(course.uncoveredTurns) : QString();
    }
  }

  const ResultsContext& m_context;
  std::map<int, QString> m_fixedReasons;  // by CourseList index, for the courses with fixed members
};

}  // namespace

QTableView* DistributionPane(const ResultsContext& context) {
  auto* model = new DistributionModel(context, nullptr);
  QTableView* table = ResultsTable(model, QStringLiteral("Distribucion"), 280);
  // The model is made before the table exists, so it starts without a parent; from here on Qt
  // deletes it together with the table.
  model->setParent(table);
  return table;
}

}  // namespace tarvelo
