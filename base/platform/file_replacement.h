// A file written in place of a target without ever leaving the target cut:
// the way the program writes its files.
#pragma once

#include <string>

#include "base/platform/file.h"

namespace mf::platform {

// What the target name leads to is opened first and decides, never a name
// looked at before. A character device (also behind a link) is written
// into. Anything else gets a new file beside the name, held from its
// creation, with the old file's permissions, which is flushed to the
// device and renamed over the name while still held: the old file stays
// whole until then. New files that killed saves of the same target left
// are removed first.
class FileReplacement {
 public:
  // kReplace: the name is replaced whatever file it holds (a read-only
  // file, a FIFO). kOverwrite: only what could be overwritten is replaced:
  // a read-only, held or special file fails as opening it for writing
  // does, and where the folder takes no new file, the old file is written
  // in place; names past the system's path limit fail.
  enum class Rules { kReplace, kOverwrite };

  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // A new file not yet in place is removed.
  ~FileReplacement();

  // 0, or the error of making the file.
  OsError Open(const std::string& target, Rules rules);
  File& Output() noexcept { return file_; }
  // Flushes a new file to the device, or closes a file written in place.
  OsError Flush();
  // Puts a new file in place; 0 or the error. Once it is in place nothing
  // more can fail: a failing close is not the save's.
  OsError PutInPlace();

 private:
  OsError CreateBeside(const std::string& target);

  std::string target_;
  std::string new_name_;  // until the new file is in place; "" when written in place
  File file_;
};

}  // namespace mf::platform
