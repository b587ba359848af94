// The grid save on Windows: its temporary file in long folders, on a full
// disk, and when the program dies part-way.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "grid/grid_commands.h"
#include "grid/random_source.h"
#include "grid/string_grid.h"
#include "tests/support/test_folder.h"
#include "tests/support/write_hook.h"
#include "xml/grid_file.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
using platform::File;

using testing_files::ReadBytes;
using testing_files::ScratchFolder;
using testing_files::WriteBytes;

// The folder's name depends on the test only, so that a death test's child
// process, which runs the test again, works in the same folder.
class Win32GridSave : public ::testing::Test {
 protected:
  Win32GridSave() {
    grid_.SetColCount(4);
    grid_.SetRowCount(51);
    TRandomSource random([] { return 7u; });
    FillGrid(grid_, random);  // several buffers' worth of bytes
  }
  ~Win32GridSave() override {
    platform::SetWriteHook(nullptr);
    std::error_code ignored;
    fs::remove_all(fs::path(LongPrefix(dir_)), ignored);
  }
  static std::string LongPrefix(const std::string& path) { return "\\\\?\\" + path; }
  // The names in a folder, read through the long-path form.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(LongPrefix(folder))))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A folder below dir_ whose full path is length characters long.
  std::string FolderOfLength(std::size_t length) const {
    std::string folder = dir_;
    while (folder.size() < length) {
      const std::size_t room = length - folder.size() - 1;
      folder += "\\" + std::string(std::min<std::size_t>(room, 100), 'd');
      CreateDirectoryW(fs::path(LongPrefix(folder)).c_str(), nullptr);
    }
    return folder;
  }
  void ExpectSaveFailsAsCreate(const std::string& name) {
    try {
      SaveToFile(grid_, name);
      FAIL() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Unable to create file \"" + name + "\"");
    }
  }

  ScratchFolder folder_{"save-" + testing_files::TestFolder::CurrentTestName()};
  const std::string dir_ = folder_.Path().string();
  TStringGrid grid_;
};

// The save works wherever the file itself fits under the path limit, the
// temporary file beside it being longer; a file past the limit is refused
// and leaves nothing.
TEST_F(Win32GridSave, WorksInFoldersUpToTheLimitOfTheFileItself) {
  const std::string leaf = "Grille.XML";
  const std::size_t longest = MAX_PATH - 1 - 1 - leaf.size();  // 248
  for (std::size_t length : {std::size_t{233}, std::size_t{240}, longest}) {
    const std::string folder = FolderOfLength(length);
    ASSERT_EQ(folder.size(), length);
    SaveToFile(grid_, folder + "\\" + leaf);
    EXPECT_NE(ReadBytes(LongPrefix(folder + "\\" + leaf)).find("<cells cellcount="),
              std::string::npos)
        << length;
    EXPECT_EQ(Names(folder), std::vector<std::string>{leaf}) << length;
  }
  const std::string folder = FolderOfLength(longest + 1);
  ExpectSaveFailsAsCreate(folder + "\\" + leaf);
  EXPECT_EQ(Names(folder), std::vector<std::string>{});
}

// A full disk, whichever of its two errors the system gives, is reported
// as the file that could not be created; the old file stays whole.
TEST_F(Win32GridSave, AFullDiskFailsAsCreateAndKeepsTheOldFile) {
  const std::string name = dir_ + "\\Grille.XML";
  for (const DWORD error : {DWORD{ERROR_DISK_FULL}, DWORD{ERROR_HANDLE_DISK_FULL}}) {
    WriteBytes(name, "old grid file");
    int writes = 0;
    platform::SetWriteHook([&](File& file, const void* data, std::size_t size) {
      if (++writes < 2) return file.WriteDirect(data, size);
      return platform::IoResult{size / 2, static_cast<platform::OsError>(error)};
    });
    ExpectSaveFailsAsCreate(name);
    platform::SetWriteHook(nullptr);
    EXPECT_EQ(ReadBytes(name), "old grid file") << error;
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"Grille.XML"}) << error;
  }
}

// The program killed at a write of the save: the old file stays whole and
// the system removes the temporary file.
TEST_F(Win32GridSave, AKillDuringTheSaveLeavesTheOldFileAndNothingElse) {
  const std::string name = dir_ + "\\Grille.XML";
  for (int killed_at_write : {1, 2, 5}) {
    WriteBytes(name, "old grid file");
    EXPECT_EXIT(
        {
          int writes = 0;
          platform::SetWriteHook([&](File& file, const void* data, std::size_t size) {
            if (++writes == killed_at_write) TerminateProcess(GetCurrentProcess(), 9);
            return file.WriteDirect(data, size);
          });
          SaveToFile(grid_, name);
        },
        ::testing::ExitedWithCode(9), "")
        << "killed at write " << killed_at_write;
    EXPECT_EQ(ReadBytes(name), "old grid file") << killed_at_write;
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"Grille.XML"}) << killed_at_write;
  }
}

// A temporary file that a save killed after naming it left behind is removed
// by the next save of the same file; one still held open is not.
TEST_F(Win32GridSave, TheNextSaveRemovesTemporaryFilesThatNothingHolds) {
  const std::string name = dir_ + "\\Grille.XML";
  WriteBytes(dir_ + "\\Grille.XML.~17.tmp", "half a grid file");
  WriteBytes(dir_ + "\\Grille.XML.~18.tmp", "a save in progress");
  WriteBytes(dir_ + "\\Other.XML.~19.tmp", "another file's");
  File held;
  ASSERT_EQ(File::OpenForReading(dir_ + "\\Grille.XML.~18.tmp", held), 0);
  SaveToFile(grid_, name);
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"Grille.XML", "Grille.XML.~18.tmp", "Other.XML.~19.tmp"}));
  held.Close();
  SaveToFile(grid_, name);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"Grille.XML", "Other.XML.~19.tmp"}));
  EXPECT_NE(ReadBytes(name).find("<cells cellcount="), std::string::npos);
}

// The temporary file is named only when asked, never over another file,
// and vanishes when released unnamed.
TEST_F(Win32GridSave, TheTemporaryFileIsNamedOnlyWhenAsked) {
  const std::string taken = dir_ + "\\taken";
  WriteBytes(taken, "other");
  File file;
  ASSERT_EQ(File::CreateUnnamed(dir_ + "\\", file), 0);
  ASSERT_EQ(file.Write("new", 3).error, 0);
  EXPECT_EQ(file.LinkAs(taken), platform::kNameTaken);
  EXPECT_EQ(ReadBytes(taken), "other");
  file.Close();
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"taken"});

  ASSERT_EQ(File::CreateUnnamed(dir_ + "\\", file), 0);
  ASSERT_EQ(file.Write("new", 3).error, 0);
  EXPECT_EQ(file.LinkAs(dir_ + "\\named"), 0);
  file.Close();
  EXPECT_EQ(ReadBytes(dir_ + "\\named"), "new");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"named", "taken"}));
}

}  // namespace
}  // namespace mf
