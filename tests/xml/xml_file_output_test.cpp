// Where the store's file is written: devices and links to them, file
// systems without locks, a system without /proc, leftovers of killed saves.
#include "xml/xml_file_output.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "base/platform/temporary_names.h"
#include "tests/support/test_folder.h"
#include "tests/support/write_hook.h"
#ifndef _WIN32
#include "tests/support/file_calls_hook_posix.h"
#endif
#include "xml/xml_config.h"

namespace mf {
namespace {

using testing_files::ReadBytes;
using testing_files::TestFolder;
using testing_files::WriteBytes;

#ifndef _WIN32
// Kills the calling process at its next open of a file for writing (or
// creating or truncating it); opens that touch no bytes pass.
bool ForbidOpensForWriting() {
#if defined(__x86_64__)
  constexpr unsigned kWriting = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kWriting, 3, 2),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_creat, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
  return false;
#endif
}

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

// Only regular files under their own names are removed: a link of a
// leftover's name, a folder, a FIFO are left alone, and so is what the link
// points to.
TEST(XmlFileOutput, StaleTemporariesOfTheTargetAreRemovedUnlessHeld) {
  TestFolder folder;
  testing_files::ScratchFolder elsewhere_folder("elsewhere-" + std::to_string(::getpid()));
  const std::string elsewhere = elsewhere_folder.File("Grille.XML.~6.tmp");
  WriteBytes(elsewhere, "another folder's file");
  std::vector<std::string> kept = {"Grille.XML",        "Grille.XML.~.tmp",   "Grille.XML.~1x.tmp",
                                   "Grille.XML.~7.tmp", "Grille.XML.~9.tmpx", "Other.XML.~3.tmp"};
  for (const std::string& name : kept) WriteBytes(folder.File(name), "x");
  WriteBytes(folder.File("Grille.XML.~12.tmp"), "");
  WriteBytes(folder.File("Grille.XML.~4294967295.tmp"), "half a file");
  std::filesystem::remove(folder.File("Grille.XML.~7.tmp"));
  platform::File held;  // as a save in progress holds its file
  ASSERT_EQ(platform::File::CreateTemporary(folder.File("Grille.XML.~7.tmp"), held), 0);
#ifndef _WIN32
  std::filesystem::create_symlink(elsewhere, folder.File("Grille.XML.~20.tmp"));
  std::filesystem::create_symlink(folder.File("gone"), folder.File("Grille.XML.~21.tmp"));
  std::filesystem::create_directory(folder.File("Grille.XML.~22.tmp"));
  ASSERT_EQ(::mkfifo(folder.File("Grille.XML.~23.tmp").c_str(), 0666), 0);
  kept.insert(kept.end(), {"Grille.XML.~20.tmp", "Grille.XML.~21.tmp", "Grille.XML.~22.tmp",
                           "Grille.XML.~23.tmp"});
  std::sort(kept.begin(), kept.end());
#endif

  EXPECT_EQ(platform::RemoveStaleTemporaries(folder.File("Grille.XML")), 2);
  EXPECT_EQ(folder.Names(), kept);
  EXPECT_EQ(ReadBytes(elsewhere), "another folder's file");
}

class XmlFileOutputHooks : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetCloseHook(nullptr);
#ifndef _WIN32
    platform::SetLockHook(nullptr);
    platform::SetOpenHook(nullptr);
#endif
  }
};

