// The toolkit's application object with every event dispatch guarded: a
// failure escaping an event goes to the failure reporting, and the event loop
// goes on.
#pragma once

#include <QApplication>

namespace mf {

class GuardedApplication : public QApplication {
  Q_OBJECT

 public:
  GuardedApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace mf
