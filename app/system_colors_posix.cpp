// X11 and Wayland desktops name no caption gradient colours.
#include "app/system_colors.h"

namespace mf {

std::optional<QColor> SystemGradientInactiveCaption() {
  return std::nullopt;
}

}  // namespace mf
