// The program's icon, MAINICON: the image of its desktop icon, compiled into
// the executable.
#pragma once

#include <QIcon>

namespace mf {

QIcon ApplicationIcon();

}  // namespace mf
