// What assistive technologies learn of a string grid control, in one place:
// the cell interfaces handed out, the conversion from grid cells to the
// table's cells, and the events sent while an assistive technology listens.
// The table counts the data cells only, as the toolkit's item views do: the
// header row and the header column are its headers, announced as such.
#pragma once

#include <QAccessible>
#include <QPoint>
#include <functional>
#include <optional>
#include <vector>

#include "app/grid_geometry.h"

class QAccessibleEvent;
class QAccessibleInterface;

namespace mf {

class TStringGridControl;

// A cell of the table: its data row and column, headers left out.
struct TableCell {
  int row = 0;
  int column = 0;
};

class GridAccessibility : public QObject {
  Q_OBJECT

 public:
  // The grid's accessibility, made on first use as a child of the grid that
  // follows its signals; the toolkit then makes TStringGridAccessible for it.
  static GridAccessibility& Of(TStringGridControl& grid);
  ~GridAccessibility() override;

  // The one conversion between grid cells and the table's cells.
  TableCell ToTable(GridCell cell) const;
  GridCell FromTable(TableCell cell) const;

  // Every grid cell is a child of the table, row by row, headers included.
  int ChildCount() const;
  int ChildIndex(GridCell cell) const;
  GridCell ChildCell(int index) const;
  // The child's interface, registered with the toolkit when first asked for.
  QAccessibleInterface* Child(int index);

  // The current cell takes the focus, while the grid has it; once the grid
  // gains it, after the toolkit's focus event for the whole grid, which
  // follows, and only then.
  void CurrentCellMoved();
  void FocusGained();
  void SelectionChanged();
  // Written cells are announced together once control returns to the event
  // loop: one table model change over the data cells written, and a header
  // change when a header's text changed.
  void CellChanged(GridCell cell);
  void GridChanged();
  // Where the events go in place of the toolkit, which drops them while no
  // assistive technology is active: a test reads them there.
  using EventSink = std::function<void(QAccessibleEvent& event)>;
  void SetEventSink(EventSink sink) { sink_ = std::move(sink); }

  // Cells handed out that scrolled into or out of view since previous_offset
  // are shown or hidden: clients keep a cell's showing state, and read a
  // row's showing cells after a jump.
  void Scrolled(QPoint previous_offset);

 private:
  explicit GridAccessibility(TStringGridControl& grid);
  bool Listening() const;
  void Send(QAccessibleEvent& event) const;
  void Add(GridRange range);
  void Announce();
  // Whether a header cell's text differs from the one last seen here.
  bool HeaderChanged(GridCell cell);
  void Forget();

  TStringGridControl& grid_;
  // Registered cell interfaces by child index, 0 where none was asked for.
  std::vector<QAccessible::Id> cells_;
  std::optional<GridRange> pending_;
  bool focus_queued_ = false;
  // Hashes of the header cells' texts by child index, as last announced.
  std::vector<std::size_t> headers_;
  EventSink sink_;
};

}  // namespace mf
