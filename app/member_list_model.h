#pragma once

// The entry window's member list as a model: the session's member listing (every member with
// what they have), of which the view shows the members a filter leaves, in StaffList order.
// Built for a category at the lists' limit (32,767 members): setting the shown members is one
// reset of the model, finding a member's row is a look-up, and each row's texts are made only
// when the view asks for them.

#include <QAbstractListModel>
#include <vector>

#include "entry/entry_session.h"

namespace tarvelo {

class MemberListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    MemberRole = Qt::UserRole,  // the StaffList index
    NameRole,                   // the name
    RecordedRole,               // what the member has (or «sin datos»), and where they are fixed
    HasDataRole,                // whether the member has data
  };

  using QAbstractListModel::QAbstractListModel;

  // The listing of every member; the shown members stay the ones last set, or every member.
  void setListing(MemberListing listing);
  // The members to show, in StaffList order (MembersMatching).
  void setShown(std::vector<int> members);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

  // The member shown at `row`; the row that shows `member`, or -1.
  [[nodiscard]] int memberAt(int row) const { return m_shown[static_cast<std::size_t>(row)]; }
  [[nodiscard]] int rowOf(int member) const;
  [[nodiscard]] const MemberListing& listing() const { return m_listing; }

 private:
  void indexShown();

  MemberListing m_listing;
  std::vector<int> m_shown;  // members, in StaffList order
  std::vector<int> m_rowOf;  // per member: its row, or -1
  bool m_showAll = true;     // no filter set yet: every member
};

}  // namespace tarvelo