// As on a network file system without a lock service: the save fails, and
// neither its temporary files nor the old file are touched.
TEST_F(XmlFileOutputHooks, ASaveWhoseLockFailsLeavesNoFileBehind) {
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

// A block device, named directly or through a link, is refused without
// being opened for writing: the save runs in a child process that any open
// for writing kills.
// The device number is one no driver has, so a wrong open reaches no disk.
TEST(XmlFileOutput, ABlockDeviceIsRefusedWithoutBeingOpenedForWriting) {
#ifdef _WIN32
  GTEST_SKIP() << "device names are no files on Windows";
#else
  TestFolder folder;
  const std::string node = folder.File("disk");
  const dev_t unused = makedev(4093, 7);
  if (::mknod(node.c_str(), S_IFBLK | 0600, unused) != 0) GTEST_SKIP() << "no device nodes here";
  std::filesystem::create_symlink("disk", folder.File("Grille.XML"));
  for (const std::string& name : {node, folder.File("Grille.XML")}) {
    constexpr int kNoFilter = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!ForbidOpensForWriting()) ::_exit(kNoFilter);
      ::_exit(FlushTo(name) == "Unable to create file \"" + name + "\"" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFilter) GTEST_SKIP() << "no seccomp";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << (WIFSIGNALED(status) ? ": opened for writing" : ": not refused as create");
    EXPECT_EQ(FlushTo(name), "Unable to create file \"" + name + "\"") << name;
  }
  struct stat info;
  ASSERT_EQ(::stat(node.c_str(), &info), 0);
  EXPECT_TRUE(S_ISBLK(info.st_mode));
  EXPECT_EQ(info.st_rdev, unused);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("Grille.XML")));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Grille.XML", "disk"}));
#endif
}

// The name is swapped for a link to a file elsewhere or to a block device
// right after one of the save's opens of it (the first looks at the name
// itself, the second follows its link to /dev/null): neither is ever
// opened for writing, whatever the save then does.
TEST_F(XmlFileOutputHooks, ANameSwappedAfterItIsOpenedLeadsNoWriteElsewhere) {
#ifdef _WIN32
  GTEST_SKIP() << "links need a privilege on Windows";
#else
  TestFolder folder;
  testing_files::ScratchFolder elsewhere_folder("swap-" + std::to_string(::getpid()));
  const std::string name = folder.File("Grille.XML");
  const std::string disk = folder.File("disk");
  const std::string elsewhere = elsewhere_folder.File("private.txt");
  const dev_t unused = makedev(4093, 9);
  if (::mknod(disk.c_str(), S_IFBLK | 0600, unused) != 0) GTEST_SKIP() << "no device nodes here";
  WriteBytes(elsewhere, "someone else's file");
  struct stat victim;
  ASSERT_EQ(::stat(elsewhere.c_str(), &victim), 0);
  auto watched = [&](const struct stat& info) {
    return (info.st_dev == victim.st_dev && info.st_ino == victim.st_ino) ||
           (S_ISBLK(info.st_mode) && info.st_rdev == unused);
  };
  for (const std::string& swapped_in : {elsewhere, disk}) {
    for (int swap_after_open : {1, 2}) {
      std::filesystem::remove(name);
      std::filesystem::create_symlink("/dev/null", name);
      int opens_of_name = 0;
      std::vector<std::string> written;
      platform::SetOpenHook([&](const char* opened, int flags) {
        const bool writing = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
        struct stat info;
        if (writing && ::stat(opened, &info) == 0 && watched(info)) written.emplace_back(opened);
        const int fd = platform::OpenDirect(opened, flags);
        if (writing && fd >= 0 && ::fstat(fd, &info) == 0 && watched(info)) {
          written.emplace_back(opened);
        }
        if (opened == name && ++opens_of_name == swap_after_open) {
          std::filesystem::create_symlink(swapped_in, folder.File("swap"));
          std::filesystem::rename(folder.File("swap"), name);
        }
        return fd;
      });
      FlushTo(name);
      platform::SetOpenHook(nullptr);
      const std::string label = swapped_in + " after open " + std::to_string(swap_after_open);
      EXPECT_GE(opens_of_name, swap_after_open) << label;
      EXPECT_EQ(written, std::vector<std::string>{}) << label;
      EXPECT_EQ(ReadBytes(elsewhere), "someone else's file") << label;
    }
  }
  struct stat info;
  ASSERT_EQ(::stat(disk.c_str(), &info), 0);
  EXPECT_TRUE(S_ISBLK(info.st_mode) && info.st_rdev == unused);
#endif
}

