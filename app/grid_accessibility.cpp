/*
 * Translates the grid control's signals into accessibility events and keeps the ids of the cell
 * interfaces that were asked for. Selection, scrolling and current-cell moves are sent at once, a
 * focus gain after one queued step, and cell writes are merged in pending_ until Announce sends
 * them together. Child indexes count the cells row by row with the headers included, while table
 * coordinates start after the headers. Events leave through Send, which prefers sink_ to the
 * toolkit.
 */
#include "app/grid_accessibility.h"

#include <QAccessibleInterface>
#include <algorithm>
#include <functional>
#include <string_view>

#include "app/string_grid_accessible.h"
#include "app/string_grid_cell_accessible.h"
#include "app/string_grid_control.h"

namespace mf {
namespace {

// Covers both ranges and whatever lies between them, so the announced range can include cells that
// were not written.
GridRange Union(const GridRange& a, const GridRange& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

QAccessibleInterface* CreateForStringGrid(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TStringGridControl::staticMetaObject.className())) return nullptr;
  auto* grid = qobject_cast<TStringGridControl*>(object);
  return grid ? new TStringGridAccessible(grid) : nullptr;
}

// Both ends are inclusive: a single cell has left equal to right, and clipping everything away
// leaves an end before its start.
bool Empty(const GridRange& range) {
  return range.right < range.left || range.bottom < range.top;
}

}  // namespace

// A sink counts as a listener even when no assistive technology is active.
bool GridAccessibility::Listening() const {
  return sink_ || QAccessible::isActive();
}

void GridAccessibility::Send(QAccessibleEvent& event) const {
  if (sink_) {
    sink_(event);
  } else {
    QAccessible::updateAccessibility(&event);
  }
}

// The object is created as a child of the grid, which therefore deletes it; later calls find it by
// its type among the direct children.
GridAccessibility& GridAccessibility::Of(TStringGridControl& grid) {
  auto* made = grid.findChild<GridAccessibility*>(QString(), Qt::FindDirectChildrenOnly);
  return made ? *made : *new GridAccessibility(grid);
}

GridAccessibility::GridAccessibility(TStringGridControl& grid) : QObject(&grid), grid_(grid) {
  // The one place where the toolkit learns of the grid's interfaces.
  static const bool installed = (QAccessible::installFactory(&CreateForStringGrid), true);
  (void)installed;
  connect(&grid, &TStringGridControl::CurrentCellMoved, this, &GridAccessibility::CurrentCellMoved);
  connect(&grid, &TStringGridControl::SelectionChanged, this, &GridAccessibility::SelectionChanged);
  connect(&grid, &TStringGridControl::FocusGained, this, &GridAccessibility::FocusGained);
  connect(&grid, &TStringGridControl::CellWritten, this, &GridAccessibility::CellChanged);
  connect(&grid, &TStringGridControl::GridWritten, this, &GridAccessibility::GridChanged);
  connect(&grid, &TStringGridControl::Scrolled, this, &GridAccessibility::Scrolled);
}

GridAccessibility::~GridAccessibility() {
  Forget();
}

// With one fixed row and one fixed column, grid column 1, row 1 becomes table row 0, column 0.
// Header cells come out negative, so callers clip them off first or must expect that.
TableCell GridAccessibility::ToTable(GridCell cell) const {
  return {cell.row - grid_.Grid().FixedRows(), cell.col - grid_.Grid().FixedCols()};
}

GridCell GridAccessibility::FromTable(TableCell cell) const {
  return {cell.column + grid_.Grid().FixedCols(), cell.row + grid_.Grid().FixedRows()};
}

int GridAccessibility::ChildCount() const {
  return grid_.Grid().ColCount() * grid_.Grid().RowCount();
}

// With 5 columns, the cell in column 2, row 3 has index 3 * 5 + 2 = 17.
int GridAccessibility::ChildIndex(GridCell cell) const {
  return cell.row * grid_.Grid().ColCount() + cell.col;
}

// Reverses ChildIndex: with 5 columns, 17 gives column 17 % 5 = 2 and row 17 / 5 = 3. There must
// be at least one column.
GridCell GridAccessibility::ChildCell(int index) const {
  const int cols = grid_.Grid().ColCount();
  return {index % cols, index / cols};
}

QAccessibleInterface* GridAccessibility::Child(int index) {
  const int count = ChildCount();
  if (index < 0 || index >= count) return nullptr;
  // Cells made for other dimensions are dropped once the grid is resized.
  if (cells_.size() != static_cast<std::size_t>(count)) {
    // The old interfaces have to be deleted before their ids are overwritten, or nothing here
    // could reach them again.
    Forget();
    cells_.assign(count, 0);
  }
  // Zero marks a cell whose interface has not been asked for yet. It is made on first request, so
  // a large grid costs only the cells that are visited.
  QAccessible::Id& id = cells_[index];
  if (id == 0) {
    // Qt owns a registered interface and deletes it when it is unregistered.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    id = QAccessible::registerAccessibleInterface(
        new TStringGridCellAccessible(&grid_, ChildCell(index)));
  }
  return QAccessible::accessibleInterface(id);
}

void GridAccessibility::Forget() {
  for (const QAccessible::Id id : cells_) {
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }
  cells_.clear();
}

// Puts the focus event off to the event loop and folds repeated gains into one. CurrentCellMoved
// stays silent meanwhile, so the one event names the cell that is current when the queued call
// runs.
void GridAccessibility::FocusGained() {
  if (focus_queued_) return;
  focus_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared first, as CurrentCellMoved returns at once while it is set.
        focus_queued_ = false;
        CurrentCellMoved();
      },
      Qt::QueuedConnection);
}

