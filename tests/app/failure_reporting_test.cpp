/*
 * Checks how the application reports failures: the dialog's text and title, the diagnostic on
 * stderr and the exit status. Dispatch throws from inside a receiver's event handler, so the
 * failure takes the route through the toolkit's dispatch, while other tests call the application's
 * handlers directly. Dialogs are recorded in dialogs_ and answered from answers_, and ExitStatusOf
 * yields the status with which the application wanted to end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>
#include <new>

#include "base/exceptions.h"
#include "reporting_fixture.h"

namespace mf {
namespace {

// Raises from its event handler, as a failing command does.
class FailingReceiver : public QObject {
 public:
  std::function<void()> raise;

  bool event(QEvent* event) override {
    // Qt may send events of its own to the object, so only the User event raises.
    if (event->type() != QEvent::User) return QObject::event(event);
    raise();
    return true;
  }
};

class FailureReportingTest : public ReportingFixture {
 protected:
  // Must come before any failure: an application that is not initialised shows no dialog, as a
  // test below checks.
  FailureReportingTest() { application_.Initialize(); }

  // Sends one event through the toolkit's dispatch, as the event loop does.
  void Dispatch(std::function<void()> raise) {
    receiver_.raise = std::move(raise);
    // May live on the stack, as sendEvent delivers at once and does not take ownership.
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver_, &event);
  }

  FailingReceiver receiver_;
};

TEST_F(FailureReportingTest, FailureInAnEventShowsDialogAndOkGoesOn) {
  Dispatch([] { throw EInOutError("Access denied", 5); });
  // A second failure after the first shows that OK let the program go on and that reporting still
  // works.
  Dispatch([] { throw Exception("Grid file doesn't exist"); });

  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(dialogs_[0].text, std::string("Access denied.") + kSentences);
  EXPECT_EQ(dialogs_[0].title, "app_tests");
  EXPECT_EQ(dialogs_[1].text, std::string("Grid file doesn't exist.") + kSentences);
}

TEST_F(FailureReportingTest, AbortAndForeignObjectsShowNothing) {
  testing::internal::CaptureStderr();
  Dispatch([] { throw EAbort("silent"); });
  // An int has neither message nor class name, so it gets the fixed "Strange Exception" line and
  // no dialog.
  Dispatch([] { throw 42; });
  const std::string diagnostics = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(dialogs_.empty());
  // EAbort leaves no trace of its text, even on stderr.
  EXPECT_EQ(diagnostics.find("silent"), std::string::npos);
  EXPECT_NE(diagnostics.find("TApplication.HandleException Strange Exception"), std::string::npos);
}

TEST_F(FailureReportingTest, DiagnosticIsOneLineWithMessageAndClassUnlessTracesAreAsked) {
  struct Case {
    const char* setting;
    std::function<void()> raise;
    const char* line;
    bool trace;
  };
  // The CR LF inside the first message has to become a single space, giving "Access denied", so
  // that each diagnostic stays on one line.
  const Case cases[] = {
      {"0", [] { throw EInOutError("Access\r\ndenied", 5); },
       "TApplication.HandleException Access denied (EInOutError)\n", false},
      {"0", [] { throw std::bad_alloc(); },
       "TApplication.HandleException std::bad_alloc (std::bad_alloc)\n", false},
      {"1", [] { throw EXMLReadError("In 'x' (line 1 pos 2): bad", "bad", 1, 2); },
       "TApplication.HandleException In 'x' (line 1 pos 2): bad (EXMLReadError)\n", true},
  };
  for (const Case& c : cases) {
    // The setting changes between cases while the application stays the same, so it has to be read
    // anew for each failure.
    qputenv("MONFORMULAIRE_STACK_TRACE", c.setting);
    testing::internal::CaptureStderr();
    Dispatch(c.raise);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    // With traces on, the line is only the beginning and more must follow; the trace's own content
    // is not compared, since it differs between builds.
    if (c.trace) {
      EXPECT_TRUE(diagnostics.starts_with(c.line)) << diagnostics;
      EXPECT_GT(diagnostics.size(), std::string(c.line).size()) << "no stack trace";
    } else {
      EXPECT_EQ(diagnostics, c.line);
    }
  }
  // The environment belongs to the whole process, so a setting left here would reach later tests.
  qunsetenv("MONFORMULAIRE_STACK_TRACE");
}

TEST_F(FailureReportingTest, StandardFailureIsShownWithItsText) {
  Dispatch([] { throw std::bad_alloc(); });
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].text, std::string("std::bad_alloc.") + kSentences);
}

TEST_F(FailureReportingTest, CancelEndsAtOnceWithStatusZeroAndSilencesLaterFailures) {
  answers_ = {MessageBoxAnswer::kCancel};
  EXPECT_EQ(ExitStatusOf([&] { application_.ShowException("Disk Full"); }), 0);

  // The count stays at 1: after Cancel the application is ending and opens no further dialog.
  application_.ShowException("later");
  EXPECT_EQ(dialogs_.size(), 1u);
}

TEST_F(FailureReportingTest, FailureWhileReportingWritesTwoLinesAndEndsWithZero) {
  bool nested_reported = false;
  // This box runs inside the report of "first", so the HandleException call in it is nested in the
  // outer one.
  SetMessageBox([&](const std::string&, const std::string&) {
    // An event dispatched while the dialog is open fails too.
    try {
      throw Exception("second");
    } catch (...) {
      // Set before the nested call, which may leave by way of the exit and not come back here.
      nested_reported = true;
      application_.HandleException(std::current_exception());
    }
    return MessageBoxAnswer::kOk;
  });
  testing::internal::CaptureStderr();
  const int status = ExitStatusOf([&] {
    try {
      throw Exception("first");
    } catch (...) {
      application_.HandleException(std::current_exception());
    }
  });
  const std::string diagnostics = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(nested_reported);
  EXPECT_EQ(status, 0);
  // Halting: a last resort ends at once, without a dialog.
  int shown = 0;
  // Replaces the failing box with one that only counts, so the check below sees whether a dialog
  // was asked for.
  SetMessageBox([&](const std::string&, const std::string&) {
    ++shown;
    return MessageBoxAnswer::kOk;
  });
  const auto failure = std::make_exception_ptr(Exception("third"));
  EXPECT_EQ(ExitStatusOf([&] { application_.HandleLastResort(failure); }), 0);
  EXPECT_EQ(shown, 0);
  EXPECT_NE(diagnostics.find("TApplication.HandleException: \nthere was another exception during "
                             "showing the first exception\n"),
            std::string::npos);
}

TEST_F(FailureReportingTest, NothingIsShownBeforeInitialisationOrAfterTermination) {
  // A second application that never gets Initialize. Its exit function throws the status, so an
  // attempt to end would not stop the test process.
  TApplication uninitialised([](int status) { throw ExitRequested{status}; });
  uninitialised.ShowException("early");
  EXPECT_TRUE(dialogs_.empty());

  application_.Terminate();
  application_.ShowException("late");
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(FailureReportingTest, LastResortEndsWith217AfterOkAndZeroWhenHalting) {
  const auto failure = std::make_exception_ptr(EResNotFound("Form resource T not found."));
  // With OK the last resort still ends the program, here with 217.
  EXPECT_EQ(ExitStatusOf([&] { application_.HandleLastResort(failure); }), 217);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].text, std::string("Form resource T not found.") + kSentences);

  answers_ = {MessageBoxAnswer::kCancel};
  EXPECT_EQ(ExitStatusOf([&] { application_.HandleLastResort(failure); }), 0);
  EXPECT_EQ(ExitStatusOf([&] { application_.HandleLastResort(failure); }), 0);
  // Three calls but two dialogs: Cancel in the second call starts the halt, so the third ends with
  // 0 without asking.
  EXPECT_EQ(dialogs_.size(), 2u);
}

}  // namespace
}  // namespace mf
