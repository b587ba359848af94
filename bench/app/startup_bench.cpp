// Time from creating the application object to the first complete paint of
// its window: the program's main window against a bare window of the same
// size. Each start runs in a fresh process (this executable, in child mode),
// since an application object can be created once per process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/application.h"
#include "app/guarded_application.h"
#include "app/program.h"
#include "app/unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kChildFlag[] = "--first-paint-child=";
std::string self_path;

// Ends the run once the first paint of window has been handled, and prints
// the nanoseconds since start.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(Clock::time_point start, std::function<QWidget*()> window,
                  std::function<void()> stop)
      : start_(start), window_(std::move(window)), stop_(std::move(stop)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && watched == window_()) {
      seen_ = true;
      // Runs after the whole paint pass, children included.
      QTimer::singleShot(0, [this] {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_);
        std::printf("%lld\n", static_cast<long long>(elapsed.count()));
        std::fflush(stdout);
        stop_();
      });
    }
    return false;
  }

 private:
  Clock::time_point start_;
  std::function<QWidget*()> window_;
  std::function<void()> stop_;
  bool seen_ = false;
};

int RunMainWindow(char* program) {
  const Clock::time_point start = Clock::now();
  int argc = 1;
  char* argv[] = {program, nullptr};
  mf::GuardedApplication toolkit(argc, argv);
  mf::TApplication application;
  FirstPaintWatch watch(
      start, [] { return static_cast<QWidget*>(mf::FormMonFormulaire); },
      [] { mf::FormMonFormulaire->close(); });
  toolkit.installEventFilter(&watch);
  return mf::RunMainSequence(application);
}

// A bare window of the main window's size; with_buttons adds five captioned
// buttons, to tell the toolkit's cost of drawing text from the grid's.
int RunBareWindow(char* program, bool with_buttons) {
  const Clock::time_point start = Clock::now();
  int argc = 1;
  char* argv[] = {program, nullptr};
  QApplication toolkit(argc, argv);
  QWidget window;
  FirstPaintWatch watch(
      start, [&] { return &window; }, [] { QCoreApplication::quit(); });
  toolkit.installEventFilter(&watch);
  window.setWindowTitle(QStringLiteral("Mon Formulaire"));
  window.setGeometry(250, 165, 1138, 584);
  for (int i = 0; with_buttons && i < 5; ++i) {
    auto* button = new QPushButton(QStringLiteral("Sauvegarder %1").arg(i), &window);
    button->setGeometry(344, 16 + 48 * i, 123, 25);
  }
  window.show();
  return toolkit.exec();
}

// Starts a child and returns the time it measured, in seconds.
double MeasureChild(const char* kind) {
  QProcess child;
  child.start(QString::fromStdString(self_path), {QString::fromLatin1(kChildFlag) + kind});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return -1;
  return child.readAllStandardOutput().trimmed().toLongLong() / 1e9;
}

void RecordChild(benchmark::State& state, const char* kind) {
  for (auto _ : state) {
    const double seconds = MeasureChild(kind);
    if (seconds < 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_FirstPaintBareWindow(benchmark::State& state) {
  RecordChild(state, "bare");
}
void BM_FirstPaintBareWindowWithButtons(benchmark::State& state) {
  RecordChild(state, "buttons");
}
void BM_FirstPaintMainWindow(benchmark::State& state) {
  RecordChild(state, "main");
}

// Both windows in turn, so that both see the same machine load.
void BM_FirstPaintRatioMainToBare(benchmark::State& state) {
  double bare = 0, main = 0;
  for (auto _ : state) {
    const double bare_once = MeasureChild("bare");
    const double main_once = MeasureChild("main");
    if (bare_once < 0 || main_once < 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    bare += bare_once;
    main += main_once;
    state.SetIterationTime(main_once);
  }
  state.counters["bare_ms"] = bare * 1e3 / static_cast<double>(state.iterations());
  state.counters["main_ms"] = main * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = main / bare;
}

BENCHMARK(BM_FirstPaintBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaintBareWindowWithButtons)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_FirstPaintMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaintRatioMainToBare)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) == 0) {
    const std::string kind = argv[1] + std::strlen(kChildFlag);
    if (kind == "main") return RunMainWindow(argv[0]);
    return RunBareWindow(argv[0], kind == "buttons");
  }
  const bool has_display =
      qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
  if (!has_display && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  self_path = argv[0];
  int core_argc = 1;
  QCoreApplication core(core_argc, argv);
  self_path = QCoreApplication::applicationFilePath().toStdString();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
