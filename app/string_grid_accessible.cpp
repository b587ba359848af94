#include "app/string_grid_accessible.h"

#include <algorithm>
#include <utility>

#include "app/string_grid_cell_accessible.h"
#include "app/string_grid_control.h"

namespace mf {
namespace {

AccessibleEventSink& InstalledSink() {
  static AccessibleEventSink sink;
  return sink;
}

bool Listening() {
  return InstalledSink() || QAccessible::isActive();
}

void Send(QAccessibleEvent& event) {
  if (const AccessibleEventSink& sink = InstalledSink()) {
    sink(event);
  } else {
    QAccessible::updateAccessibility(&event);
  }
}

QAccessibleInterface* CreateForStringGrid(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TStringGridControl::staticMetaObject.className())) return nullptr;
  auto* grid = qobject_cast<TStringGridControl*>(object);
  return grid ? new TStringGridAccessible(grid) : nullptr;
}

}  // namespace

TStringGridAccessible::TStringGridAccessible(TStringGridControl* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

TStringGridAccessible::~TStringGridAccessible() {
  ForgetCells();
}

TStringGridControl& TStringGridAccessible::Control() const {
  return *static_cast<TStringGridControl*>(widget());
}

void TStringGridAccessible::ForgetCells() const {
  for (const QAccessible::Id id : cells_) {
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }
  cells_.clear();
}

QString TStringGridAccessible::text(QAccessible::Text t) const {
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
  return Control().Grid().ColCount() * Control().Grid().RowCount();
}

QAccessibleInterface* TStringGridAccessible::child(int index) const {
  const int count = childCount();
  if (index < 0 || index >= count) return nullptr;
  // Cells made for other dimensions are dropped once the grid is resized.
  if (cells_.size() != static_cast<std::size_t>(count)) {
    ForgetCells();
    cells_.assign(count, 0);
  }
  QAccessible::Id& id = cells_[index];
  if (id == 0) {
    const int cols = Control().Grid().ColCount();
    // Qt owns a registered interface and deletes it when it is unregistered.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    id = QAccessible::registerAccessibleInterface(
        new TStringGridCellAccessible(&Control(), {index % cols, index / cols}));
  }
  return QAccessible::accessibleInterface(id);
}

int TStringGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* cell = dynamic_cast<const TStringGridCellAccessible*>(child);
  if (!cell || cell->parent() != this) return -1;
  return ChildIndex(Control(), cell->Cell());
}

QAccessibleInterface* TStringGridAccessible::childAt(int x, int y) const {
  TStringGridControl& grid = Control();
  const QPoint point = grid.viewport()->mapFromGlobal(QPoint(x, y));
  if (!grid.viewport()->rect().contains(point)) return nullptr;
  // Fixed cells lie over the scrolled ones, so they are looked at first.
  const int fixed_rows = grid.Grid().FixedRows();
  const int fixed_cols = grid.Grid().FixedCols();
  for (const bool fixed_pass : {true, false}) {
    for (int row = 0; row < grid.Grid().RowCount(); ++row) {
      for (int col = 0; col < grid.Grid().ColCount(); ++col) {
        const bool fixed = row < fixed_rows || col < fixed_cols;
        if (fixed == fixed_pass && grid.CellRect(col, row).contains(point)) {
          return child(ChildIndex(grid, {col, row}));
        }
      }
    }
  }
  return nullptr;
}

QAccessibleInterface* TStringGridAccessible::focusChild() const {
  if (!Control().hasFocus()) return nullptr;
  return child(ChildIndex(Control(), Control().Current()));
}

void* TStringGridAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* TStringGridAccessible::cellAt(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
  const GridCell cell{column + Control().Grid().FixedCols(), row + Control().Grid().FixedRows()};
  return child(ChildIndex(Control(), cell));
}

int TStringGridAccessible::columnCount() const {
  return Control().Grid().ColCount() - Control().Grid().FixedCols();
}

int TStringGridAccessible::rowCount() const {
  return Control().Grid().RowCount() - Control().Grid().FixedRows();
}

int TStringGridAccessible::selectedCellCount() const {
  const GridRange range = Control().Selection();
  return (range.right - range.left + 1) * (range.bottom - range.top + 1);
}

QString TStringGridAccessible::columnDescription(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  return QString::fromStdString(
      Control().DisplayedText({column + Control().Grid().FixedCols(), 0}));
}

