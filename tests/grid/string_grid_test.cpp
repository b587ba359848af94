/*
 * Exercises TStringGrid's cell texts, its row views and the repaint marks it sends to an observer.
 * The fixture sizes the grid to 4 x 51 before it attaches the observer, so each fixture test
 * starts with empty records. Cell access outside the grid raises EGridException, which a helper
 * turns into text so that reads and writes can be held to the same message.
 */
#include "grid/string_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"

namespace mf {
namespace {

// Records the repaint marks a grid sends.
struct RecordingObserver : GridObserver {
  std::vector<std::pair<int, int>> cells;
  int full = 0;
  void CellChanged(int col, int row) override { cells.emplace_back(col, row); }
  void GridChanged() override { ++full; }
};

class StringGridTest : public ::testing::Test {
 protected:
  StringGridTest() {
    grid.SetColCount(4);
    grid.SetRowCount(51);
    grid.SetObserver(&observer);
  }
  TStringGrid grid;
  RecordingObserver observer;
};

TEST(StringGridDefaults, NewGridIsFiveByFiveWithOneFixedRowAndColumn) {
  TStringGrid grid;
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.Cells(2, 4), "");
}

// Returns the message of the grid error, or "no error" when the access succeeds; an exception of
// another type passes through and fails the test.
std::string OutOfRangeMessage(TStringGrid& grid, int col, int row, bool write) {
  try {
    if (write) {
      grid.SetCells(col, row, "x");
    } else {
      grid.Cells(col, row);
    }
  } catch (const EGridException& e) {
    return e.Message();
  }
  return "no error";
}

TEST_F(StringGridTest, IndexOutsideTheGridFailsOnReadAndWrite) {
  // Valid columns are 0 to 3 and valid rows 0 to 50, so 4 and 51 are the first indexes past the
  // end. Each case breaks one bound.
  const struct {
    int col, row;
    const char* message;
  } cases[] = {
      {4, 0, "Index Out of range Cell[Col=4 Row=0]"},
      {0, -1, "Index Out of range Cell[Col=0 Row=-1]"},
      {-1, 3, "Index Out of range Cell[Col=-1 Row=3]"},
      {1, 51, "Index Out of range Cell[Col=1 Row=51]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OutOfRangeMessage(grid, c.col, c.row, false), c.message);
    EXPECT_EQ(OutOfRangeMessage(grid, c.col, c.row, true), c.message);
  }
  // A refused write must send no mark, and the last cell, (3, 50), must still be readable.
  EXPECT_TRUE(observer.cells.empty());
  EXPECT_EQ(grid.Cells(3, 50), "");
}

TEST_F(StringGridTest, WritesCreateReplaceAndEmptyEntries) {
  grid.SetCells(2, 7, "");
  EXPECT_TRUE(observer.cells.empty()) << "an empty write into no entry marks nothing";

  grid.SetCells(2, 7, "12");
  grid.SetCells(2, 7, "");
  EXPECT_EQ(grid.Cells(2, 7), "");
  grid.SetCells(2, 7, "");
  EXPECT_EQ(observer.cells, (std::vector<std::pair<int, int>>{{2, 7}, {2, 7}, {2, 7}}))
      << "an emptied entry stays: each write into it marks it";
}

TEST_F(StringGridTest, StoredTextStopsAtTheFirstNul) {
  // The explicit length keeps the NUL and the text after it; from the literal alone the string
  // would already end at "ab".
  grid.SetCells(1, 1, std::string("ab\0cd", 5));
  EXPECT_EQ(grid.Cells(1, 1), "ab");
  grid.SetCells(1, 2, std::string("\0cd", 3));
  // The second text is cut to nothing and cell (1, 2) has no entry, so it acts as an empty write:
  // the one mark is from cell (1, 1).
  EXPECT_EQ(observer.cells, (std::vector<std::pair<int, int>>{{1, 1}})) << "nothing written";
}

TEST_F(StringGridTest, RowViewsAreKeptLiveAndBoundedByColCount) {
  TStringGridStrings& view = grid.Rows(3);
  EXPECT_EQ(&view, &grid.Rows(3));
  grid.SetCells(0, 3, "a");
  grid.SetCells(3, 3, "d");
  EXPECT_EQ(view.Count(), 4);
  EXPECT_EQ(view.Get(0), "a");
  EXPECT_EQ(view.Get(3), "d");
  // A view reads items outside the columns as empty, where Cells raises an error for the same
  // column.
  EXPECT_EQ(view.Get(7), "");
  EXPECT_EQ(view.Get(-1), "");
  grid.SetColCount(5);
  EXPECT_EQ(view.Count(), 5);
}

TEST_F(StringGridTest, RowViewOutsideTheGridFailsOnItemRead) {
  // Asking for the view of row 51 succeeds; the row is checked when an item is read.
  TStringGridStrings& view = grid.Rows(51);
  try {
    view.Get(0);
    FAIL() << "expected an out-of-range error";
  } catch (const EGridException& e) {
    EXPECT_EQ(e.Message(), "Index Out of range Cell[Col=0 Row=51]");
  }
}

TEST_F(StringGridTest, UpdateBracketRepaintsOnceWhenItCloses) {
  grid.BeginUpdate();
  grid.BeginUpdate();
  grid.SetCells(1, 1, "x");
  grid.InvalidateGrid();
  grid.EndUpdate();
  // The inner EndUpdate closes one of two levels, so the repaint stays pending. The outer one then
  // sends a single repaint, which also covers the InvalidateGrid call made inside.
  EXPECT_EQ(observer.full, 0);
  grid.EndUpdate();
  EXPECT_EQ(observer.full, 1);
  EXPECT_EQ(observer.cells.size(), 1u) << "cell marks still happen inside the bracket";

  grid.BeginUpdate();
  grid.EndUpdate(false);
  // Passing false closes the bracket without a repaint, so the count stays at 1.
  EXPECT_EQ(observer.full, 1);
}

}  // namespace
}  // namespace mf
