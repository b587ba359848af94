// The Win32 platform layer against the real system calls, and the program's
// files as a Windows user meets them when another program holds them.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/platform/code_page.h"
#include "base/platform/file.h"
#include "base/platform/file_system.h"
#include "base/platform/io_codes.h"
#include "base/platform/process.h"
#include "base/platform/wide_win32.h"
#include "csv/csv_export.h"
#include "grid/string_grid.h"
#include "tests/support/test_folder.h"
#include "xml/grid_file.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
using platform::File;
using platform::OsError;

using testing_files::ReadBytes;
using testing_files::WriteBytes;

// Bytes that are not UTF-8 become U+FFFD here instead of failing, so this suits the tests' own
// direct system calls with names known to be valid. A test of how a bad name is refused has to go
// through File.
std::wstring Wide(const std::string& utf8) {
  return platform::ToWideShown(utf8);
}

// A scratch folder for each test. The destructor's body runs before folder_ is destroyed, so the
// attributes are already reset when the folder is cleaned up.
class Win32Files : public ::testing::Test {
 protected:
  // Read-only files are made writable again, so that the folder goes.
  ~Win32Files() override {
    // Only direct entries are visited, so a read-only file that a test puts in a subfolder would
    // keep its attribute.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
  std::string Name(const std::string& leaf) const { return folder_.File(leaf); }
  std::vector<std::string> Names() const { return folder_.Names(); }

  testing_files::TestFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  const fs::path dir_ = folder_.Path();
};

// Another process holding a file open for writing, sharing only reading.
class OtherProgram {
 public:
  // Returns only once the helper has printed something or ended. A failure throws nothing, so a
  // test must check Holds() before it relies on the file being held.
  explicit OtherProgram(const std::string& name) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE child_in = nullptr;
    HANDLE child_out = nullptr;
    if (!CreatePipe(&child_in, &input_, &inherit, 0) ||
        !CreatePipe(&output_, &child_out, &inherit, 0))
      return;
    // The parent's ends must not be inherited. With a copy of the write end of its own input, the
    // helper would see no end of input when input_ is closed, and the destructor would wait its
    // full 20 seconds.
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const std::string helper = platform::DirectoryPart(platform::ExecutablePath()) + MF_HOLD_FILE;
    // The quotes keep a path with spaces in one piece, as the helper exits with 2 unless it gets
    // exactly one argument. The string is not const because CreateProcessW may write into the
    // command line.
    std::wstring command = L"\"" + Wide(helper) + L"\" \"" + Wide(name) + L"\"";
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                              &startup, &process_);
    // The parent drops its copies of the child's ends. Were child_out still open here, the read
    // below would block for good if the helper ended without printing.
    CloseHandle(child_in);
    CloseHandle(child_out);
    char buffer[64];
    DWORD got = 0;
    // The helper prints "held" after its open has succeeded, so this blocking read also orders the
    // two processes: once it returns with that word, the file is held.
    if (started_ && ReadFile(output_, buffer, sizeof buffer - 1, &got, nullptr))
      said_.assign(buffer, got);
  }
  // Input is closed first, since the helper keeps the file until then. Waiting for the process to
  // end lets a test use the file again right after the object's scope.
  ~OtherProgram() {
    CloseHandle(input_);  // the holder's cue to let go
    if (started_) {
      WaitForSingleObject(process_.hProcess, 20000);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(output_);
  }
  // A copy would close the same handles a second time.
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Matches at position 0 only, so the line ending after the word does not matter and an "error
  // ..." line counts as not held.
  bool Holds() const { return said_.rfind("held", 0) == 0; }

 private:
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  std::string said_;
};

