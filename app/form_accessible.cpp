/*
 * Registers, once per process, a factory that gives forms an accessible interface with the window
 * role.
 */
#include "app/form_accessible.h"

#include <QAccessibleWidget>

#include "app/form.h"

namespace mf {
namespace {

QAccessibleInterface* CreateForForm(const QString& class_name, QObject* object) {
  // Qt asks the factories again for each base class name, so a class derived from TForm is matched
  // when TForm's own name comes up.
  if (class_name != QLatin1String(TForm::staticMetaObject.className())) return nullptr;
  auto* form = qobject_cast<TForm*>(object);
  return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

}  // namespace

void InstallFormAccessibility() {
  // The static initialiser runs on the first call only, so creating further forms installs no
  // second factory.
  static const bool installed = [] {
    QAccessible::installFactory(&CreateForForm);
    return true;
  }();
  (void)installed;
}

}  // namespace mf
