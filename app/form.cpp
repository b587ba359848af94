/*
 * Places top-level windows inside their screen and ends the application when its main form closes.
 */
#include "app/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "app/application.h"
#include "app/form_accessible.h"

namespace mf {
namespace {

// Handles one axis. With an area from 0 of size 1920, a window of size 800 starting at 1500 moves
// to 1120. The size test comes first because std::clamp needs an upper bound that is not below the
// lower one.
int FittedStart(int start, int size, int area_start, int area_size) {
  if (size > area_size) return area_start;
  return std::clamp(start, area_start, area_start + area_size - size);
}

}  // namespace

QPoint FittedTopLeft(const QRect& frame, const QRect& area) {
  return {FittedStart(frame.x(), frame.width(), area.x(), area.width()),
          FittedStart(frame.y(), frame.height(), area.y(), area.height())};
}

void FitToScreen(QWidget& window) {
  // The native window knows its frame (title bar, borders) once created.
  window.winId();
  const QRect client = window.geometry();
  QScreen* screen = QGuiApplication::screenAt(client.topLeft());
  // screenAt() gives null when the corner lies outside every screen.
  if (!screen) screen = window.screen();
  if (!screen) return;
  const QRect frame = client.marginsAdded(window.windowHandle()->frameMargins());
  // The shift is worked out for the frame but applied to the client rectangle, because
  // setGeometry() takes the area without the frame.
  const QPoint shift = FittedTopLeft(frame, screen->availableGeometry()) - frame.topLeft();
  if (!shift.isNull()) window.setGeometry(client.translated(shift));
}

TForm::TForm(QWidget* parent) : QWidget(parent) {
  InstallFormAccessibility();
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  TApplication* application = Application();
  // Other forms close without ending the event loop, and a form can close with no application
  // object present.
  if (application && application->MainForm() == this) application->Terminate();
}

}  // namespace mf
