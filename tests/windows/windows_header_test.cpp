// <windows.h> first, as a Windows source of the program would have it: none
// of its macros may rename a name of ours, or the calls below would reach
// names the libraries do not define and fail to link.
#include <windows.h>

#include "windows_header_check.h"  // generated: every header of ours

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mf {
namespace {

TEST(WindowsHeader, PlatformCallsReachTheLibraries) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("mf-windows-header-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  const std::string name = (dir / "a.txt").string();

  platform::File file;
  ASSERT_EQ(platform::File::CreateNew(name, file), 0);
  EXPECT_EQ(file.Write("abc", 3).bytes, 3u);
  EXPECT_EQ(file.Sync(), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_TRUE(platform::FileExists(name));
  EXPECT_EQ(platform::RemoveFile(name), 0);
  EXPECT_FALSE(platform::FileExists(name));
  EXPECT_EQ(platform::DirectoryPart(name), dir.string() + "\\");
  EXPECT_EQ(platform::IoCodeFromOsError(32), 5);
  EXPECT_EQ(platform::TickCount() - static_cast<std::uint32_t>(GetTickCount()), 0u);
  EXPECT_FALSE(platform::ExecutablePath().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mf
