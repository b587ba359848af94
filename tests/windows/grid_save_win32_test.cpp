// The grid save on Windows: its files in long folders, on a full disk,
// when the program dies part-way, over a read-only file, and beside links
// of a leftover's name.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The Unix name of a Windows one when running under Wine; "" elsewhere.
std::wstring WineUnixName(const std::string& name) {
  using UnixNameCall = char*(__cdecl*)(const wchar_t*);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto call = kernel ? reinterpret_cast<UnixNameCall>(reinterpret_cast<void*>(
                           GetProcAddress(kernel, "wine_get_unix_file_name")))
                     : nullptr;
  char* unix_name = call ? call(fs::path(name).wstring().c_str()) : nullptr;
  if (!unix_name) return std::wstring();
  std::wstring wide = fs::path(std::string(unix_name)).wstring();
  HeapFree(GetProcessHeap(), 0, unix_name);
  return wide;
}

// The Unix name of a link itself under Wine, which resolves the link when
// asked for its name: its folder's name and its own.
std::wstring UnixLinkName(const std::string& link) {
  const fs::path path(link);
  const std::wstring folder = WineUnixName(path.parent_path().string());
  return folder.empty() ? folder : folder + L"/" + path.filename().wstring();
}

// Runs a Unix program under Wine, which starts such programs too, and
// waits for it; Wine gives no exit code of its own.
void RunUnix(std::wstring command) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return;
  }
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// A symbolic link at link to target: under Wine a Unix link, as Wine's own
// call makes none; on Windows a link where the system allows one.
bool MakeSymbolicLink(const std::string& target, const std::string& link) {
  const std::wstring unix_target = WineUnixName(target);
  const std::wstring unix_link = UnixLinkName(link);
  if (!unix_target.empty() && !unix_link.empty()) {
    RunUnix(L"Z:\\bin\\ln -sf " + unix_target + L" " + unix_link);
    return fs::exists(fs::path(link));
  }
  return CreateSymbolicLinkW(fs::path(link).wstring().c_str(), fs::path(target).wstring().c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
}

// Removes a link itself: Wine's DeleteFileW would remove what it points to.
void RemoveSymbolicLink(const std::string& link) {
  const std::wstring unix_link = UnixLinkName(link);
  if (!unix_link.empty()) {
    RunUnix(L"Z:\\bin\\rm -f " + unix_link);
  } else {
    DeleteFileW(fs::path(link).wstring().c_str());
  }
}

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
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = fs::path(LongPrefix(folder) + "\\*").wstring();
    HANDLE listing = FindFirstFileW(pattern.c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = entry.cFileName;
      if (name != L"." && name != L"..") names.push_back(fs::path(name).string());
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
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

// Every file the save writes, the load reads: below, at and past the path
// limit, and "Charger CSV"'s file name too. Nothing is left beside it.
TEST_F(Win32GridSave, EveryPathTheSaveWritesTheLoadReads) {
  for (std::size_t length :
       {std::size_t{233}, std::size_t{246}, std::size_t{248}, std::size_t{249}, std::size_t{300}}) {
    const std::string folder = FolderOfLength(length);
    ASSERT_EQ(folder.size(), length);
    for (const std::string leaf : {"Grille.XML", "Classeur1.csv"}) {
      SaveToFile(grid_, folder + "\\" + leaf);
      TStringGrid loaded;
      loaded.SetColCount(4);
      loaded.SetRowCount(51);
      LoadFromFile(loaded, folder + "\\" + leaf);
      EXPECT_EQ(loaded.Cells(3, 50), grid_.Cells(3, 50)) << length << " " << leaf;
      EXPECT_EQ(loaded.Cells(1, 1), grid_.Cells(1, 1)) << length << " " << leaf;
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Classeur1.csv", "Grille.XML"})) << length;
  }
}

// Windows refuses to replace a read-only file; so does the save, under
// Wine too, and the file stays.
TEST_F(Win32GridSave, AReadOnlyFileIsNotReplaced) {
  const std::string name = dir_ + "\\Grille.XML";
  WriteBytes(name, "read-only grid file");
  const std::wstring wide = fs::path(name).wstring();
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  ExpectSaveFailsAsCreate(name);
  EXPECT_EQ(ReadBytes(name), "read-only grid file");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Grille.XML"});
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
  SaveToFile(grid_, name);
  EXPECT_NE(ReadBytes(name).find("<cells cellcount="), std::string::npos);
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

// The program killed at a write of the save: the old file stays whole, and
// the temporary file it leaves is removed by the next save.
TEST_F(Win32GridSave, AKillDuringTheSaveLeavesTheOldFileAndTheNextSaveNothingElse) {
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
    // Its own file is left; those of the saves killed before were removed.
    EXPECT_EQ(Names(dir_).size(), 2u) << killed_at_write;
  }
  SaveToFile(grid_, name);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Grille.XML"});
}

// The new file keeps what a user set on the old one: hidden, and an access
// list of its own (here: the owner alone, nothing inherited).
TEST_F(Win32GridSave, TheOldFilesAttributesAndOwnAccessListAreKept) {
  const std::string name = dir_ + "\\Grille.XML";
  const std::wstring wide = fs::path(name).wstring();
  WriteBytes(name, "private grid file");
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPLICIT_ACCESSW owner{};
  BuildExplicitAccessWithNameW(&owner, const_cast<wchar_t*>(L"CURRENT_USER"), GENERIC_ALL,
                               SET_ACCESS, NO_INHERITANCE);
  PACL own_list = nullptr;
  ASSERT_EQ(SetEntriesInAclW(1, &owner, nullptr, &own_list), static_cast<DWORD>(ERROR_SUCCESS));
  const DWORD set =
      SetNamedSecurityInfoW(const_cast<wchar_t*>(wide.c_str()), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, own_list, nullptr);
  LocalFree(own_list);
  auto protected_entries = [&]() -> int {  // -1: inherited, or none to read
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
      return -1;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    const bool own = GetSecurityDescriptorControl(descriptor, &control, &revision) &&
                     (control & SE_DACL_PROTECTED) != 0 && list != nullptr;
    const int entries = own ? list->AceCount : -1;
    LocalFree(descriptor);
    return entries;
  };
  const int before = protected_entries();
  SaveToFile(grid_, name);
  EXPECT_NE(ReadBytes(name).find("<cells cellcount="), std::string::npos);
  EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  if (set != ERROR_SUCCESS || before != 1) {
    GTEST_SKIP() << "this system keeps no access list of a file's own (" << set << ", " << before
                 << "): the attributes were checked";
  }
  EXPECT_EQ(protected_entries(), 1);
}

// A target that another program holds without letting it be replaced is
// waited for up to a second by the clock (half a second for each of the
// store's two tries), then the save fails and the old file stays. The time is printed, not checked:
// a loaded machine stretches it.
TEST_F(Win32GridSave, ATargetHeldByAnotherProgramIsWaitedForASecond) {
  const std::string name = dir_ + "\\Grille.XML";
  WriteBytes(name, "held grid file");
  HANDLE holder = CreateFileW(fs::path(name).wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const ULONGLONG start = GetTickCount64();
  ExpectSaveFailsAsCreate(name);
  std::printf("the save gave up after %llu ms\n", GetTickCount64() - start);
  CloseHandle(holder);
  EXPECT_EQ(ReadBytes(name), "held grid file");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Grille.XML"});
}

// A temporary file that a save left behind is removed by the next save of
// the same file; one still held open is not.
TEST_F(Win32GridSave, TheNextSaveRemovesTemporaryFilesThatNothingHolds) {
  const std::string name = dir_ + "\\Grille.XML";
  WriteBytes(dir_ + "\\Grille.XML.~17.tmp", "half a grid file");
  WriteBytes(dir_ + "\\Grille.XML.~19.tmp", "another file's");
  WriteBytes(dir_ + "\\Other.XML.~19.tmp", "another file's");
  File held;  // as a save in progress holds its file
  ASSERT_EQ(File::CreateTemporary(dir_ + "\\Grille.XML.~18.tmp", held), 0);
  File reader;  // a reader does not keep a file from being removed
  ASSERT_EQ(File::OpenForReading(dir_ + "\\Grille.XML.~19.tmp", reader), 0);
  reader.Close();
  SaveToFile(grid_, name);
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"Grille.XML", "Grille.XML.~18.tmp", "Other.XML.~19.tmp"}));
  held.Discard(dir_ + "\\Grille.XML.~18.tmp");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"Grille.XML", "Other.XML.~19.tmp"}));
  EXPECT_NE(ReadBytes(name).find("<cells cellcount="), std::string::npos);
}

