#include "app/application_icon.h"

#include <QPixmap>

// Read straight from its compiled-in image data: no image format plugin is
// looked up at start-up.
#include "app/resources/MAINICON.xpm"

namespace mf {

QIcon ApplicationIcon() {
  return QIcon(QPixmap(MAINICON));
}

}  // namespace mf
