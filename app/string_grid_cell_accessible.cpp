/*
 * Describes one grid cell, known by its grid and its position, and reads text, place and state
 * from the control at each call. A client may keep the interface after the grid is destroyed or
 * has shrunk, so the methods check for that before they use the control. Header cells are reached
 * through the grid's GridAccessibility, which hands out the registered interfaces.
 */
#include "app/string_grid_cell_accessible.h"

#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include "app/grid_accessibility.h"
#include "app/string_grid_control.h"

namespace mf {

TStringGridCellAccessible::TStringGridCellAccessible(TStringGridControl* grid, GridCell cell)
    : grid_(grid), cell_(cell) {}

bool TStringGridCellAccessible::isValid() const {
  // The position is fixed, so a cell turns invalid when the grid loses its row or column.
  return grid_ && grid_->Geometry().Contains(cell_);
}

QWindow* TStringGridCellAccessible::window() const {
  return grid_ ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TStringGridCellAccessible::parent() const {
  return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QString TStringGridCellAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  switch (t) {
    case QAccessible::Name:
    case QAccessible::Value:
      return QString::fromStdString(grid_->DisplayedText(cell_));
    default:
      return {};
  }
}

QRect TStringGridCellAccessible::rect() const {
  if (!isValid()) return {};
  const QRect cell = grid_->CellRect(cell_.col, cell_.row);
  // Clients expect screen coordinates; only the corner needs mapping, as the size stays the same.
  return QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role TStringGridCellAccessible::role() const {
  // The row is tested first, so a corner cell, in both a fixed row and a fixed column, is a column
  // header.
  if (!grid_ || cell_.row < grid_->Grid().FixedRows()) return QAccessible::ColumnHeader;
  if (cell_.col < grid_->Grid().FixedCols()) return QAccessible::RowHeader;
  return QAccessible::Cell;
}

QAccessible::State TStringGridCellAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    state.invalid = true;
    return state;
  }
  state.readOnly = true;
  const GridGeometry geometry = grid_->Geometry();
  // A cell partly in view counts as showing. While the grid is hidden, every cell is reported as
  // offscreen.
  state.invisible = state.offscreen = !geometry.IsShowing(cell_);
  if (geometry.IsDataCell(cell_)) {
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    state.focused = grid_->hasFocus() && grid_->Current() == cell_;
  }
  return state;
}

void* TStringGridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
  // A header cell answers null: table positions count the data cells only, so it has none to
  // report.
  if (type == QAccessible::TableCellInterface && grid_ && grid_->Geometry().IsDataCell(cell_)) {
    return static_cast<QAccessibleTableCellInterface*>(this);
  }
  return nullptr;
}

bool TStringGridCellAccessible::isSelected() const {
  return grid_ && grid_->Geometry().IsDataCell(cell_) && grid_->Selection().Contains(cell_);
}

QList<QAccessibleInterface*> TStringGridCellAccessible::columnHeaderCells() const {
  if (!isValid()) return {};
  QList<QAccessibleInterface*> headers;
  // From the top down: with two fixed rows, a cell in column 3 gives the headers at rows 0 and 1
  // of column 3.
  for (int row = 0; row < grid_->Grid().FixedRows(); ++row) headers << Sibling({cell_.col, row});
  return headers;
}

QList<QAccessibleInterface*> TStringGridCellAccessible::rowHeaderCells() const {
  if (!isValid()) return {};
  QList<QAccessibleInterface*> headers;
  for (int col = 0; col < grid_->Grid().FixedCols(); ++col) headers << Sibling({col, cell_.row});
  return headers;
}

int TStringGridCellAccessible::columnIndex() const {
  return grid_ ? GridAccessibility::Of(*grid_).ToTable(cell_).column : -1;
}

int TStringGridCellAccessible::rowIndex() const {
  return grid_ ? GridAccessibility::Of(*grid_).ToTable(cell_).row : -1;
}

// Dereferences grid_, so callers check isValid() first.
QAccessibleInterface* TStringGridCellAccessible::Sibling(GridCell cell) const {
  GridAccessibility& cells = GridAccessibility::Of(*grid_);
  return cells.Child(cells.ChildIndex(cell));
}

}  // namespace mf
