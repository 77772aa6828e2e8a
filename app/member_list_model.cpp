/*
 * Translates between the members of the listing and the rows of the view through two vectors:
 * m_shown gives the member at a row, m_rowOf the row of a member. setListing and setShown replace
 * their part and, inside a model reset, have indexShown rebuild the second vector from the first.
 * data() goes from row to member to summary and builds the text for the role asked.
 */
#include "member_list_model.h"

#include <numeric>

#include "texts.h"

namespace tarvelo {
namespace {

// The second line: what the member has, then where they are fixed.
std::string RecordedLine(const MemberSummary& member) {
  return member.fixed.empty() ? member.recorded : member.recorded + "; " + member.fixed;
}

}  // namespace

void MemberListModel::setListing(MemberListing listing) {
  // The same members with other rows (after a recording): the view keeps its place.
  if (listing.members.size() == m_listing.members.size() && !m_listing.members.empty()) {
    m_listing = std::move(listing);
    // Equal counts leave every index in m_shown and m_rowOf in range, so a repaint is enough. With
    // no row shown there is no valid index to report.
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1));
    return;
  }
  beginResetModel();
  m_listing = std::move(listing);
  if (m_showAll) {
    m_shown.resize(m_listing.members.size());
    std::iota(m_shown.begin(), m_shown.end(), 0);
  }
  indexShown();
  endResetModel();
}

void MemberListModel::setShown(std::vector<int> members) {
  beginResetModel();
  // Nothing sets this back: from here on setListing keeps the shown members instead of filling in
  // everyone.
  m_showAll = false;
  m_shown = std::move(members);
  indexShown();
  endResetModel();
}

void MemberListModel::indexShown() {
  // Sized first, since the range check below uses it. With five members and m_shown {1, 4} it ends
  // as {-1, 0, -1, -1, 1}.
  m_rowOf.assign(m_listing.members.size(), -1);
  // A filter made for an older listing may name members it no longer has.
  std::erase_if(m_shown,
                [&](int member) { return member < 0 || member >= static_cast<int>(m_rowOf.size()); });
  for (std::size_t row = 0; row < m_shown.size(); ++row)
    m_rowOf[static_cast<std::size_t>(m_shown[row])] = static_cast<int>(row);
}

int MemberListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int MemberListModel::rowOf(int member) const {
  if (member < 0 || member >= static_cast<int>(m_rowOf.size())) return -1;
  return m_rowOf[static_cast<std::size_t>(member)];
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const {
  // memberAt does not check its row, so the bound is tested here.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int member = memberAt(index.row());
  const MemberSummary& summary = m_listing.members[static_cast<std::size_t>(member)];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return Text(summary.name + "\n    " + RecordedLine(summary));
    case Qt::ToolTipRole:
      return summary.details.empty() ? QVariant() : QVariant(Text(summary.details));
    case MemberRole:
      return member;
    case NameRole:
      return Text(summary.name);
    case RecordedRole:
      return Text(RecordedLine(summary));
    case HasDataRole:
      return summary.hasData;
    default:
      return {};
  }
}

}  // namespace tarvelo
