/*
 * Drives the main window through its buttons and grid as a user would, and runs the program's
 * whole main sequence. The fixture tests work on a window that is already shown, and read the
 * results from the cells, the saved file and the recorded dialogs. The ProgramTest cases create
 * the window inside RunMainSequence instead, so they queue timers beforehand that act once its
 * event loop runs and close the window to end it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <regex>

#include "app/program.h"
#include "window_fixture.h"

namespace mf {
namespace {

// The pattern rejects an empty text, a sign and a leading zero, and its limit of five digits keeps
// stoi from overflowing. "10001" still matches it and is turned away by the comparison.
bool IsNumberFrom1To10000(const std::string& text) {
  static const std::regex number("[1-9][0-9]{0,4}");
  return std::regex_match(text, number) && std::stoi(text) <= 10000;
}

using WindowCommandsTest = WindowFixture;

TEST_F(WindowCommandsTest, RemplissageThenAGridClick) {
  QTest::mouseClick(form_->btnRemplissage, Qt::LeftButton);
  EXPECT_EQ(HeaderRow(), (std::vector<std::string>{"", "1", "2", "3"}));
  for (int row = 1; row <= 50; ++row) {
    EXPECT_EQ(Cell(0, row), std::to_string(row));
    for (int col = 1; col <= 3; ++col) EXPECT_TRUE(IsNumberFrom1To10000(Cell(col, row)));
  }
  // The fill leaves numbers in the header and the click must replace them with labels; this cell
  // shows that the data stays as it was.
  const std::string data = Cell(2, 7);

  ClickAt(CellCentre(2, 7));
  EXPECT_EQ(HeaderRow(), kLabels);
  EXPECT_EQ(Cell(2, 7), data);
  EXPECT_EQ(Cell(0, 50), "50");
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(WindowCommandsTest, SauvegarderCsvWritesTheFiftyDataRows) {
  form_->btnRemplissage->click();
  QTest::mouseClick(form_->btnSauvegarderCSV, Qt::LeftButton);
  std::string expected;
  for (int row = 1; row <= 50; ++row) {
    // The cells hold plain numbers, which need no quotes, so joining them with commas gives the
    // exact line. Row 0, the header, is not part of the file.
    expected +=
        Cell(0, row) + "," + Cell(1, row) + "," + Cell(2, row) + "," + Cell(3, row) + "\r\n";
  }
  EXPECT_EQ(testing_files::ReadBytes("griddata.csv"), expected);
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(WindowCommandsTest, AFailedCommandIsShownAndTheWindowGoesOnAfterOk) {
  // A folder under the file's name makes the save fail. The second click shows that the first
  // failure left the button working.
  ASSERT_TRUE(QDir().mkdir("griddata.csv"));
  form_->btnSauvegarderCSV->click();
  form_->btnSauvegarderCSV->click();
  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(dialogs_[0].text, std::string("Access denied.") + kSentences);
  EXPECT_EQ(dialogs_[0].title, "app_tests");

  ClickAt(CellCentre(1, 3));
  EXPECT_EQ(HeaderRow(), kLabels);
}

TEST(ProgramTest, FermerEndsTheLoopAndDestroysTheWindowWithStatusZero) {
  TApplication application([](int status) { throw status; });
  // Queued before the loop exists; it runs when RunMainSequence processes events, and by then the
  // window has been created.
  QTimer::singleShot(0, [] {
    ASSERT_NE(FormMonFormulaire, nullptr);
    EXPECT_TRUE(FormMonFormulaire->isVisible());
    EXPECT_EQ(FormMonFormulaire->focusWidget(), FormMonFormulaire->StringGrid1);
    QTest::mouseClick(FormMonFormulaire->btnFermer, Qt::LeftButton);
  });
  EXPECT_EQ(RunMainSequence(application), 0);
  EXPECT_EQ(FormMonFormulaire, nullptr);
}

TEST(ProgramTest, TheWindowIconGainsItsLargeSizesOnceTheWindowIsPainted) {
  TApplication application([](int status) { throw status; });
  QList<QSize> sizes;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  // The sizes are copied at every tick because the window is gone when RunMainSequence returns.
  // After five seconds the window closes anyway, so a missing size fails the checks below rather
  // than keeping the loop running.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!FormMonFormulaire) return;
    sizes = FormMonFormulaire->windowIcon().availableSizes();
    if (sizes.contains(QSize(256, 256)) || waited.elapsed() > 5000) FormMonFormulaire->close();
  });
  poll.start(10);
  EXPECT_EQ(RunMainSequence(application), 0);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
}

TEST(ProgramTest, TheCloseBoxEndsTheLoopToo) {
  TApplication application([](int status) { throw status; });
  QTimer::singleShot(0, [] { FormMonFormulaire->close(); });
  EXPECT_EQ(RunMainSequence(application), 0);
  EXPECT_EQ(FormMonFormulaire, nullptr);
}

}  // namespace
}  // namespace mf
