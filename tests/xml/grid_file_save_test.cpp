/*
 * Saves grids and checks the bytes of the file, what is left in the folder, and what becomes of
 * the old file when a save fails or is killed. A write hook stands between the save and the disk,
 * so a test can count the writes, make one fail or kill the process at one. The tests with several
 * processes fork children that inherit the grid, and learn the outcome from how each child ended.
 * The expected pattern throughout is that the old file stays whole until a complete new one takes
 * its place.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "grid/grid_commands.h"
#include "grid/random_source.h"
#include "grid/string_grid.h"
#include "tests/support/sample_grid_file.h"
#include "tests/support/test_folder.h"
#include "tests/support/write_hook.h"
#include "xml/grid_file.h"

namespace mf {
namespace {

using testing_files::ReadBytes;
using testing_files::TestFolder;
using testing_files::WriteBytes;

#ifndef _WIN32
// Saves in a child process killed at its n-th write; true when the child
// died of the kill.
bool SaveKilledAtWrite(const TStringGrid& grid, const std::string& file, int killed_at_write) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The count and the hook are set in the child alone, so the parent's own saves are not
    // affected.
    int writes = 0;
    platform::SetWriteHook([&](platform::File& f, const void* data, std::size_t size) {
      // The kill comes before the bytes are passed on, so the n-th write never reaches the file.
      if (++writes == killed_at_write) ::raise(SIGKILL);
      return f.WriteDirect(data, size);
    });
    // Returns only if the save needed fewer than n writes. The child then leaves by _exit, without
    // running the parent's test cleanup, and the caller gets false.
    SaveToFile(grid, file);
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}
#endif

// The main window's grid: 4 columns by 51 rows.
class GridFileSave : public ::testing::Test {
 protected:
  GridFileSave() {
    grid_.SetColCount(4);
    grid_.SetRowCount(51);
  }
  // The hooks refer to counters that are local to a test, so none may stay set once the test has
  // returned, even by a failed assertion.
  void TearDown() override { platform::SetWriteHook(nullptr); }

  std::string SaveAndRead() {
    SaveToFile(grid_, file_);
    return ReadBytes(file_);
  }

  TStringGrid grid_;
  TestFolder folder_;
  const std::string file_ = folder_.File("Grille.XML");
};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  // Goes on one byte after each match, so overlapping matches count too. The search is for plain
  // text: "<cell" is also found in "<cells".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(GridFileSave, WritesTheWorkedGridFileByteForByte) {
  grid_.SetCells(1, 0, "Col 1");
  grid_.SetCells(1, 1, "42");
  EXPECT_EQ(testing_files::kSampleGridFile.size(), 334u);
  EXPECT_EQ(SaveAndRead(), testing_files::kSampleGridFile);
}

TEST_F(GridFileSave, AGridWithoutTextWritesNoContentElement) {
  // Set and then emptied, so that the grid has held an entry but has no text left to save.
  grid_.SetCells(2, 2, "gone");
  grid_.SetCells(2, 2, "");  // an emptied entry counts as empty
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<CONFIG>\r\n"
      "  <grid version=\"3\">\r\n"
      "    <saveoptions create=\"False\" "
      "position=\"False\" content=\"True\"/>\r\n"
      "  </grid>\r\n"
      "</CONFIG>\r\n";
  EXPECT_EQ(expected.size(), 161u);
  EXPECT_EQ(SaveAndRead(), expected);
}

TEST_F(GridFileSave, AFullGridGives203CellsNumberedColumnByColumn) {
  // A source that gives the same number at each call makes the filled grid the same in each run.
  TRandomSource random([] { return 12345u; });
  FillGrid(grid_, random);
  LabelColumns(grid_);
  const std::string bytes = SaveAndRead();

  // 4 columns of 51 rows make 204 cells, and the corner at column 0, row 0 is empty, which leaves
  // 203. Column 0 takes numbers 1 to 50 for rows 1 to 50, column 1 starts at 51 with its label,
  // and column 3 starts at 153, so its row 50 is number 203.
  EXPECT_EQ(Count(bytes, "<cell"), 203u + 1u);  // the cells element too
  EXPECT_NE(bytes.find("<cells cellcount=\"203\">"), std::string::npos);
  EXPECT_NE(bytes.find("<cell1 column=\"0\" row=\"1\" text=\"1\"/>"), std::string::npos);
  EXPECT_NE(bytes.find("<cell50 column=\"0\" row=\"50\" text=\"50\"/>"), std::string::npos);
  EXPECT_NE(bytes.find("<cell51 column=\"1\" row=\"0\" text=\"Col 1\"/>"), std::string::npos);
  const std::string last = "<cell203 column=\"3\" row=\"50\" text=\"" + grid_.Cells(3, 50) + "\"/>";
  EXPECT_NE(bytes.find(last), std::string::npos);
  EXPECT_EQ(bytes.find("<cell204"), std::string::npos);

  EXPECT_EQ(SaveAndRead(), bytes) << "a second save of the same grid differs";
}

TEST_F(GridFileSave, CellTextsAreWrittenAsTheirBytesWithTheAttributeEscapes) {
  grid_.SetCells(0, 0, "a\"b&c<d>e'f");
  grid_.SetCells(0, 1, "tab\there\r\nline \xC3\xA9");
  const std::string bytes = SaveAndRead();
  // Only the quote, the ampersand and the less-than sign are escaped; the greater-than sign and
  // the apostrophe stay. The tab and the line break below are written as raw bytes, not as
  // character references.
  EXPECT_NE(bytes.find("text=\"a&quot;b&amp;c&lt;d>e'f\""), std::string::npos);
  EXPECT_NE(bytes.find("text=\"tab\there\r\nline \xC3\xA9\""), std::string::npos);
}

TEST_F(GridFileSave, TheOldFileIsReplacedWithoutBeingRead) {
  // This old file has a grid element of its own, so a save that merged into it would leave some of
  // its text behind.
  WriteBytes(file_, "<other><grid keep=\"me\"/></other>");
  grid_.SetCells(1, 1, "42");
  const std::string bytes = SaveAndRead();
  EXPECT_EQ(bytes.find("other"), std::string::npos);
  EXPECT_NE(bytes.find("<cell1 column=\"1\" row=\"1\" text=\"42\"/>"), std::string::npos);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Grille.XML"});
}

TEST_F(GridFileSave, AFolderInTheWayFailsAndLeavesNoFileBehind) {
  std::filesystem::create_directory(file_);
  // The file inside lets the last check show that the folder was neither emptied nor replaced.
  WriteBytes(folder_.File("Grille.XML/inside"), "kept");
  grid_.SetCells(1, 1, "42");
  try {
    SaveToFile(grid_, file_);
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + file_ + "\"");
  }
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Grille.XML"});
  EXPECT_EQ(ReadBytes(folder_.File("Grille.XML/inside")), "kept");
}

TEST_F(GridFileSave, AWriteThatFailsPartWayLeavesTheOldFileAsItWas) {
  const std::string old_bytes = "previous grid file\r\n";
  WriteBytes(file_, old_bytes);
  TRandomSource random([] { return 7u; });
  FillGrid(grid_, random);  // several buffers' worth of bytes

  int writes = 0;
  platform::SetWriteHook([&writes](platform::File& file, const void* data, std::size_t size) {
    // Two writes go through. From the third on, each reports an error with half its bytes done,
    // though the hook passes none of them to the file.
    if (++writes < 3) return file.WriteDirect(data, size);
    return platform::IoResult{size / 2, EIO};
  });
  try {
    SaveToFile(grid_, file_);
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Unable to write file \"" + file_ + "\"");
  }
  // Three writes up to the failing one; then the store, released with its
  // changes unwritten, tries once more and fails at its first write.
  EXPECT_EQ(writes, 4) << "writing went on after a failure";
  EXPECT_EQ(ReadBytes(file_), old_bytes);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Grille.XML"});

  platform::SetWriteHook(nullptr);
  // Saving the same grid under two names after the failure shows that the failed save left nothing
  // behind that changes a later one.
  SaveToFile(grid_, folder_.File("reference.xml"));
  EXPECT_EQ(SaveAndRead(), ReadBytes(folder_.File("reference.xml")));
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Grille.XML", "reference.xml"}));
}

// Freeing the store tries the write once more: when that try succeeds, the
// save has succeeded.
TEST_F(GridFileSave, AFailureThatTheSecondTryOvercomesIsNotReported) {
  TRandomSource random([] { return 7u; });
  FillGrid(grid_, random);
  SaveToFile(grid_, folder_.File("reference.xml"));
  int writes = 0;
  platform::SetWriteHook([&writes](platform::File& file, const void* data, std::size_t size) {
    // Only the first write fails. The second try must start from the beginning, or the file would
    // lack its first bytes and differ from the reference.
    if (++writes == 1) return platform::IoResult{0, EIO};
    return file.WriteDirect(data, size);
  });
  EXPECT_NO_THROW(SaveToFile(grid_, file_));
  EXPECT_EQ(ReadBytes(file_), ReadBytes(folder_.File("reference.xml")));
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Grille.XML", "reference.xml"}));
}

// A process killed at any write leaves the old file whole and at most its
// own temporary file, which the next save removes.
TEST_F(GridFileSave, AKillAtAnyWriteLeavesTheOldFileAndTheNextSaveNothingElse) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no fork: the Windows suite kills the save in a child process";
#else
  TRandomSource random([] { return 7u; });
  FillGrid(grid_, random);
  int writes = 0;
  // This first save only counts the writes, which gives the loop below its upper bound.
  platform::SetWriteHook([&writes](platform::File& f, const void* data, std::size_t size) {
    ++writes;
    return f.WriteDirect(data, size);
  });
  SaveToFile(grid_, folder_.File("reference.xml"));
  platform::SetWriteHook(nullptr);
  const std::string saved = ReadBytes(folder_.File("reference.xml"));
  // Removed so that the loop can expect exactly two names: the old file and one temporary file.
  std::filesystem::remove(folder_.File("reference.xml"));
  // With three writes or more, the kills fall on a first, a middle and a last write.
  ASSERT_GE(writes, 3);

  const std::string old_bytes = "previous grid file\r\n";
  WriteBytes(file_, old_bytes);
  for (int killed_at_write = 1; killed_at_write <= writes; ++killed_at_write) {
    EXPECT_TRUE(SaveKilledAtWrite(grid_, file_, killed_at_write))
        << "killed at write " << killed_at_write;
    EXPECT_EQ(ReadBytes(file_), old_bytes) << "killed at write " << killed_at_write;
    // Its own file is left; those of the saves killed before were removed.
    EXPECT_EQ(folder_.Names().size(), 2u) << "killed at write " << killed_at_write;
  }
  // A save that runs to its end also clears the temporary file of the last killed one.
  SaveToFile(grid_, file_);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Grille.XML"});
  EXPECT_EQ(ReadBytes(file_), saved);
#endif
}

#ifndef _WIN32
// Runs work(round) in a child process rounds times; the child's exit code
// is the number of rounds that threw, at most 250.
pid_t RunRounds(int rounds, const std::function<void(int)>& work) {
  const pid_t child = ::fork();
  // The parent gets the child's number at once, so several children can run side by side. A failed
  // fork gives -1, which FailedRounds turns into 255.
  if (child != 0) return child;
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    try {
      work(round);
    } catch (const Exception& e) {
      // A round that throws does not stop the others; only the first three messages are printed.
      if (++failed <= 3) std::fprintf(stderr, "round %d: %s\n", round, e.Message().c_str());
    }
  }
  ::_exit(std::min(failed, 250));
}

int FailedRounds(pid_t child) {
  int status = 0;
  // 255 stands for a child that was not started, could not be waited for or did not exit by
  // itself. RunRounds stops at 250, so the two cannot be confused; an exit code keeps only 8 bits,
  // and 256 failures would otherwise read as 0.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 255;
  return WEXITSTATUS(status);
}
#endif

// Two instances save into one folder while a third loads: every save and
// every load succeeds, and each load finds one of the two grids whole.
// MF_SAVE_ROUNDS sets the rounds of each (600 for the long run).
TEST_F(GridFileSave, TwoInstancesSavingIntoOneFolderNeverFail) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no fork: the Windows suite runs its own instances";
#else
  const char* rounds_text = std::getenv("MF_SAVE_ROUNDS");
  const int rounds = rounds_text ? static_cast<int>(std::strtol(rounds_text, nullptr, 10)) : 150;
  TStringGrid grids[2];
  for (unsigned seed : {0u, 1u}) {
    grids[seed].SetColCount(4);
    grids[seed].SetRowCount(51);
    TRandomSource random([seed] { return 100u + seed; });
    FillGrid(grids[seed], random);
  }
  // The file must exist before the loader starts, or its first load could come before any save has
  // finished.
  SaveToFile(grids[0], file_);
  auto same = [](const TStringGrid& a, const TStringGrid& b) {
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 51; ++row) {
        if (a.Cells(col, row) != b.Cells(col, row)) return false;
      }
    }
    return true;
  };
  // Each child has its own copy after the fork, so the parent never sees this count change. The
  // loader reports a torn load by throwing, which raises its exit code; after the first one, each
  // later round counts as failed too.
  int torn_loads = 0;
  const pid_t loader = RunRounds(rounds, [&](int) {
    TStringGrid loaded;
    loaded.SetColCount(4);
    loaded.SetRowCount(51);
    LoadFromFile(loaded, file_);
    if (!same(loaded, grids[0]) && !same(loaded, grids[1])) ++torn_loads;
    if (torn_loads > 0) throw Exception("a load found neither grid");
  });
  const pid_t first = RunRounds(rounds, [&](int) { SaveToFile(grids[0], file_); });
  const pid_t second = RunRounds(rounds, [&](int) { SaveToFile(grids[1], file_); });
  // All three children must have ended before the folder is listed, since a save still running
  // could have its temporary file there.
  EXPECT_EQ(FailedRounds(first), 0);
  EXPECT_EQ(FailedRounds(second), 0);
  EXPECT_EQ(FailedRounds(loader), 0);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Grille.XML"});
#endif
}

TEST_F(GridFileSave, AFifoUnderTheNameIsReplacedWithoutWaiting) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file systems hold no FIFOs";
#else
  ASSERT_EQ(::mkfifo(file_.c_str(), 0666), 0);
  grid_.SetCells(1, 1, "42");
  ::alarm(20);  // ends the test if the save waits for a reader
  SaveToFile(grid_, file_);
  ::alarm(0);
  // Reading a FIFO left in place would wait for a writer.
  ASSERT_TRUE(std::filesystem::is_regular_file(file_));
  EXPECT_NE(ReadBytes(file_).find("text=\"42\""), std::string::npos);
#endif
}

}  // namespace
}  // namespace mf
