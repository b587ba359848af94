// The toolkit's error dialog: error icon, title, text, "&OK" as default
// button and "Cancel"; Escape and the close box answer Cancel. Its text can
// be selected with the mouse, and Ctrl+C copies the selection, or the whole
// text when nothing is selected.
#pragma once

#include <QMessageBox>

class QPushButton;

namespace mf {

class TErrorDialog : public QMessageBox {
  Q_OBJECT

 public:
  TErrorDialog(const QString& text, const QString& title, QWidget* owner);

  // After exec(): whether the answer was OK.
  bool OkChosen() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString SelectedText() const;

  QPushButton* ok_ = nullptr;
};

}  // namespace mf
