#include "app/toolkit_start.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/failure_text.h"
#include "app/guarded_application.h"
#include "base/platform/process.h"

namespace mf {
namespace {

[[noreturn]] void EndWithoutDisplay(const QString& reason) {
  const std::string program = TitleFromExecutableName(platform::ExecutablePath());
  std::fprintf(stderr, "%s: cannot open a window: %s\n", program.c_str(),
               reason.simplified().toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(kNoDisplayExitStatus);
}

// Holds the toolkit's messages while it starts. A fatal one ends the process,
// giving as reason the first message of the platform layer, else the first
// line of the fatal one; otherwise the held messages are passed on when the
// guard goes.
class StartMessageGuard {
 public:
  StartMessageGuard() { previous_ = qInstallMessageHandler(&Hold); }
  ~StartMessageGuard() {
    qInstallMessageHandler(previous_);
    for (const Held& held : std::exchange(held_, {})) {
      const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
      previous_(held.type, context, held.text);
    }
  }
  StartMessageGuard(const StartMessageGuard&) = delete;
  StartMessageGuard& operator=(const StartMessageGuard&) = delete;

 private:
  struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
  };

  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) EndWithoutDisplay(Reason(text));
    held_.push_back({type, QByteArray(context.category), text});
  }

  static QString Reason(const QString& fatal_text) {
    for (const Held& held : held_) {
      if (held.category.startsWith("qt.qpa")) return held.text;
    }
    return fatal_text.section(QLatin1Char('\n'), 0, 0);
  }

  static inline QtMessageHandler previous_ = nullptr;
  static inline std::vector<Held> held_;
};

}  // namespace

std::unique_ptr<GuardedApplication> StartToolkit(int& argc, char** argv) {
  if (platform::NoDisplayNamed()) {
    EndWithoutDisplay(QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"));
  }
  StartMessageGuard guard;
  return std::make_unique<GuardedApplication>(argc, argv);
}

}  // namespace mf
