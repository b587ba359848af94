// Work that a window's first appearance need not wait for.
#pragma once

#include <functional>

class QWidget;

namespace mf {

// Runs action once, from the event loop, after the first paint of window
// has been handled; never if window goes before it is painted.
void AfterFirstPaint(QWidget& window, std::function<void()> action);

}  // namespace mf