// A link of a leftover's name to a file in another folder: the save leaves
// both alone. Under Wine the link is a Unix one, which Wine follows
// without telling (deleting it would delete the file it points to).
TEST_F(Win32GridSave, ALinkedFileElsewhereIsNeverDeleted) {
  ScratchFolder other{"elsewhere-" + testing_files::TestFolder::CurrentTestName()};
  const std::string elsewhere = other.Path().string() + "\\precious.txt";
  WriteBytes(elsewhere, "precious");
  const std::string link = dir_ + "\\Grille.XML.~1234.tmp";
  if (!MakeSymbolicLink(elsewhere, link)) GTEST_SKIP() << "no symbolic link can be made here";
  SaveToFile(grid_, dir_ + "\\Grille.XML");
  SaveToFile(grid_, dir_ + "\\Grille.XML");
  EXPECT_EQ(ReadBytes(elsewhere), "precious");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"Grille.XML", "Grille.XML.~1234.tmp"}));
  RemoveSymbolicLink(link);
}

// A temporary file is made only under a free name, is put in place of its
// target while held, and leaves nothing when discarded.
TEST_F(Win32GridSave, ATemporaryFileReplacesItsTargetOrLeavesNothing) {
  const std::string taken = dir_ + "\\taken";
  const std::string own = dir_ + "\\own.tmp";
  WriteBytes(taken, "other");
  File file;
  EXPECT_EQ(File::CreateTemporary(taken, file), platform::kNameTaken);
  EXPECT_EQ(ReadBytes(taken), "other");

  ASSERT_EQ(File::CreateTemporary(own, file), 0);
  ASSERT_EQ(file.Write("new", 3).error, 0);
  file.Discard(own);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"taken"});

  ASSERT_EQ(File::CreateTemporary(own, file), 0);
  ASSERT_EQ(file.Write("new", 3).error, 0);
  EXPECT_EQ(file.PutInPlaceOf(own, taken), 0);
  file.Close();
  EXPECT_EQ(ReadBytes(taken), "new");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"taken"});
}

