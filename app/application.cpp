/*
 * Runs the main form's event loop and turns exceptions that reach it into diagnostic output, a
 * dialog or the end of the process. DispatchGuarded catches, ReportFailure finds the current
 * application object, HandleException deals with nested failures, and Report classifies the
 * exception, writes it and shows it. reporting_ carries the state between these steps, which is
 * how a failure during the reporting of another is recognised. Initialize has to come before Run
 * if errors are to be shown, since ShowException opens its dialog in stage kRunning alone.
 */
#include "app/application.h"

#include <QApplication>
#include <QWidget>
#include <iostream>
#include <utility>

#include "app/application_icon.h"
#include "app/failure_diagnostic.h"
#include "app/failure_text.h"
#include "app/form.h"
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

// Rethrows the exception so that the catch clauses sort it by type. They are tried in order:
// EAbort stands first, so no broader clause can claim it. Whatever matches none of the typed
// clauses becomes kStrange, which gets a diagnostic line but no dialog.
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

// Report keeps kAbort away from here, so the else branch stands for kStrange.
void WriteDiagnostic(const Failure& failure) {
  if (failure.kind == FailureKind::kReportable) {
    std::cerr << DiagnosticLine(failure.message, failure.class_name) << std::endl;
  } else {
    std::cerr << "TApplication.HandleException Strange Exception " << std::endl;
  }
  WriteStackTraceIfWanted();
}

// The focus chain is a ring, so coming back to form means that no control qualified, and the focus
// is then left as it was. The form must be shown first: until then isVisible() is false for its
// controls.
void FocusFirstControl(QWidget* form) {
  for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// Moves state from idle to busy for the scope's life; back to idle at its
// end unless the state moved on meanwhile.
template <class State>
class StateScope {
 public:
  // entered_ remembers whether this scope made the change. When the state is not idle at the
  // start, the scope alters it neither here nor at its end.
  StateScope(State& state, State idle, State busy)
      : state_(state), idle_(idle), busy_(busy), entered_(state == idle) {
    if (entered_) state_ = busy_;
  }
  ~StateScope() {
    // A state set meanwhile wins: kSilenced from ShowException survives when exit_ throws and the
    // stack unwinds through this scope.
    if (entered_ && state_ == busy_) state_ = idle_;
  }
  StateScope(const StateScope&) = delete;
  StateScope& operator=(const StateScope&) = delete;

 private:
  State& state_;
  State idle_;
  State busy_;
  bool entered_;
};

}  // namespace

TApplication::TApplication(ExitFunction exit)
    : exit_(std::move(exit)), previous_application_(current_application) {
  current_application = this;
}

TApplication::~TApplication() {
  // The forms go while Application() can still return this object.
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
  if (stage_ == Stage::kStarting) stage_ = Stage::kRunning;
}

void TApplication::AddForm(std::unique_ptr<QWidget> form) {
  if (!main_form_) main_form_ = form.get();
  forms_.push_back(std::move(form));
}

// Clears main_form_ first, so that code run by a form's destructor gets null from MainForm() and
// not a dying window. The forms are then destroyed in reverse order of their creation.
void TApplication::DestroyForms() noexcept {
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Run() {
  if (!main_form_) return;
  // Moved before it is shown, so that the window appears in its final place.
  FitToScreen(*main_form_);
  main_form_->show();
  main_form_->activateWindow();
  FocusFirstControl(main_form_);
  // Every event handler reports its own failures (DispatchGuarded), so no
  // exception leaves the event loop.
  QApplication::exec();
}

void TApplication::Terminate() {
  stage_ = Stage::kTerminated;
  QCoreApplication::quit();
}

void TApplication::HandleException(std::exception_ptr failure) {
  if (reporting_ == Reporting::kReporting || reporting_ == Reporting::kLastResort) {
    std::cerr << "TApplication.HandleException: " << std::endl
              << "there was another exception during showing the first exception" << std::endl;
    // Set before Exit: if exit_ throws and the exception reaches HandleLastResort, that ends with
    // status 0 and reports nothing more.
    reporting_ = Reporting::kHalting;
    WriteStackTraceIfWanted();
    Exit(0);
  }
  const StateScope scope(reporting_, Reporting::kIdle, Reporting::kReporting);
  Report(std::move(failure));
}

void TApplication::Report(std::exception_ptr failure) {
  const Failure classified = Classify(std::move(failure));
  const bool silenced = reporting_ == Reporting::kSilenced;
  if (!silenced && classified.kind != FailureKind::kAbort) WriteDiagnostic(classified);
  // Runs for every kind of failure, silenced or not, and ahead of the dialog.
  CancelMouseCapture();
  if (classified.kind == FailureKind::kReportable) ShowException(classified.message);
}

void TApplication::ShowException(const std::string& message) {
  if (reporting_ == Reporting::kSilenced) return;
  const std::string shown = ShownMessage(message);
  if (stage_ != Stage::kRunning) return;
  if (MessageBox(ErrorDialogText(shown), Title()) == MessageBoxAnswer::kOk) return;
  // Set before Exit, so that a failure reported while exit_ runs is neither written nor shown.
  reporting_ = Reporting::kSilenced;
  Exit(0);
}

void TApplication::HandleLastResort(std::exception_ptr failure) {
  // A failure while reporting is reported as such.
  if (reporting_ == Reporting::kReporting) HandleException(failure);
  if (reporting_ != Reporting::kIdle) Exit(0);
  // If Report itself leads to another HandleException call, this state sends it to the
  // nested-failure branch, which ends with status 0 and opens no second dialog.
  reporting_ = Reporting::kLastResort;
  Report(std::move(failure));
  reporting_ = Reporting::kIdle;
  Exit(217);
}

std::string TApplication::Title() const {
  return TitleFromExecutableName(platform::ExecutablePath());
}

void TApplication::Exit(int status) {
  // exit_ may leave by throwing. If it returns, ExitNow still ends the process, which keeps the
  // [[noreturn]] promise.
  if (exit_) exit_(status);
  platform::ExitNow(status);
}

void ReportFailure(std::exception_ptr failure) {
  // Without an application object there is no dialog and no state to keep: one line is written and
  // the failure is dropped.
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
