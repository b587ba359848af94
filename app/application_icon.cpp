#include "app/application_icon.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <initializer_list>

#include "app/first_paint.h"

// The PNG sizes of the icon theme files, compiled in: PNG needs no image
// format plugin.
namespace mf {
namespace {

void AddSizes(QIcon& icon, std::initializer_list<int> sizes) {
  for (const int size : sizes) {
    // Read as PNG, without guessing: a reader that guesses first loads every
    // image format plugin (and the libraries they use) to ask them.
    QImageReader reader(QStringLiteral(":/MAINICON/%1x%1/" MF_APPLICATION_ID ".png").arg(size),
                        "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  AddSizes(icon, {16, 22, 24, 32, 48, 64});
  return icon;
}

void CompleteApplicationIconAfterFirstPaint(QWidget& window) {
  AfterFirstPaint(window, [] {
    QIcon icon = QApplication::windowIcon();
    AddSizes(icon, {128, 256});
    QApplication::setWindowIcon(icon);
  });
}

}  // namespace mf
