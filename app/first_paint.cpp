#include "app/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace mf {
namespace {

// Watches the window's events until its first paint; a child of the window,
// so it goes with it.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& window, std::function<void()> action)
      : QObject(&window), window_(window), action_(std::move(action)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint) {
      window_.removeEventFilter(this);
      // After the whole paint pass, and only while the window still exists.
      QTimer::singleShot(0, &window_, std::move(action_));
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
  std::function<void()> action_;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> action) {
  new FirstPaintWatch(window, std::move(action));
}

}  // namespace mf
