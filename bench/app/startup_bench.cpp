// Time from creating the application object to the first complete paint of
// its window: the program's main window, started as the program starts it,
// against a bare window of the same size and against a plain table window
// (a 4 x 51 QTableWidget and the same five buttons). Each start runs in a
// fresh process (this executable, in child mode), since an application
// object can be created once per process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/guarded_application.h"
#include "app/program.h"
#include "app/toolkit_start.h"
#include "app/toolkit_translations.h"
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

// The steps of RunProgram, with the watch installed on the toolkit.
int RunMainWindow(char* program) {
  const Clock::time_point start = Clock::now();
  int argc = 1;
  char* argv[] = {program, nullptr};
  const std::unique_ptr<mf::GuardedApplication> toolkit = mf::StartToolkit(argc, argv);
  const std::unique_ptr<QTranslator> translation = mf::InstallToolkitTranslation(QLocale::system());
  mf::TApplication application;
  FirstPaintWatch watch(
      start, [] { return static_cast<QWidget*>(mf::FormMonFormulaire); },
      [] { mf::FormMonFormulaire->close(); });
  toolkit->installEventFilter(&watch);
  return mf::RunMainSequence(application);
}

enum class Reference { kBare, kButtons, kTable };

// A window of the main window's size: bare, with five captioned buttons (to
// tell the toolkit's cost of drawing text from the grid's), or with those
// and a 4 x 51 table where the main window has its grid.
int RunReferenceWindow(char* program, Reference kind) {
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
  if (kind == Reference::kTable) {
    auto* table = new QTableWidget(51, 4, &window);
    table->setGeometry(40, 8, 568, 504);
  }
  for (int i = 0; kind != Reference::kBare && i < 5; ++i) {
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

void BM_FirstPaintTableWindow(benchmark::State& state) {
  RecordChild(state, "table");
}

// The main window and a reference in turn, so that both see the same
// machine load.
void RecordRatio(benchmark::State& state, const char* reference, const std::string& name) {
  double other = 0, main = 0;
  for (auto _ : state) {
    const double other_once = MeasureChild(reference);
    const double main_once = MeasureChild("main");
    if (other_once < 0 || main_once < 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    other += other_once;
    main += main_once;
    state.SetIterationTime(main_once);
  }
  state.counters[name + "_ms"] = other * 1e3 / static_cast<double>(state.iterations());
  state.counters["main_ms"] = main * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = main / other;
}

void BM_FirstPaintRatioMainToBare(benchmark::State& state) {
  RecordRatio(state, "bare", "bare");
}
void BM_FirstPaintRatioMainToTable(benchmark::State& state) {
  RecordRatio(state, "table", "table");
}

BENCHMARK(BM_FirstPaintBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaintBareWindowWithButtons)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_FirstPaintMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaintTableWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaintRatioMainToBare)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_FirstPaintRatioMainToTable)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) == 0) {
    const std::string kind = argv[1] + std::strlen(kChildFlag);
    if (kind == "main") return RunMainWindow(argv[0]);
    if (kind == "table") return RunReferenceWindow(argv[0], Reference::kTable);
    return RunReferenceWindow(argv[0], kind == "buttons" ? Reference::kButtons : Reference::kBare);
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
