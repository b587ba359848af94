#include "app/form.h"

#include <QCloseEvent>

#include "app/application.h"

namespace mf {

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  TApplication* application = Application();
  if (application && application->MainForm() == this) application->Terminate();
}

}  // namespace mf
