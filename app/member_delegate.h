#pragma once

// A member of the entry window's list on two lines: the name in bold, then what the member
// has, indented under it and greyed when the member has no data; each line cut with "…"
// where the list is too narrow (the tooltip has everything). Every member takes the same
// height, so that a list of tens of thousands lays out without measuring each one.

#include <QStyledItemDelegate>

namespace tarvelo {

class MemberDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tarvelo
