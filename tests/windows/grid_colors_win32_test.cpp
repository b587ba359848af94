// The grid's alternate rows under Windows: the system's inactive caption
// gradient colour, read from the system at each paint.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/grid_colors.h"
#include "window_fixture.h"

namespace mf {
namespace {

QColor FromColorRef(COLORREF color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Sets one system colour for the test's span and puts the old one back.
class SystemColorChange {
 public:
  SystemColorChange(int element, COLORREF color) : element_(element), saved_(GetSysColor(element)) {
    set_ = SetSysColors(1, &element_, &color) != 0;
  }
  ~SystemColorChange() { SetSysColors(1, &element_, &saved_); }
  SystemColorChange(const SystemColorChange&) = delete;
  SystemColorChange& operator=(const SystemColorChange&) = delete;
  bool Set() const { return set_; }

 private:
  int element_;
  COLORREF saved_;
  bool set_ = false;
};

class GridSystemColorsTest : public WindowFixture {
 protected:
  QColor PaintedAt(int col, int row) const {
    const QImage image = CellArea()->grab().toImage();
    return image.pixelColor(grid_->CellRect(col, row).topLeft() + QPoint(40, 3));
  }
};

TEST_F(GridSystemColorsTest, AlternateRowsFollowTheSystemColour) {
  const QColor base = grid_->palette().color(QPalette::Base);
  const QColor system = FromColorRef(GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
  // Under the light default the system's colour passes the contrast check.
  ASSERT_GE(ContrastRatio(system, grid_->palette().color(QPalette::Text)), kMinimumTextContrast);
  EXPECT_EQ(PaintedAt(2, 2).name(), system.name());
  EXPECT_EQ(PaintedAt(2, 3).name(), base.name());

  // A colour no palette role holds, readable under black text.
  const QColor chosen(0xE8, 0xD0, 0xA8);
  SystemColorChange change(COLOR_GRADIENTINACTIVECAPTION,
                           RGB(chosen.red(), chosen.green(), chosen.blue()));
  ASSERT_TRUE(change.Set());
  EXPECT_EQ(PaintedAt(2, 2).name(), chosen.name());
  EXPECT_EQ(PaintedAt(2, 3).name(), base.name());
  EXPECT_EQ(PaintedAt(0, 2).name(), grid_->palette().color(QPalette::Button).name());
}

}  // namespace
}  // namespace mf
