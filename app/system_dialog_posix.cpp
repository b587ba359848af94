#include "app/system_dialog.h"

namespace mf {

// Neither X11 nor Wayland has a dialog of the system's own.
std::optional<bool> ShowSystemDialog(const std::string&, const std::string&, QWidget*) {
  return std::nullopt;
}

}  // namespace mf
