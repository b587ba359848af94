// A top-level window of the program. Closing the main form ends the
// application's event loop.
#pragma once

#include <QWidget>

namespace mf {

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
