#include "app/program.h"

#include "app/application.h"
#include "app/guarded_application.h"
#include "app/unit1.h"

namespace mf {

int RunMainSequence(TApplication& application) {
  try {
    application.Initialize();
    application.CreateForm<TFormMonFormulaire>();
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
  char* toolkit_argv[] = {argv[0], nullptr};
  GuardedApplication toolkit(toolkit_argc, toolkit_argv);
  TApplication application;
  return RunMainSequence(application);
}

}  // namespace mf
