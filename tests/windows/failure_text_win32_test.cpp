// The error dialog's texts on Windows: a message that is not UTF-8 is read
// in the active ANSI code page, and the title comes from a Windows path.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/failure_text.h"
#include "base/platform/process.h"

namespace mf {
namespace {

TEST(Win32FailureText, MessageNotUtf8IsReadInTheActiveCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the active code page is " << GetACP() << ", not 1252";
  EXPECT_EQ(ShownMessage("Fichier \xE9"), "Fichier \xC3\xA9.");
  EXPECT_EQ(ShownMessage("\x80 \xE9t\xE9"), "\xE2\x82\xAC \xC3\xA9t\xC3\xA9.");
  EXPECT_EQ(ShownMessage("d\xC3\xA9j\xC3\xA0"), "d\xC3\xA9j\xC3\xA0.");  // UTF-8 stays
}

TEST(Win32FailureText, TitleIsThisProgramsName) {
  EXPECT_EQ(TitleFromExecutableName(platform::ExecutablePath()), "windows_tests");
}

}  // namespace
}  // namespace mf
