#include "app/system_colors.h"

#include <windows.h>

namespace mf {

// Read at each call, so that a change of the system colours shows at the
// next paint.
std::optional<QColor> SystemGradientInactiveCaption() {
  const COLORREF color = GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace mf
