/*
 * Exports a grid to griddata.csv in a folder of its own and checks the bytes, the number of writes
 * and what is left after a failure. A write hook stands between the export and the file to count,
 * fail or kill single writes. The tests with permissions, mounts and kills do their work in forked
 * children, which report by exit status, so the test program itself keeps its user and its mounts.
 * Throughout, a failed export must leave the earlier file whole and nothing new beside it.
 */
#include "csv/csv_export.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

// Ends the test program if a step waits longer than seconds; 0 cancels.
void Alarm(unsigned seconds) {
#ifndef _WIN32
  ::alarm(seconds);
#else
  static_cast<void>(seconds);
#endif
}

// Sorted because a folder is listed in no fixed order, and the lists are compared as a whole.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CsvExportTest : public ::testing::Test {
 protected:
  // Row 0 is the header and is not exported, so 51 rows give 50 lines.
  CsvExportTest() {
    file = dir / "griddata.csv";
    grid.SetColCount(4);
    grid.SetRowCount(51);
  }
  // The hooks refer to local variables of a test, so none may outlive it.
  ~CsvExportTest() override { platform::SetWriteHook(nullptr); }

  // The I/O code and message of the export's failure; 0 when it succeeded.
  std::pair<int, std::string> Export(const std::string& name) {
    // Another type of exception is not caught and fails the test.
    try {
      ExportGridToCsv(grid, name);
      return {0, ""};
    } catch (const EInOutError& e) {
      return {e.ErrorCode(), e.Message()};
    }
  }
  std::pair<int, std::string> Export() { return Export(file.string()); }

  // Members are initialised in the order they are declared: folder has to come before dir, which
  // takes its path.
  testing_files::TestFolder folder;
  const fs::path dir = folder.Path();
  fs::path file;
  TStringGrid grid;
};

TEST_F(CsvExportTest, EmptyGridGivesFiftyLinesOfThreeCommas) {
  EXPECT_EQ(Export().first, 0);
  std::string expected;
  // Three commas and the line end are 5 bytes, so 50 lines make 250.
  for (int i = 0; i < 50; ++i) expected += ",,,\r\n";
  EXPECT_EQ(testing_files::ReadBytes(file), expected);
  EXPECT_EQ(expected.size(), 250u);
}

