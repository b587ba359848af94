#include "app/message_box.h"

#include <QApplication>
#include <QPointer>
#include <optional>
#include <utility>

#include "app/application.h"
#include "app/error_dialog.h"
#include "app/system_dialog.h"

namespace mf {
namespace {

MessageBoxFunction& InstalledBox() {
  static MessageBoxFunction box;
  return box;
}

// CR LF and lone CR become the dialog's line breaks.
QString DisplayedText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

// The active window, else the main form.
QWidget* DialogOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  TApplication* application = Application();
  return application ? application->MainForm() : nullptr;
}

}  // namespace

MessageBoxAnswer MessageBox(const std::string& text, const std::string& title) {
  const MessageBoxFunction& box = InstalledBox();
  if (box) return box(text, title);
  if (std::optional<bool> ok = ShowSystemDialog(text, title, DialogOwner())) {
    return *ok ? MessageBoxAnswer::kOk : MessageBoxAnswer::kCancel;
  }
  return ShowErrorDialog(text, title);
}

MessageBoxFunction SetMessageBox(MessageBoxFunction box) {
  return std::exchange(InstalledBox(), std::move(box));
}

MessageBoxAnswer ShowErrorDialog(const std::string& text, const std::string& title) {
  const QPointer<QWidget> owner = DialogOwner();
  TErrorDialog dialog(DisplayedText(text), QString::fromStdString(title), owner);
  dialog.exec();
  // A window manager gives the focus back to the owner; without one nothing
  // does, and the window would wait for a click to become active again.
  if (owner && !owner->isActiveWindow()) owner->activateWindow();
  return dialog.OkChosen() ? MessageBoxAnswer::kOk : MessageBoxAnswer::kCancel;
}

}  // namespace mf
