// Time from creating the application object to the first complete paint of
// its window: the program, started through its own entry sequence, against
// a bare window of the same size and against a plain table window (a
// QTableWidget of 50 x 3 cells, 4 x 51 with its own header row and column, and
// five buttons) of the same size, title and font. Each
// start runs in a fresh process (this executable, in child mode), since an
// application object can be created once per process. The paired benchmarks
// run the program and a reference in turn, the order swapped at every pair,
// and report medians and quartiles: a busy machine spreads single starts
// widely.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kChildFlag[] = "--first-paint-child=";
std::string self_path;
Clock::time_point child_start;

// Ends the run once the first paint of window has been handled, and prints
// the nanoseconds since child_start.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(std::function<QWidget*()> window, std::function<void()> stop)
      : window_(std::move(window)), stop_(std::move(stop)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && watched == window_()) {
      seen_ = true;
      // Runs after the whole paint pass, children included.
      QTimer::singleShot(0, [this] {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - child_start);
        std::printf("%lld\n", static_cast<long long>(elapsed.count()));
        std::fflush(stdout);
        stop_();
      });
    }
    return false;
  }

 private:
  std::function<QWidget*()> window_;
  std::function<void()> stop_;
  bool seen_ = false;
};

// Installed on the program's application object as soon as it exists.
void WatchMainWindow() {
  static FirstPaintWatch watch([] { return static_cast<QWidget*>(mf::FormMonFormulaire); },
                               [] { mf::FormMonFormulaire->close(); });
  QCoreApplication::instance()->installEventFilter(&watch);
}

// The program's own entry sequence, as main() runs it.
int RunMainWindow(char* program) {
  child_start = Clock::now();
  qAddPreRoutine(&WatchMainWindow);
  char* argv[] = {program, nullptr};
  return mf::RunProgram(1, argv);
}

enum class Reference { kBare, kButtons, kTable };

// A window of the main window's size: bare, with five captioned buttons (to
// tell the toolkit's cost of drawing text from the grid's), or with those
// and a table where the main window has its grid: 50 rows and 3 columns, whose
// header row and column make the grid's 4 x 51.
int RunReferenceWindow(char* program, Reference kind) {
  child_start = Clock::now();
  int argc = 1;
  char* argv[] = {program, nullptr};
  QApplication toolkit(argc, argv);
  QWidget window;
  FirstPaintWatch watch([&] { return &window; }, [] { QCoreApplication::quit(); });
  toolkit.installEventFilter(&watch);
  window.setWindowTitle(QStringLiteral("Mon Formulaire"));
  window.setGeometry(250, 165, 1138, 584);
  if (kind == Reference::kTable) {
    auto* table = new QTableWidget(50, 3, &window);
    table->setGeometry(40, 8, 568, 504);
  }
  for (int i = 0; kind != Reference::kBare && i < 5; ++i) {
    auto* button = new QPushButton(QStringLiteral("Sauvegarder %1").arg(i), &window);
    button->setGeometry(344, 16 + 48 * i, 123, 25);
  }
  window.show();
  return QApplication::exec();
}

// Starts a child and returns the time it measured, in seconds.
double MeasureChild(const char* kind) {
  QProcess child;
  child.start(QString::fromStdString(self_path), {QString::fromLatin1(kChildFlag) + kind});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return -1;
  return child.readAllStandardOutput().trimmed().toLongLong() / 1e9;
}

// The value below which the given fraction of values lie (linear between
// neighbours).
double Quantile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const double position = fraction * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (position - static_cast<double>(below)) * (values[above] - values[below]);
}

// The median of a series in milliseconds, and its quartiles as the spread.
void ReportSeries(benchmark::State& state, const std::string& name,
                  const std::vector<double>& seconds) {
  state.counters[name + "_ms"] = Quantile(seconds, 0.5) * 1e3;
  state.counters[name + "_q1_ms"] = Quantile(seconds, 0.25) * 1e3;
  state.counters[name + "_q3_ms"] = Quantile(seconds, 0.75) * 1e3;
}

void RecordChild(benchmark::State& state, const char* kind) {
  std::vector<double> times;
  for (auto _ : state) {
    const double seconds = MeasureChild(kind);
    if (seconds < 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    times.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  ReportSeries(state, kind, times);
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

// The main window and a reference in pairs, the order swapped at each pair,
// so that both see the same machine load. ratio is the medians' ratio;
// ratio_q1 and ratio_q3 are the quartiles of the pairs' own ratios.
void RecordRatio(benchmark::State& state, const char* reference) {
  std::vector<double> others, mains, ratios;
  bool main_first = false;
  for (auto _ : state) {
    const double first = MeasureChild(main_first ? "main" : reference);
    const double second = MeasureChild(main_first ? reference : "main");
    if (first < 0 || second < 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    const double main_once = main_first ? first : second;
    const double other_once = main_first ? second : first;
    main_first = !main_first;
    mains.push_back(main_once);
    others.push_back(other_once);
    ratios.push_back(main_once / other_once);
    state.SetIterationTime(main_once);
  }
  ReportSeries(state, reference, others);
  ReportSeries(state, "main", mains);
  state.counters["ratio"] = Quantile(mains, 0.5) / Quantile(others, 0.5);
  state.counters["ratio_q1"] = Quantile(ratios, 0.25);
  state.counters["ratio_q3"] = Quantile(ratios, 0.75);
}

void BM_FirstPaintRatioMainToBare(benchmark::State& state) {
  RecordRatio(state, "bare");
}
void BM_FirstPaintRatioMainToTable(benchmark::State& state) {
  RecordRatio(state, "table");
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
    ->Iterations(40);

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
  int core_argc = 1;
  QCoreApplication core(core_argc, argv);
  self_path = QCoreApplication::applicationFilePath().toStdString();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
