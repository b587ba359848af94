/*
 * Checks the main window as built from its stored layout: names, captions, positions, tab order
 * and icon, then how the buttons take Enter and how the window is placed on a screen. The window
 * tests work on the live form, where the text of cell (1, 1) tells whether the Remplissage button
 * was pressed. FittedTopLeft is tested as plain arithmetic on rectangles, and FitToScreen once on
 * the real window. The last test covers a layout that does not exist.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>

#include "app/form.h"
#include "app/form_layout.h"
#include "base/exceptions.h"
#include "window_fixture.h"

namespace mf {
namespace {

using MainWindowTest = WindowFixture;

TEST_F(MainWindowTest, IsBuiltFromTheStoredLayout) {
  EXPECT_EQ(FormMonFormulaire, form_);
  EXPECT_EQ(application_.MainForm(), form_);
  EXPECT_EQ(form_->objectName(), "FormMonFormulaire");
  EXPECT_EQ(form_->windowTitle(), "Mon Formulaire");
  EXPECT_EQ(form_->geometry(), QRect(250, 165, 1138, 584));
  EXPECT_EQ(grid_->geometry(), QRect(40, 8, 568, 504));
  struct Expected {
    QPushButton* button;
    const char* name;
    const char* caption;
    QRect rect;
  };
  const Expected buttons[] = {
      {form_->btnSauvegarderXML, "btnSauvegarderXML", "Sauvegarder XML", {344, 16, 123, 25}},
      {form_->btnSauvegarderCSV, "btnSauvegarderCSV", "Sauvegarder CSV", {344, 64, 123, 25}},
      {form_->btnChargerCSV, "btnChargerCSV", "Charger CSV", {344, 112, 123, 25}},
      {form_->btnFermer, "btnFermer", "Fermer", {344, 160, 123, 25}},
      {form_->btnRemplissage, "btnRemplissage", "Remplissage", {344, 200, 123, 25}},
  };
  // The order of the table matters: the grid has the focus at the start, and each Tab goes on from
  // the button reached in the previous turn.
  for (const Expected& b : buttons) {
    EXPECT_EQ(b.button->objectName(), b.name);
    EXPECT_EQ(b.button->text(), b.caption);
    EXPECT_EQ(b.button->geometry(), b.rect) << b.name;
    // A default or auto-default button could be pressed by Enter while another widget has the
    // focus.
    EXPECT_FALSE(b.button->isDefault() || b.button->autoDefault()) << b.name;
    // On top of the grid, so the click reaches the button.
    EXPECT_EQ(form_->childAt(b.rect.center()), b.button) << b.name;
    // Tab walks the buttons in their stored order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b.button) << b.name;
  }
  EXPECT_FALSE(form_->windowIcon().pixmap(32, 32).isNull());
}

TEST_F(MainWindowTest, NamesItsDesktopEntryAndCarriesTheBarIconSizesBeforeItsFirstPaint) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), "fr.monformulaire.MonFormulaire");
  // Lists the sizes the icon really holds; asking for a pixmap would scale a larger one down and
  // hide a missing size.
  const QList<QSize> sizes = form_->windowIcon().availableSizes();
  for (int size : {16, 22, 24, 32, 48, 64}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
}

TEST_F(MainWindowTest, EnterAndKeypadEnterPressTheFocusedButton) {
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool presses;
  };
  const Case cases[] = {
      {"Enter", Qt::Key_Return, Qt::NoModifier, true},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
      {"Space", Qt::Key_Space, Qt::NoModifier, true},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false},
  };
  for (const Case& c : cases) {
    // The button fills this cell, so text in it afterwards means the key pressed the button.
    grid_->Grid().SetCells(1, 1, "");
    form_->btnRemplissage->setFocus();
    QTest::keyClick(form_->btnRemplissage, c.key, c.modifiers);
    EXPECT_EQ(!Cell(1, 1).empty(), c.presses) << c.what;
    // Qt makes an auto-default button the default as soon as it gets the focus, so this is checked
    // after focus and key.
    EXPECT_FALSE(form_->btnRemplissage->isDefault()) << c.what;
  }
  // Enter while the grid has the focus presses no button.
  grid_->Grid().SetCells(1, 1, "");
  grid_->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 1), "");
}

TEST_F(MainWindowTest, ControlsKeepTheirPlaceWhenResized) {
  form_->resize(1600, 900);
  // Lets the pending resize events take effect before the positions are read.
  QApplication::processEvents();
  EXPECT_EQ(grid_->geometry(), QRect(40, 8, 568, 504));
  EXPECT_EQ(form_->btnRemplissage->geometry(), QRect(344, 200, 123, 25));
  form_->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(grid_->geometry(), QRect(40, 8, 568, 504));
}

TEST(FittedTopLeftTest, KeepsAFittingWindowAndMovesOthersJustEnough) {
  struct Case {
    const char* what;
    QRect frame;
    QRect area;
    QPoint expected;
  };
  // A window past the right or bottom edge moves back by the excess: 250 + 1138 = 1388 exceeds
  // 1366 by 22, which gives x = 228. Where it is larger than the area, the left and top edges win:
  // 960 - 1138 would be -178, so x becomes 0. The area's own offset counts, as in 1920 + 1280 -
  // 400 = 2800.
  const Case cases[] = {
      {"fits", {250, 165, 1138, 584}, {0, 0, 1920, 1040}, {250, 165}},
      {"fills the area exactly", {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0}},
      {"past the right edge", {250, 165, 1138, 584}, {0, 0, 1366, 768}, {228, 165}},
      {"past the bottom edge", {250, 165, 1138, 620}, {0, 0, 1280, 672}, {142, 52}},
      {"left of and above the area", {-50, -20, 100, 100}, {0, 0, 800, 600}, {0, 0}},
      {"area beside a top panel on a second screen",
       {3000, 600, 400, 200},
       {1920, 40, 1280, 680},
       {2800, 520}},
      {"larger than the area", {250, 165, 1138, 612}, {0, 0, 960, 564}, {0, 0}},
      {"wider only", {250, 400, 1200, 300}, {0, 0, 1000, 600}, {0, 300}},
      {"taller only, area offset", {100, 100, 50, 2000}, {1920, 30, 1280, 1024}, {1920, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittedTopLeft(c.frame, c.area), c.expected) << c.what;
  }
}

TEST_F(MainWindowTest, FitToScreenMovesTheClientAreaOntoTheScreen) {
  // The offscreen platform's one screen; its frames are 2 pixels wide.
  ASSERT_EQ(form_->screen()->availableGeometry(), QRect(0, 0, 800, 800));
  // With its 2-pixel frame the window ends at 165 + 584 + 2 = 751, above 800, so y stays; a width
  // of 1142 cannot fit.
  FitToScreen(*form_);
  // Too wide: its frame at the left edge; high enough: where it was.
  EXPECT_EQ(form_->geometry(), QRect(2, 165, 1138, 584));
}

TEST(StoredLayoutTest, MissingLayoutRaisesResNotFound) {
  try {
    LoadFormLayout("TFormSansLayout");
    // Reached only if nothing is thrown. An exception of another type passes the catch and fails
    // the test as well.
    FAIL() << "no failure";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(),
              "Form resource TFormSansLayout not found. For resourceless forms CreateNew "
              "constructor must be used. See the global variable RequireDerivedFormResource.");
  }
}

}  // namespace
}  // namespace mf