void GridAccessibility::CurrentCellMoved() {
  // The focus is tested at this moment, so a grid that lost it before the queued call ran
  // announces nothing.
  if (focus_queued_ || !Listening() || !grid_.hasFocus()) return;
  QAccessibleEvent focus(&grid_, QAccessible::Focus);
  focus.setChild(ChildIndex(grid_.Current()));
  Send(focus);
}

void GridAccessibility::SelectionChanged() {
  if (!Listening()) return;
  QAccessibleEvent selection(&grid_, QAccessible::SelectionWithin);
  Send(selection);
}

void GridAccessibility::CellChanged(GridCell cell) {
  Add({cell.col, cell.row, cell.col, cell.row});
}

void GridAccessibility::GridChanged() {
  Add({0, 0, grid_.Grid().ColCount() - 1, grid_.Grid().RowCount() - 1});
}

void GridAccessibility::Scrolled(QPoint previous_offset) {
  if (!Listening()) return;
  const GridGeometry now = grid_.Geometry();
  GridGeometry before = now;
  // The old view is the present geometry with only the offset put back, so the two tests below
  // differ by the scrolling alone.
  before.offset = previous_offset;
  for (std::size_t index = 0; index < cells_.size(); ++index) {
    // Cells without an interface are unknown to listeners and need no event.
    if (cells_[index] == 0) continue;
    const GridCell cell = ChildCell(static_cast<int>(index));
    const bool showing = now.IsShowing(cell);
    if (showing == before.IsShowing(cell)) continue;
    QAccessibleEvent event(&grid_, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    event.setChild(static_cast<int>(index));
    Send(event);
  }
}

void GridAccessibility::Add(GridRange range) {
  if (!pending_) {
    // Queued on this object: dropped with it, and it goes with the grid.
    QMetaObject::invokeMethod(
        this, [this] { Announce(); }, Qt::QueuedConnection);
  }
  // The first range is taken as it is; later ones widen it until Announce runs.
  pending_ = pending_ ? Union(*pending_, range) : range;
}

// Compares hashes, so no header text is stored. A new table starts with the hash of the empty
// string: the first non-empty text counts as a change, while writing an empty header does not. The
// new hash is stored on each call, so a second call for the same text returns false.
bool GridAccessibility::HeaderChanged(GridCell cell) {
  const std::size_t count = static_cast<std::size_t>(ChildCount());
  if (headers_.size() != count) headers_.assign(count, std::hash<std::string_view>{}({}));
  std::size_t& known = headers_[static_cast<std::size_t>(ChildIndex(cell))];
  const std::size_t now = std::hash<std::string_view>{}(grid_.Grid().CellView(cell.col, cell.row));
  const bool changed = now != known;
  known = now;
  return changed;
}

void GridAccessibility::Announce() {
  if (!pending_) return;
  GridRange range = *pending_;
  // Emptied before any event goes out, so that a write made while sending queues a new
  // announcement.
  pending_.reset();
  // The grid may have shrunk since the cells were written.
  const TStringGrid& grid = grid_.Grid();
  // A range up to column 9 in a grid now 5 columns wide ends at column 4.
  range.right = std::min(range.right, grid.ColCount() - 1);
  range.bottom = std::min(range.bottom, grid.RowCount() - 1);
  if (Empty(range)) return;
  // The header row, corner included, heads the columns; the header column
  // below it the rows. Every header written is remembered, listened to or not.
  bool columns = false;
  bool rows = false;
  for (int row = range.top; row < std::min(range.bottom + 1, grid.FixedRows()); ++row) {
    // The operator |= does not short-circuit, unlike ||, so HeaderChanged still updates the
    // remaining headers after the first change is found.
    for (int col = range.left; col <= range.right; ++col) columns |= HeaderChanged({col, row});
  }
  for (int col = range.left; col < std::min(range.right + 1, grid.FixedCols()); ++col) {
    // Starts below the fixed rows, because the corner cells were already counted with the column
    // headers.
    for (int row = std::max(range.top, grid.FixedRows()); row <= range.bottom; ++row) {
      rows |= HeaderChanged({col, row});
    }
  }
  if (!Listening()) return;
  if (columns) {
    QAccessibleEvent headers(&grid_, QAccessible::TableColumnHeaderChanged);
    Send(headers);
  }
  if (rows) {
    QAccessibleEvent headers(&grid_, QAccessible::TableRowHeaderChanged);
    Send(headers);
  }
  // Cuts the headers off. If only row 0 was written under one fixed row, top becomes 1 and bottom
  // stays 0, so the range is empty and no data change is sent.
  const GridRange data{std::max(range.left, grid.FixedCols()),
                       std::max(range.top, grid.FixedRows()), range.right, range.bottom};
  if (Empty(data)) return;
  const TableCell first = ToTable({data.left, data.top});
  const TableCell last = ToTable({data.right, data.bottom});
  QAccessibleTableModelChangeEvent change(&grid_, QAccessibleTableModelChangeEvent::DataChanged);
  change.setFirstRow(first.row);
  change.setFirstColumn(first.column);
  change.setLastRow(last.row);
  change.setLastColumn(last.column);
  Send(change);
  // Cells have no value interface: the focused cell's new text is a new name.
  if (!grid_.hasFocus() || !data.Contains(grid_.Current())) return;
  QAccessibleEvent name(&grid_, QAccessible::NameChanged);
  name.setChild(ChildIndex(grid_.Current()));
  Send(name);
}

}  // namespace mf
