#include "app/grid_colors.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace mf {
namespace {

// Share of Highlight in the alternate rows' background where the system has
// no colour for them: on the default light palette it gives a pale blue close
// to a light window caption.
constexpr double kAlternateTint = 0.21;
// Aimed a little above the minimum, so that anti-aliased glyph edges meet it.
constexpr double kTargetContrast = kMinimumTextContrast + 0.3;

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
  return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) +
         0.0722 * Linear(color.blueF());
}

// Text of this luminance contrasts equally with black and white.
const double kMidLuminance = std::sqrt(1.05 * 0.05) - 0.05;

// The background, moved step by step toward black under light text and toward
// white under dark text, until the text reads well on it.
CellColors Readable(const QColor& background, const QColor& text) {
  const QColor pole = Luminance(text) > kMidLuminance ? QColor(Qt::black) : QColor(Qt::white);
  QColor adjusted = background;
  for (int step = 1; step <= 20 && ContrastRatio(adjusted, text) < kTargetContrast; ++step) {
    adjusted = Mix(background, pole, step / 20.0);
  }
  return {ContrastRatio(background, text) >= kMinimumTextContrast ? background : adjusted, text};
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mix(const QColor& from, const QColor& to, double fraction) {
  auto channel = [fraction](int a, int b) {
    return static_cast<int>(std::lround(a + (b - a) * fraction));
  };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

GridColors GridColorsFrom(const QPalette& palette, const std::optional<QColor>& system_alternate) {
  const QColor base = palette.color(QPalette::Base);
  const QColor text = palette.color(QPalette::Text);
  GridColors colors;
  colors.data = Readable(base, text);
  // The tint comes from the active group: alternate rows keep their colour
  // while the window is inactive, where some systems grey out Highlight.
  const QColor tint = palette.color(QPalette::Active, QPalette::Highlight);
  colors.alternate = Readable(system_alternate.value_or(Mix(base, tint, kAlternateTint)), text);
  colors.header = Readable(palette.color(QPalette::Button), palette.color(QPalette::ButtonText));
  colors.selected =
      Readable(palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText));
  colors.data_line = kDataLineColor;
  colors.header_light_line = palette.color(QPalette::Light);
  colors.header_dark_line = palette.color(QPalette::Shadow);
  return colors;
}

}  // namespace mf
