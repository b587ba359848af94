#include "app/toolkit_translations.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace mf {

// The toolkit's own folder, where a system's toolkit keeps them, then the
// folder "translations" beside the program, where a program that carries
// its own toolkit (on Windows) ships them.
std::unique_ptr<QTranslator> InstallToolkitTranslation(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  const QStringList folders = {
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
      QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
  const auto loads = [&](const QString& folder) {
    return translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
  };
  if (std::none_of(folders.begin(), folders.end(), loads)) return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace mf
