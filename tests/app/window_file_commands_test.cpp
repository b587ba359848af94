/*
 * Saves the grid as XML and loads it back through the window's buttons, comparing all the cells
 * before and after. The load button reads Classeur1.csv, so each test puts a copy of a saved file
 * under that name in the scratch folder.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "window_fixture.h"

namespace mf {
namespace {

class WindowFileCommandsTest : public WindowFixture {
 protected:
  // Row by row with the header first: 51 rows of 4 make 204 texts, and cell (col, row) is at row *
  // 4 + col.
  std::vector<std::string> AllCells() const {
    std::vector<std::string> cells;
    for (int row = 0; row < 51; ++row)
      for (int col = 0; col < 4; ++col) cells.push_back(Cell(col, row));
    return cells;
  }
};

TEST_F(WindowFileCommandsTest, SauvegarderXmlWritesTheGridFile) {
  form_->btnRemplissage->click();
  QTest::mouseClick(form_->btnSauvegarderXML, Qt::LeftButton);
  const std::string file = testing_files::ReadBytes("Grille.XML");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CONFIG>\r\n", 0), 0u)
      << file.substr(0, 80);
  EXPECT_NE(file.find("column=\"3\" row=\"50\" text=\"" + Cell(3, 50) + "\"/>"), std::string::npos);
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(WindowFileCommandsTest, ChargerCsvLoadsACopyOfTheSavedGridFile) {
  form_->btnRemplissage->click();
  // The click labels the header and the next fill numbers it again, so the grids differ even if
  // the random numbers should repeat.
  ClickAt(CellCentre(1, 1));
  form_->btnSauvegarderXML->click();
  const std::vector<std::string> saved = AllCells();
  ASSERT_TRUE(QFile::copy("Grille.XML", "Classeur1.csv"));

  form_->btnRemplissage->click();
  ASSERT_NE(AllCells(), saved);
  QTest::mouseClick(form_->btnChargerCSV, Qt::LeftButton);
  EXPECT_EQ(AllCells(), saved);
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(WindowFileCommandsTest, ChargerCsvReportsAMissingFileAndCommaText) {
  form_->btnRemplissage->click();
  const std::vector<std::string> before = AllCells();
  // Classeur1.csv does not exist yet, which gives the first dialog; the comma text copied there
  // next gives the second.
  form_->btnChargerCSV->click();

  form_->btnSauvegarderCSV->click();
  ASSERT_TRUE(QFile::copy("griddata.csv", "Classeur1.csv"));
  form_->btnChargerCSV->click();

  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(dialogs_[0].text, std::string("Grid file doesn't exist.") + kSentences);
  EXPECT_EQ(dialogs_[1].text,
            std::string("In 'file:Classeur1.csv' (line 1 pos 1): Illegal at document level.") +
                kSentences);
  EXPECT_EQ(AllCells(), before);
}

}  // namespace
}  // namespace mf
