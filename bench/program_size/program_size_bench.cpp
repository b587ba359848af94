// The file buttons at the window's own size: a filled 4 x 51 grid saved to
// Grille.XML, loaded from Classeur1.csv and exported to griddata.csv, each
// through the library call its button makes, in a scratch working folder.
// The save is also timed without its file (the store filled and dropped),
// so that the store's share is seen apart from the disk's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "csv/csv_export.h"
#include "grid/grid_commands.h"
#include "grid/random_source.h"
#include "grid/string_grid.h"
#include "tests/support/scratch_folder.h"
#include "xml/grid_file.h"
#include "xml/xml_config.h"

namespace mf {
namespace {

constexpr int kCols = 4;
constexpr int kRows = 51;

// A grid as "Remplissage" leaves it, from a fixed tick.
void FillAsTheButtonDoes(TStringGrid& grid) {
  grid.SetColCount(kCols);
  grid.SetRowCount(kRows);
  TRandomSource random([] { return std::uint32_t{20261216}; });
  FillGrid(grid, random);
}

// A scratch folder made the working folder while the object lives.
class WorkingScratchFolder {
 public:
  WorkingScratchFolder() { std::filesystem::current_path(folder_.Path()); }
  ~WorkingScratchFolder() { std::filesystem::current_path(previous_); }
  WorkingScratchFolder(const WorkingScratchFolder&) = delete;
  WorkingScratchFolder& operator=(const WorkingScratchFolder&) = delete;

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
  testing_files::ScratchFolder folder_{"bench-program-size"};
};

void BM_SaveXml(benchmark::State& state) {
  WorkingScratchFolder folder;
  TStringGrid grid;
  FillAsTheButtonDoes(grid);
  for (auto _ : state) SaveToFile(grid, "Grille.XML");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("Grille.XML"));
}

void BM_SaveXmlWithoutFile(benchmark::State& state) {
  TStringGrid grid;
  FillAsTheButtonDoes(grid);
  for (auto _ : state) {
    TXMLConfig store;
    store.OpenNew("Grille.XML");
    SaveContent(grid, store);
    benchmark::DoNotOptimize(store.Document());
    store.DiscardChanges();
  }
}

void BM_LoadCsvButton(benchmark::State& state) {
  WorkingScratchFolder folder;
  TStringGrid saved;
  FillAsTheButtonDoes(saved);
  SaveToFile(saved, "Grille.XML");
  std::filesystem::copy_file("Grille.XML", "Classeur1.csv");
  for (auto _ : state) {
    TStringGrid grid;
    grid.SetColCount(kCols);
    grid.SetRowCount(kRows);
    LoadFromFile(grid, "Classeur1.csv");
    if (grid.Cells(kCols - 1, kRows - 1) != saved.Cells(kCols - 1, kRows - 1)) {
      state.SkipWithError("the last cell was not loaded");
    }
  }
}

void BM_ExportCsv(benchmark::State& state) {
  WorkingScratchFolder folder;
  TStringGrid grid;
  FillAsTheButtonDoes(grid);
  for (auto _ : state) ExportGridToCsv(grid, "griddata.csv");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("griddata.csv"));
}

// The median of nine runs: the machine is shared.
#define MF_PROGRAM_SIZE_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true)

MF_PROGRAM_SIZE_BENCHMARK(BM_SaveXml);
MF_PROGRAM_SIZE_BENCHMARK(BM_SaveXmlWithoutFile);
MF_PROGRAM_SIZE_BENCHMARK(BM_LoadCsvButton);
MF_PROGRAM_SIZE_BENCHMARK(BM_ExportCsv);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
