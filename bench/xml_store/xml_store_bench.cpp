// The store filled with a million grid cells and flushed, against pugixml
// building and saving the same tree; loading such files into a grid.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "grid/string_grid.h"
#include "xml/grid_file.h"
#include "xml/grid_file_keys.h"
#include "xml/xml_config.h"

namespace mf {
namespace {

constexpr std::int32_t kCells = 1'000'000;
constexpr std::int32_t kRows = 1000;  // cells go column by column, kRows per column

std::string BenchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

std::string Decimal(std::int32_t value) {
  char digits[16];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Some cell text of one to five digits.
std::int32_t CellNumber(std::int32_t k) {
  return static_cast<std::int32_t>(1 + (std::int64_t{k} * 7919) % 10000);
}

void FillStore(TXMLConfig& store) {
  store.SetValue("grid/version", std::int32_t{3});
  store.SetValue("grid/saveoptions/create", false);
  store.SetValue("grid/saveoptions/position", false);
  store.SetValue("grid/saveoptions/content", true);
  CellKeyBuilder keys;
  for (std::int32_t k = 1; k <= kCells; ++k) {
    store.SetValue("grid/content/cells/cellcount", k);
    store.SetValue(keys.Key(k, "column"), (k - 1) / kRows);
    store.SetValue(keys.Key(k, "row"), (k - 1) % kRows);
    store.SetValue(keys.Key(k, "text"), std::string_view(Decimal(CellNumber(k))));
  }
}

// Both sides start each run with a new file and with no dirty pages left by
// an earlier run, whose write-back would otherwise fall into this one.
void StartWithNewFile(const std::string& file) {
  std::filesystem::remove(file);
  sync();
}

// The store's flush is durable (written, flushed to the disk, renamed), so
// pugixml's save is made durable too: both sides pay for the disk.
bool SaveDurably(const pugi::xml_document& doc, const std::string& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  pugi::xml_writer_file writer(out);
  doc.save(writer, "  ");
  const bool written = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  return std::fclose(out) == 0 && written;
}

void BM_StoreFillAndFlush(benchmark::State& state) {
  const std::string file = BenchFile("mf-bench-store.xml");
  for (auto _ : state) {
    state.PauseTiming();
    StartWithNewFile(file);
    state.ResumeTiming();
    TXMLConfig store;
    store.SetFilename(file);
    FillStore(store);
    store.Flush();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
// Both sides report the median of five runs of three iterations: the
// machine is shared, and single runs vary by a third.
BENCHMARK(BM_StoreFillAndFlush)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PugixmlBuildAndSave(benchmark::State& state) {
  const std::string file = BenchFile("mf-bench-pugixml.xml");
  for (auto _ : state) {
    state.PauseTiming();
    StartWithNewFile(file);
    state.ResumeTiming();
    pugi::xml_document doc;
    pugi::xml_node grid = doc.append_child("CONFIG").append_child("grid");
    grid.append_attribute("version").set_value(3);
    pugi::xml_node options = grid.append_child("saveoptions");
    options.append_attribute("create").set_value("False");
    options.append_attribute("position").set_value("False");
    options.append_attribute("content").set_value("True");
    pugi::xml_node cells = grid.append_child("content").append_child("cells");
    pugi::xml_attribute count = cells.append_attribute("cellcount");
    for (std::int32_t k = 1; k <= kCells; ++k) {
      count.set_value(k);
      pugi::xml_node cell = cells.append_child(("cell" + Decimal(k)).c_str());
      cell.append_attribute("column").set_value((k - 1) / kRows);
      cell.append_attribute("row").set_value((k - 1) % kRows);
      cell.append_attribute("text").set_value(Decimal(CellNumber(k)).c_str());
    }
    if (!SaveDurably(doc, file)) state.SkipWithError("pugixml could not save");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_PugixmlBuildAndSave)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadMillionEntries(benchmark::State& state) {
  const std::string file = BenchFile("mf-bench-load.xml");
  {
    std::filesystem::remove(file);
    TXMLConfig store;
    store.SetFilename(file);
    FillStore(store);
  }
  for (auto _ : state) {
    TStringGrid grid;
    grid.SetColCount(kCells / kRows);
    grid.SetRowCount(kRows);
    LoadFromFile(grid, file);
    if (grid.Cells(kCells / kRows - 1, kRows - 1) != Decimal(CellNumber(kCells))) {
      state.SkipWithError("the last cell was not loaded");
    }
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadHugeCountThreeEntries(benchmark::State& state) {
  const std::string file = BenchFile("mf-bench-huge-count.xml");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CONFIG>\r\n  <grid "
         "version=\"3\">\r\n"
         "    <saveoptions create=\"False\" position=\"False\" "
         "content=\"True\"/>\r\n"
         "    <content>\r\n      <cells cellcount=\"2147483647\">\r\n"
         "        <cell1 column=\"1\" row=\"1\" text=\"a\"/>\r\n"
         "        <cell2 column=\"2\" row=\"2\" text=\"b\"/>\r\n"
         "        <cell3 column=\"3\" row=\"3\" text=\"c\"/>\r\n"
         "      </cells>\r\n    </content>\r\n  </grid>\r\n</CONFIG>\r\n";
  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(51);
  for (auto _ : state) {
    LoadFromFile(grid, file);
  }
  if (grid.Cells(3, 3) != "c") state.SkipWithError("the entries were not loaded");
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadHugeCountThreeEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
