#include "app/message_box.h"

#include <QApplication>
#include <utility>

#include "app/application.h"
#include "app/error_dialog.h"
#ifdef _WIN32
#include <optional>

#include "app/windows/task_dialog.h"
#endif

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
#ifdef _WIN32
  // The system's task dialog where the system offers it.
  QWidget* owner = DialogOwner();
  void* owner_window = owner ? reinterpret_cast<void*>(owner->winId()) : nullptr;
  if (std::optional<bool> ok = ShowTaskDialog(text, title, owner_window)) {
    return *ok ? MessageBoxAnswer::kOk : MessageBoxAnswer::kCancel;
  }
#endif
  return ShowErrorDialog(text, title);
}

MessageBoxFunction SetMessageBox(MessageBoxFunction box) {
  return std::exchange(InstalledBox(), std::move(box));
}

MessageBoxAnswer ShowErrorDialog(const std::string& text, const std::string& title) {
  TErrorDialog dialog(DisplayedText(text), QString::fromStdString(title), DialogOwner());
  dialog.exec();
  return dialog.OkChosen() ? MessageBoxAnswer::kOk : MessageBoxAnswer::kCancel;
}

}  // namespace mf
