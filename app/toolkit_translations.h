// The toolkit's own strings (the scroll bar's menu, for one) in the user's
// language, from the translations installed with the toolkit. The program's
// captions and messages are not translated.
#pragma once

#include <QLocale>
#include <memory>

class QTranslator;

namespace mf {

// Installs the toolkit's translation for locale; null when none is found.
// Removing it is up to the caller, by destroying it.
std::unique_ptr<QTranslator> InstallToolkitTranslation(const QLocale& locale);

}  // namespace mf
