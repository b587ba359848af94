/*
 * Keeps cell texts in a hash map keyed by column and row, so cells never written take no space.
 * Reads and writes pass the same bounds check first. A write reports its one cell to the observer,
 * while resizing asks for a full repaint through InvalidateGrid, which an open update holds back.
 */
#include "grid/string_grid.h"

#include "base/exceptions.h"

namespace mf {

void TStringGrid::SetColCount(int count) {
  col_count_ = count;
  InvalidateGrid();
}

void TStringGrid::SetRowCount(int count) {
  row_count_ = count;
  InvalidateGrid();
}

void TStringGrid::CheckIndex(int col, int row) const {
  if (col < 0 || row < 0 || col >= col_count_ || row >= row_count_) {
    throw EGridException("Index Out of range Cell[Col=" + std::to_string(col) +
                         " Row=" + std::to_string(row) + "]");
  }
}

std::string_view TStringGrid::CellView(int col, int row) const {
  CheckIndex(col, row);
  auto entry = cells_.find(Key(col, row));
  return entry == cells_.end() ? std::string_view() : std::string_view(entry->second);
}

void TStringGrid::SetCells(int col, int row, std::string_view value) {
  CheckIndex(col, row);
  // Without a NUL, find gives npos and the whole text stays.
  value = value.substr(0, value.find('\0'));
  auto entry = cells_.find(Key(col, row));
  if (entry != cells_.end()) {
    // An empty value blanks the entry but does not erase it.
    entry->second.assign(value);
  } else if (!value.empty()) {
    cells_.emplace(Key(col, row), std::string(value));
  } else {
    return;
  }
  // Sent even during an open update or for an unchanged text.
  if (observer_) observer_->CellChanged(col, row);
}

TStringGridStrings& TStringGrid::Rows(int row) {
  std::unique_ptr<TStringGridStrings>& view = rows_[row];
  if (!view) view = std::make_unique<TStringGridStrings>(*this, row);
  return *view;
}

void TStringGrid::EndUpdate(bool full) {
  // A surplus EndUpdate leaves the count at zero.
  if (update_count_ > 0) --update_count_;
  if (update_count_ == 0 && full) InvalidateGrid();
}

void TStringGrid::InvalidateGrid() {
  if (update_count_ == 0 && observer_) observer_->GridChanged();
}

}  // namespace mf
