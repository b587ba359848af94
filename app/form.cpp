#include "app/form.h"

#include <QCloseEvent>

#include "app/application.h"
#include "app/form_accessible.h"

namespace mf {

TForm::TForm(QWidget* parent) : QWidget(parent) {
  InstallFormAccessibility();
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  TApplication* application = Application();
  if (application && application->MainForm() == this) application->Terminate();
}

}  // namespace mf
