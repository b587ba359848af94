// Where the store's file is written: devices, file systems without locks or
// without unnamed files, a system without /proc, leftovers of killed saves.
#include "xml/xml_file_output.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "tests/support/test_folder.h"
#ifndef _WIN32
#include "tests/support/lock_hook_posix.h"
#endif
#include "xml/xml_config.h"
#include "xml/xml_temporary_names.h"

namespace mf {
namespace {

using testing_files::ReadBytes;
using testing_files::TestFolder;
using testing_files::WriteBytes;

#ifndef _WIN32
constexpr char kExpected[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CONFIG a=\"1\"/>\r\n";

// Flushes a store holding a="1" to name; the message of its error, "" if none.
std::string FlushTo(const std::string& name) {
  TXMLConfig store;
  store.OpenNew(name);
  store.SetValue("a", "1");
  try {
    store.Flush();
  } catch (const Exception& e) {
    store.DiscardChanges();
    return e.Message();
  }
  return "";
}
#endif

TEST(XmlFileOutput, StaleTemporariesOfTheTargetAreRemovedUnlessHeld) {
  TestFolder folder;
  const std::vector<std::string> kept = {"Grille.XML",         "Grille.XML.~.tmp",
                                         "Grille.XML.~1x.tmp", "Grille.XML.~7.tmp",
                                         "Grille.XML.~9.tmpx", "Other.XML.~3.tmp"};
  for (const std::string& name : kept) WriteBytes(folder.File(name), "x");
  WriteBytes(folder.File("Grille.XML.~12.tmp"), "");
  WriteBytes(folder.File("Grille.XML.~4294967295.tmp"), "half a file");
  std::filesystem::remove(folder.File("Grille.XML.~7.tmp"));
  platform::File held;  // as a save in progress holds its file
  ASSERT_EQ(platform::File::CreateNew(folder.File("Grille.XML.~7.tmp"), held), 0);

  EXPECT_EQ(RemoveStaleTemporaries(folder.File("Grille.XML")), 2);
  EXPECT_EQ(folder.Names(), kept);
}

class XmlFileOutputLocks : public ::testing::Test {
 protected:
#ifndef _WIN32
  void TearDown() override {
    platform::SetLockHook(nullptr);
  }
#endif
};

// As on a network file system without a lock service: the save fails, and
// neither its temporary files nor the old file are touched.
TEST_F(XmlFileOutputLocks, ASaveWhoseLockFailsLeavesNoFileBehind) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows opens take share modes, not advisory locks";
#else
  TestFolder folder;
  const std::string name = folder.File("Grille.XML");
  platform::SetLockHook([](int, int) { return ENOLCK; });
  EXPECT_EQ(FlushTo(name), "Unable to create file \"" + name + "\"");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});

  platform::SetLockHook(nullptr);
  WriteBytes(name, "old");
  platform::SetLockHook([](int, int) { return ENOLCK; });
  EXPECT_NE(FlushTo(name), "");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Grille.XML"});
  EXPECT_EQ(ReadBytes(name), "old");
#endif
}

// A device under the name takes the bytes and stays a device; its write
// error is reported as one.
TEST(XmlFileOutput, ADeviceIsWrittenIntoNeverReplaced) {
#ifdef _WIN32
  GTEST_SKIP() << "device names are no files on Windows";
#else
  TestFolder folder;
  const std::string null_device = folder.File("null");
  const std::string full_device = folder.File("full");
  if (::mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full_device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "no device nodes can be made here";
  }
  EXPECT_EQ(FlushTo(null_device), "");
  // A full device is a full disk, reported as a file that cannot be made.
  EXPECT_EQ(FlushTo(full_device), "Unable to create file \"" + full_device + "\"");
  for (const std::string& device : {null_device, full_device}) {
    EXPECT_TRUE(std::filesystem::is_character_file(device)) << device;
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"full", "null"}));
#endif
}

// Without /proc an unnamed file cannot be named; the save goes through a
// named one, and clears what a killed save left.
TEST(XmlFileOutput, ASaveWithoutProcSucceeds) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no /proc";
#else
  TestFolder folder;
  const std::string name = folder.File("Grille.XML");
  WriteBytes(folder.File("Grille.XML.~5.tmp"), "left by a killed save");
  constexpr int kNotAllowed = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::umount2("/proc", MNT_DETACH) != 0 || ::access("/proc/self/fd", F_OK) == 0) {
      ::_exit(kNotAllowed);
    }
    ::_exit(FlushTo(name).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNotAllowed) GTEST_SKIP() << "/proc cannot be unmounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(name), kExpected);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Grille.XML"});
#endif
}

}  // namespace
}  // namespace mf
