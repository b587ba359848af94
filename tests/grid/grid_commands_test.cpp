/*
 * Checks FillGrid and LabelColumns on a 4 x 51 grid, where row 0 and column 0 hold headers and the
 * other 150 cells hold drawn values. The random source reads its seed from the fixture's tick
 * through a callback, so a test steers the sequence by changing tick before a fill. Expected
 * values come from a std::mt19937 stepped once per data cell.
 */
#include "grid/grid_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "grid/random_source.h"
#include "grid/string_grid.h"

namespace mf {
namespace {

class GridCommandsTest : public ::testing::Test {
 protected:
  // The lambda captures this, so it reads tick anew at each call and a later change to tick
  // reaches the next fill.
  GridCommandsTest() : random([this] { return tick; }) {
    grid.SetColCount(4);
    grid.SetRowCount(51);
  }
  // Goes down each column before moving right, the order in which FillGrid draws, so element i of
  // the result belongs to draw i of the reference.
  std::vector<std::string> DataValues() const {
    std::vector<std::string> values;
    for (int col = 1; col <= 3; ++col)
      for (int row = 1; row <= 50; ++row) values.push_back(grid.Cells(col, row));
    return values;
  }

  std::uint32_t tick = 5489;
  TStringGrid grid;
  TRandomSource random;
};

TEST_F(GridCommandsTest, FillNumbersTheHeadersAndDrawsColumnByColumn) {
  FillGrid(grid, random);
  EXPECT_EQ(grid.Cells(0, 0), "");
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(grid.Cells(col, 0), std::to_string(col));
  for (int row = 1; row <= 50; ++row) EXPECT_EQ(grid.Cells(0, row), std::to_string(row));

  EXPECT_EQ(grid.Cells(1, 1), "8148");
  EXPECT_EQ(grid.Cells(1, 2), "1355");
  EXPECT_EQ(grid.Cells(1, 3), "9058");

  std::mt19937 reference(5489u);  // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed reference
  for (const std::string& value : DataValues()) {
    std::uint64_t y = reference();
    // The high word of y * 10000 lies in 0 to 9999, and one is added: the first draw, 3499211612,
    // gives 8147 and so "8148".
    ASSERT_EQ(value, std::to_string(((y * 10000) >> 32) + 1));
    ASSERT_NE(value[0], '0');
  }
}

TEST_F(GridCommandsTest, SameTickGivesSameValuesAndComplementTickContinues) {
  FillGrid(grid, random);
  std::vector<std::string> first = DataValues();
  FillGrid(grid, random);
  EXPECT_EQ(DataValues(), first);

  tick = ~tick;  // the recorded seed: no new seeding
  FillGrid(grid, random);
  std::mt19937 reference(5489u);  // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed reference
  // The second fill seeded afresh and used 150 draws (3 columns of 50 rows), so the third must
  // begin with draw 151.
  reference.discard(150);
  for (const std::string& value : DataValues()) {
    // cppcheck-suppress shiftTooManyBits ; the product is 64 bits wide
    ASSERT_EQ(value, std::to_string(((std::uint64_t{reference()} * 10000) >> 32) + 1));
  }
}

TEST_F(GridCommandsTest, LabelsReplaceTheHeaderNumbersAndNothingElse) {
  LabelColumns(grid);
  EXPECT_EQ(grid.Cells(1, 0), "Col 1");
  EXPECT_EQ(grid.Cells(3, 0), "Col 3");
  EXPECT_EQ(grid.Cells(0, 0), "");
  EXPECT_EQ(DataValues(), std::vector<std::string>(150));

  FillGrid(grid, random);
  std::vector<std::string> data = DataValues();
  LabelColumns(grid);
  EXPECT_EQ(grid.Cells(2, 0), "Col 2");
  EXPECT_EQ(DataValues(), data);
  EXPECT_EQ(grid.Cells(0, 50), "50");
  FillGrid(grid, random);
  EXPECT_EQ(grid.Cells(2, 0), "2");
}

TEST_F(GridCommandsTest, CommandsOnADegenerateGridWriteNothing) {
  grid.SetColCount(1);
  grid.SetRowCount(1);
  FillGrid(grid, random);
  LabelColumns(grid);
  EXPECT_EQ(grid.Cells(0, 0), "");
}

}  // namespace
}  // namespace mf
