/*
 * Shows the program's modal boxes and turns the button pressed into a plain answer. PrepareBox
 * sets what they share; each function then adds its buttons, names the default and the escape
 * button, and waits in exec until the box closes. The two-button boxes both go through Pressed and
 * differ only in labels and roles.
 */
#include "message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "data/category_profile.h"
#include "look.h"
#include "texts.h"

namespace tarvelo {

// Every box of the program: its title and icon, the text as it is, over the whole program.
static void PrepareBox(QMessageBox& box, const QString& text) {
  box.setWindowTitle(Text(kProgramTitle));
  box.setWindowIcon(ProgramIcon());
  box.setIcon(QMessageBox::NoIcon);
  // Without this Qt guesses the format, and a text that looks like HTML, say through a folder's
  // name, would be shown as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setWindowModality(Qt::ApplicationModal);
}

void ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  PrepareBox(box, text);
  QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

namespace {

// A box of `text` with two buttons, `other` the default and the escape: whether the clerk
// pressed `chosen`.
bool Pressed(QWidget* parent, const QString& text, const QString& chosen, QMessageBox::ButtonRole chosenRole,
             const QString& other, QMessageBox::ButtonRole otherRole) {
  QMessageBox box(parent);
  PrepareBox(box, text);
  QPushButton* first = box.addButton(chosen, chosenRole);
  QPushButton* second = box.addButton(other, otherRole);
  box.setDefaultButton(second);
  box.setEscapeButton(second);
  box.exec();
  // The buttons belong to the box, so they are compared while it still exists. Escape counts as a
  // click on `second` and gives false.
  return box.clickedButton() == first;
}

}  // namespace

bool ShowMessageOffering(QWidget* parent, const QString& text, const QString& offer) {
  // «Aceptar» goes in as `other`, so Enter and Escape only close the box and the offer has to be
  // picked on purpose.
  return Pressed(parent, text, offer, QMessageBox::ActionRole, QStringLiteral("Aceptar"),
                 QMessageBox::AcceptRole);
}

bool AskYesNo(QWidget* parent, const QString& text) {
  return Pressed(parent, text, QStringLiteral("Sí"), QMessageBox::YesRole, QStringLiteral("No"),
                 QMessageBox::NoRole);
}

UnsavedWorkAnswer AskAboutUnsavedWork(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  PrepareBox(box, text);
  QPushButton* save = box.addButton(QStringLiteral("Guardar"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("No guardar"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return UnsavedWorkAnswer::Save;
  if (box.clickedButton() == discard) return UnsavedWorkAnswer::Discard;
  // Whatever is not one of the two buttons above counts as Cancel, so Discard is returned only for
  // a press of «No guardar».
  return UnsavedWorkAnswer::Cancel;
}

}  // namespace tarvelo
