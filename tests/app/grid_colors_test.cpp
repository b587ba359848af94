// The grid rendered under light and dark palettes: the text of every kind of
// cell stays readable, the data lines stay silver, and the alternate rows take
// the system's colour where there is one.
#include "app/grid_colors.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <cstdlib>

#include "window_fixture.h"

namespace mf {
namespace {

// Renders the grid under several palettes, light and dark, and measures the painted pixels, then
// checks the colour rules behind them without a window. Palettes() supplies the themes built by
// Themed(); the window tests set each on the form, grab the cell area into an image and read it at
// positions taken from CellRect. The later tests call GridColorsFrom and ContrastRatio directly,
// with and without a system colour. The name in each case goes into the failure message, as one
// test loops over many palettes.
struct PaletteCase {
  const char* name;
  QPalette palette;
};

// The arguments carry no alpha byte, yet QColor built from a QRgb ignores alpha, so 0xF0F0F0 is
// opaque. The two-colour constructor derives the remaining roles from button and base, so the
// setColor calls have to follow it. Without a group argument they write to all groups, so active
// and inactive windows get the same colours.
QPalette Themed(QRgb base, QRgb text, QRgb button, QRgb button_text, QRgb highlight,
                QRgb highlighted_text) {
  const QColor button_color{button};
  QPalette palette{button_color, QColor{base}};
  palette.setColor(QPalette::Base, QColor{base});
  palette.setColor(QPalette::Text, QColor{text});
  palette.setColor(QPalette::ButtonText, QColor{button_text});
  palette.setColor(QPalette::WindowText, QColor{button_text});
  palette.setColor(QPalette::Highlight, QColor{highlight});
  palette.setColor(QPalette::HighlightedText, QColor{highlighted_text});
  return palette;
}

std::vector<PaletteCase> Palettes() {
  return {
      {"toolkit default", QApplication::palette()},
      {"Windows light", Themed(0xFFFFFF, 0x000000, 0xF0F0F0, 0x000000, 0x0078D7, 0xFFFFFF)},
      {"Breeze light", Themed(0xFFFFFF, 0x232629, 0xEFF0F1, 0x232629, 0x3DAEE9, 0xFFFFFF)},
      {"Fusion dark", Themed(0x2A2A2A, 0xFFFFFF, 0x353535, 0xFFFFFF, 0x2A82DA, 0x000000)},
      {"Breeze dark", Themed(0x1B1E20, 0xFCFCFC, 0x31363B, 0xFCFCFC, 0x3DAEE9, 0xFCFCFC)},
      {"Adwaita dark", Themed(0x2D2D2D, 0xFFFFFF, 0x353535, 0xEEEEEC, 0x15539E, 0xFFFFFF)},
  };
}

class GridColorsTest : public WindowFixture {
 protected:
  // The contrast between a cell's background, read right of its text, and
  // the pixel of its text that stands out most from it.
  double TextContrast(const QImage& image, int col, int row) const {
    const QRect cell = grid_->CellRect(col, row);
    // This pixel has to be free of text: the scan below stops 10 pixels before the right edge, and
    // the sample lies 6 pixels before it.
    const QColor background = image.pixelColor(cell.right() - 6, cell.center().y());
    // 1.0 is the ratio of two equal colours, so a cell with no text at all gives 1.0 rather than
    // passing by accident.
    double best = 1.0;
    for (int x = cell.left() + 2; x < cell.right() - 10; ++x) {
      for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y) {
        // Antialiased glyph edges blend into the background; taking the maximum picks the full
        // text colour out of them.
        best = std::max(best, ContrastRatio(image.pixelColor(x, y), background));
      }
    }
    return best;
  }
};

TEST_F(GridColorsTest, EveryKindOfCellIsReadableUnderLightAndDarkPalettes) {
  struct Cell {
    const char* kind;
    int col;
    int row;
  };
  // After the selection below: (1, 1) to (2, 4) selected, (2, 4) current.
  const Cell cells[] = {
      {"data", 3, 1},          {"alternate", 3, 2},
      {"column header", 2, 0}, {"row header", 0, 5},
      {"selected", 1, 3},      {"selected alternate", 1, 2},
      {"current", 2, 4},       {"data below the range", 2, 5},
  };
  // The data cells need text before their contrast can be measured. The click on a data cell that
  // follows also labels the columns, which gives header cell (2, 0) its text.
  form_->btnRemplissage->click();
  ClickAt(CellCentre(1, 1));
  ClickAt(CellCentre(2, 4), Qt::ShiftModifier);
  ASSERT_EQ(grid_->Current(), (GridCell{2, 4}));
  for (const PaletteCase& p : Palettes()) {
    // The children inherit the form's palette, and grab() paints them afresh, so the image shows
    // this palette without waiting for the event loop.
    form_->setPalette(p.palette);
    const QImage image = CellArea()->grab().toImage();
    for (const Cell& c : cells) {
      EXPECT_GE(TextContrast(image, c.col, c.row), kMinimumTextContrast)
          << p.name << ", " << c.kind;
    }
  }
}

TEST_F(GridColorsTest, DataLinesAreSilverUnderEveryPalette) {
  for (const PaletteCase& p : Palettes()) {
    form_->setPalette(p.palette);
    const QImage image = CellArea()->grab().toImage();
    // Row 1 has the plain background and row 2 the alternate one; the line must look the same
    // beside both.
    for (const int row : {1, 2}) {
      const QRect cell = grid_->CellRect(2, row);
      // QRect's right() and bottom() are the last pixels inside the rectangle, so a cell's lines
      // belong to the cell itself.
      EXPECT_EQ(image.pixelColor(cell.right(), cell.center().y()).name(), "#c0c0c0")
          << p.name << ", right edge of row " << row;
      EXPECT_EQ(image.pixelColor(cell.center().x(), cell.bottom()).name(), "#c0c0c0")
          << p.name << ", bottom edge of row " << row;
    }
  }
}

TEST(GridColorsTintTest, WithoutASystemColourTheLightDefaultTintsAlternateRowsPaleBlue) {
  const GridColors colors = GridColorsFrom(QApplication::palette(), std::nullopt);
  // 215, 228, 242 in decimal. With the tolerance of 12 the red channel, for instance, may lie from
  // 203 to 227.
  const QColor expected(0xD7E4F2);
  EXPECT_LE(std::abs(colors.alternate.background.red() - expected.red()), 12);
  EXPECT_LE(std::abs(colors.alternate.background.green() - expected.green()), 12);
  EXPECT_LE(std::abs(colors.alternate.background.blue() - expected.blue()), 12);
  EXPECT_NE(colors.alternate.background, colors.data.background);
}

// The system's colour is taken as it is, and moved only where the text on it
// would fall under the minimum contrast.
TEST(GridColorsSystemTest, TheSystemColourFillsAlternateRowsUnlessTextWouldBeUnreadable) {
  const QPalette light = Themed(0xFFFFFF, 0x000000, 0xF0F0F0, 0x000000, 0x0078D7, 0xFFFFFF);
  const QPalette dark = Themed(0x2A2A2A, 0xFFFFFF, 0x353535, 0xFFFFFF, 0x2A82DA, 0x000000);
  struct Case {
    const char* name;
    QPalette palette;
    QRgb system;
    // Whether the background must equal the system colour exactly. Black text on 0x404040 reaches
    // a ratio of only about 2, and white on 0xD7E4F2 about 1.3, so those two have to move.
    bool kept;
  };
  const Case cases[] = {
      {"light theme, light caption colour", light, 0xD7E4F2, true},
      {"light theme, grey caption colour", light, 0xC0C0C0, true},
      {"light theme, dark caption colour", light, 0x404040, false},
      {"dark theme, light caption colour", dark, 0xD7E4F2, false},
  };
  for (const Case& c : cases) {
    const CellColors alternate = GridColorsFrom(c.palette, QColor(c.system)).alternate;
    EXPECT_EQ(alternate.background == QColor(c.system), c.kept)
        << c.name << ": " << alternate.background.name().toStdString();
    EXPECT_GE(ContrastRatio(alternate.background, alternate.text), kMinimumTextContrast) << c.name;
  }
}

// Windows greys out Highlight in the inactive group; the alternate rows must
// not follow it (a dialog open or another program in front).
TEST(GridColorsFocusTest, AlternateRowsKeepTheirColourWhileTheWindowIsInactive) {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x0078D7));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xF0F0F0));
  // Lookups that name no group read the current one, so the same palette answers with blue here
  // and with near white after the switch below.
  palette.setCurrentColorGroup(QPalette::Active);
  const QColor active = GridColorsFrom(palette, std::nullopt).alternate.background;
  palette.setCurrentColorGroup(QPalette::Inactive);
  const GridColors inactive = GridColorsFrom(palette, std::nullopt);
  EXPECT_EQ(inactive.alternate.background.name(), active.name());
  EXPECT_NE(inactive.alternate.background.name(), inactive.data.background.name());
}

TEST(ContrastRatioTest, MatchesKnownPairs) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 0.001);
  // The extremes are (1 + 0.05) / (0 + 0.05) = 21 and 1. These two greys are one step apart and
  // fall on either side of 4.5, so a small error in the luminance curve shows up here.
  EXPECT_NEAR(ContrastRatio(QColor(0x767676), Qt::white), 4.54, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(0x777777), Qt::white), 4.48, 0.01);
}

}  // namespace
}  // namespace mf
