#include "app/application_icon.h"

#include <QImageReader>
#include <QPixmap>

// The PNG sizes of the icon theme files, compiled in: PNG needs no image
// format plugin.
namespace mf {

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // Read as PNG, without guessing: a reader that guesses first loads every
    // image format plugin (and the libraries they use) to ask them.
    QImageReader reader(QStringLiteral(":/MAINICON/%1x%1/" MF_APPLICATION_ID ".png").arg(size),
                        "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace mf
