#pragma once

// The results window's tables: a model over the results' rows, read where a cell is shown
// (a department at the lists' limit has 32,767 members: nothing is built per row beforehand),
// and a view that shows it with rows of one height and columns sized from the first rows.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

namespace tarvelo {

class ResultsTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ResultsTableModel(QStringList headers, int rows, QObject* parent);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QStringList m_headers;
  int m_rows;
};

// A read-only view of whole rows, one selected at a time, named `name`: every row the height
// of one line (the full text of a cell in its tooltip where it is longer), each column as
// wide as the widest of its header and its first rows, up to `widest` pixels, the last one
// taking the rest.
QTableView* ResultsTable(QAbstractItemModel* model, const QString& name, int widest);

}  // namespace tarvelo
