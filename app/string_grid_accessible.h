// What assistive technologies see of the string grid control: a table of its
// data cells, headed by the cells of the header row and the header column.
// Every cell of the grid is a child, row by row; the table's rows and columns
// count the data cells only. The selected range and the current cell are
// reported as the table's selection and its focused cell.
#pragma once

#include <QAccessibleWidget>
#include <functional>
#include <vector>

#include "app/accessible_grid_changes.h"
#include "app/grid_geometry.h"

namespace mf {

class TStringGridControl;

class TStringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TStringGridAccessible(TStringGridControl* grid);
  ~TStringGridAccessible() override;

  // QAccessibleInterface
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int columnCount() const override;
  int rowCount() const override;
  int selectedCellCount() const override;
  int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QList<int> selectedColumns() const override;
  QList<int> selectedRows() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;
  // The selection follows the current cell; it is not changed from outside.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  // The child indexes of the cells handed out so far, whose states an
  // assistive technology may keep.
  std::vector<int> HandedOutCells() const;

 private:
  TStringGridControl& Control() const;
  void ForgetCells() const;

  // Registered cell interfaces by child index, created when first asked for.
  mutable std::vector<QAccessible::Id> cells_;
};

// The child index of a grid cell.
int ChildIndex(const TStringGridControl& grid, GridCell cell);

// Makes the toolkit use TStringGridAccessible for every string grid control.
void InstallStringGridAccessibility();

// Where the grid's events go: to the toolkit's accessibility while an
// assistive technology listens, or to the sink installed here (an empty
// function restores the toolkit). Returns the sink it replaces.
using AccessibleEventSink = std::function<void(QAccessibleEvent& event)>;
AccessibleEventSink SetAccessibleEventSink(AccessibleEventSink sink);

// Events for assistive technologies, sent only while one listens.
// The current cell has the focus, while the grid has it.
void NotifyCurrentCell(TStringGridControl& grid);
void NotifySelection(TStringGridControl& grid);
// Written cells are announced together once control returns to the event
// loop (see accessible_grid_changes.h).
void NotifyCellChanged(TStringGridControl& grid, GridCell cell);
void NotifyGridChanged(TStringGridControl& grid);
// Cells handed out to an assistive technology that scrolled into or out of
// view since previous_offset are shown or hidden: clients keep a cell's
// showing state, and read a row's showing cells after a jump. Cells not
// handed out are read afresh when asked for.
void NotifyScrolled(TStringGridControl& grid, QPoint previous_offset);
// One table model change over the range; the current cell's new name too
// when it lies there and the grid has the focus. Cells have no value
// interface, so no value change is sent.
void SendGridChange(TStringGridControl& grid, GridChangeRange range);

}  // namespace mf
