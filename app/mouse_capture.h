// The control that holds the mouse while a button is down on it. The failure
// reporting takes the capture away before it opens its dialog.
#pragma once

#include <QEvent>

class QWidget;

namespace mf {

// Sent to the capturing control when its mouse mode is cancelled.
inline constexpr QEvent::Type kCancelModeEvent = static_cast<QEvent::Type>(QEvent::User + 1);

void SetMouseCapture(QWidget* control);
// Clears the capture if control holds it.
void ReleaseMouseCapture(QWidget* control);

// Tells the capturing control, if any, that its mouse mode is cancelled,
// and clears the capture.
void CancelMouseCapture();

}  // namespace mf
