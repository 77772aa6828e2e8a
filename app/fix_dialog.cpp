/*
 * Builds a small modal form, runs it and returns what was entered, or nothing on cancel. The form
 * lives on the stack for the one call, and its widgets, owned by it, are read before it goes.
 */
#include "fix_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "data/windows1252.h"
#include "texts.h"

namespace tarvelo {

// `member` must be a valid index of lists.staff; it is used as it comes.
std::optional<FixChoice> AskFixedPlacement(QWidget* parent, const InputLists& lists, int member) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("Fijar"));
  dialog.setWindowTitle(QStringLiteral("Fijar en una materia"));
  auto* form = new QFormLayout(&dialog);
  form->addRow(QStringLiteral("Docente:"),
               new QLabel(Text(Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(member)]))));
  auto* course = new QComboBox;
  course->setObjectName(QStringLiteral("Materia"));
  // Course indexes run from 1 to lastCourseIndex() inclusive. Each is stored as its item's data,
  // because the row is one less: row 0 holds course 1.
  for (int c = 1; c <= lists.lastCourseIndex(); ++c)
    course->addItem(Text(Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(c)])), c);
  form->addRow(QStringLiteral("&Materia:"), course);
  auto* turns = new QSpinBox;
  turns->setObjectName(QStringLiteral("Turnos"));
  turns->setRange(1, 32767);
  form->addRow(QStringLiteral("&Turnos:"), turns);
  auto* reason = new QLineEdit;
  reason->setObjectName(QStringLiteral("Motivo"));
  reason->setPlaceholderText(QStringLiteral("por ejemplo: coordina la materia"));
  form->addRow(QStringLiteral("M&otivo:"), reason);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Fijar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // With no course to choose, currentData() is invalid and toInt() gives 0. The reason goes back
  // as typed, empty or not.
  return FixChoice{course->currentData().toInt(), turns->value(), reason->text()};
}

}  // namespace tarvelo
