/*
 * Drives the grid of the main window with simulated keys, mouse and wheel, then reads back the
 * current cell, the selection, the header labels, the painted pixels and the clipboard. The header
 * row doubles as a probe: it starts empty and is filled by certain moves and clicks, so a test
 * blanks a header cell, acts, and looks whether the label came back. Mouse positions and pixels
 * are in the coordinates of CellArea(), which CellRect and CellCentre also use. Steps within a
 * test build on each other, since they share one window. PaintedTextTest alone needs no window and
 * checks the text conversion by itself.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "app/grid_colors.h"
#include "app/system_colors.h"
#include "base/exceptions.h"
#include "window_fixture.h"

namespace mf {
namespace {

using GridControlTest = WindowFixture;

TEST_F(GridControlTest, StartState) {
  // One header column and three data columns; likewise 51 rows are one header row and 50 data
  // rows, so data cells run from (1, 1) to (3, 50).
  EXPECT_EQ(grid_->Grid().ColCount(), 4);
  EXPECT_EQ(grid_->Grid().RowCount(), 51);
  EXPECT_TRUE(grid_->hasFocus());
  EXPECT_EQ(grid_->Current(), (GridCell{1, 1}));
  EXPECT_EQ(HeaderRow(), kEmptyHeader);
  EXPECT_EQ(grid_->CellRect(2, 0).width(), 64);
  // Rows fit their text, headers as tall as data rows.
  EXPECT_GT(grid_->CellRect(1, 1).height(), grid_->fontMetrics().height());
  EXPECT_EQ(grid_->CellRect(1, 0).height(), grid_->CellRect(1, 1).height());
  EXPECT_TRUE(grid_->verticalScrollBar()->isVisible());
  EXPECT_FALSE(grid_->horizontalScrollBar()->isVisible());
}

TEST_F(GridControlTest, PaintsNumbersAlternateRowsHeadersAndFocus) {
  const QImage image = CellArea()->grab().toImage();
  auto colour_at = [&](int col, int row) {
    // 40 pixels right and 3 down is inside a 64-pixel column but clear of the row number, so
    // column 0 also yields its background.
    return image.pixelColor(grid_->CellRect(col, row).topLeft() + QPoint(40, 3));
  };
  // Computed from the live palette and system colour instead of fixed values, so the expectation
  // follows the theme of the machine.
  const GridColors colors = GridColorsFrom(grid_->palette(), SystemGradientInactiveCaption());
  EXPECT_EQ(colour_at(2, 2), colors.alternate.background);
  EXPECT_NE(colors.alternate.background, colors.data.background);
  EXPECT_EQ(colour_at(2, 3), grid_->palette().color(QPalette::Base));
  EXPECT_EQ(colour_at(2, 0), grid_->palette().color(QPalette::Button));
  EXPECT_EQ(colour_at(0, 2), grid_->palette().color(QPalette::Button));
  const QRect current = grid_->CellRect(1, 1);
  // The frame of the current cell is drawn on the cell's own topmost pixel row.
  EXPECT_EQ(image.pixelColor(current.topLeft() + QPoint(20, 0)), QColor(Qt::red));

  // Row numbers are drawn in column 0 below the header: its cells hold no
  // text, yet something dark is painted there.
  auto has_ink = [&](QRect cell) {
    // The outermost pixels are skipped, as they hold lines and the focus frame. Lightness under
    // 100 means text: silver has 192 and pure red 127. This presumes a light palette, since a dark
    // background would count as ink everywhere.
    for (int x = cell.left() + 1; x < cell.right(); ++x)
      for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        if (image.pixelColor(x, y).lightness() < 100) return true;
    return false;
  };
  EXPECT_TRUE(has_ink(grid_->CellRect(0, 1)));
  EXPECT_FALSE(has_ink(grid_->CellRect(0, 0)));
  EXPECT_FALSE(has_ink(grid_->CellRect(2, 1)));
}

TEST_F(GridControlTest, KeysMoveTheCurrentCellAndLabelOnlyWhenItMoves) {
  // Row 1 is the first data row, so Up has nowhere to go; a key that moves nothing must not label
  // either.
  Press(Qt::Key_Up);
  EXPECT_EQ(grid_->Current(), (GridCell{1, 1}));
  EXPECT_EQ(HeaderRow(), kEmptyHeader);

  Press(Qt::Key_Down);
  EXPECT_EQ(grid_->Current(), (GridCell{1, 2}));
  EXPECT_EQ(HeaderRow(), kLabels);
}

TEST_F(GridControlTest, NavigationKeysReachEveryEdge) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    GridCell expected;
  };
  // The cases run in order, each from the cell the one before reached: End goes from (1, 1) to (3,
  // 1), Ctrl+End on to (3, 50), and so forth. Ctrl+Home keeps the column, hence (2, 1) and not (1,
  // 1). The second Down and the second Left stop at an edge.
  const Case cases[] = {
      {Qt::Key_End, {}, {3, 1}},   {Qt::Key_End, Qt::ControlModifier, {3, 50}},
      {Qt::Key_Home, {}, {1, 50}}, {Qt::Key_Right, {}, {2, 50}},
      {Qt::Key_Down, {}, {2, 50}}, {Qt::Key_Home, Qt::ControlModifier, {2, 1}},
      {Qt::Key_Left, {}, {1, 1}},  {Qt::Key_Left, {}, {1, 1}},
  };
  for (const Case& c : cases) {
    Press(c.key, c.modifiers);
    EXPECT_EQ(grid_->Current(), c.expected) << c.key;
  }
  Press(Qt::Key_PageDown);
  // The start is row 1, so this is the number of rows moved. It depends on the font and the height
  // of the window, so only its limits are checked.
  const int page = grid_->Current().row - 1;
  EXPECT_GT(page, 1);
  EXPECT_LT(page, 49);
  Press(Qt::Key_PageUp);
  EXPECT_EQ(grid_->Current(), (GridCell{1, 1}));
}

TEST_F(GridControlTest, MovingToTheLastRowScrollsItIntoView) {
  Press(Qt::Key_End, Qt::ControlModifier);
  const QRect last = grid_->CellRect(1, 50);
  EXPECT_GT(grid_->verticalScrollBar()->value(), 0);
  // CellRect follows the scroll position. The last row has to end within the visible area and, by
  // the next check, start no higher than the end of the header.
  EXPECT_LE(last.bottom(), CellArea()->height() - 1);
  EXPECT_GE(last.top(), grid_->CellRect(1, 0).bottom());
  // The header row stays in place.
  EXPECT_EQ(grid_->CellRect(1, 0).top(), 0);
}

TEST_F(GridControlTest, MouseClicksLabelOnlyFromTheDataZone) {
  struct Case {
    const char* where;
    QPoint point;
    bool labels;
  };
  // No cell lies here, yet the point is level with data row 5, so it counts as the data zone. The
  // next point is just as empty but level with the header, and does not count.
  const QPoint right_of_col3(grid_->CellRect(3, 5).right() + 40,
                             grid_->CellRect(3, 5).center().y());
  const QPoint header_band_empty_part(grid_->CellRect(3, 0).right() + 20, 5);
  const QPoint below_right(grid_->CellRect(3, 1).right() + 200, CellArea()->height() - 5);
  const Case cases[] = {
      {"data cell", CellCentre(2, 3), true},
      {"header cell", CellCentre(2, 0), false},
      {"header band right of the cells", header_band_empty_part, false},
      {"column 0", CellCentre(0, 4), false},
      {"corner", CellCentre(0, 0), false},
      {"empty area right of column 3", right_of_col3, true},
      {"empty area low right", below_right, true},
  };
  for (const Case& c : cases) {
    // Blanked before each click, so a label found afterwards was written by this click and not by
    // an earlier case.
    grid_->Grid().SetCells(1, 0, "");
    ClickAt(c.point);
    EXPECT_EQ(Cell(1, 0) == "Col 1", c.labels) << c.where;
  }
}

TEST_F(GridControlTest, AfterAHeaderClickKeysDoNotLabelUntilTheNextDataClick) {
  // The header click leaves the current cell at (1, 1), so Down and Right lead to (2, 2). What it
  // changes is that later moves no longer label.
  ClickAt(CellCentre(2, 0));
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  EXPECT_EQ(grid_->Current(), (GridCell{2, 2}));
  EXPECT_EQ(HeaderRow(), kEmptyHeader);

  ClickAt(CellCentre(3, 5));
  EXPECT_EQ(grid_->Current(), (GridCell{3, 5}));
  // The click has just labelled the header; without blanking it, the check after Up would pass
  // even if Up did nothing.
  grid_->Grid().SetCells(1, 0, "");
  Press(Qt::Key_Up);
  EXPECT_EQ(Cell(1, 0), "Col 1");
}

// Without a window manager the window can be inactive under the pointer, as
// after a dialog: a press there focuses the grid and counts as any other.
TEST_F(GridControlTest, APressInAnInactiveWindowFocusesTheGridAndCounts) {
  // Moves the focus off the grid first, so that only the press can bring it back.
  form_->btnFermer->setFocus();
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  ClickAt(CellCentre(2, 3));
  EXPECT_EQ(grid_->Current(), (GridCell{2, 3}));
  EXPECT_EQ(HeaderRow(), kLabels);
  // The window remembers its focus widget even while inactive, whereas hasFocus() would also need
  // the window to be active.
  EXPECT_EQ(form_->focusWidget(), grid_);
}

TEST_F(GridControlTest, ReleaseOutsideTheGridRaisesNoClick) {
  // Labelling belongs to the completed click: the press alone, or with a release at x = -30
  // outside the area, leaves the header empty.
  QTest::mousePress(CellArea(), Qt::LeftButton, {}, CellCentre(1, 2));
  QTest::mouseRelease(CellArea(), Qt::LeftButton, {}, QPoint(-30, 5));
  EXPECT_EQ(HeaderRow(), kEmptyHeader);
}

TEST_F(GridControlTest, AReportedFailureCancelsTheMousePress) {
  QTest::mousePress(CellArea(), Qt::LeftButton, {}, CellCentre(1, 2));
  // The exception ends as one scripted dialog, counted below. Had the press survived it, the move
  // and release that follow would stretch the selection to (3, 4) and label the header.
  DispatchGuarded([] { throw Exception("while the button is down"); });
  QTest::mouseMove(CellArea(), CellCentre(3, 4));
  QTest::mouseRelease(CellArea(), Qt::LeftButton, {}, CellCentre(3, 4));

  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(grid_->Selection(), (GridRange{1, 2, 1, 2}));
  EXPECT_EQ(HeaderRow(), kEmptyHeader);
}

TEST_F(GridControlTest, WheelMovesTheCurrentCellButNeverLabels) {
  auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at = CellCentre(2, 2);
    // The pixel delta is left empty and the angle delta used: 120 is one notch, negative towards
    // the user.
    QWheelEvent wheel(at, CellArea()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(CellArea(), &wheel);
  };
  turn(-120, {});
  turn(-120, {});
  EXPECT_EQ(grid_->Current(), (GridCell{1, 3}));
  // Ctrl turns the notch into a column step: (1, 3) becomes (2, 3), not (1, 4). The pointer stays
  // over (2, 2) throughout and has no say in the result.
  turn(-120, Qt::ControlModifier);
  EXPECT_EQ(grid_->Current(), (GridCell{2, 3}));
  turn(120, {});
  EXPECT_EQ(grid_->Current(), (GridCell{2, 2}));
  EXPECT_EQ(HeaderRow(), kEmptyHeader);
}

TEST_F(GridControlTest, CopiesTheSelectedRangeAsTabbedCrLfRows) {
  form_->btnRemplissage->click();
  ClickAt(CellCentre(1, 1));
  QTest::mouseClick(CellArea(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, 2));
  EXPECT_EQ(grid_->Selection(), (GridRange{1, 1, 2, 2}));
  Press(Qt::Key_C, Qt::ControlModifier);
  // Tabs stand between cells only, but CR LF follows every row, the last included; a single copied
  // cell therefore ends with it too.
  const std::string expected =
      Cell(1, 1) + "\t" + Cell(2, 1) + "\r\n" + Cell(1, 2) + "\t" + Cell(2, 2) + "\r\n";
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);

  ClickAt(CellCentre(3, 4));
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Cell(3, 4) + "\r\n");
}

// A cell's text of any length paints as its first characters would, ink up
// to the cell's edge; copying and the shown text keep it whole.
TEST_F(GridControlTest, ALongCellPaintsItsVisiblePartAndCopiesAllOfIt) {
  auto text_of = [](std::size_t chars) {
    std::string text;
    // Every third character takes two bytes, so 20 characters make 27 bytes, and a cut at a fixed
    // number of bytes can fall inside a character.
    for (std::size_t i = 0; i < chars; ++i) text += i % 3 ? "x" : "\xC3\xA9";  // e acute
    return text;
  };
  const QRect cell = grid_->CellRect(1, 2);
  grid_->Grid().SetCells(1, 2, text_of(20));  // wider than the cell
  const QImage twenty = CellArea()->grab(cell).toImage();
  const std::string whole = text_of(1000000);
  grid_->Grid().SetCells(1, 2, whole);
  const QImage painted = CellArea()->grab(cell).toImage();
  EXPECT_EQ(painted, twenty);
  int rightmost_ink = -1;
  for (int x = 0; x < painted.width(); ++x) {
    // The top row and the lowest ones are left out, so the cell's lines are not taken for text.
    for (int y = 1; y < painted.height() - 2; ++y) {
      if (painted.pixelColor(x, y).lightness() < 100) rightmost_ink = x;
    }
  }
  // Shows that shortening the text for painting does not leave a gap before the right edge; the
  // comparison with twenty characters alone would miss a gap common to both.
  EXPECT_GE(rightmost_ink, cell.width() - 10);
  EXPECT_EQ(grid_->DisplayedText({1, 2}), whole);
  ClickAt(CellCentre(1, 2));
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), whole + "\r\n");
}

std::string Repeat(std::string_view unit, std::size_t times) {
  std::string text;
  // The cases below reach 4 MiB, so the room is reserved once instead of growing step by step.
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// Whatever the bytes, painting converts a bounded prefix and keeps of it one
// character that takes room per pixel, and one more: runs of bytes that are
// not UTF-8, of zero-width or of combining characters cost what a short text
// does, and what follows a run of zero-width characters is still shown.
TEST(PaintedTextTest, ConvertsABoundedPrefixOfAnyText) {
  // One character per pixel and one more makes 59 characters. In the case of 60 zero-width
  // characters and "visible" all 67 are expected, because those without width do not use up the
  // allowance.
  constexpr int kWidth = 58;
  const std::string zero_width = "\xE2\x80\x8B";  // U+200B
  const std::string e_acute = "\xC3\xA9";
  const std::string smiley = "\xF0\x9F\x98\x80";  // outside the BMP
  const struct {
    const char* name;
    std::string text;
    QString expected;  // empty: only the bounds are checked
  } cases[] = {
      {"ascii", Repeat("x", 1 << 20), QString(kWidth + 1, u'x')},
      {"continuation bytes", Repeat("\x80", 2 << 20), QString(kWidth + 1, QChar(0xFFFD))},
      {"lead bytes", Repeat("\xE2", 1 << 20), QString(kWidth + 1, QChar(0xFFFD))},
      {"two-byte characters", Repeat(e_acute, 1 << 20),
       QString::fromUtf8(Repeat(e_acute, kWidth + 1))},
      {"surrogate pairs", Repeat(smiley, 1 << 20), QString::fromUtf8(Repeat(smiley, kWidth + 1))},
      {"zero-width then text", Repeat(zero_width, 60) + "visible",
       QString::fromUtf8(Repeat(zero_width, 60) + "visible")},
      {"zero-width run", Repeat(zero_width, 1 << 20), {}},
      {"combining run", "a" + Repeat("\xCC\x81", 1 << 20), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString painted = TStringGridControl::PaintedText(c.text, kWidth);
    EXPECT_FALSE(painted.isEmpty());
    // Size counts UTF-16 units. A UTF-8 byte never yields more than one: four bytes of a smiley
    // give two units, a stray byte gives one replacement character. So the byte limit also bounds
    // the result.
    EXPECT_LE(static_cast<std::size_t>(painted.size()), TStringGridControl::kPaintedBytes);
    if (!c.expected.isEmpty()) {
      EXPECT_EQ(painted.toStdString(), c.expected.toStdString());
    }
  }
}

TEST_F(GridControlTest, TextAfterLeadingZeroWidthCharactersIsShown) {
  const QRect cell = grid_->CellRect(1, 2);
  grid_->Grid().SetCells(1, 2, "1234");
  const QImage plain = CellArea()->grab(cell).toImage();
  // 200 characters of three bytes put 600 bytes ahead of the digits, so the converted part must
  // reach past them for the images to match.
  grid_->Grid().SetCells(1, 2, Repeat("\xE2\x80\x8B", 200) + "1234");
  EXPECT_EQ(CellArea()->grab(cell).toImage(), plain);
}

TEST_F(GridControlTest, DraggingAndShiftKeysSelectARange) {
  QTest::mousePress(CellArea(), Qt::LeftButton, {}, CellCentre(1, 1));
  QTest::mouseMove(CellArea(), CellCentre(2, 3));
  QTest::mouseRelease(CellArea(), Qt::LeftButton, {}, CellCentre(2, 3));
  EXPECT_EQ(grid_->Selection(), (GridRange{1, 1, 2, 3}));

  // The anchor (1, 1) stays and the far corner moves from (2, 3) to (3, 3). Down without Shift
  // then starts at that corner and drops the range.
  Press(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(grid_->Selection(), (GridRange{1, 1, 3, 3}));
  Press(Qt::Key_Down);
  EXPECT_EQ(grid_->Selection(), (GridRange{3, 4, 3, 4}));
}

// After any selection, a click on a data cell, the current one included,
// leaves that cell alone selected.
TEST_F(GridControlTest, AClickAfterASelectionSelectsTheClickedCellAlone) {
  // Each way of selecting must end with (1, 1) as the current cell, because the loop then clicks
  // exactly there. That is why the drag and the Shift moves run up and to the left.
  const struct {
    const char* selection;
    std::function<void()> select;
  } cases[] = {
      {"Ctrl+A", [&] { Press(Qt::Key_A, Qt::ControlModifier); }},
      {"Shift+arrows",
       [&] {
         ClickAt(CellCentre(2, 2));
         Press(Qt::Key_Up, Qt::ShiftModifier);
         Press(Qt::Key_Left, Qt::ShiftModifier);
       }},
      {"a drag",
       [&] {
         QTest::mousePress(CellArea(), Qt::LeftButton, {}, CellCentre(2, 4));
         QTest::mouseMove(CellArea(), CellCentre(1, 1));
         QTest::mouseRelease(CellArea(), Qt::LeftButton, {}, CellCentre(1, 1));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    // Ctrl+A does not move the current cell, so it has to be put at (1, 1) beforehand.
    ClickAt(CellCentre(1, 1));
    c.select();
    // Makes sure the click lands on the cell that is already current: a grid reacting only to a
    // change of cell would keep the old range.
    ASSERT_EQ(grid_->Current(), (GridCell{1, 1}));
    ASSERT_NE(grid_->Selection(), (GridRange{1, 1, 1, 1}));
    ClickAt(CellCentre(1, 1));
    EXPECT_EQ(grid_->Selection(), (GridRange{1, 1, 1, 1}));
    c.select();
    ClickAt(CellCentre(3, 5));
    EXPECT_EQ(grid_->Selection(), (GridRange{3, 5, 3, 5}));
  }
}

TEST_F(GridControlTest, CtrlASelectsEveryDataCellWithoutLabelling) {
  form_->btnRemplissage->click();
  grid_->Grid().SetCells(1, 0, "");
  Press(Qt::Key_Down);
  // Down has just labelled the header again. Blanked once more, it can only be refilled by Ctrl+A.
  grid_->Grid().SetCells(1, 0, "");
  Press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(grid_->Selection(), (GridRange{1, 1, 3, 50}));
  EXPECT_EQ(Cell(1, 0), "");
  Press(Qt::Key_C, Qt::ControlModifier);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(copied.starts_with(Cell(1, 1) + "\t" + Cell(2, 1) + "\t" + Cell(3, 1) + "\r\n"));
  EXPECT_TRUE(copied.ends_with(Cell(1, 50) + "\t" + Cell(2, 50) + "\t" + Cell(3, 50) + "\r\n"));
  // One line feed per data row, the last row's included.
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 50);
}

TEST_F(GridControlTest, TypingAndDeleteChangeNothing) {
  form_->btnRemplissage->click();
  const std::string before = Cell(1, 1);
  QTest::keyClicks(grid_, "123");
  for (int key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_F2, Qt::Key_Return}) Press(key);
  // Gives paste something to insert and cut something to overwrite; both the cell and this text
  // must come through unchanged.
  QApplication::clipboard()->setText("999");
  Press(Qt::Key_V, Qt::ControlModifier);
  Press(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Cell(1, 1), before);
  EXPECT_EQ(QApplication::clipboard()->text(), "999");
}

TEST_F(GridControlTest, TabLeavesTheGrid) {
  Press(Qt::Key_Tab);
  EXPECT_FALSE(grid_->hasFocus());
  EXPECT_TRUE(form_->btnSauvegarderXML->hasFocus());
}

}  // namespace
}  // namespace mf
