// Keeps a test from hanging in an event loop. A test that answers a modal
// dialog from a timer waits forever when a check inside that timer fails
// before the answer; after the time limit the watchdog records a failure
// naming the test and closes every modal window, so the test goes on and
// fails. It fires again at each further limit while the test still runs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <string>

namespace mf {

class Watchdog : public ::testing::EmptyTestEventListener {
 public:
  explicit Watchdog(std::chrono::milliseconds limit) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(limit);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Bark(); });
  }

  void OnTestStart(const ::testing::TestInfo& test) override {
    test_name_ = std::string(test.test_suite_name()) + "." + test.name();
    timer_.start();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { timer_.stop(); }

 private:
  void Bark() {
    QStringList closed;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || !window->isModal()) continue;
      closed << window->windowTitle();
      if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
      } else {
        window->close();
      }
    }
    ADD_FAILURE() << "Watchdog: " << test_name_ << " still runs after "
                  << timer_.intervalAsDuration().count() << " ms; closed the modal windows ["
                  << closed.join(QStringLiteral(", ")).toStdString()
                  << "]. A check inside a timer probably failed before it answered a dialog.";
  }

  QTimer timer_;
  std::string test_name_;
};

}  // namespace mf