// Another process renames fresh links over the name as fast as it can,
// to /dev/null, to a file elsewhere and to a block device in turn, while
// this one saves: the file elsewhere is never written, neither it nor the
// block device is ever opened for writing (seen through the open seam and,
// for the file, through inotify). MF_SWAP_ROUNDS sets the saves (1,000 for
// the long run).
TEST_F(XmlFileOutputHooks, SavesAgainstAProcessSwappingLinksNeverWriteElsewhere) {
#ifdef _WIN32
  GTEST_SKIP() << "links need a privilege on Windows";
#else
  const char* rounds_text = std::getenv("MF_SWAP_ROUNDS");
  const int rounds = rounds_text ? static_cast<int>(std::strtol(rounds_text, nullptr, 10)) : 150;
  TestFolder folder;
  testing_files::ScratchFolder elsewhere_folder("swap-loop-" + std::to_string(::getpid()));
  const std::string name = folder.File("Grille.XML");
  const std::string disk = folder.File("disk");
  const std::string elsewhere = elsewhere_folder.File("private.txt");
  const dev_t unused = makedev(4093, 11);
  if (::mknod(disk.c_str(), S_IFBLK | 0600, unused) != 0) GTEST_SKIP() << "no device nodes here";
  WriteBytes(elsewhere, "someone else's file");
  struct stat victim;
  ASSERT_EQ(::stat(elsewhere.c_str(), &victim), 0);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, elsewhere.c_str(), IN_MODIFY | IN_CLOSE_WRITE), 0);
  const pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    const std::string fresh = folder.File("fresh");
    for (unsigned n = 0;; ++n) {
      const char* to = n % 3 == 0 ? "/dev/null" : n % 3 == 1 ? elsewhere.c_str() : disk.c_str();
      if (::symlink(to, fresh.c_str()) == 0) ::rename(fresh.c_str(), name.c_str());
    }
  }
  int opened_for_writing = 0;
  platform::SetOpenHook([&](const char* opened, int flags) {
    const int fd = platform::OpenDirect(opened, flags);
    struct stat info;
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 &&
        ((fd >= 0 && ::fstat(fd, &info) == 0) || (fd < 0 && ::stat(opened, &info) == 0)) &&
        ((info.st_dev == victim.st_dev && info.st_ino == victim.st_ino) ||
         (S_ISBLK(info.st_mode) && info.st_rdev == unused))) {
      ++opened_for_writing;
    }
    return fd;
  });
  int saved = 0;
  for (int round = 0; round < rounds; ++round) {
    if (FlushTo(name).empty()) ++saved;
  }
  platform::SetOpenHook(nullptr);
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  char events[4096];
  const ssize_t event_bytes = ::read(watch, events, sizeof events);
  ::close(watch);
  std::printf("%d saves, %d succeeded, %d opens for writing elsewhere\n", rounds, saved,
              opened_for_writing);
  EXPECT_EQ(opened_for_writing, 0);
  EXPECT_LE(event_bytes, 0) << "the file elsewhere was written";
  EXPECT_EQ(ReadBytes(elsewhere), "someone else's file");
  struct stat after;
  ASSERT_EQ(::stat(elsewhere.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, victim.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, victim.st_mtim.tv_nsec);
#endif
}

// The new file takes the old one's permission bits; a new name gets the
// usual mode under the umask.
TEST(XmlFileOutput, TheOldFilesPermissionsAreKept) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows suite checks the attributes and access list kept";
#else
  TestFolder folder;
  const std::string name = folder.File("Grille.XML");
  auto mode_of = [&] { return static_cast<int>(std::filesystem::status(name).permissions()); };
  const mode_t old_umask = ::umask(022);
  EXPECT_EQ(FlushTo(name), "");
  EXPECT_EQ(mode_of(), 0644);
  for (mode_t mode : {0600, 0640, 0444, 0604}) {
    ASSERT_EQ(::chmod(name.c_str(), mode), 0);
    EXPECT_EQ(FlushTo(name), "") << std::oct << mode;
    EXPECT_EQ(mode_of(), static_cast<int>(mode)) << std::oct << mode;
    EXPECT_EQ(ReadBytes(name), kExpected);
  }
  ::umask(old_umask);
#endif
}

