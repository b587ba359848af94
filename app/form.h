// A top-level window of the program. Closing the main form ends the
// application's event loop.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace mf {

// Where a window's frame goes in a screen's available area: where it is when
// it fits; else moved just enough to fit; on an axis where it is larger than
// the area, at the area's start.
QPoint FittedTopLeft(const QRect& frame, const QRect& area);

// Moves a top-level window, frame included, onto the available area of the
// screen under its top-left corner, by FittedTopLeft. Its size is kept.
void FitToScreen(QWidget& window);

class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  // Asks the window to close, as the close box does.
  void Close() { close(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace mf
