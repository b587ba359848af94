// The program's icon, MAINICON, compiled into the executable.
#pragma once

#include <QIcon>

namespace mf {

QIcon ApplicationIcon();

}  // namespace mf
