/*
 * Writes grid files byte by byte into a temporary folder, loads them into a grid of 4 columns by
 * 51 rows, and compares the cells and the number of repaints with what is expected. The cases
 * cover files that are refused, entries that are skipped, and the order in which entries apply. A
 * load that succeeds must repaint once; one that is refused must change no cell and repaint
 * nothing. The helpers below build the file text, and the fixture holds the grid, its observer and
 * the folder.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "grid/grid_commands.h"
#include "grid/grid_observer.h"
#include "grid/random_source.h"
#include "grid/string_grid.h"
#include "tests/support/test_folder.h"
#include "xml/grid_file.h"

namespace mf {
namespace {

using testing_files::TestFolder;
using testing_files::WriteBytes;

// Counts only the notices for the whole grid. Notices for single cells are ignored, so the count
// tells whether a load grouped its changes into one repaint.
class RepaintCounter : public GridObserver {
 public:
  void CellChanged(int, int) override {}
  void GridChanged() override { ++grid_changes; }
  int grid_changes = 0;
};

// A grid file with the given content flag, count and cell elements.
std::string GridFile(const std::string& cells, const std::string& count,
                     const std::string& content = "True", const std::string& version = "3") {
  // The count is passed apart from the cells, so a test can make it disagree with the entries that
  // are there. Nothing is escaped: callers pass text that is already valid inside an attribute.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CONFIG>\r\n  <grid "
         "version=\"" +
         version +
         "\">\r\n    <saveoptions create=\"False\" position=\"False\" "
         "content=\"" +
         content + "\"/>\r\n    <content>\r\n      <cells cellcount=\"" + count + "\">\r\n" +
         cells + "      </cells>\r\n    </content>\r\n  </grid>\r\n</CONFIG>\r\n";
}

// k becomes part of the element's name: Cell(2, ...) gives <cell2 .../>. The attributes are free
// text, so a test can leave one out or give it a bad value.
std::string Cell(int k, const std::string& attributes) {
  return "        <cell" + std::to_string(k) + " " + attributes + "/>\r\n";
}

class GridFileLoad : public ::testing::Test {
 protected:
  GridFileLoad() {
    grid_.SetColCount(4);
    grid_.SetRowCount(51);
    // Set after the two resizes, so that the count of repaints starts at 0 for each test.
    grid_.SetObserver(&repaints_);
  }

  using Snapshot = std::map<std::pair<int, int>, std::string>;
  // Holds only cells with text, keyed by column then row. A cell that was emptied and one that was
  // never set therefore compare as equal, and an empty map means an empty grid.
  Snapshot Cells() const {
    Snapshot cells;
    for (int c = 0; c < grid_.ColCount(); ++c) {
      for (int r = 0; r < grid_.RowCount(); ++r) {
        if (!grid_.CellView(c, r).empty()) cells[{c, r}] = grid_.Cells(c, r);
      }
    }
    return cells;
  }

  void Load(const std::string& bytes) {
    WriteBytes(file_, bytes);
    LoadFromFile(grid_, file_);
  }

  TStringGrid grid_;
  RepaintCounter repaints_;
  TestFolder folder_;
  // Initialized from folder_, so it must stay declared after it. The .csv name has no bearing on
  // the format: the tests put XML under it.
  const std::string file_ = folder_.File("Classeur1.csv");
};

TEST_F(GridFileLoad, ASavedFileRestoresEverySavedCellAndLeavesTheOthers) {
  TStringGrid saved;
  saved.SetColCount(4);
  saved.SetRowCount(51);
  TRandomSource random([] { return 99u; });
  FillGrid(saved, random);
  LabelColumns(saved);
  saved.SetCells(2, 7, "quote\" amp& lt< tab\t crlf\r\n \xC3\xA9");
  // FillGrid gave this cell a text. Emptying it checks that an emptied cell is saved as no entry,
  // not as an entry that would clear the loading grid's cell.
  saved.SetCells(3, 9, "");
  SaveToFile(saved, file_);

  grid_.SetCells(0, 0, "kept: empty when saved");
  grid_.SetCells(2, 7, "overwritten");
  grid_.SetCells(3, 9, "kept: emptied when saved");
  LoadFromFile(grid_, file_);

  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 51; ++r) {
      // Cells that are empty in the saved grid have no entry, so the loading grid keeps its own
      // text there; the two checks after the loop cover that.
      if (saved.Cells(c, r).empty()) continue;
      EXPECT_EQ(grid_.Cells(c, r), saved.Cells(c, r)) << c << "," << r;
    }
  }
  EXPECT_EQ(grid_.Cells(0, 0), "kept: empty when saved");
  EXPECT_EQ(grid_.Cells(3, 9), "kept: emptied when saved");
  EXPECT_EQ(repaints_.grid_changes, 1);
  // A repaint asked for now must arrive at once. Had the load left its update open, the count
  // would stay at 1.
  grid_.InvalidateGrid();
  EXPECT_EQ(repaints_.grid_changes, 2) << "the load left the grid inside an update";
}

TEST_F(GridFileLoad, FailuresComeBeforeAnyCellChanges) {
  struct Case {
    const char* what;
    std::string bytes;  // empty name: no file at all
    std::string message;
  };
  const std::string not_grid = "Not a valid grid file";
  // 4294967295 is 2^32 - 1, above the largest signed 32-bit number, and is refused just as abc and
  // -1 are.
  const Case cases[] = {
      {"only CONFIG", "<CONFIG/>", not_grid},
      {"no version", "<CONFIG><grid/></CONFIG>", not_grid},
      {"version abc", "<CONFIG><grid version=\"abc\"/></CONFIG>", not_grid},
      {"version -1", "<CONFIG><grid version=\"-1\"/></CONFIG>", not_grid},
      {"version out of range", "<CONFIG><grid version=\"4294967295\"/></CONFIG>", not_grid},
      {"other root", "<grid version=\"3\"/>", "EDOMHierarchyRequest in Document.InsertBefore"},
  };
  grid_.SetCells(1, 1, "before");
  const Snapshot before = Cells();
  for (const Case& c : cases) {
    try {
      Load(c.bytes);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.what;
    }
    EXPECT_EQ(Cells(), before) << c.what;
  }
  // The loop compares messages only, through the base class; this checks the type of the exception
  // as well.
  EXPECT_THROW(Load("<grid/>"), EDOMHierarchyRequest);
  // Seven loads have failed by now, six in the loop and this last one, and none may have repainted
  // the grid.
  EXPECT_EQ(repaints_.grid_changes, 0);
  grid_.InvalidateGrid();
  EXPECT_EQ(repaints_.grid_changes, 1) << "a failed load left the grid inside an update";
}

TEST_F(GridFileLoad, TheReadersErrorsPropagate) {
  struct Case {
    std::string bytes;
    std::string description;
  };
  const Case cases[] = {
      {"1,2,3\r\n4,5,6\r\n", "Illegal at document level"},
      {"", "Root element is missing"},
  };
  for (const Case& c : cases) {
    try {
      Load(c.bytes);
      ADD_FAILURE() << "no error for " << c.description;
    } catch (const EXMLReadError& e) {
      EXPECT_EQ(e.ErrorMessage(), c.description);
      EXPECT_EQ(e.Line(), 1);
      EXPECT_EQ(e.LinePos(), 1);
    }
  }
  EXPECT_TRUE(Cells().empty());
}

// On Windows a device name stands where the FIFO does elsewhere.
TEST_F(GridFileLoad, AMissingFileOrAFolderOrAFifoIsNoGridFile) {
#ifdef _WIN32
  const std::string names[] = {file_, folder_.File("folder"), "NUL", "CON", folder_.File("NUL")};
#else
  // file_ is the missing file, since nothing has written it in this test.
  const std::string names[] = {file_, folder_.File("folder"), folder_.File("fifo")};
  ASSERT_EQ(::mkfifo(folder_.File("fifo").c_str(), 0666), 0);
  ::alarm(20);  // ends the test if opening the FIFO waits
#endif
  for (const std::string& name : names) {
    // Runs in each round; from the second round on the folder exists, and the call then does
    // nothing.
    std::filesystem::create_directory(folder_.File("folder"));
    try {
      LoadFromFile(grid_, name);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // Compares the exact type: an exception of a derived class would be caught here too, but
      // would fail this check.
      EXPECT_EQ(typeid(e), typeid(Exception));
      EXPECT_EQ(e.Message(), "Grid file doesn't exist") << name;
    }
  }
#ifndef _WIN32
  ::alarm(0);
#endif
}

TEST_F(GridFileLoad, AnEndlessDeviceIsRejectedAtItsFirstByte) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no endless device, and device names are no grid files there";
#endif
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "this machine has no /dev/zero";
  // The link gives the device the grid file's name. A load that read the whole file before parsing
  // it would never return.
  std::filesystem::create_symlink("/dev/zero", file_);
  try {
    LoadFromFile(grid_, file_);
    FAIL() << "no error";
  } catch (const EXMLReadError& e) {
    EXPECT_EQ(e.ErrorMessage(), "Invalid #0 character");
    EXPECT_EQ(e.LinePos(), 1);
  }
}

// An element named like a numbered sibling's prefix, or a sibling after the
// first of a name, never hides the first element of that exact name.
TEST_F(GridFileLoad, SiblingsWithRelatedNamesDoNotHideTheGridsElements) {
  const std::string cells = Cell(1, "column=\"1\" row=\"1\" text=\"A\"");
  std::string file = GridFile(cells, "1");
  // The line "  </grid>\r\n" is 11 bytes long, so the new element lands just after it, as a
  // sibling of the grid. Its version of -1 would make the load fail if it were taken for the grid.
  file.insert(file.find("  </grid>\r\n") + 11, "  <grid2 version=\"-1\"/>\r\n");
  Load(file);
  EXPECT_EQ(Cells(), (Snapshot{{{1, 1}, "A"}}));

  // Emptied so that the second load has to set the cell again for the check to pass.
  grid_.SetCells(1, 1, "");
  file = GridFile(cells, "1");
  // The closing line is 16 bytes long. An empty content1 taken for the content would load no cell.
  file.insert(file.find("    </content>\r\n") + 16, "    <content1/>\r\n");
  Load(file);
  EXPECT_EQ(Cells(), (Snapshot{{{1, 1}, "A"}}));
}

TEST_F(GridFileLoad, OnlyEntriesNumberedOneToTheCountInPlainDecimalApply) {
  std::string cells;
  // None of these names is cell1 exactly, though a loose reading could take some of them for it.
  // They all aim at column 2, row 2, so one that is wrongly applied shows up there. Only cell2
  // below is a proper entry, and the absent cell1 does not stop it.
  for (const char* name : {"cell-1", "cell0", "cell01", "cell1.0", "cell1_", "cellx1"}) {
    cells +=
        std::string("        <") + name + " column=\"2\" row=\"2\" text=\"" + name + "\"/>\r\n";
  }
  cells += Cell(2, "column=\"1\" row=\"1\" text=\"B\"");
  Load(GridFile(cells, "2"));
  EXPECT_EQ(Cells(), (Snapshot{{{1, 1}, "B"}}));
}

TEST_F(GridFileLoad, AFileHeldByAWriterCannotBeOpened) {
  // The writer stays open through the load. The bytes written are a whole, valid grid file, so the
  // refusal comes from the open handle and not from the content.
  platform::File writer;
  ASSERT_EQ(platform::File::CreateForWriting(file_, writer), 0);
  const std::string bytes = GridFile(Cell(1, "column=\"1\" row=\"1\" text=\"A\""), "1");
  ASSERT_EQ(writer.Write(bytes.data(), bytes.size()).error, 0);
  try {
    LoadFromFile(grid_, file_);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + file_ + "\"");
  }
  EXPECT_TRUE(Cells().empty());
}

TEST_F(GridFileLoad, AnyVersionButMinusOneIsAccepted) {
  for (const char* version : {"0", "1", "2", "3", "99", " 3", "$3"}) {
    // Without this, the text left by the version before would let the check pass for one that
    // loads nothing.
    grid_.SetCells(1, 1, "");
    Load(GridFile(Cell(1, "column=\"1\" row=\"1\" text=\"A\""), "1", "True", version));
    EXPECT_EQ(grid_.Cells(1, 1), "A") << version;
  }
}

TEST_F(GridFileLoad, WithoutTheContentFlagOrAPositiveCountNothingChanges) {
  const std::string entry = Cell(1, "column=\"1\" row=\"1\" text=\"A\"");
  const std::string files[] = {
      GridFile(entry, "1", "False"),
      GridFile(entry, "1", "yes"),
      GridFile(entry, "0"),
      GridFile(entry, "-1"),
      GridFile(entry, "abc"),
      // One file's text over three lines.
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "<CONFIG><grid version=\"3\"><content><cells cellcount=\"1\"><cell1 "
      "column=\"1\" "
      "row=\"1\" text=\"A\"/></cells></content></grid></CONFIG>",
  };
  for (const std::string& bytes : files) {
    Load(bytes);
    EXPECT_TRUE(Cells().empty()) << bytes;
  }
  // Even a load that applies no entry ends with one repaint, so six files give six. A refused file
  // gives none.
  EXPECT_EQ(repaints_.grid_changes, static_cast<int>(std::size(files)));
}

TEST_F(GridFileLoad, EntriesAreAppliedFromTheHighestNumberDown) {
  grid_.SetCells(3, 3, "emptied");
  grid_.SetCells(3, 5, "untouched");
  grid_.SetCells(3, 3, "emptied by cell11");
  // The grid has columns 0 to 3 and rows 0 to 50, so cell4 and cell5 lie one past the edge and are
  // skipped. Entries 12 to 1 are applied in that order: cell2 writes B at column 1, row 1, and
  // cell1 then replaces it with A. cell13 is above the count of 12 and is left out.
  const std::string cells =
      Cell(13, "column=\"2\" row=\"4\" text=\"above the count\"") +
      Cell(1, "column=\"1\" row=\"1\" text=\"A\"") +  // applied last, wins
      Cell(2, "column=\"1\" row=\"1\" text=\"B\"") +
      Cell(3, "column=\"2\" row=\"3\" text=\"after skipped ones\"") +
      Cell(4, "column=\"4\" row=\"1\" text=\"x\"") + Cell(5, "column=\"1\" row=\"51\" text=\"x\"") +
      Cell(6, "column=\"-1\" row=\"1\" text=\"x\"") +
      Cell(7, "column=\"abc\" row=\"1\" text=\"x\"") +
      Cell(8, "column=\"1\" row=\"4294967297\" text=\"wraps to row 1\"") +
      Cell(9, "row=\"2\" text=\"no column\"") +
      Cell(10, "column=\"0\" row=\"5\" text=\"row header\"") +
      Cell(10, "column=\"0\" row=\"6\" text=\"a second cell10 is never reached\"") +
      Cell(11, "column=\"3\" row=\"3\"") +  // no text: empties
      Cell(12, "column=\"3\" row=\"4\" text=\"\xC3\xA9\ttab\r\nbreak\"") +
      "        <cell012 column=\"3\" row=\"6\" text=\"leading zero\"/>\r\n" +
      "        <cellar column=\"3\" row=\"7\" text=\"not an entry\"/>\r\n";
  Load(GridFile(cells, "12"));

  const Snapshot expected = {
      {{1, 1}, "A"},          {{2, 3}, "after skipped ones"},
      {{0, 5}, "row header"}, {{3, 4}, "\xC3\xA9\ttab\r\nbreak"},
      {{3, 5}, "untouched"},
  };
  EXPECT_EQ(Cells(), expected);
  EXPECT_EQ(repaints_.grid_changes, 1);
}

TEST_F(GridFileLoad, AHugeCountVisitsOnlyTheEntriesThatExist) {
  // The count is 2^31 - 1, the largest signed 32-bit number, but only three entries exist. A loop
  // that looked up each number in between would make over two billion searches.
  const std::string cells = Cell(1, "column=\"1\" row=\"1\" text=\"one\"") +
                            Cell(2, "column=\"2\" row=\"2\" text=\"two\"") +
                            Cell(2147483647, "column=\"3\" row=\"3\" text=\"last\"");
  Load(GridFile(cells, "2147483647"));
  const Snapshot expected = {{{1, 1}, "one"}, {{2, 2}, "two"}, {{3, 3}, "last"}};
  EXPECT_EQ(Cells(), expected);
}

}  // namespace
}  // namespace mf
