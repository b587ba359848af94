/*
 * Turns a grid model and the user's input into a painted, scrollable table with a current cell and
 * a selected range. Model changes arrive through the observer calls, keys, mouse and wheel through
 * the event handlers; these choose a target cell and hand it to MoveCurrent, which updates the
 * state, scrolls and signals. The range is not stored: it spans anchor_ and current_, which both
 * have to be brought back into the data cells when the counts change. Painting, hit testing and
 * scrolling each take a fresh GridGeometry built from the model's counts and the scroll bars, so
 * it is out of date once either changes. A press and its release are tied together by
 * click_state_, which also decides whether a key raises the click.
 */
#include "app/string_grid_control.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "app/application.h"
#include "app/grid_colors.h"
#include "app/mouse_capture.h"
#include "app/system_colors.h"

namespace mf {
namespace {

constexpr int kTextInset = 3;
// Wheel angle, in Qt's eighths of a degree, that moves the current cell by one.
constexpr int kWheelStep = 120;
const QColor kFocusColor(Qt::red);

// Spacing combining marks are left out, so PaintedText counts them as taking room.
bool IsZeroWidth(char32_t code) {
  const QChar::Category category = QChar::category(code);
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
         category == QChar::Other_Format;
}

// The painter keeps this pen afterwards, so whatever is drawn next has to set its own.
void DrawLine(QPainter& painter, QPoint from, QPoint to, const QColor& color) {
  painter.setPen(color);
  painter.drawLine(from, to);
}

}  // namespace

TStringGridControl::TStringGridControl(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // paintEvent fills the whole viewport itself.
  viewport()->setAutoFillBackground(false);
  grid_.SetObserver(this);
  UpdateScrollBars();
}

// The observer is detached while this object is still whole, since grid_ is destroyed after this
// body. Releasing the capture covers a control destroyed in the middle of a press.
TStringGridControl::~TStringGridControl() {
  grid_.SetObserver(nullptr);
  ReleaseMouseCapture(this);
}

// The model is resized first because the clamp reads its new count. With 5 columns cut to 3, a
// current column of 4 becomes 2. The selection shrinks to the current cell.
void TStringGridControl::SetColCount(int count) {
  grid_.SetColCount(count);
  current_ = anchor_ = ClampToDataCells(current_);
}

void TStringGridControl::SetRowCount(int count) {
  grid_.SetRowCount(count);
  current_ = anchor_ = ClampToDataCells(current_);
}

int TStringGridControl::DefaultRowHeight() const {
  return fontMetrics().height() + 7;
}

// Puts the two corners in order, whichever way the range was extended: anchor column 4, row 5 and
// current column 2, row 7 give columns 2 to 4, rows 5 to 7, both ends included.
GridRange TStringGridControl::Selection() const {
  return {std::min(anchor_.col, current_.col), std::min(anchor_.row, current_.row),
          std::max(anchor_.col, current_.col), std::max(anchor_.row, current_.row)};
}

QRect TStringGridControl::CellRect(int col, int row) const {
  return Geometry().CellRect({col, row});
}

// Reads the stored text, not the displayed one, so a row number drawn in an empty cell is not
// copied. The last row gets its line end too: two rows of two cells give "a\tb\r\nc\td\r\n".
std::string TStringGridControl::SelectionText() const {
  const GridRange range = Selection();
  std::string text;
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int col = range.left; col <= range.right; ++col) {
      if (col > range.left) text += '\t';
      text += grid_.Cells(col, row);
    }
    text += "\r\n";
  }
  return text;
}

GridGeometry TStringGridControl::Geometry() const {
  GridGeometry geometry;
  geometry.col_width = kDefaultColWidth;
  geometry.row_height = DefaultRowHeight();
  geometry.col_count = grid_.ColCount();
  geometry.row_count = grid_.RowCount();
  geometry.fixed_cols = grid_.FixedCols();
  geometry.fixed_rows = grid_.FixedRows();
  geometry.offset = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // While the control is hidden, shown keeps its default value.
  if (isVisible()) geometry.shown = viewport()->rect();
  return geometry;
}

