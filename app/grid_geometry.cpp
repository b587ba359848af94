/*
 * Converts between cells and client pixels. Fixed cells ignore the scroll offset and the others
 * subtract it, so the hit tests add it back beyond the fixed bands. The largest offsets bound that
 * scrolling.
 */
#include "app/grid_geometry.h"

#include <algorithm>

namespace mf {
namespace {

// Rounds toward minus infinity: with a width of 64, -1 gives -1, where plain division would give 0
// and a false hit on the first column.
int FloorDiv(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

// Five columns of 64 pixels, one of them fixed, in a client 200 wide: 256 - 136 = 120.
int GridGeometry::MaxOffsetX(int client_width) const {
  return std::max(0, ScrollableWidth() - (client_width - FixedWidth()));
}

int GridGeometry::MaxOffsetY(int client_height) const {
  return std::max(0, ScrollableHeight() - (client_height - FixedHeight()));
}

QRect GridGeometry::CellRect(GridCell cell) const {
  int x = cell.col * col_width;
  int y = cell.row * row_height;
  if (cell.col >= fixed_cols) x -= offset.x();
  if (cell.row >= fixed_rows) y -= offset.y();
  return QRect(x, y, col_width, row_height);
}

std::optional<GridCell> GridGeometry::CellAt(QPoint point) const {
  const int x = point.x() < FixedWidth() ? point.x() : point.x() + offset.x();
  const int y = point.y() < FixedHeight() ? point.y() : point.y() + offset.y();
  const GridCell cell{FloorDiv(x, col_width), FloorDiv(y, row_height)};
  if (!Contains(cell)) return std::nullopt;
  return cell;
}

// Needs at least one data row and column, or the clamp bounds would cross.
GridCell GridGeometry::NearestDataCell(QPoint point) const {
  const int col = FloorDiv(std::max(point.x(), FixedWidth()) + offset.x(), col_width);
  const int row = FloorDiv(std::max(point.y(), FixedHeight()) + offset.y(), row_height);
  return {std::clamp(col, fixed_cols, col_count - 1), std::clamp(row, fixed_rows, row_count - 1)};
}

}  // namespace mf
