// The application object: start-up of the forms, the event loop, and the
// reporting of every failure that reaches it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace mf {

class TApplication {
 public:
  // Ends the process with a status; the default ends it at once.
  using ExitFunction = std::function<void(int status)>;

  explicit TApplication(ExitFunction exit = {});
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Loads the application icon, names the desktop entry the windows belong
  // to and marks the application initialised.
  void Initialize();

  // Builds a form; the first one built becomes the main form.
  template <class Form>
  Form* CreateForm() {
    auto form = std::make_unique<Form>();
    Form* created = form.get();
    AddForm(std::move(form));
    return created;
  }
  QWidget* MainForm() const noexcept { return main_form_; }
  void DestroyForms() noexcept;

  // Shows the main form, fitted to its screen, focuses its first control in
  // tab order and runs the event loop until the application is terminated.
  void Run();
  // Marks the application terminated and stops the event loop.
  void Terminate();

  // Reports the failure in flight: diagnostic output, then the dialog. Returns
  // when the program is to go on; ends the process otherwise.
  void HandleException(std::exception_ptr failure);
  // Shows the error dialog for message and acts on the answer.
  void ShowException(const std::string& message);
  // For a failure that escaped the main sequence: reports it, then ends the
  // process with status 217 (0 when already halting).
  [[noreturn]] void HandleLastResort(std::exception_ptr failure);

  // The title: the executable's name without its extension.
  std::string Title() const;

 private:
  // Dialogs are shown only while running: kStarting ── Initialize ──▶
  // kRunning ── Terminate ──▶ kTerminated (Terminate before Initialize too).
  enum class Stage { kStarting, kRunning, kTerminated };
  // What the failure reporting is doing. Every exit below ends the process.
  //   kIdle ── HandleException ──▶ kReporting ── returns ──▶ kIdle
  //   kIdle ── HandleLastResort ──▶ kLastResort ── reported ──▶ exit 217
  //   kReporting, kLastResort ── HandleException ──▶ kHalting: a line on a
  //       failure while reporting, exit 0
  //   any ── Cancel in the dialog ──▶ kSilenced: no diagnostic nor dialog
  //       any more, exit 0
  //   kLastResort, kHalting, kSilenced ── HandleLastResort ──▶ exit 0
  enum class Reporting { kIdle, kReporting, kLastResort, kHalting, kSilenced };

  void AddForm(std::unique_ptr<QWidget> form);
  // Diagnostic output, then the dialog for a failure that has one.
  void Report(std::exception_ptr failure);
  [[noreturn]] void Exit(int status);

  ExitFunction exit_;
  // The application object this one stands in front of while it exists.
  TApplication* previous_application_;
  std::vector<std::unique_ptr<QWidget>> forms_;
  QWidget* main_form_ = nullptr;
  Stage stage_ = Stage::kStarting;
  Reporting reporting_ = Reporting::kIdle;
};

// The application object of the running program, or null.
TApplication* Application();

// Passes the failure in flight to the application's reporting.
void ReportFailure(std::exception_ptr failure);

// Runs action; a failure escaping it goes to the application's reporting and
// the call returns normally.
void DispatchGuarded(const std::function<void()>& action);

}  // namespace mf