TEST_F(CsvExportTest, FilledGridWritesEachDataRowWithItsNumberFirst) {
  // A constant seed makes the fill repeatable, so single numbers such as 8148 in row 1 can be
  // expected below.
  TRandomSource random([] { return 5489u; });
  FillGrid(grid, random);
  LabelColumns(grid);
  grid.SetCells(2, 3, "\xC3\xA9");
  ASSERT_EQ(Export().first, 0);
  std::string bytes = testing_files::ReadBytes(file);
  EXPECT_EQ(bytes.rfind("1,8148,", 0), 0u) << "no byte-order mark, row number first";
  // The labels stand only in row 0, so finding one would mean that the header was exported.
  EXPECT_EQ(bytes.find("Col"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n3,9058,\xC3\xA9,"), std::string::npos);

  std::istringstream lines(bytes);
  std::string line;
  int row = 0;
  while (std::getline(lines, line)) {
    ++row;
    // getline removes the line feed, which leaves the carriage return as the last character.
    ASSERT_EQ(line.back(), '\r');
    EXPECT_EQ(line.rfind(std::to_string(row) + ",", 0), 0u);
  }
  EXPECT_EQ(row, 50);
  // The loop would also accept a last line without its line feed; this check does not.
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
  // Each line is 17 letters, 3 commas and 2 bytes of line end, 22 in all.
  for (int row = 1; row <= 50; ++row) grid.SetCells(1, row, std::string(17, 'a'));
  int writes = 0;
  std::size_t largest = 0;
  platform::SetWriteHook([&](platform::File& f, const void* data, std::size_t size) {
    ++writes;
    largest = std::max(largest, size);
    // The hook takes the place of the write, so it has to pass the data on itself or the file
    // would stay empty.
    return f.WriteDirect(data, size);
  });
  ASSERT_EQ(Export().first, 0);
  std::uintmax_t size = fs::file_size(file);
  EXPECT_EQ(size, 50u * 22u);
  // 1100 bytes are four full buffers of 256 and a rest of 76 written at close: five writes.
  EXPECT_EQ(writes, static_cast<int>(size / 256 + (size % 256 ? 1 : 0)));
  EXPECT_EQ(largest, 256u);
}

// Every failing step gives its code and message, and leaves the folder as
// it was: an earlier griddata.csv whole, no new file beside it. The alarm
// ends a run that waits for the other end of a FIFO.
TEST_F(CsvExportTest, EachFailureGivesItsCodeAndKeepsTheEarlierFile) {
  const std::pair<int, std::string> access_denied{5, "Access denied"};
  const std::pair<int, std::string> invalid_name{3, "Invalid filename"};
  const std::pair<int, std::string> disk_full{101, "Disk Full"};
  // Lines of 35 bytes make 1750 in all, so the export needs seven writes and the third is a full
  // buffer well before the end.
  for (int row = 1; row <= 50; ++row) grid.SetCells(1, row, std::string(30, 'b'));
  // Declared outside the table so that the file stays open after arrange returns, during the
  // export; the loop closes it.
  platform::File holder;
  int loads = 0;
  const struct {
    const char* situation;
    std::function<std::string(const fs::path& folder)> arrange;  // the name to export to
    std::pair<int, std::string> failure;
  } cases[] = {
      {"a folder in the way",
       [](const fs::path& folder) {
         fs::create_directory(folder / "griddata.csv");
         return (folder / "griddata.csv").string();
       },
       access_denied},
      {"held by another writer",
       [&](const fs::path& folder) {
         std::string name = (folder / "griddata.csv").string();
         EXPECT_EQ(platform::File::CreateForWriting(name, holder), 0);
         // The same text as in the other cases, so that one check in the loop serves them all.
         EXPECT_EQ(holder.Write("old", 3).error, 0);
         return name;
       },
       access_denied},
      {"a path too long",
       [](const fs::path& folder) { return (folder / std::string(5000, 'n')).string(); },
       invalid_name},
      {"a missing folder",
       [](const fs::path& folder) { return (folder / "no-such-folder" / "griddata.csv").string(); },
       invalid_name},
      {"a file as a folder",
       [](const fs::path& folder) {
         testing_files::WriteBytes(folder / "a-file", "old");
         return (folder / "a-file" / "griddata.csv").string();
       },
       invalid_name},
#ifndef _WIN32
      {"a FIFO without a reader",
       [](const fs::path& folder) {
         EXPECT_EQ(::mkfifo((folder / "griddata.csv").c_str(), 0666), 0);
         return (folder / "griddata.csv").string();
       },
       access_denied},
      {"a FIFO with a reader",
       [](const fs::path& folder) {
         EXPECT_EQ(::mkfifo((folder / "griddata.csv").c_str(), 0666), 0);
         // Left open until the process ends: a FIFO with a reader is what is tested.
         EXPECT_GE(::open((folder / "griddata.csv").c_str(), O_RDONLY | O_NONBLOCK), 0);
         return (folder / "griddata.csv").string();
       },
       access_denied},
#endif
      {"the disk filling up at the third load",
       [&](const fs::path& folder) {
         testing_files::WriteBytes(folder / "griddata.csv", "old");
         platform::SetWriteHook([&](platform::File& f, const void* data, std::size_t size) {
           // The third load gets 10 bytes through before the error, as a disk does that fills up
           // in the middle of a write.
           if (++loads <= 2) return f.WriteDirect(data, size);
           platform::IoResult partial = f.WriteDirect(data, 10);
           partial.error = ENOSPC;
           return partial;
         });
         return (folder / "griddata.csv").string();
       },
       disk_full},
      {"the last load failing at close",
       [&](const fs::path& folder) {
         testing_files::WriteBytes(folder / "griddata.csv", "old");
         // One data row of 35 bytes does not fill a buffer, so the only write is the one at close.
         // The grid stays this small, which is why the case comes last.
         grid.SetRowCount(2);
         platform::SetWriteHook([](platform::File&, const void*, std::size_t) {
           return platform::IoResult{0, ENOSPC};
         });
         return (folder / "griddata.csv").string();
       },
       disk_full},
  };
  int index = 0;
  for (const auto& c : cases) {
    const fs::path case_folder = dir / std::to_string(++index);
    fs::create_directory(case_folder);
    const std::string name = c.arrange(case_folder);
    // Taken after arrange, so what the case itself put there is not counted as left by the export.
    const std::vector<std::string> before = NamesIn(case_folder);
    Alarm(20);
    EXPECT_EQ(Export(name), c.failure) << c.situation;
    Alarm(0);
    platform::SetWriteHook(nullptr);
    // Closed before the file is read back; for the other cases the holder was never opened.
    holder.Close();
    EXPECT_EQ(NamesIn(case_folder), before) << c.situation;
    std::error_code no_file;
    // With the error code a name that is too long gives false instead of an exception. Folders and
    // FIFOs are passed over as well, since they have no bytes to compare.
    if (fs::is_regular_file(name, no_file)) {
      EXPECT_EQ(testing_files::ReadBytes(name), "old") << c.situation;
    }
  }
  EXPECT_EQ(loads, 3) << "no write after the failing one";
}

#ifndef _WIN32
// A link to a character device is written through: a full one is a full disk.
TEST_F(CsvExportTest, ALinkToTheFullDeviceIsDiskFull) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  fs::create_symlink("/dev/full", file);
  // Every write to this device fails with ENOSPC.
  EXPECT_EQ(Export(), std::make_pair(101, std::string("Disk Full")));
  EXPECT_TRUE(fs::is_symlink(file));
}

// A link to a file is replaced, as the grid save replaces it: what it
// points to is never written.
TEST_F(CsvExportTest, ALinkToAFileIsReplacedAndItsTargetKept) {
  testing_files::WriteBytes(dir / "elsewhere", "kept");
  // The relative target is resolved from the link's own folder, so it is the file written above.
  fs::create_symlink("elsewhere", file);
  EXPECT_EQ(Export().first, 0);
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(fs::file_size(file), 250u);
  EXPECT_EQ(testing_files::ReadBytes(dir / "elsewhere"), "kept");
}

// Runs work in a child process as another user than root (the permission
// checks bind root to nothing); its exit code, or -1 when the child could
// not become that user.
int AsAnotherUser(const std::function<int()>& work) {
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first: once the user is given up, the process may no longer change it. A
    // parent that is not root keeps its user. The child leaves with _exit, so it does not run the
    // test program's own exit work a second time.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(255);
    ::_exit(work());
  }
  int status = 0;
  // -2 stands for a failed fork or wait, or a child ended by a signal, and so differs from the -1
  // that makes the caller skip.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// A read-only griddata.csv is refused as opening it for writing is, even
// where the folder would take a new file; where the folder takes no new
// file, a writable griddata.csv is written in place.
TEST_F(CsvExportTest, TheOldFilesPermissionRulesAsOverwritingIt) {
  testing_files::WriteBytes(file, "old");
  fs::permissions(dir, fs::perms::all);
  fs::permissions(file, static_cast<fs::perms>(0444));
  // The code travels as an exit status, which holds 0 to 255; 255 itself is taken as the sign that
  // the user could not be changed.
  auto export_code = [this] { return Export().first; };
  int code = AsAnotherUser(export_code);
  if (code == -1) GTEST_SKIP() << "no other user to run as";
  EXPECT_EQ(code, 5);
  EXPECT_EQ(testing_files::ReadBytes(file), "old");

  // For a child that changed its user, 0755 on the folder forbids new files while 0666 lets it
  // write the old one.
  fs::permissions(dir, static_cast<fs::perms>(0755));
  fs::permissions(file, static_cast<fs::perms>(0666));
  EXPECT_EQ(AsAnotherUser(export_code), 0);
  EXPECT_EQ(fs::file_size(file), 250u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"griddata.csv"});
}

