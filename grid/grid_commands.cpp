/*
 * Both commands write through SetCells from index 1 on, so the corner cell (0, 0) keeps its text,
 * and a grid with a single column or row has no data cells to fill.
 */
#include "grid/grid_commands.h"

#include <string>

#include "grid/random_source.h"
#include "grid/string_grid.h"

namespace mf {

void FillGrid(TStringGrid& grid, TRandomSource& random) {
  random.Randomize();
  for (int col = 1, last = grid.ColCount() - 1; col <= last; ++col) {
    grid.SetCells(col, 0, std::to_string(col));
  }
  for (int row = 1, last = grid.RowCount() - 1; row <= last; ++row) {
    grid.SetCells(0, row, std::to_string(row));
  }
  for (int col = 1, last_col = grid.ColCount() - 1; col <= last_col; ++col) {
    for (int row = 1, last_row = grid.RowCount() - 1; row <= last_row; ++row) {
      // Random(10000) gives 0 to 9999, hence the 1 added. The loop order decides which draw lands
      // in which cell for a given seed.
      grid.SetCells(col, row, std::to_string(random.Random(10000) + 1));
    }
  }
}

void LabelColumns(TStringGrid& grid) {
  for (int col = 1, last = grid.ColCount() - 1; col <= last; ++col) {
    grid.SetCells(col, 0, "Col " + std::to_string(col));
  }
}

}  // namespace mf