// Once the new file is in place the save has succeeded: a failing close
// then is not reported.
TEST_F(XmlFileOutputHooks, AFailingCloseAfterTheFileIsInPlaceIsNoFailure) {
#ifdef _WIN32
  GTEST_SKIP() << "the close hook is tested on Linux";
#else
  TestFolder folder;
  const std::string name = folder.File("Grille.XML");
  WriteBytes(name, "old");
  platform::SetCloseHook([](platform::File& file) {
    file.CloseDirect();
    return EIO;
  });
  EXPECT_EQ(FlushTo(name), "");
  EXPECT_EQ(ReadBytes(name), kExpected);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Grille.XML"});
#endif
}

// A link to a character device is written through; a link to anything
// else is replaced like a file, what it points to left as it was.
TEST(XmlFileOutput, ALinkIsWrittenThroughOnlyToACharacterDevice) {
#ifdef _WIN32
  GTEST_SKIP() << "links need a privilege on Windows";
#else
  TestFolder folder;
  const std::string name = folder.File("Grille.XML");
  WriteBytes(folder.File("target"), "kept");
  std::filesystem::create_symlink("target", name);
  EXPECT_EQ(FlushTo(name), "");
  EXPECT_FALSE(std::filesystem::is_symlink(name));
  EXPECT_EQ(ReadBytes(name), kExpected);
  EXPECT_EQ(ReadBytes(folder.File("target")), "kept");

  std::filesystem::remove(name);
  std::filesystem::create_symlink("/dev/null", name);
  EXPECT_EQ(FlushTo(name), "");
  EXPECT_TRUE(std::filesystem::is_symlink(name));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Grille.XML", "target"}));
#endif
}

// A sweep of another process may hold a new temporary file before its
// creator locks it (the lock is refused), or take it, remove it and let it
// go, all before the lock: either way the creator must not write into it,
// and tries another name.
TEST_F(XmlFileOutputHooks, ATemporaryFileTakenByASweepIsGivenUpForAnotherName) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows creates and holds a file in one call";
#else
  TestFolder folder;
  const std::string name = folder.File("Grille.XML");
  auto remove_new_files = [&] {
    for (const std::string& left : folder.Names()) {
      if (left != "Grille.XML") std::filesystem::remove(folder.File(left));
    }
  };
  const struct {
    const char* sweep;
    int swept_creations;  // the creations the sweep acts on
    bool refuses;         // holds the file, or removes it and lets it go
  } cases[] = {{"held by a sweep", 2, true}, {"removed by a sweep", 1, false}};
  for (const auto& c : cases) {
    int creations = 0;
    platform::SetLockHook([&](int fd, int operation) {
      if (operation == LOCK_SH && creations++ < c.swept_creations) {
        if (c.refuses) return EACCES;
        remove_new_files();
      }
      return ::flock(fd, operation | LOCK_NB) == 0 ? 0 : errno;
    });
    EXPECT_EQ(FlushTo(name), "") << c.sweep;
    EXPECT_EQ(creations, c.swept_creations + 1) << c.sweep;
    EXPECT_EQ(ReadBytes(name), kExpected) << c.sweep;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Grille.XML"}) << c.sweep;
  }
#endif
}

// The save needs no /proc: it clears what a killed save left, and writes
// into a device behind a link, which it opens again by name then.
TEST(XmlFileOutput, ASaveWithoutProcSucceeds) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no /proc";
#else
  TestFolder folder;
  const std::string name = folder.File("Grille.XML");
  WriteBytes(folder.File("Grille.XML.~5.tmp"), "left by a killed save");
  std::filesystem::create_symlink("/dev/null", folder.File("null"));
  constexpr int kNotAllowed = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::umount2("/proc", MNT_DETACH) != 0 || ::access("/proc/self/fd", F_OK) == 0) {
      ::_exit(kNotAllowed);
    }
    ::_exit(FlushTo(name).empty() && FlushTo(folder.File("null")).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNotAllowed) GTEST_SKIP() << "/proc cannot be unmounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(name), kExpected);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("null")));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Grille.XML", "null"}));
#endif
}

}  // namespace
}  // namespace mf