// A real full disk (a small tmpfs mounted over the folder in a mount space
// of the child's own) and a kill at every write leave the earlier export
// whole; the next export replaces it.
TEST_F(CsvExportTest, AFullDiskOrAKillLeavesTheEarlierExportWhole) {
  // Lines of 2005 bytes make 100250 in all, more than the 64k of the small disk.
  for (int row = 1; row <= 50; ++row) grid.SetCells(2, row, std::string(2000, 'c'));
  constexpr int kNoMount = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters: the child first gets a mount space of its own, then cuts its mounts off
    // from the parent's, and only then mounts, so the tmpfs is not seen outside.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
      ::_exit(kNoMount);
    }
    // Written after the mount, which hides the folder below it; the earlier export has to lie on
    // the small disk.
    testing_files::WriteBytes(file, "yesterday's export\r\n");
    const bool full = Export() == std::make_pair(101, std::string("Disk Full"));
    const bool kept = testing_files::ReadBytes(file) == "yesterday's export\r\n";
    ::_exit(full && kept && folder.Names() == std::vector<std::string>{"griddata.csv"} ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoMount) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "full disk: not Disk Full, or the earlier export cut";

  // Lines of 25 bytes make 1250 in all: four full buffers and a rest of 226, so there are five
  // writes to be killed at.
  for (int row = 1; row <= 50; ++row) grid.SetCells(2, row, std::string(20, 'c'));
  int writes = 0;
  // A first run only counts the writes and keeps the finished bytes for the comparison at the end.
  platform::SetWriteHook([&](platform::File& f, const void* data, std::size_t size) {
    ++writes;
    return f.WriteDirect(data, size);
  });
  ASSERT_EQ(Export().first, 0);
  platform::SetWriteHook(nullptr);
  const std::string exported = testing_files::ReadBytes(file);
  testing_files::WriteBytes(file, "yesterday's export\r\n");
  for (int killed_at = 1; killed_at <= writes; ++killed_at) {
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
      int n = 0;
      platform::SetWriteHook([&](platform::File& f, const void* data, std::size_t size) {
        // The signal comes before the data is passed on, so the write with this number never
        // reaches the file: at 1 nothing was written, at the last one only the rest is missing.
        if (++n == killed_at) ::raise(SIGKILL);
        return f.WriteDirect(data, size);
      });
      Export();
      ::_exit(0);
    }
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    // A normal exit would mean that the child never came to this write, and the check of the file
    // would prove nothing.
    EXPECT_TRUE(WIFSIGNALED(status)) << "write " << killed_at;
    EXPECT_EQ(testing_files::ReadBytes(file), "yesterday's export\r\n") << "write " << killed_at;
  }
  EXPECT_GE(writes, 5);
  EXPECT_EQ(Export().first, 0);
  EXPECT_EQ(testing_files::ReadBytes(file), exported);
  // Whatever the killed children left beside the file must be gone after a complete export.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"griddata.csv"});
}
#endif

}  // namespace
}  // namespace mf
