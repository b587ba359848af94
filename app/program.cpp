/*
 * Starts the toolkit, then builds, runs and destroys the main window. RunProgram holds the
 * toolkit, the translation and the application as locals, so they go in reverse order, the toolkit
 * last.
 */
#include "app/program.h"

#include <QTranslator>

#include "app/application.h"
#include "app/application_icon.h"
#include "app/guarded_application.h"
#include "app/toolkit_start.h"
#include "app/toolkit_translations.h"
#include "app/unit1.h"

namespace mf {

int RunMainSequence(TApplication& application) {
  try {
    application.Initialize();
    application.CreateForm<TFormMonFormulaire>();
    // Has to follow CreateForm, since the main form is dereferenced here.
    CompleteApplicationIconAfterFirstPaint(*application.MainForm());
    application.Run();
  } catch (...) {
    application.HandleLastResort(std::current_exception());
  }
  application.DestroyForms();
  return 0;
}

int RunProgram(int /*argc*/, char** argv) {
  // The toolkit sees only the program name, so no option reaches it.
  int toolkit_argc = 1;
  // Declared before the toolkit because the toolkit goes on using the count and the array for as
  // long as it lives.
  char* toolkit_argv[] = {argv[0], nullptr};
  const std::unique_ptr<GuardedApplication> toolkit = StartToolkit(toolkit_argc, toolkit_argv);
  const std::unique_ptr<QTranslator> translation = InstallToolkitTranslation(QLocale::system());
  TApplication application;
  return RunMainSequence(application);
}

}  // namespace mf
