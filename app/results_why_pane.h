#pragma once

// «¿Por qué?»: why the member chosen got what they got and what a better option would cost,
// the answer `explicar` gives, under the cost scale that gives its figures their weight; the
// member is chosen here or in «Docentes». Where an answer points to the fixed placements,
// «Ver asignaciones fijas…» shows them.

#include <QWidget>
#include <future>
#include <optional>

#include "entry/solving_commands.h"
#include "results_context.h"

class QAbstractItemModel;
class QComboBox;
class QPlainTextEdit;

namespace tarvelo {

class WhyPane : public QWidget {
  Q_OBJECT

 public:
  // `members`: the members in StaffList order, their names in column 0.
  WhyPane(const ResultsContext& context, QAbstractItemModel* members, QWidget* parent = nullptr);
  ~WhyPane() override;

  [[nodiscard]] int member() const { return m_member; }
  // The member to explain (-1: none), explained at once when the pane is shown.
  void setMember(int member);

 signals:
  void memberChosen(int member);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void explain();
  void showFixedPlacements();

  const ResultsContext& m_context;
  // Solved on a thread of its own from the moment the window opens (a department at the
  // lists' limit takes a tenth of a second), taken at the first question once ready.
  std::future<std::optional<WhyAnswers>> m_solving;
  std::optional<WhyAnswers> m_answers;
  int m_member = -1;
  int m_explained = -2;  // the member whose answer the text holds
  QComboBox* m_selector = nullptr;
  QPlainTextEdit* m_text = nullptr;
};

}  // namespace tarvelo
