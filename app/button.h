// A push button that Enter and keypad Enter press while it has the focus, as
// Space does, without it being a default button.
#pragma once

#include <QPushButton>

namespace mf {

class TButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace mf
