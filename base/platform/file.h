// An open file of the operating system, released by its destructor.
// Operations report the operating system's error number (0 on success);
// callers turn it into their own failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mf::platform {

// errno on POSIX, GetLastError() on Windows; 0 means success.
using OsError = int;

// The error of CreateNew and CreateTemporary when the name is taken already
// (on POSIX also when a sweep of leftovers held the new file first).
extern const OsError kNameTaken;

struct IoResult {
  std::size_t bytes = 0;  // bytes transferred
  OsError error = 0;
};

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opening never waits. Only regular files and devices are opened: a FIFO,
  // a socket or the like is refused as access denied, a folder as what it
  // is. Devices are read and written without blocking.

  // Opens an existing file for reading; others may read it but not write it.
  static OsError OpenForReading(const std::string& name, File& out);
  // Creates the file or truncates it; others may read it but not write it.
  // An existing file is left untouched when it cannot be taken, and a new
  // one is removed again.
  static OsError CreateForWriting(const std::string& name, File& out);
  // Creates a file that must not exist yet, for writing. A file created
  // but not taken (its lock refused) is removed again.
  static OsError CreateNew(const std::string& name, File& out);
  // A new file written in place of a target: CreateNew, held so that no
  // other open for writing or removal succeeds, with the right to be
  // renamed while held.
  static OsError CreateTemporary(const std::string& name, File& out);

  // What a name leads to, decided on the object opened: kFile a file under
  // its own name, kDevice a character device (links followed), kOther a
  // FIFO or socket, kNothing no entry or a link to anything else.
  enum class Found { kNothing, kFile, kDevice, kOther };
  // Opens what the name leads to now, without access to its bytes and
  // without waiting. A folder and a block device are refused here. With
  // system_limit, a name past the system's path limit is refused as the
  // other opens by name refuse it.
  static OsError OpenTarget(const std::string& name, bool system_limit, File& out, Found& found);
  // Opens for writing the very object this handle from OpenTarget holds,
  // taken as CreateForWriting takes a file, not truncated; name is the one
  // it was opened by.
  OsError ReopenForWriting(const std::string& name, File& out) const;
  // Gives this file what of old's permissions the user may set: the mode
  // and group, or on Windows the attributes and an access list of its own.
  void KeepAccessOf(const File& old);
  OsError Truncate();
  // Puts this file, made by CreateTemporary under own_name, in place of
  // target in one step while it is still held; an existing target is
  // replaced, unless it is read-only on Windows (access denied, as Windows
  // itself refuses it). On failure the file stays held under own_name.
  OsError PutInPlaceOf(const std::string& own_name, const std::string& target);
  // Removes this file, made by CreateTemporary under own_name, and releases it.
  void Discard(const std::string& own_name);

  bool IsOpen() const noexcept;
  // Reads up to size bytes; 0 bytes without error means end of file.
  IoResult Read(void* data, std::size_t size);
  // Writes all size bytes unless an error stops it. The program's Write and
  // Close are WriteDirect and CloseDirect; they have an object file of their
  // own, so that a test build can link wrappers in their place (a failing
  // disk, a kill at a given write).
  IoResult Write(const void* data, std::size_t size);
  // The operating system's write.
  IoResult WriteDirect(const void* data, std::size_t size);
  // Flushes the file's data to the storage device.
  OsError Sync();
  // Releases the file; a closed file stays closed.
  OsError Close();
  OsError CloseDirect();

 private:
  // Opens and takes files; each platform's implementation defines it.
  struct Opener;

  // A file descriptor, or a HANDLE; never INVALID_HANDLE_VALUE.
  using Handle = std::intptr_t;
  static constexpr Handle kNoHandle = -1;

  Handle handle_ = kNoHandle;
};

}  // namespace mf::platform
