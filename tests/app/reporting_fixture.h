// An application object whose error dialog answers from a script and whose
// process exit is turned into an exception the test can catch.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/message_box.h"

namespace mf {

// What every error dialog's text ends with, after the message.
inline constexpr char kSentences[] =
    "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Cancel to kill the program.";

struct ExitRequested {
  int status;
};

struct ShownDialog {
  std::string text;
  std::string title;
};

class ReportingFixture : public ::testing::Test {
 protected:
  ReportingFixture() {
    previous_box_ = SetMessageBox([this](const std::string& text, const std::string& title) {
      dialogs_.push_back({text, title});
      if (answers_.empty()) return MessageBoxAnswer::kOk;
      const MessageBoxAnswer answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
  }
  ~ReportingFixture() override { SetMessageBox(previous_box_); }

  // The status the application asked to end with, or -1 when it returned.
  template <class Action>
  int ExitStatusOf(Action action) {
    try {
      action();
    } catch (const ExitRequested& exit) {
      return exit.status;
    }
    return -1;
  }

  TApplication application_{[](int status) { throw ExitRequested{status}; }};
  std::vector<ShownDialog> dialogs_;
  std::deque<MessageBoxAnswer> answers_;

 private:
  MessageBoxFunction previous_box_;
};

}  // namespace mf
