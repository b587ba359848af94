/*
 * Turns an unmodified Enter press into a click and leaves other keys to QPushButton.
 */
#include "app/button.h"

#include <QKeyEvent>

namespace mf {

void TButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Keypad Enter carries KeypadModifier, so that flag is masked out before the test.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!enter || !plain) {
    QPushButton::keyPressEvent(event);
    return;
  }
  event->accept();
  // Repeats are accepted but do not click, so holding the key down clicks once.
  if (!event->isAutoRepeat()) click();
}

}  // namespace mf