QString TStringGridAccessible::rowDescription(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return QString::fromStdString(Control().DisplayedText({0, row + Control().Grid().FixedRows()}));
}

QList<QAccessibleInterface*> TStringGridAccessible::selectedCells() const {
  const GridRange range = Control().Selection();
  QList<QAccessibleInterface*> cells;
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int col = range.left; col <= range.right; ++col) {
      cells << child(ChildIndex(Control(), {col, row}));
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

bool TStringGridAccessible::isColumnSelected(int column) const {
  const GridRange range = Control().Selection();
  const int col = column + Control().Grid().FixedCols();
  return col >= range.left && col <= range.right && range.top == Control().Grid().FixedRows() &&
         range.bottom == Control().Grid().RowCount() - 1;
}

bool TStringGridAccessible::isRowSelected(int row) const {
  const GridRange range = Control().Selection();
  const int grid_row = row + Control().Grid().FixedRows();
  return grid_row >= range.top && grid_row <= range.bottom &&
         range.left == Control().Grid().FixedCols() &&
         range.right == Control().Grid().ColCount() - 1;
}

std::vector<int> TStringGridAccessible::HandedOutCells() const {
  std::vector<int> indexes;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i] != 0) indexes.push_back(static_cast<int>(i));
  }
  return indexes;
}

int ChildIndex(const TStringGridControl& grid, GridCell cell) {
  return cell.row * grid.Grid().ColCount() + cell.col;
}

void InstallStringGridAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&CreateForStringGrid);
    return true;
  }();
  (void)installed;
}

AccessibleEventSink SetAccessibleEventSink(AccessibleEventSink sink) {
  return std::exchange(InstalledSink(), std::move(sink));
}

void NotifyCurrentCell(TStringGridControl& grid) {
  if (!Listening() || !grid.hasFocus()) return;
  QAccessibleEvent focus(&grid, QAccessible::Focus);
  focus.setChild(ChildIndex(grid, grid.Current()));
  Send(focus);
}

void NotifySelection(TStringGridControl& grid) {
  if (!Listening()) return;
  QAccessibleEvent selection(&grid, QAccessible::SelectionWithin);
  Send(selection);
}

void NotifyCellChanged(TStringGridControl& grid, GridCell cell) {
  if (Listening()) AccessibleGridChanges::Of(grid).Add({cell, cell});
}

void NotifyGridChanged(TStringGridControl& grid) {
  if (!Listening()) return;
  const GridCell last{grid.Grid().ColCount() - 1, grid.Grid().RowCount() - 1};
  AccessibleGridChanges::Of(grid).Add({{0, 0}, last});
}

void NotifyScrolled(TStringGridControl& grid, QPoint previous_offset) {
  if (!Listening()) return;
  const auto* table =
      dynamic_cast<const TStringGridAccessible*>(QAccessible::queryAccessibleInterface(&grid));
  if (!table) return;
  const GridGeometry now = grid.Geometry();
  GridGeometry before = now;
  before.offset = previous_offset;
  const QRect shown = grid.viewport()->rect();
  const int cols = grid.Grid().ColCount();
  for (const int index : table->HandedOutCells()) {
    const GridCell cell{index % cols, index / cols};
    const bool showing = shown.intersects(now.CellRect(cell));
    if (showing == shown.intersects(before.CellRect(cell))) continue;
    QAccessibleEvent event(&grid, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    event.setChild(index);
    Send(event);
  }
}

void SendGridChange(TStringGridControl& grid, GridChangeRange range) {
  if (!Listening()) return;
  // The grid may have shrunk since the cells were written.
  range.last.col = std::min(range.last.col, grid.Grid().ColCount() - 1);
  range.last.row = std::min(range.last.row, grid.Grid().RowCount() - 1);
  if (range.last.col < range.first.col || range.last.row < range.first.row) return;
  QAccessibleTableModelChangeEvent change(&grid, QAccessibleTableModelChangeEvent::DataChanged);
  change.setFirstRow(range.first.row);
  change.setFirstColumn(range.first.col);
  change.setLastRow(range.last.row);
  change.setLastColumn(range.last.col);
  Send(change);
  if (!grid.hasFocus() || !range.Contains(grid.Current())) return;
  QAccessibleEvent name(&grid, QAccessible::NameChanged);
  name.setChild(ChildIndex(grid, grid.Current()));
  Send(name);
}

}  // namespace mf
