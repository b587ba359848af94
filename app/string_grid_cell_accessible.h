// What assistive technologies see of one cell of the string grid control. A
// cell of the header row is a column header, a cell of the header column a
// row header (the corner heads the row-number column); the others are table
// cells that know their position among the data cells and their headers.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include "app/grid_geometry.h"

namespace mf {

class TStringGridControl;

class TStringGridCellAccessible : public QAccessibleInterface,
                                  public QAccessibleTableCellInterface {
 public:
  TStringGridCellAccessible(TStringGridControl* grid, GridCell cell);

  GridCell Cell() const { return cell_; }

  // QAccessibleInterface
  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTableCellInterface: data cells only
  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override;
  int rowIndex() const override;
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QAccessibleInterface* Sibling(GridCell cell) const;

  QPointer<TStringGridControl> grid_;
  GridCell cell_;
};

}  // namespace mf
