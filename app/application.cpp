#include "app/application.h"

#include <QApplication>
#include <QWidget>
#include <iostream>
#include <utility>

#include "app/application_icon.h"
#include "app/failure_diagnostic.h"
#include "app/failure_text.h"
#include "app/message_box.h"
#include "app/mouse_capture.h"
#include "base/exceptions.h"
#include "base/platform/process.h"
#include "base/platform/stack_trace.h"

namespace mf {
namespace {

TApplication* current_application = nullptr;

enum class FailureKind { kAbort, kReportable, kStrange };

struct Failure {
  FailureKind kind;
  std::string message;
  std::string class_name;
};

Failure Classify(std::exception_ptr failure) {
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const EAbort&) {
    return {FailureKind::kAbort, {}, {}};
  } catch (const Exception& e) {
    return {FailureKind::kReportable, e.Message(), FailureClassName(e)};
  } catch (const std::exception& e) {
    // A standard failure such as bad_alloc is shown, not dropped.
    return {FailureKind::kReportable, e.what(), FailureClassName(e)};
  } catch (...) {
    return {FailureKind::kStrange, {}, {}};
  }
}

void WriteStackTraceIfWanted() {
  if (StackTracesWanted()) platform::WriteStackTrace();
}

void WriteDiagnostic(const Failure& failure) {
  if (failure.kind == FailureKind::kReportable) {
    std::cerr << DiagnosticLine(failure.message, failure.class_name) << std::endl;
  } else {
    std::cerr << "TApplication.HandleException Strange Exception " << std::endl;
  }
  WriteStackTraceIfWanted();
}

void FocusFirstControl(QWidget* form) {
  for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

class HandlingFlag {
 public:
  explicit HandlingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~HandlingFlag() { flag_ = false; }
  HandlingFlag(const HandlingFlag&) = delete;
  HandlingFlag& operator=(const HandlingFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

TApplication::TApplication(ExitFunction exit)
    : exit_(std::move(exit)), previous_application_(current_application) {
  current_application = this;
}

TApplication::~TApplication() {
  DestroyForms();
  if (current_application == this) current_application = previous_application_;
}

TApplication* Application() {
  return current_application;
}

void TApplication::Initialize() {
  QApplication::setWindowIcon(ApplicationIcon());
  // Matches the desktop entry, so that shells show its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(MF_APPLICATION_ID));
  QCoreApplication::setApplicationVersion(QStringLiteral(MF_VERSION));
  initialized_ = true;
}

void TApplication::AddForm(std::unique_ptr<QWidget> form) {
  if (!main_form_) main_form_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::DestroyForms() noexcept {
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Run() {
  if (!main_form_) return;
  main_form_->show();
  main_form_->activateWindow();
  FocusFirstControl(main_form_);
  // Every event handler reports its own failures (DispatchGuarded), so no
  // exception leaves the event loop.
  QApplication::exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::quit();
}

void TApplication::HandleException(std::exception_ptr failure) {
  if (handling_) {
    std::cerr << "TApplication.HandleException: " << std::endl
              << "there was another exception during showing the first exception" << std::endl;
    halting_ = true;
    WriteStackTraceIfWanted();
    Exit(0);
  }
  HandlingFlag handling(handling_);
  const Failure classified = Classify(std::move(failure));
  if (!no_messages_ && classified.kind != FailureKind::kAbort) WriteDiagnostic(classified);
  CancelMouseCapture();
  if (classified.kind == FailureKind::kReportable) ShowException(classified.message);
}

void TApplication::ShowException(const std::string& message) {
  if (no_messages_) return;
  const std::string shown = ShownMessage(message);
  if (terminated_ || !initialized_) return;
  if (MessageBox(ErrorDialogText(shown), Title()) == MessageBoxAnswer::kOk) return;
  no_messages_ = true;
  halting_ = true;
  Exit(0);
}

void TApplication::HandleLastResort(std::exception_ptr failure) {
  if (halting_ || in_last_resort_) Exit(0);
  in_last_resort_ = true;
  HandleException(std::move(failure));
  in_last_resort_ = false;
  Exit(217);
}

std::string TApplication::Title() const {
  return title_.empty() ? TitleFromExecutableName(platform::ExecutablePath()) : title_;
}

void TApplication::Exit(int status) {
  if (exit_) exit_(status);
  platform::ExitNow(status);
}

void ReportFailure(std::exception_ptr failure) {
  if (TApplication* application = Application()) {
    application->HandleException(std::move(failure));
  } else {
    std::cerr << "TApplication.HandleException: no application object" << std::endl;
  }
}

void DispatchGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    ReportFailure(std::current_exception());
  }
}

}  // namespace mf
