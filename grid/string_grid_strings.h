// A live view of one row of a string grid, as a list of texts.
#pragma once

#include <string>

namespace mf {

class TStringGrid;

class TStringGridStrings {
 public:
  TStringGridStrings(const TStringGrid& grid, int row) : grid_(grid), row_(row) {}
  TStringGridStrings(const TStringGridStrings&) = delete;
  TStringGridStrings& operator=(const TStringGridStrings&) = delete;

  int Row() const noexcept { return row_; }
  // The grid's current ColCount.
  int Count() const;
  // Cells[index, row] for an index inside the row, the empty text otherwise.
  std::string Get(int index) const;

 private:
  const TStringGrid& grid_;
  int row_;
};

}  // namespace mf
