#include "app/application_icon.h"

// The PNG sizes of the icon theme files, compiled in: PNG needs no image
// format plugin.
namespace mf {

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/MAINICON/%1x%1/" MF_APPLICATION_ID ".png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace mf
