// The string grid control: paints a grid model, keeps a current cell and one
// selected range, scrolls, and raises its click event under the grid's rules.
// The cells cannot be edited. It is not a QTableView: its click rules, its
// one selected range and the row numbers drawn in empty cells would each
// mean overriding a view, a selection model or a delegate, more code than
// painting the cells here.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/grid_geometry.h"
#include "grid/grid_observer.h"
#include "grid/string_grid.h"

namespace mf {

struct GridColors;

class TStringGridControl : public QAbstractScrollArea, private GridObserver {
  Q_OBJECT

 public:
  static constexpr int kDefaultColWidth = 64;

  explicit TStringGridControl(QWidget* parent = nullptr);
  ~TStringGridControl() override;

  TStringGrid& Grid() noexcept { return grid_; }
  const TStringGrid& Grid() const noexcept { return grid_; }
  void SetColCount(int count);
  void SetRowCount(int count);

  GridCell Current() const noexcept { return current_; }
  GridRange Selection() const;
  // The cell's rectangle in the coordinates of the cell area (viewport()).
  QRect CellRect(int col, int row) const;
  // Where the cells lie at the current scroll offset.
  GridGeometry Geometry() const;

  // The cell's text as shown: a row number in an empty cell of column 0.
  std::string DisplayedText(GridCell cell) const;
  // The leading part of a text that a cell width pixels wide can show: at
  // most kPaintedBytes converted (a cell's worth of characters behind a
  // thousand zero-width ones), and of them as many characters that take
  // room as pixels, and one more. A glyph that takes room is at least a pixel
  // wide, so the clipped drawing looks as the whole text's would; bytes that
  // are not UTF-8 take room, as they are drawn.
  static constexpr std::size_t kPaintedBytes = 4096;
  static QString PaintedText(std::string_view text, int width);

  void SetOnClick(std::function<void()> on_click) { on_click_ = std::move(on_click); }

 signals:
  // What the grid's accessibility follows.
  void CurrentCellMoved();
  void SelectionChanged();
  void FocusGained();
  void CellWritten(mf::GridCell cell);
  void GridWritten();
  void Scrolled(QPoint previous_offset);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int DefaultRowHeight() const;
  // The selected range as text: cells separated by TAB, rows ended by CR LF.
  std::string SelectionText() const;

  void CellChanged(int col, int row) override;
  void GridChanged() override;

  void UpdateScrollBars();
  void ScrollIntoView(GridCell cell);
  // Makes target the current cell; extending keeps the anchor, else target
  // is alone selected.
  void MoveCurrent(GridCell target, bool extend);
  GridCell KeyTarget(int key, Qt::KeyboardModifiers modifiers) const;
  GridCell ClampToDataCells(GridCell cell) const;
  int RowsPerPage() const;
  // The current cell goes to the first data cell, the anchor to the last.
  void SelectAllDataCells();
  void RaiseClick();
  void EndPress();
  void CopyToClipboard() const;

  // DisplayedText without a copy; number holds a row number shown.
  std::string_view DisplayedView(GridCell cell, std::string& number) const;
  void PaintCell(QPainter& painter, GridCell cell, const GridGeometry& geometry,
                 const GridColors& colors) const;

  TStringGrid grid_;
  GridCell current_{1, 1};
  GridCell anchor_{1, 1};
  // Where the click event may come from. A left press sets the state, its
  // release (or a cancelled mouse mode) ends the press:
  //   kArmed         no press; keys raise the click. The state at creation.
  //   kIgnoring      no press; keys raise no click: the last press was
  //                  outside the data zone, or could not take the focus.
  //   kPressedOutsideData  a press outside the data zone; its release
  //                  raises no click and goes to kIgnoring.
  //   kPressedInData a press in the data zone off the cells; a release
  //                  inside the grid raises the click, then kArmed.
  //   kSelecting     a press on a data cell; dragging extends the range,
  //                  and the release is that of kPressedInData.
  enum class ClickState { kArmed, kIgnoring, kPressedOutsideData, kPressedInData, kSelecting };
  bool KeysRaiseClick() const;
  bool ReleaseRaisesClick() const;
  // Focuses the grid within its window and activates the window, as a press
  // on it does under a window manager; false when the grid cannot take it.
  bool TakeFocus();

  ClickState click_state_ = ClickState::kArmed;
  int wheel_delta_ = 0;
  std::function<void()> on_click_;
};

}  // namespace mf