// Has to run whenever the counts or the viewport size change, as the ranges depend on both.
// Narrowing a range can pull the scroll value back, which reaches scrollContentsBy.
void TStringGridControl::UpdateScrollBars() {
  const GridGeometry geometry = Geometry();
  const QSize client = viewport()->size();
  horizontalScrollBar()->setRange(0, geometry.MaxOffsetX(client.width()));
  horizontalScrollBar()->setSingleStep(geometry.col_width);
  // A page is the area beside the header cells, and at least 1 when they fill the viewport: 300
  // pixels with 64 of header give 236.
  horizontalScrollBar()->setPageStep(std::max(1, client.width() - geometry.FixedWidth()));
  verticalScrollBar()->setRange(0, geometry.MaxOffsetY(client.height()));
  verticalScrollBar()->setSingleStep(geometry.row_height);
  verticalScrollBar()->setPageStep(std::max(1, client.height() - geometry.FixedHeight()));
}

// The rectangle is in viewport coordinates at the offset before any scrolling. Scrolling
// vertically leaves its left and right edges valid, so one geometry serves both directions.
void TStringGridControl::ScrollIntoView(GridCell cell) {
  const GridGeometry geometry = Geometry();
  const QRect rect = geometry.CellRect(cell);
  const QSize client = viewport()->size();
  QScrollBar* vertical = verticalScrollBar();
  // A cell partly under the header is brought out by just the hidden part. This test comes first,
  // so a cell taller than the free area shows its top.
  if (rect.top() < geometry.FixedHeight()) {
    vertical->setValue(vertical->value() - (geometry.FixedHeight() - rect.top()));
  } else if (rect.bottom() >= client.height()) {
    // bottom() is the last pixel inside the cell, hence the 1: a cell ending at pixel 209 in a
    // viewport 200 high scrolls by 10.
    vertical->setValue(vertical->value() + rect.bottom() + 1 - client.height());
  }
  QScrollBar* horizontal = horizontalScrollBar();
  if (rect.left() < geometry.FixedWidth()) {
    horizontal->setValue(horizontal->value() - (geometry.FixedWidth() - rect.left()));
  } else if (rect.right() >= client.width()) {
    horizontal->setValue(horizontal->value() + rect.right() + 1 - client.width());
  }
}

// The target must already lie among the data cells, as nothing is clamped here.
void TStringGridControl::MoveCurrent(GridCell target, bool extend) {
  const GridCell anchor = extend ? anchor_ : target;
  // The anchor is compared too, so that moving to the current cell without extending still
  // collapses a larger range.
  if (target == current_ && anchor == anchor_) return;
  const bool moves = target != current_;
  current_ = target;
  anchor_ = anchor;
  ScrollIntoView(target);
  viewport()->update();
  // Both fields are set before the signals, so a slot that reads Current() or Selection() sees the
  // new state.
  if (moves) emit CurrentCellMoved();
  emit SelectionChanged();
}

int TStringGridControl::RowsPerPage() const {
  const GridGeometry geometry = Geometry();
  // Counts whole rows only, and at least one so that the page keys still move: a viewport 205 high
  // with a 20 pixel header and 20 pixel rows gives 9.
  return std::max(1, (viewport()->height() - geometry.FixedHeight()) / geometry.row_height);
}

// Steps may overshoot the grid, since the clamp at the end brings them back. Ctrl matters for Home
// and End only, where it switches from the ends of the row to the ends of the column.
GridCell TStringGridControl::KeyTarget(int key, Qt::KeyboardModifiers modifiers) const {
  const int first_col = grid_.FixedCols();
  const int first_row = grid_.FixedRows();
  const int last_col = grid_.ColCount() - 1;
  const int last_row = grid_.RowCount() - 1;
  const bool ctrl = modifiers & Qt::ControlModifier;
  GridCell target = current_;
  switch (key) {
    case Qt::Key_Left:
      --target.col;
      break;
    case Qt::Key_Right:
      ++target.col;
      break;
    case Qt::Key_Up:
      --target.row;
      break;
    case Qt::Key_Down:
      ++target.row;
      break;
    case Qt::Key_PageUp:
      target.row -= RowsPerPage();
      break;
    case Qt::Key_PageDown:
      target.row += RowsPerPage();
      break;
    case Qt::Key_Home:
      if (ctrl) {
        target.row = first_row;
      } else {
        target.col = first_col;
      }
      break;
    case Qt::Key_End:
      if (ctrl) {
        target.row = last_row;
      } else {
        target.col = last_col;
      }
      break;
    default:
      // keyPressEvent takes an unchanged cell to mean that the key is not used here.
      return current_;
  }
  return ClampToDataCells(target);
}

