// Where the cells of a string grid lie on screen. The fixed rows and columns
// stay in place; the other cells move with the scroll offsets.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

namespace mf {

struct GridCell {
  int col = 0;
  int row = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The cells between two corners, both included.
struct GridRange {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(GridCell cell) const {
    return cell.col >= left && cell.col <= right && cell.row >= top && cell.row <= bottom;
  }
  friend bool operator==(const GridRange&, const GridRange&) = default;
};

// The parts of the grid's client area that a mouse press can hit.
enum class GridZone { kCorner, kHeaderRow, kHeaderColumn, kData };

struct GridGeometry {
  int col_width = 64;
  int row_height = 24;
  int col_count = 0;
  int row_count = 0;
  int fixed_cols = 1;
  int fixed_rows = 1;
  QPoint offset;  // scroll position of the non-fixed cells, in pixels

  int FixedWidth() const { return fixed_cols * col_width; }
  int FixedHeight() const { return fixed_rows * row_height; }
  // Size of the non-fixed cells together.
  int ScrollableWidth() const { return (col_count - fixed_cols) * col_width; }
  int ScrollableHeight() const { return (row_count - fixed_rows) * row_height; }
  // Largest scroll offsets for a client area of the given size.
  int MaxOffsetX(int client_width) const;
  int MaxOffsetY(int client_height) const;

  // The cell's rectangle in client coordinates, its right and bottom grid
  // lines included.
  QRect CellRect(GridCell cell) const;
  // The non-fixed cell under point, if any.
  std::optional<GridCell> DataCellAt(QPoint point) const;
  // The non-fixed cell nearest to point, for dragging beyond the cells.
  GridCell NearestDataCell(QPoint point) const;
  // The zone of point: the header row band and the header column band span
  // the whole client area, the rest is the data zone.
  GridZone ZoneAt(QPoint point) const;
};

}  // namespace mf