// Each failure made by a real call, its error and its I/O code.
TEST_F(Win32Files, RealFailuresGiveTheirErrorsAndIoCodes) {
  const std::string held = Name("held.txt");
  File holder;
  // Stays open to the end of the test, as the first three cases need the file to be in use.
  ASSERT_EQ(File::CreateForWriting(held, holder), 0);
  fs::create_directory(Name("folder"));
  WriteBytes(Name("exists.txt"), "e");
  // Brings the full path to about 300 characters, past MAX_PATH (260). With a folder of 60
  // characters the leaf is 240 long, so it is the whole path that is too long and not the single
  // name.
  const std::string too_long = Name(std::string(300 - dir_.string().size(), 'n'));

  enum class Call { kCreate, kRead, kCreateNew, kRemove };
  const struct {
    const char* situation;
    Call call;
    std::string name;
    OsError error;
    // The I/O code is not always the system's number: a sharing violation (32) becomes 5 and a
    // name past the limit (206) becomes 3, while access denied, file or path not found and invalid
    // name keep theirs.
    int code;
  } cases[] = {
      {"sharing violation", Call::kCreate, held, ERROR_SHARING_VIOLATION, 5},
      {"reading a file held by a writer", Call::kRead, held, ERROR_SHARING_VIOLATION, 5},
      {"deleting a file held open", Call::kRemove, held, ERROR_SHARING_VIOLATION, 5},
      {"folder in the way", Call::kCreate, Name("folder"), ERROR_ACCESS_DENIED, 5},
      {"path too long", Call::kCreate, too_long, ERROR_FILENAME_EXCED_RANGE, 3},
      {"missing folder", Call::kCreate, Name("no-folder\\griddata.csv"), ERROR_PATH_NOT_FOUND, 3},
      {"missing file", Call::kRead, Name("missing.txt"), ERROR_FILE_NOT_FOUND, 2},
      {"name taken", Call::kCreateNew, Name("exists.txt"), platform::kNameTaken, 80},
      {"name not UTF-8", Call::kCreate, Name("\xff.txt"), ERROR_INVALID_NAME, 123},
  };
  auto make = [](Call call, const std::string& name) {
    File f;
    switch (call) {
      case Call::kCreate:
        return File::CreateForWriting(name, f);
      case Call::kRead:
        return File::OpenForReading(name, f);
      case Call::kCreateNew:
        return File::CreateNew(name, f);
      case Call::kRemove:
        return platform::RemoveFile(name);
    }
    // Reached by none of the four calls. Zero means success, so it would fail every case in the
    // table.
    return OsError{0};
  };
  for (const auto& c : cases) {
    const OsError error = make(c.call, c.name);
    EXPECT_EQ(error, c.error) << c.situation;
    EXPECT_EQ(platform::IoCodeFromCreateError(error), c.code) << c.situation;
  }
  // The refused CreateNew must not have emptied the file that had the name.
  EXPECT_EQ(ReadBytes(Name("exists.txt")), "e");
}

TEST_F(Win32Files, ReadOnlyFileIsAccessDeniedAndKeepsItsContent) {
  const std::string name = Name("read-only.txt");
  WriteBytes(name, "r");
  ASSERT_TRUE(SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_READONLY));
  // Asks the system directly whether the attribute is enforced for this user. OPEN_EXISTING does
  // not truncate, so the probe leaves the content as it was for the check at the end.
  HANDLE probe = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "this system lets the user write a read-only file (Wine run as root)";
  }
  File file;
  const OsError error = File::CreateForWriting(name, file);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::IoCodeFromCreateError(error), 5);
  EXPECT_EQ(ReadBytes(name), "r");
}

// A path just under the limit works; at the limit it is too long.
TEST_F(Win32Files, PathsUpToTheLimitWork) {
  // MAX_PATH counts the terminating null, which leaves 259 characters. For a folder of 40
  // characters, room is 259 - 41 = 218, and 40 + 1 + 218 is exactly 259; one more character
  // reaches 260 and is refused.
  const std::size_t room = MAX_PATH - 1 - (dir_.string().size() + 1);
  File file;
  EXPECT_EQ(File::CreateForWriting(Name(std::string(room, 'n')), file), 0);
  file.Close();
  EXPECT_EQ(File::CreateForWriting(Name(std::string(room + 1, 'm')), file),
            ERROR_FILENAME_EXCED_RANGE);
}

