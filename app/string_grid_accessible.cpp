/*
 * Answers the toolkit's accessibility queries from the control's current state and keeps no copy
 * of it. Two numberings meet here: table methods take data rows and columns, while children are
 * numbered over all grid cells. A table position therefore goes through FromTable to a grid cell,
 * through ChildIndex to a child number, and through child() to the interface held by the control's
 * GridAccessibility. The selection and the current cell are grid cells already and skip the first
 * step.
 */
#include "app/string_grid_accessible.h"

#include "app/grid_accessibility.h"
#include "app/string_grid_cell_accessible.h"
#include "app/string_grid_control.h"

namespace mf {
TStringGridAccessible::TStringGridAccessible(TStringGridControl* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

TStringGridControl& TStringGridAccessible::Control() const {
  return *static_cast<TStringGridControl*>(widget());
}

GridAccessibility& TStringGridAccessible::Cells() const {
  return GridAccessibility::Of(Control());
}

QString TStringGridAccessible::text(QAccessible::Text t) const {
  // The control's own name as it stands, without the base class's fallbacks for an empty one.
  if (t == QAccessible::Name) return Control().accessibleName();
  return QAccessibleWidget::text(t);
}

QAccessible::State TStringGridAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiSelectable = true;
  state.extSelectable = true;
  return state;
}

int TStringGridAccessible::childCount() const {
  return Cells().ChildCount();
}

QAccessibleInterface* TStringGridAccessible::child(int index) const {
  return Cells().Child(index);
}

int TStringGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* cell = dynamic_cast<const TStringGridCellAccessible*>(child);
  // A cell's parent is the interface of its own grid, so a cell of another grid gives -1, as does
  // a null child or one that is no grid cell.
  if (!cell || cell->parent() != this) return -1;
  return Cells().ChildIndex(cell->Cell());
}

QAccessibleInterface* TStringGridAccessible::childAt(int x, int y) const {
  const GridGeometry geometry = Control().Geometry();
  const QPoint point = Control().viewport()->mapFromGlobal(QPoint(x, y));
  // CellAt does not look at the client area, so a point outside it is ruled out first; otherwise a
  // cell scrolled out of view could be found. While the grid is hidden, shown is empty and no
  // point finds a cell.
  const std::optional<GridCell> cell =
      geometry.shown.contains(point) ? geometry.CellAt(point) : std::nullopt;
  return cell ? child(Cells().ChildIndex(*cell)) : nullptr;
}

QAccessibleInterface* TStringGridAccessible::focusChild() const {
  if (!Control().hasFocus()) return nullptr;
  return child(Cells().ChildIndex(Control().Current()));
}

void* TStringGridAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* TStringGridAccessible::cellAt(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
  return child(Cells().ChildIndex(Cells().FromTable({row, column})));
}

int TStringGridAccessible::columnCount() const {
  return Control().Grid().ColCount() - Control().Grid().FixedCols();
}

int TStringGridAccessible::rowCount() const {
  return Control().Grid().RowCount() - Control().Grid().FixedRows();
}

int TStringGridAccessible::selectedCellCount() const {
  const GridRange range = Control().Selection();
  // Both corners belong to the range: columns 1 to 3 and rows 2 to 3 make 3 * 2 = 6 cells.
  return (range.right - range.left + 1) * (range.bottom - range.top + 1);
}

QString TStringGridAccessible::columnDescription(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  // The text comes from grid row 0, even with several fixed rows. Only the column of the converted
  // cell is used, so the table row passed in does not matter.
  return QString::fromStdString(Control().DisplayedText({Cells().FromTable({0, column}).col, 0}));
}

QString TStringGridAccessible::rowDescription(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return QString::fromStdString(Control().DisplayedText({0, Cells().FromTable({row, 0}).row}));
}

// Asks for the interface of each selected cell, which registers those not asked for before, so the
// cost grows with the selection.
QList<QAccessibleInterface*> TStringGridAccessible::selectedCells() const {
  const GridRange range = Control().Selection();
  QList<QAccessibleInterface*> cells;
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int col = range.left; col <= range.right; ++col) {
      cells << child(Cells().ChildIndex({col, row}));
    }
  }
  return cells;
}

QList<int> TStringGridAccessible::selectedColumns() const {
  QList<int> columns;
  for (int column = 0; column < columnCount(); ++column) {
    if (isColumnSelected(column)) columns << column;
  }
  return columns;
}

QList<int> TStringGridAccessible::selectedRows() const {
  QList<int> rows;
  for (int row = 0; row < rowCount(); ++row) {
    if (isRowSelected(row)) rows << row;
  }
  return rows;
}

// The selection is a single rectangle, so it covers the whole column when it holds the column's
// first and last data cells: with ten data rows, table rows 0 and 9.
bool TStringGridAccessible::isColumnSelected(int column) const {
  const GridRange range = Control().Selection();
  const GridCell top = Cells().FromTable({0, column});
  const GridCell bottom = Cells().FromTable({rowCount() - 1, column});
  return range.Contains(top) && range.Contains(bottom);
}

bool TStringGridAccessible::isRowSelected(int row) const {
  const GridRange range = Control().Selection();
  const GridCell left = Cells().FromTable({row, 0});
  const GridCell right = Cells().FromTable({row, columnCount() - 1});
  return range.Contains(left) && range.Contains(right);
}

}  // namespace mf
