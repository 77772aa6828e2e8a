#pragma once

// «Docentes»: every member with the turns to cover and what they got («sin datos» for a
// member whose row holds nothing), those who missed their first choice marked, fixed ones
// with their reasons, and a filter by part of the name. Choosing a member is choosing whom
// «¿Por qué?» explains; a double click also shows that pane.

#include <QWidget>

#include "results_context.h"

class QAbstractItemModel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace tarvelo {

class MembersPane : public QWidget {
  Q_OBJECT

 public:
  MembersPane(const ResultsContext& context, QWidget* parent = nullptr);

  // The members in StaffList order, the name in column 0: what a selector of members shows.
  [[nodiscard]] QAbstractItemModel* members() const { return m_model; }
  // Selects the member's row (clearing the filter when it hides it); -1 clears the selection.
  void selectMember(int member);

 signals:
  void memberChosen(int member);
  void memberActivated(int member);

 private:
  [[nodiscard]] int memberAt(const QModelIndex& index) const;

  QAbstractItemModel* m_model = nullptr;
  QSortFilterProxyModel* m_shown = nullptr;
  QTableView* m_table = nullptr;
  QLineEdit* m_filter = nullptr;
};

}  // namespace tarvelo
