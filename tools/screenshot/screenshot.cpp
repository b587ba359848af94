// Builds the program's main window, presses "Remplissage" and saves the
// window's image to the file named on the command line; with "dark" after
// it, under a dark palette like that of a dark desktop theme.
#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/guarded_application.h"
#include "app/unit1.h"

namespace {

// Colours of a common dark desktop theme.
QPalette DarkPalette() {
  QPalette palette;
  const struct {
    QPalette::ColorRole role;
    QRgb color;
  } roles[] = {
      {QPalette::Window, 0x2A2E32},
      {QPalette::WindowText, 0xFCFCFC},
      {QPalette::Base, 0x1B1E20},
      {QPalette::AlternateBase, 0x232629},
      {QPalette::Text, 0xFCFCFC},
      {QPalette::Button, 0x31363B},
      {QPalette::ButtonText, 0xFCFCFC},
      {QPalette::BrightText, 0xFFFFFF},
      {QPalette::Light, 0x40464C},
      {QPalette::Midlight, 0x363B40},
      {QPalette::Mid, 0x24282B},
      {QPalette::Dark, 0x1B1E20},
      {QPalette::Shadow, 0x0E0F10},
      {QPalette::Highlight, 0x3DAEE9},
      {QPalette::HighlightedText, 0xFCFCFC},
  };
  for (const auto& r : roles) palette.setColor(r.role, QColor(r.color));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6E7175));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6E7175));
  return palette;
}

}  // namespace

int main(int argc, char** argv) {
  const bool dark = argc == 3 && std::strcmp(argv[2], "dark") == 0;
  if (argc != 2 && !dark) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [dark]\n", argv[0]);
    return 2;
  }
  int toolkit_argc = 1;
  mf::GuardedApplication toolkit(toolkit_argc, argv);
  if (dark) QApplication::setPalette(DarkPalette());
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
