/*
 * Supplies the shape, header and flags of a flat table model, leaving the cells to a subclass's
 * data(), and sets up a read-only view over any item model. The view's columns are sized once, by
 * reading the header and the first rows through the model, so the model must already be able to
 * answer when it is passed in.
 */
#include "results_table.h"

#include <QHeaderView>
#include <algorithm>

namespace tarvelo {
namespace {

// The rows measured to size a column: enough to see the usual widths, few enough that a
// department at the lists' limit opens at once.
constexpr int kMeasuredRows = 200;

}  // namespace

ResultsTableModel::ResultsTableModel(QStringList headers, int rows, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers)), m_rows(rows) {}

// A valid parent is a cell, and cells have no children here: only the root reports rows and
// columns.
int ResultsTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int ResultsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
    return m_headers[section];
  return {};
}

Qt::ItemFlags ResultsTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QTableView* ResultsTable(QAbstractItemModel* model, const QString& name, int widest) {
  auto* table = new QTableView;
  table->setObjectName(name);
  // The view does not take ownership: the model needs an owner of its own and must outlive its use
  // here.
  table->setModel(model);
  table->verticalHeader()->setVisible(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->setTextElideMode(Qt::ElideRight);
  // One height for every row: the view need not measure 32,767 of them.
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  auto* header = table->horizontalHeader();
  header->setStretchLastSection(true);
  const QFontMetrics metrics = table->fontMetrics();
  const int rows = std::min(model->rowCount(), kMeasuredRows);
  // The last column is left out because the header stretches it over the remaining width.
  for (int column = 0; column + 1 < model->columnCount(); ++column) {
    int width = header->fontMetrics().horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < rows; ++row)
      width = std::max(width, metrics.horizontalAdvance(model->index(row, column).data().toString()));
    // The 16 pixels are room around the text: 100 pixels of text give 116, while 400 with a
    // `widest` of 300 are held to 300 and elided.
    header->resizeSection(column, std::min(width + 16, widest));
  }
  return table;
}

}  // namespace tarvelo
