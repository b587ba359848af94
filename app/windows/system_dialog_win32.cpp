/*
 * Passes the error on to the task dialog with the owner's native window handle, or null without an
 * owner.
 */
#include <QWidget>

#include "app/system_dialog.h"
#include "app/windows/task_dialog.h"

namespace mf {

std::optional<bool> ShowSystemDialog(const std::string& text, const std::string& title,
                                     QWidget* owner) {
  void* owner_window = owner ? reinterpret_cast<void*>(owner->winId()) : nullptr;
  return ShowTaskDialog(text, title, owner_window);
}

}  // namespace mf
