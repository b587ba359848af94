// The colours of the string grid control, taken from a palette so that they
// follow the theme. Every kind of cell keeps its text readable: where the
// palette's own pair falls short of kMinimumTextContrast, the background is
// moved away from the text colour until it does not.
#pragma once

#include <QColor>
#include <optional>

class QPalette;

namespace mf {

inline constexpr double kMinimumTextContrast = 4.5;

struct CellColors {
  QColor background;
  QColor text;
};

struct GridColors {
  CellColors data;       // Base and Text
  CellColors alternate;  // every second data row: the system's colour, or
                         // Base tinted toward Highlight where it has none
  CellColors header;     // Button and ButtonText
  CellColors selected;   // Highlight and HighlightedText
  QColor data_line;      // silver, whatever the theme
  QColor header_light_line;
  QColor header_dark_line;
};

// system_alternate: the system's colour for alternate rows, if it has one
// (SystemGradientInactiveCaption()).
GridColors GridColorsFrom(const QPalette& palette, const std::optional<QColor>& system_alternate);

inline const QColor kDataLineColor{0xC0, 0xC0, 0xC0};

// The relative-luminance contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// A colour the given fraction of the way from one colour to another.
QColor Mix(const QColor& from, const QColor& to, double fraction);

}  // namespace mf
