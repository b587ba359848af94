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
  for (const auto& c : cases) EXPECT_EQ(InOutErrorMessage(c.code), c.message) << c.code;
}

TEST(InOutError, RaisedWithItsCode) {
  try {
    RaiseInOutError(101);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 101);
    EXPECT_EQ(e.Message(), "Disk Full");
  }
}

TEST(IoCodes, OsErrorsMapByKind) {
  const struct {
    int os_error, code;
  } cases[] = {
      {EACCES, 5},       {EPERM, 5},   {EISDIR, 5}, {ETXTBSY, 5}, {ENOSPC, 101}, {EDQUOT, 101},
      {ENAMETOOLONG, 3}, {EROFS, 150}, {EMFILE, 4}, {ENOENT, 2},  {ENOTDIR, 2},  {EIO, EIO},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IoCodeFromOsError(c.os_error), c.code);
}

}  // namespace
}  // namespace mf
