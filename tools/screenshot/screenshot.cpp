// Builds the program's main window, presses "Remplissage" and saves the
// window's image to the file named on the command line.
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "app/application.h"
#include "app/guarded_application.h"
#include "app/unit1.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  int toolkit_argc = 1;
  mf::GuardedApplication toolkit(toolkit_argc, argv);
  mf::TApplication application;
  application.Initialize();
  auto* form = application.CreateForm<mf::TFormMonFormulaire>();
  form->show();
  QApplication::setActiveWindow(form);
  form->StringGrid1->setFocus();
  form->btnRemplissage->click();
  QApplication::processEvents();
  if (!form->grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