// UTF-8 names reach the system as their UTF-16 form, inside and outside
// the 8-bit code page.
TEST_F(Win32Files, NamesAreUnicode) {
  for (const std::string leaf : {"\xC3\xA9-name.xml", "\xE5\x90\x8D\xE5\x89\x8D.xml"}) {
    File file;
    ASSERT_EQ(File::CreateForWriting(Name(leaf), file), 0) << leaf;
    EXPECT_EQ(file.Write("x", 1).error, 0);
    file.Close();
    // Looks the name up through the wide call and not through the platform layer. A layer that
    // mangled names the same way on writing and reading would pass its own round trip but fail
    // here.
    EXPECT_NE(GetFileAttributesW((dir_.wstring() + L"\\" + Wide(leaf)).c_str()),
              INVALID_FILE_ATTRIBUTES)
        << leaf;
    EXPECT_TRUE(platform::FileExists(Name(leaf)));
    ASSERT_EQ(File::OpenForReading(Name(leaf), file), 0);
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1).bytes, 1u);
    EXPECT_EQ(byte, 'x');
  }
}

// Device names and pipes are no files, and looking does not connect to a
// pipe. Opening a pipe or a console is refused without waiting; NUL opens.
TEST_F(Win32Files, DevicesAndPipesAreNoFiles) {
  for (const char* name : {"NUL", "CON", "nul", "COM1", "CONIN$"})
    EXPECT_FALSE(platform::FileExists(name)) << name;
  EXPECT_FALSE(platform::FileExists(dir_.string()));

  const std::string pipe = "\\\\.\\pipe\\mf-test-" + std::to_string(GetCurrentProcessId());
  // PIPE_NOWAIT makes ConnectNamedPipe below return at once instead of waiting for a client. The
  // process id keeps test programs running side by side from sharing a name.
  HANDLE server = CreateNamedPipeW(Wide(pipe).c_str(), PIPE_ACCESS_DUPLEX,
                                   PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(platform::FileExists(pipe));
  // A pipe still listening has had no client. This must come before OpenForReading, which may
  // itself touch the pipe, and GetLastError must follow with no other call between.
  EXPECT_FALSE(ConnectNamedPipe(server, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING))
      << "FileExists connected to the pipe";
  File file;
  EXPECT_EQ(File::OpenForReading(pipe, file), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(file.IsOpen());
  CloseHandle(server);

  EXPECT_EQ(File::CreateForWriting("NUL", file), 0);
  // NUL takes all bytes written and gives end of file on reading, hence 3 bytes here and 0 below.
  EXPECT_EQ(file.Write("abc", 3).bytes, 3u);
  EXPECT_EQ(File::OpenForReading("NUL", file), 0);
  char byte;
  EXPECT_EQ(file.Read(&byte, 1).bytes, 0u);
  // A console would wait for a typist: refused, or absent in a program
  // without one.
  EXPECT_NE(File::OpenForReading("CON", file), 0);
  EXPECT_NE(File::OpenForReading("CONIN$", file), 0);
}

// "griddata.csv" open in another program that shares only reading.
TEST_F(Win32Files, CsvHeldByAnotherProgramIsAccessDeniedAndKeepsItsContent) {
  const std::string name = Name("griddata.csv");
  WriteBytes(name, "old content\r\n");
  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(51);
  {
    // The inner scope sets how long the file is held: the export after it succeeds because the
    // destructor has waited for the helper to exit.
    OtherProgram other(name);
    ASSERT_TRUE(other.Holds());
    try {
      ExportGridToCsv(grid, name);
      FAIL() << "no error";
    } catch (const EInOutError& e) {
      // The holder causes a sharing violation, which reaches the user as code 5, as in the table
      // of failures above.
      EXPECT_EQ(e.ErrorCode(), 5);
      EXPECT_EQ(e.Message(), "Access denied");
    }
    EXPECT_EQ(ReadBytes(name), "old content\r\n");
  }
  ExportGridToCsv(grid, name);
  // The exact size shows that the 13 old bytes were replaced; an export that appended would give
  // 263.
  EXPECT_EQ(ReadBytes(name).size(), 250u);
}

// "Grille.XML" open in another program: the save fails, the old file stays
// whole and no temporary file is left; loading it fails to open.
TEST_F(Win32Files, GridFileHeldByAnotherProgramStaysAndTheSaveFails) {
  const std::string name = Name("Grille.XML");
  WriteBytes(name, "old grid file");
  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(51);
  // A marker looked for in the last save, to prove that this grid reached the file.
  grid.SetCells(1, 1, "42");
  {
    OtherProgram other(name);
    ASSERT_TRUE(other.Holds());
    try {
      SaveToFile(grid, name);
      FAIL() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Unable to create file \"" + name + "\"");
    }
    EXPECT_EQ(ReadBytes(name), "old grid file");
    // Checked while the file is still held, so the failed save itself must have removed its
    // temporary file.
    EXPECT_EQ(Names(), std::vector<std::string>{"Grille.XML"});
    // The holder does share reading, as ReadBytes has just shown. The load still fails because its
    // own open does not accept another program's writing.
    try {
      LoadFromFile(grid, name);
      FAIL() << "no error";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Unable to open file \"" + name + "\"");
    }
  }
  SaveToFile(grid, name);
  EXPECT_NE(ReadBytes(name).find("text=\"42\""), std::string::npos);
  EXPECT_EQ(Names(), std::vector<std::string>{"Grille.XML"});
}

