// The program's icon, MAINICON: the image of its desktop icon, compiled into
// the executable.
#pragma once

#include <QIcon>

class QWidget;

namespace mf {

// The sizes a title bar and a task bar draw, 16 to 64 pixels.
QIcon ApplicationIcon();

// Adds the large sizes (128 and 256 pixels, for task switchers and dense
// screens) to the application's window icon once window has been painted
// for the first time: decoding them and handing them to the window system
// would otherwise delay that paint.
void CompleteApplicationIconAfterFirstPaint(QWidget& window);

}  // namespace mf
