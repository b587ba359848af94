#include "csv/csv_export.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "grid/grid_commands.h"
#include "grid/random_source.h"
#include "grid/string_grid.h"
#include "tests/support/test_folder.h"
#include "tests/support/write_hook.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

class CsvExportTest : public ::testing::Test {
 protected:
  CsvExportTest() {
    file = dir / "griddata.csv";
    grid.SetColCount(4);
    grid.SetRowCount(51);
  }
  ~CsvExportTest() override { platform::SetWriteHook(nullptr); }

  // The I/O code and message of the export's failure; 0 when it succeeded.
  std::pair<int, std::string> Export(const std::string& name) {
    try {
      ExportGridToCsv(grid, name);
      return {0, ""};
    } catch (const EInOutError& e) {
      return {e.ErrorCode(), e.Message()};
    }
  }
  std::pair<int, std::string> Export() { return Export(file.string()); }

  testing_files::TestFolder folder;
  const fs::path dir = folder.Path();
  fs::path file;
  TStringGrid grid;
};

TEST_F(CsvExportTest, EmptyGridGivesFiftyLinesOfThreeCommas) {
  EXPECT_EQ(Export().first, 0);
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += ",,,\r\n";
  EXPECT_EQ(testing_files::ReadBytes(file), expected);
  EXPECT_EQ(expected.size(), 250u);
}

TEST_F(CsvExportTest, FilledGridWritesEachDataRowWithItsNumberFirst) {
  TRandomSource random([] { return 5489u; });
  FillGrid(grid, random);
  LabelColumns(grid);
  grid.SetCells(2, 3, "\xC3\xA9");
  ASSERT_EQ(Export().first, 0);
  std::string bytes = testing_files::ReadBytes(file);
  EXPECT_EQ(bytes.rfind("1,8148,", 0), 0u) << "no byte-order mark, row number first";
  EXPECT_EQ(bytes.find("Col"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n3,9058,\xC3\xA9,"), std::string::npos);

  std::istringstream lines(bytes);
  std::string line;
  int row = 0;
  while (std::getline(lines, line)) {
    ++row;
    ASSERT_EQ(line.back(), '\r');
    EXPECT_EQ(line.rfind(std::to_string(row) + ",", 0), 0u);
  }
  EXPECT_EQ(row, 50);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  ASSERT_EQ(Export().first, 0);
  EXPECT_EQ(testing_files::ReadBytes(file), bytes)
      << "two exports of an unchanged grid are identical";
}

TEST_F(CsvExportTest, LongerOldFileIsTruncated) {
  testing_files::WriteBytes(file, std::string(5000, 'x'));
  ASSERT_EQ(Export().first, 0);
  EXPECT_EQ(fs::file_size(file), 250u);
}

TEST_F(CsvExportTest, FileGetsOneWritePerFullBufferAndOneAtClose) {
  for (int row = 1; row <= 50; ++row) grid.SetCells(1, row, std::string(17, 'a'));
  int writes = 0;
  std::size_t largest = 0;
  platform::SetWriteHook([&](platform::File& f, const void* data, std::size_t size) {
    ++writes;
    largest = std::max(largest, size);
    return f.WriteDirect(data, size);
  });
  ASSERT_EQ(Export().first, 0);
  std::uintmax_t size = fs::file_size(file);
  EXPECT_EQ(size, 50u * 22u);
  EXPECT_EQ(writes, static_cast<int>(size / 256 + (size % 256 ? 1 : 0)));
  EXPECT_EQ(largest, 256u);
}

TEST_F(CsvExportTest, FolderInTheWayIsAccessDeniedAndNothingIsWritten) {
  fs::create_directory(file);
  EXPECT_EQ(Export(), std::make_pair(5, std::string("Access denied")));
  EXPECT_TRUE(fs::is_empty(file));
}

TEST_F(CsvExportTest, FileHeldByAnotherWriterIsAccessDeniedAndKeepsItsContent) {
  platform::File holder;
  ASSERT_EQ(platform::File::CreateForWriting((dir / "griddata.csv").string(), holder), 0);
  ASSERT_EQ(holder.Write("old", 3).error, 0);
  EXPECT_EQ(Export(), std::make_pair(5, std::string("Access denied")));
  EXPECT_EQ(testing_files::ReadBytes(file), "old");
}

TEST_F(CsvExportTest, TooLongPathIsInvalidFilename) {
  EXPECT_EQ(Export((dir / std::string(5000, 'n')).string()),
            std::make_pair(3, std::string("Invalid filename")));
}

TEST_F(CsvExportTest, AMissingFolderInThePathIsInvalidFilename) {
  EXPECT_EQ(Export((dir / "no-such-folder" / "griddata.csv").string()),
            std::make_pair(3, std::string("Invalid filename")));
  testing_files::WriteBytes(dir / "a-file", "x");
  EXPECT_EQ(Export((dir / "a-file" / "griddata.csv").string()),
            std::make_pair(3, std::string("Invalid filename")));
}

// Opening never waits for the other end of a FIFO: with or without a
// reader it is refused at once. The alarm ends a test that would hang.
TEST_F(CsvExportTest, AFifoIsAccessDeniedWithoutWaiting) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file systems hold no FIFOs; pipes are refused by the Windows tests";
#else
  ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
  ::alarm(20);
  EXPECT_EQ(Export(), std::make_pair(5, std::string("Access denied")));
  const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Export(), std::make_pair(5, std::string("Access denied")));
  ::close(reader);
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(file));
#endif
}

TEST_F(CsvExportTest, FullDeviceIsDiskFull) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no always-full device; disk full is tested through the write hook";
#endif
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  fs::create_symlink("/dev/full", file);
  EXPECT_EQ(Export(), std::make_pair(101, std::string("Disk Full")));
}

TEST_F(CsvExportTest, DiskFillingUpKeepsTheLoadsWrittenBeforeIt) {
  for (int row = 1; row <= 50; ++row) grid.SetCells(1, row, std::string(30, 'b'));
  int loads = 0;
  platform::SetWriteHook([&](platform::File& f, const void* data, std::size_t size) {
    if (++loads <= 2) return f.WriteDirect(data, size);
    platform::IoResult partial = f.WriteDirect(data, 10);
    partial.error = ENOSPC;
    return partial;
  });
  EXPECT_EQ(Export(), std::make_pair(101, std::string("Disk Full")));
  EXPECT_EQ(loads, 3) << "no write after the failing one";
  EXPECT_EQ(fs::file_size(file), 2u * 256u + 10u);
}

TEST_F(CsvExportTest, FailureOfTheLastLoadAtCloseIsDiskFull) {
  platform::SetWriteHook([](platform::File&, const void*, std::size_t) {
    return platform::IoResult{0, ENOSPC};
  });
  EXPECT_EQ(Export(), std::make_pair(101, std::string("Disk Full")));
  EXPECT_EQ(fs::file_size(file), 0u);
}

}  // namespace
}  // namespace mf
