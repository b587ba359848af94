// Where the cells of a string grid lie on screen, and every question about a
// cell asked of the grid: a data cell or a header, the cell under a point,
// showing or not. The fixed rows and columns stay in place; the other cells
// move with the scroll offsets.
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

struct GridGeometry {
  int col_width = 64;
  int row_height = 24;
  int col_count = 0;
  int row_count = 0;
  int fixed_cols = 1;
  int fixed_rows = 1;
  QPoint offset;  // scroll position of the non-fixed cells, in pixels
  QRect shown;    // the client area while the grid is visible, else empty

  int FixedWidth() const { return fixed_cols * col_width; }
  int FixedHeight() const { return fixed_rows * row_height; }
  // Size of the non-fixed cells together.
  int ScrollableWidth() const { return (col_count - fixed_cols) * col_width; }
  int ScrollableHeight() const { return (row_count - fixed_rows) * row_height; }
  // Largest scroll offsets for a client area of the given size.
  int MaxOffsetX(int client_width) const;
  int MaxOffsetY(int client_height) const;

  bool Contains(GridCell cell) const {
    return cell.col >= 0 && cell.row >= 0 && cell.col < col_count && cell.row < row_count;
  }
  bool IsDataCell(GridCell cell) const {
    return Contains(cell) && cell.col >= fixed_cols && cell.row >= fixed_rows;
  }
  // The cell's rectangle in client coordinates, its right and bottom grid
  // lines included.
  QRect CellRect(GridCell cell) const;
  // Whether any of the cell is in view.
  bool IsShowing(GridCell cell) const { return shown.intersects(CellRect(cell)); }
  // The cell under point, if any: the fixed cells lie over the others.
  std::optional<GridCell> CellAt(QPoint point) const;
  // The non-fixed cell nearest to point, for dragging beyond the cells.
  GridCell NearestDataCell(QPoint point) const;
  // Whether point is off the header row's and the header column's bands,
  // which span the whole client area.
  bool InDataZone(QPoint point) const {
    return point.x() >= FixedWidth() && point.y() >= FixedHeight();
  }
};

}  // namespace mf
