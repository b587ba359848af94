// The system's own error dialog, where the platform has one.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace mf {

// Shows text under title in the system's dialog with the buttons OK and
// Cancel, owned by owner (may be null): true for OK. Nothing where the
// system offers no such dialog; the caller then shows its own.
std::optional<bool> ShowSystemDialog(const std::string& text, const std::string& title,
                                     QWidget* owner);

}  // namespace mf
