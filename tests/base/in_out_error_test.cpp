/*
 * Checks the texts and numbers of I/O errors: code to message, the exception that carries both,
 * and the operating system's errors to codes. The last part has one table for Windows and another
 * for the other systems, and only the one for the platform is built.
 */
#include "base/in_out_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/exceptions.h"
#include "base/platform/io_codes.h"

namespace mf {
namespace {

TEST(InOutError, MessagesByCode) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "Access denied"},
      {6, "Invalid file handle"},
      {15, "Invalid drive specified"},
      {100, "Read past end of file"},
      {101, "Disk Full"},
      {102, "File not assigned"},
      {103, "File not open"},
      {104, "File not open for input"},
      {105, "File not open for output"},
      {106, "Invalid input"},
      {64, "Unknown Run-Time error : 064"},
      {150, "Unknown Run-Time error : 150"},
      {1234, "Unknown Run-Time error : 1234"},
      {0, "Unknown Run-Time error : 000"},
  };
  // A code without a text of its own is shown with at least three digits: 64 becomes 064 and 0
  // becomes 000, while 1234 is not cut.
  for (const auto& c : cases) EXPECT_EQ(InOutErrorMessage(c.code), c.message) << c.code;
}

TEST(InOutError, RaisedWithItsCode) {
  try {
    RaiseInOutError(101);
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 101);
    EXPECT_EQ(e.Message(), "Disk Full");
  }
}

#ifdef _WIN32
// Windows system error codes, by the fixed table: 19 to 31 shift by 131,
// three errors read as access denied, disk full and too long a name have
// codes of their own, and every other code stays as it is.
TEST(IoCodes, WindowsErrorsMapByTheTable) {
  // The shifted range is tested at both ends, 19 + 131 = 150 and 31 + 131 = 162, and just outside
  // it with 18. The neighbours of the special codes, such as 144 and 146 around 145, show that no
  // range is caught by mistake.
  const struct {
    int os_error, code;
  } cases[] = {
      {19, 150},  {20, 151},  {25, 156},  {30, 161},  {31, 162},  {18, 18},   {32, 5},
      {145, 5},   {183, 5},   {112, 101}, {206, 3},   {5, 5},     {2, 2},     {3, 3},
      {4, 4},     {80, 80},   {33, 33},   {111, 111}, {113, 113}, {144, 144}, {146, 146},
      {182, 182}, {184, 184}, {205, 205}, {207, 207}, {123, 123}, {1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IoCodeFromOsError(c.os_error), c.code) << c.os_error;
    EXPECT_EQ(platform::IoCodeFromCreateError(c.os_error), c.code) << c.os_error;
  }
}
#else
// Several errors share a code: a missing file and a file used as a folder both give 2. EIO has no
// code of its own here and comes back unchanged.
TEST(IoCodes, OsErrorsMapByKind) {
  const struct {
    int os_error, code;
  } cases[] = {
      {EACCES, 5},       {EPERM, 5},   {EISDIR, 5}, {ETXTBSY, 5}, {ENOSPC, 101}, {EDQUOT, 101},
      {ENAMETOOLONG, 3}, {EROFS, 150}, {EMFILE, 4}, {ENOENT, 2},  {ENOTDIR, 2},  {EIO, EIO},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IoCodeFromOsError(c.os_error), c.code);
}
#endif

}  // namespace
}  // namespace mf
