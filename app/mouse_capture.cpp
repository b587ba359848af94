/*
 * Keeps the one capturing widget of the process in a guarded pointer, which turns null when the
 * widget is destroyed.
 */
#include "app/mouse_capture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace mf {
namespace {

QPointer<QWidget>& Captured() {
  static QPointer<QWidget> control;
  return control;
}

}  // namespace

void SetMouseCapture(QWidget* control) {
  Captured() = control;
}

void ReleaseMouseCapture(QWidget* control) {
  if (Captured() == control) Captured() = nullptr;
}

void CancelMouseCapture() {
  QPointer<QWidget> control = Captured();
  // Cleared before the synchronous event, so a capture set by its handler is kept.
  Captured() = nullptr;
  if (!control) return;
  QEvent cancel(kCancelModeEvent);
  QCoreApplication::sendEvent(control, &cancel);
}

}  // namespace mf
