#include "wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace tarvelo {
namespace {

bool IsGuarded(const QObject* object) {
  return qobject_cast<const QComboBox*>(object) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

class WheelGuard : public QObject {
 public:
  using QObject::QObject;

 private:
  // Not for the field: to its parent, and on up until one takes it (what scrolls) or the
  // window is reached. Handed on by hand, since Qt passes a wheel event up only when it
  // comes from the window system.
  static void passUp(QWidget& field, const QWheelEvent& turn) {
    for (QWidget* up = field.parentWidget(); up != nullptr; up = up->parentWidget()) {
      QWheelEvent passed(up->mapFromGlobal(turn.globalPosition()), turn.globalPosition(), turn.pixelDelta(),
                         turn.angleDelta(), turn.buttons(), turn.modifiers(), turn.phase(), turn.inverted(),
                         turn.source());
      passed.ignore();
      QApplication::sendEvent(up, &passed);
      if (passed.isAccepted() || up->isWindow()) return;
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsGuarded(watched)) return false;
    auto* field = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Polish:
        // Qt's fields take the focus from a wheel turn (Qt::WheelFocus), which would let the
        // turn through; click and Tab are enough.
        if (field->focusPolicy() == Qt::WheelFocus) field->setFocusPolicy(Qt::StrongFocus);
        return false;
      case QEvent::Wheel:
        if (field->hasFocus()) return false;
        passUp(*field, *static_cast<QWheelEvent*>(event));
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

void InstallWheelGuard() {
  static WheelGuard* guard = nullptr;
  if (guard != nullptr || qApp == nullptr) return;
  guard = new WheelGuard(qApp);
  qApp->installEventFilter(guard);
}

}  // namespace tarvelo
