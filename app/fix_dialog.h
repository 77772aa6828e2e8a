#pragma once

// «Fijar en una materia…»: the dialog in which the clerk says on which course, for how many
// turns and why a member is fixed, the same from the results window and the entry window.

#include <QString>
#include <optional>

#include "data/input_lists.h"

class QWidget;

namespace tarvelo {

struct FixChoice {
  int course = 0;  // CourseList index
  int turns = 1;
  QString reason;
};

// Asks for `member` of `lists`; nullopt when the clerk cancels. The core judges the answer
// (a reason is required, the turns must fit).
[[nodiscard]] std::optional<FixChoice> AskFixedPlacement(QWidget* parent, const InputLists& lists,
                                                         int member);

}  // namespace tarvelo
