/*
 * Draws a list row as two lines of text over the style's own background, and tells the view how
 * high such a row is. The texts and the greying come from the model's NameRole, RecordedRole and
 * HasDataRole. paint and sizeHint both build on NameFont, LineHeight and kPadding, so a change to
 * the layout of the lines has to be made in both.
 */
#include "member_delegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include "member_list_model.h"

namespace tarvelo {
namespace {

constexpr int kPadding = 3;
constexpr int kIndent = 14;

QFont NameFont(QFont font) {
  font.setBold(true);
  return font;
}

int LineHeight(const QFont& font) { return QFontMetrics(font).height(); }

}  // namespace

void MemberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  item.text.clear();  // the background, the selection and the focus only
  QStyle* style = item.widget != nullptr ? item.widget->style() : nullptr;
  if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

  const bool selected = (item.state & QStyle::State_Selected) != 0;
  const auto role = selected ? QPalette::HighlightedText : QPalette::Text;
  const QFont nameFont = NameFont(item.font);
  const QRect area = item.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
  const QRect name(area.left(), area.top(), area.width(), LineHeight(nameFont));
  // QRect::bottom() is top + height - 1, hence the + 1: a name at top 3 and 16 high ends at 18,
  // and this line starts at 19.
  const QRect recorded(area.left() + kIndent, name.bottom() + 1, area.width() - kIndent,
                       LineHeight(item.font));

  painter->save();
  painter->setPen(item.palette.color(QPalette::Active, role));
  painter->setFont(nameFont);
  painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(nameFont).elidedText(index.data(MemberListModel::NameRole).toString(),
                                                      Qt::ElideRight, name.width()));
  painter->setFont(item.font);
  const bool hasData = index.data(MemberListModel::HasDataRole).toBool();
  // A selected row keeps the highlight's active colour even without data; only unselected rows are
  // greyed.
  painter->setPen(item.palette.color(hasData || selected ? QPalette::Active : QPalette::Disabled, role));
  painter->drawText(recorded, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(item.font).elidedText(index.data(MemberListModel::RecordedRole).toString(),
                                                       Qt::ElideRight, recorded.width()));
  painter->restore();
}

QSize MemberDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  int width = option.rect.width();
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
    width = view->viewport()->width();
  return {width, 2 * kPadding + LineHeight(NameFont(option.font)) + 1 + LineHeight(option.font)};
}

}  // namespace tarvelo
