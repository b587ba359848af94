// The table of cell texts behind the main window's string grid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "grid/grid_observer.h"
#include "grid/string_grid_strings.h"

namespace mf {

class TStringGrid {
 public:
  TStringGrid() = default;
  TStringGrid(const TStringGrid&) = delete;
  TStringGrid& operator=(const TStringGrid&) = delete;

  int ColCount() const noexcept { return col_count_; }
  int RowCount() const noexcept { return row_count_; }
  int FixedCols() const noexcept { return fixed_cols_; }
  int FixedRows() const noexcept { return fixed_rows_; }
  // Sets the dimensions; cell entries outside them are kept but unreachable.
  void SetColCount(int count);
  void SetRowCount(int count);

  // Raises EGridException for an index outside the grid.
  std::string Cells(int col, int row) const { return std::string(CellView(col, row)); }
  // The cell's text without a copy, valid until the cell changes.
  std::string_view CellView(int col, int row) const;
  // Stores value up to its first NUL byte. Raises EGridException for an
  // index outside the grid; an empty value for a cell without entry does
  // nothing.
  void SetCells(int col, int row, std::string_view value);

  // The row's view, created on first request and kept for the grid's life.
  TStringGridStrings& Rows(int row);

  void BeginUpdate() noexcept { ++update_count_; }
  void EndUpdate(bool full = true);
  // Asks for one full repaint; dropped while an update is open.
  void InvalidateGrid();

  // The observer receives repaint marks; it must outlive its registration.
  void SetObserver(GridObserver* observer) noexcept { observer_ = observer; }

 private:
  static std::uint64_t Key(int col, int row) noexcept {
    return (std::uint64_t{static_cast<std::uint32_t>(col)} << 32) | static_cast<std::uint32_t>(row);
  }
  void CheckIndex(int col, int row) const;

  int col_count_ = 5;
  int row_count_ = 5;
  int fixed_cols_ = 1;
  int fixed_rows_ = 1;
  int update_count_ = 0;
  GridObserver* observer_ = nullptr;
  std::unordered_map<std::uint64_t, std::string> cells_;
  std::unordered_map<int, std::unique_ptr<TStringGridStrings>> rows_;
};

}  // namespace mf
