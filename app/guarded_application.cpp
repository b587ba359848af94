/*
 * Catches whatever escapes an event's delivery and reports it, so that it does not unwind through
 * the toolkit's event loop.
 */
#include "app/guarded_application.h"

#include "app/application.h"

namespace mf {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportFailure(std::current_exception());
    // The sender sees the event as not handled.
    return false;
  }
}

}  // namespace mf
