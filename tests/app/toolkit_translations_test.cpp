/*
 * Checks that Qt's own strings follow the translator that InstallToolkitTranslation returns, and
 * only for as long as the caller keeps it.
 */
#include "app/toolkit_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace mf {
namespace {

QString ScrollBarMenuEntry() {
  return QCoreApplication::translate("QScrollBar", "Scroll here");
}

TEST(ToolkitTranslationsTest, FrenchLoadsTheToolkitsStringsAndRemovingItRestoresThem) {
  {
    // Leaving the block destroys the translator, which takes itself out of the application; the
    // check after the block relies on that.
    const std::unique_ptr<QTranslator> french = InstallToolkitTranslation(QLocale(QLocale::French));
    ASSERT_NE(french, nullptr) << "Qt's French translation is not installed";
    EXPECT_EQ(ScrollBarMenuEntry(), QString::fromUtf8("Défiler jusqu'ici"));
  }
  EXPECT_EQ(ScrollBarMenuEntry(), "Scroll here");
}

TEST(ToolkitTranslationsTest, EnglishKeepsTheToolkitsStrings) {
  const std::unique_ptr<QTranslator> english =
      InstallToolkitTranslation(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(ScrollBarMenuEntry(), "Scroll here");
}

}  // namespace
}  // namespace mf