// Bytes read in the active ANSI code page, whichever it is.
TEST(Win32CodePage, BytesReadInTheActiveCodePage) {
  std::string out = "untouched";
  if (GetACP() != 1252) {
    // A lone E9 is not valid UTF-8, so the conversion must fail when the active page is UTF-8 and
    // succeed on other pages.
    EXPECT_EQ(platform::SystemCodePageToUtf8("\xE9", out), GetACP() != CP_UTF8);
    GTEST_SKIP() << "the active code page is " << GetACP() << ", not the Western European 1252";
  }
  // The length is given because the text holds a null, where a plain literal would stop. The 5
  // bytes become 1 + 2 + 3 + 1 + 1 = 8 in UTF-8.
  ASSERT_TRUE(platform::SystemCodePageToUtf8(std::string("a\xE9\x80\0z", 5), out));
  EXPECT_EQ(out, std::string("a\xC3\xA9\xE2\x82\xAC\0z", 8));
}

// Names must be UTF-8 and are refused otherwise; a text to show keeps what
// it can, each byte that is not UTF-8 shown as U+FFFD.
TEST(Win32Wide, NamesAreStrictAndShownTextsReplaceWhatIsNotUtf8) {
  std::wstring out;
  EXPECT_TRUE(platform::ToWide("a\xC3\xA9", out));
  EXPECT_EQ(out, L"a\u00E9");
  EXPECT_FALSE(platform::ToWide("a\xFF", out));
  // A null inside a name is refused, since Windows would end the name there and open "a" instead.
  EXPECT_FALSE(platform::ToWide(std::string("a\0b", 3), out));

  EXPECT_EQ(platform::ToWideShown("a\xC3\xA9"), L"a\u00E9");
  // The literal is split because "\xFFb" would be read as one longer hex escape.
  EXPECT_EQ(platform::ToWideShown(std::string("a\xFF") + "b"), L"a\uFFFDb");
  EXPECT_EQ(platform::ToWideShown(""), L"");
  EXPECT_EQ(platform::FromWide(platform::ToWideShown("Col 1 \xE2\x82\xAC")), "Col 1 \xE2\x82\xAC");
}

TEST(Win32Process, ExecutablePathIsThisProgram) {
  const std::string path = platform::ExecutablePath();
  // 17 is the length of "windows_tests.exe"; only the end is compared, as the folder depends on
  // where the program was built.
  EXPECT_EQ(path.substr(path.size() - 17), "windows_tests.exe");
  EXPECT_TRUE(platform::FileExists(path));
}

}  // namespace
}  // namespace mf
