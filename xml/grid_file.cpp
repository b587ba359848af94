#include "xml/grid_file.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "base/exceptions.h"
#include "base/platform/file_system.h"
#include "grid/string_grid.h"
#include "xml/grid_file_keys.h"
#include "xml/xml_config.h"

namespace mf {
namespace {

// Keeps the grid inside one update bracket, closed on every path.
class UpdateBracket {
 public:
  explicit UpdateBracket(TStringGrid& grid) noexcept : grid_(grid) { grid_.BeginUpdate(); }
  ~UpdateBracket() { grid_.EndUpdate(true); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  TStringGrid& grid_;
};

void SaveCells(const TStringGrid& grid, TXMLConfig& store) {
  CellKeyBuilder keys;
  std::int32_t k = 0;
  const int col_count = grid.ColCount();
  for (int col = 0; col < col_count; ++col) {
    const int row_count = grid.RowCount();
    for (int row = 0; row < row_count; ++row) {
      std::string text = grid.Cells(col, row);
      if (text.empty()) continue;
      ++k;
      store.SetValue(kCellCountPath, k);
      store.SetValue(keys.Key(k, "column"), col);
      store.SetValue(keys.Key(k, "row"), row);
      store.SetValue(keys.Key(k, "text"), std::string_view(text));
    }
  }
}

// The numbers of the entries present below "cells", highest first; an
// entry number that is not an element is never visited.
std::vector<std::int32_t> PresentEntries(const TXMLConfig& store, std::int32_t count) {
  std::vector<std::int32_t> numbers;
  for (std::string_view name : store.ChildElementNames(kCellsPath)) {
    if (auto k = CellEntryNumber(name, count)) numbers.push_back(*k);
  }
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

bool InsideGrid(const TStringGrid& grid, std::int32_t col, std::int32_t row) {
  return row >= 0 && row < grid.RowCount() && col >= 0 && col < grid.ColCount();
}

// False, with the changes discarded, when the write fails again.
bool FlushOnceMore(TXMLConfig& store) {
  try {
    store.Flush();
    return true;
  } catch (const Exception&) {
    store.DiscardChanges();
    return false;
  }
}

}  // namespace

void SaveContent(const TStringGrid& grid, TXMLConfig& store) {
  store.SetValue("grid/version", kGridFileVersion);
  store.SetValue("grid/saveoptions/create", (SaveOptions & svDesign) != 0);
  store.SetValue("grid/saveoptions/position", (SaveOptions & svPosition) != 0);
  store.SetValue("grid/saveoptions/content", (SaveOptions & svContent) != 0);
  SaveCells(grid, store);  // the content flag is always set
}

void SaveToFile(const TStringGrid& grid, const std::string& file_name) {
  // A fresh document: whatever the old file holds is never read or kept,
  // and it is replaced only by a complete new file.
  TXMLConfig store;
  store.OpenNew(file_name);
  SaveContent(grid, store);
  try {
    store.Flush();
  } catch (const Exception&) {
    // Freeing the store would try once more; that try decides, so that a
    // failure it overcomes is not reported.
    if (!FlushOnceMore(store)) throw;
  }
}

void LoadFromFile(TStringGrid& grid, const std::string& file_name) {
  if (!platform::FileExists(file_name)) throw Exception("Grid file doesn't exist");
  TXMLConfig store;
  store.SetFilename(file_name);
  LoadSub(grid, store);
}

void LoadSub(TStringGrid& grid, const TXMLConfig& store) {
  std::int32_t version = store.GetValue("grid/version", std::int32_t{-1});
  if (version == -1) throw Exception("Not a valid grid file");
  UpdateBracket bracket(grid);
  LoadContent(grid, store, version);
}

void LoadContent(TStringGrid& grid, const TXMLConfig& store, std::int32_t /*version*/) {
  if (!store.GetValue("grid/saveoptions/content", false)) return;
  std::int32_t count = store.GetValue(kCellCountPath, std::int32_t{0});
  if (count <= 0) return;
  CellKeyBuilder keys;
  for (std::int32_t k : PresentEntries(store, count)) {
    std::int32_t col = store.GetValue(keys.Key(k, "column"), std::int32_t{-1});
    std::int32_t row = store.GetValue(keys.Key(k, "row"), std::int32_t{-1});
    if (!InsideGrid(grid, col, row)) continue;
    grid.SetCells(col, row, store.GetValue(keys.Key(k, "text"), std::string_view()));
  }
}

}  // namespace mf