// std::clamp needs its low bound not to exceed the high one. With 1 fixed column and 1 column in
// all, the last index is 0, so the inner maximum raises the high bound to 1.
GridCell TStringGridControl::ClampToDataCells(GridCell cell) const {
  const int first_col = grid_.FixedCols();
  const int first_row = grid_.FixedRows();
  return {std::clamp(cell.col, first_col, std::max(first_col, grid_.ColCount() - 1)),
          std::clamp(cell.row, first_row, std::max(first_row, grid_.RowCount() - 1))};
}

// MoveCurrent cannot do this, as it either keeps the old anchor or puts it on the target. With the
// current cell at the first data cell, the view scrolls to the start, not the end.
void TStringGridControl::SelectAllDataCells() {
  const GridCell first = ClampToDataCells({0, 0});
  const bool moves = first != current_;
  current_ = first;
  anchor_ = ClampToDataCells({grid_.ColCount() - 1, grid_.RowCount() - 1});
  ScrollIntoView(current_);
  viewport()->update();
  if (moves) emit CurrentCellMoved();
  emit SelectionChanged();
}

void TStringGridControl::RaiseClick() {
  if (on_click_) DispatchGuarded(on_click_);
}

// True during a press in the data zone as well, so arrow keys used while the button is held raise
// the click.
bool TStringGridControl::KeysRaiseClick() const {
  return click_state_ != ClickState::kIgnoring && click_state_ != ClickState::kPressedOutsideData;
}

bool TStringGridControl::ReleaseRaisesClick() const {
  return click_state_ == ClickState::kPressedInData || click_state_ == ClickState::kSelecting;
}

// Changes nothing when no press is under way, so a release that follows a cancelled press leaves
// the state as it is. A press that could not take the focus stays in kIgnoring.
void TStringGridControl::EndPress() {
  if (click_state_ == ClickState::kPressedOutsideData) {
    click_state_ = ClickState::kIgnoring;
  } else if (ReleaseRaisesClick()) {
    click_state_ = ClickState::kArmed;
  }
}

bool TStringGridControl::TakeFocus() {
  if (hasFocus()) return true;
  setFocus(Qt::MouseFocusReason);
  // In an inactive window hasFocus() stays false after setFocus, so the window's own focus widget
  // tells whether the focus was accepted.
  if (window()->focusWidget() != this) return false;
  if (!isActiveWindow()) activateWindow();
  return true;
}

void TStringGridControl::CopyToClipboard() const {
  QApplication::clipboard()->setText(QString::fromStdString(SelectionText()));
}

bool TStringGridControl::event(QEvent* event) {
  if (event->type() == kCancelModeEvent) {
    // Ends the press without raising the click.
    EndPress();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void TStringGridControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TStringGridControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The focus frame is drawn only while the grid has the focus, so gaining or losing it needs a
  // repaint.
  viewport()->update();
  emit FocusGained();
}

void TStringGridControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// Repaints everything instead of shifting pixels, because the header cells stay in place while the
// data cells move.
void TStringGridControl::scrollContentsBy(int dx, int dy) {
  viewport()->update();
  const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // The bars already hold the new values and dx is old minus new, so adding it restores the old
  // offset: from 64 to 128, dx is -64 and the sum is 64.
  emit Scrolled(offset + QPoint(dx, dy));
}

void TStringGridControl::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyToClipboard();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAllDataCells();
    return;
  }
  const GridCell target = KeyTarget(event->key(), event->modifiers());
  if (target == current_) {
    // Nothing moves, and no key edits a cell.
    event->ignore();
    return;
  }
  MoveCurrent(target, event->modifiers() & Qt::ShiftModifier);
  // Raised after the move, so the handler finds the new current cell.
  if (KeysRaiseClick()) RaiseClick();
}

void TStringGridControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Set before the focus is tried, so that a refused press raises no click on release and none
  // from later keys.
  click_state_ = ClickState::kIgnoring;
  if (!TakeFocus()) return;
  // With the capture, the release should reach the grid even when the button goes up outside it.
  SetMouseCapture(this);
  const GridGeometry geometry = Geometry();
  const QPoint point = event->position().toPoint();
  if (!geometry.InDataZone(point)) {
    click_state_ = ClickState::kPressedOutsideData;
    return;
  }
  // Stands if the point lies in the data zone but on no cell; such a press moves nothing yet can
  // raise the click.
  click_state_ = ClickState::kPressedInData;
  if (const std::optional<GridCell> cell = geometry.CellAt(point)) {
    click_state_ = ClickState::kSelecting;
    MoveCurrent(*cell, event->modifiers() & Qt::ShiftModifier);
  }
}

void TStringGridControl::mouseMoveEvent(QMouseEvent* event) {
  if (click_state_ != ClickState::kSelecting || !(event->buttons() & Qt::LeftButton)) return;
  // Beyond the cells the nearest one is taken, so dragging past an edge extends the range and
  // scrolls with it.
  MoveCurrent(Geometry().NearestDataCell(event->position().toPoint()), true);
}

void TStringGridControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (ReleaseRaisesClick() && viewport()->rect().contains(event->position().toPoint())) {
    // The handler runs while the press state and the capture still stand; both end afterwards.
    RaiseClick();
  }
  EndPress();
  ReleaseMouseCapture(this);
}

// Moves the current cell, with the view following, and drops any larger range. Parts of a step are
// kept in wheel_delta_ for the next event.
void TStringGridControl::wheelEvent(QWheelEvent* event) {
  wheel_delta_ += event->angleDelta().y();
  const bool by_column = event->modifiers() & Qt::ControlModifier;
  while (std::abs(wheel_delta_) >= kWheelStep) {
    const int step = wheel_delta_ > 0 ? -1 : 1;
    // The step has the opposite sign to the delta, so this moves the remainder towards zero: 300
    // gives two steps up and leaves 60.
    wheel_delta_ += step * kWheelStep;
    GridCell target = current_;
    (by_column ? target.col : target.row) += step;
    MoveCurrent(ClampToDataCells(target), false);
  }
  event->accept();
}

void TStringGridControl::CellChanged(int col, int row) {
  viewport()->update(Geometry().CellRect({col, row}));
  emit CellWritten({col, row});
}

void TStringGridControl::GridChanged() {
  // The scroll ranges are renewed before GridWritten, so its listeners see an offset that fits the
  // new counts.
  UpdateScrollBars();
  viewport()->update();
  emit GridWritten();
}

QString TStringGridControl::PaintedText(std::string_view text, int width) {
  std::size_t bytes = std::min(text.size(), kPaintedBytes);
  // Cut before a character's first byte, unless the run is not UTF-8.
  for (std::size_t back = 0; back < 3 && bytes < text.size() && bytes > 0; ++back) {
    // text[bytes] is the first byte left out. If it continues a character, the cut moves back, by
    // 3 bytes at most, as a UTF-8 character has no more continuation bytes. A two-byte character
    // at 4095 and 4096 is dropped whole, leaving 4095 bytes.
    if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80) break;
    --bytes;
  }
  QString painted = QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes));
  // A width of 58 keeps 59 characters; a zero or negative width keeps one.
  const qsizetype max_chars = std::max(width, 0) + 1;
  qsizetype chars = 0;
  for (qsizetype i = 0; i < painted.size(); ++i) {
    const bool pair = painted[i].isHighSurrogate() && i + 1 < painted.size();
    const char32_t code =
        pair ? QChar::surrogateToUcs4(painted[i], painted[i + 1]) : painted[i].unicode();
    // Zero-width characters are not counted, so marks that follow the last character kept stay
    // with it.
    if (!IsZeroWidth(code) && ++chars > max_chars) {
      painted.truncate(i);
      break;
    }
    // Steps over the low half of the pair, which was counted with the high one.
    if (pair) ++i;
  }
  return painted;
}

std::string TStringGridControl::DisplayedText(GridCell cell) const {
  std::string number;
  // The copy is made while number still exists, as the view may point into it.
  return std::string(DisplayedView(cell, number));
}

// The view points into the grid's text or into number, so it is good only while both stay
// unchanged. Numbering starts at 1 below the header: with 2 fixed rows, row 5 shows 4.
std::string_view TStringGridControl::DisplayedView(GridCell cell, std::string& number) const {
  const std::string_view text = grid_.CellView(cell.col, cell.row);
  const bool numbered_column = cell.col == 0 && cell.row >= grid_.FixedRows();
  if (!text.empty() || !numbered_column) return text;
  number = std::to_string(cell.row - grid_.FixedRows() + 1);
  return number;
}

