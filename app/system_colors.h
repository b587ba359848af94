// Colours that the system sets for its own elements and that the toolkit's
// palette has no role for.
#pragma once

#include <QColor>
#include <optional>

namespace mf {

// The light end of an inactive window caption's gradient; nothing on systems
// that have no such colour.
std::optional<QColor> SystemGradientInactiveCaption();

}  // namespace mf