// The grid that instance `seed` of the two-instance test saves.
void FillInstanceGrid(TStringGrid& grid, unsigned seed) {
  grid.SetColCount(4);
  grid.SetRowCount(51);
  TRandomSource random([seed] { return 100u + seed; });
  FillGrid(grid, random);
}

bool SameCells(const TStringGrid& a, const TStringGrid& b) {
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 51; ++row) {
      if (a.Cells(col, row) != b.Cells(col, row)) return false;
    }
  }
  return true;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// One instance of the two-instance test, in a process of its own: saves
// one of the two grids, or loads and checks the file, MF_SAVE_ROUNDS
// times. Its exit code is the number of rounds that failed.
TEST(Win32GridSaveInstance, RunsTheRoleItIsGiven) {
  const std::string role = Environment("MF_SAVE_ROLE");
  if (role.empty()) GTEST_SKIP() << "a role of the two-instance test, run in its processes";
  const std::string file = Environment("MF_SAVE_FILE");
  const int rounds = std::atoi(Environment("MF_SAVE_ROUNDS").c_str());
  TStringGrid grids[2];
  FillInstanceGrid(grids[0], 0);
  FillInstanceGrid(grids[1], 1);
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    try {
      if (role == "load") {
        TStringGrid loaded;
        FillInstanceGrid(loaded, 2);
        LoadFromFile(loaded, file);
        if (!SameCells(loaded, grids[0]) && !SameCells(loaded, grids[1])) {
          throw Exception("a load found neither grid");
        }
      } else {
        SaveToFile(grids[role == "save1" ? 1 : 0], file);
      }
    } catch (const Exception& e) {
      if (++failed <= 3)
        std::fprintf(stderr, "%s round %d: %s\n", role.c_str(), round, e.Message().c_str());
    }
  }
  std::fflush(stderr);
  ExitProcess(static_cast<UINT>(failed));
}

// Starts this program for one role of the two-instance test.
HANDLE StartInstance(const std::string& role) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=Win32GridSaveInstance.RunsTheRoleItIsGiven";
  SetEnvironmentVariableW(L"MF_SAVE_ROLE", fs::path(role).wstring().c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  SetEnvironmentVariableW(L"MF_SAVE_ROLE", nullptr);
  if (!started) return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Two instances save into one folder while a third loads: no save and no
// load fails. MF_SAVE_ROUNDS sets the rounds of each (600 for the long run).
TEST_F(Win32GridSave, TwoInstancesSavingIntoOneFolderNeverFail) {
  const std::string name = dir_ + "\\Grille.XML";
  std::string rounds = Environment("MF_SAVE_ROUNDS");
  if (rounds.empty()) rounds = "60";
  SetEnvironmentVariableW(L"MF_SAVE_ROUNDS", fs::path(rounds).wstring().c_str());
  SetEnvironmentVariableW(L"MF_SAVE_FILE", fs::path(name).wstring().c_str());
  TStringGrid first;
  FillInstanceGrid(first, 0);
  SaveToFile(first, name);
  std::vector<HANDLE> instances;
  for (const std::string role : {"load", "save0", "save1"}) {
    HANDLE instance = StartInstance(role);
    ASSERT_NE(instance, nullptr) << role;
    instances.push_back(instance);
  }
  for (HANDLE instance : instances) {
    EXPECT_EQ(WaitForSingleObject(instance, 600000), WAIT_OBJECT_0);
    DWORD failed = 255;
    GetExitCodeProcess(instance, &failed);
    EXPECT_EQ(failed, 0u);
    CloseHandle(instance);
  }
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Grille.XML"});
}

}  // namespace
}  // namespace mf