void TStringGridControl::PaintCell(QPainter& painter, GridCell cell, const GridGeometry& geometry,
                                   const GridColors& colors) const {
  const QRect rect = geometry.CellRect(cell);
  const bool fixed = !geometry.IsDataCell(cell);
  const bool is_current = cell == current_;
  // The current cell keeps its plain data colours, which sets it apart within a selected range.
  const bool selected = !fixed && !is_current && Selection().Contains(cell);
  // With 1 fixed row, row 1 is plain and row 2 alternate.
  const bool alternate = (cell.row - geometry.fixed_rows) % 2 == 1;
  const CellColors& cell_colors = fixed       ? colors.header
                                  : selected  ? colors.selected
                                  : alternate ? colors.alternate
                                              : colors.data;
  painter.fillRect(rect, cell_colors.background);
  if (fixed) {
    DrawLine(painter, rect.topLeft(), rect.topRight(), colors.header_light_line);
    DrawLine(painter, rect.topLeft(), rect.bottomLeft(), colors.header_light_line);
    // Drawn after the light lines, so the dark ones win at the corners they share.
    DrawLine(painter, rect.topRight(), rect.bottomRight(), colors.header_dark_line);
    DrawLine(painter, rect.bottomLeft(), rect.bottomRight(), colors.header_dark_line);
  } else {
    // The left and top edges are the lines of the neighbouring cells.
    DrawLine(painter, rect.topRight(), rect.bottomRight(), colors.data_line);
    DrawLine(painter, rect.bottomLeft(), rect.bottomRight(), colors.data_line);
  }
  std::string number;
  const QRect text_rect = rect.adjusted(kTextInset, 0, -kTextInset, -1);
  const QString text = PaintedText(DisplayedView(cell, number), text_rect.width());
  if (!text.isEmpty()) {
    painter.setPen(cell_colors.text);
    painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  if (is_current && hasFocus()) {
    painter.setPen(kFocusColor);
    painter.setBrush(Qt::NoBrush);
    // An outline one pixel wide covers one pixel more than the rectangle's size, so taking off 2
    // leaves the right and bottom grid lines visible: in a 64 pixel cell it spans pixels 0 to 62.
    painter.drawRect(rect.adjusted(0, 0, -2, -2));
  }
}

void TStringGridControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  const GridGeometry geometry = Geometry();
  const QRect client = viewport()->rect();
  const GridColors colors = GridColorsFrom(palette(), SystemGradientInactiveCaption());
  // Covers the space that no cell reaches.
  painter.fillRect(client, colors.data.background);
  auto paint_area = [&](QRect area, int first_col, int last_col, int first_row, int last_row) {
    painter.save();
    // The clip keeps a data cell that is scrolled partly under a header from painting over it, and
    // restore() lifts it for the next area.
    painter.setClipRect(area);
    for (int row = first_row; row <= last_row; ++row) {
      for (int col = first_col; col <= last_col; ++col) {
        if (geometry.CellRect({col, row}).intersects(area))
          PaintCell(painter, {col, row}, geometry, colors);
      }
    }
    painter.restore();
  };
  const int fixed_w = geometry.FixedWidth();
  const int fixed_h = geometry.FixedHeight();
  const int last_col = geometry.col_count - 1;
  const int last_row = geometry.row_count - 1;
  const int fixed_cols = geometry.fixed_cols;
  const int fixed_rows = geometry.fixed_rows;
  // The four areas scroll differently: the data cells both ways, the header column vertically, the
  // header row horizontally, the corner not at all. Without fixed rows or columns, the matching
  // loops run from 0 to -1 and paint nothing.
  paint_area(client.adjusted(fixed_w, fixed_h, 0, 0), fixed_cols, last_col, fixed_rows, last_row);
  paint_area(QRect(0, fixed_h, fixed_w, client.height()), 0, fixed_cols - 1, fixed_rows, last_row);
  paint_area(QRect(fixed_w, 0, client.width(), fixed_h), fixed_cols, last_col, 0, fixed_rows - 1);
  paint_area(QRect(0, 0, fixed_w, fixed_h), 0, fixed_cols - 1, 0, fixed_rows - 1);
}

}  // namespace mf
