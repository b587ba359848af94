/*
 * Writes a new file beside the target and renames it over the target at the end. The calls run
 * Open, writes through Output, Flush, then PutInPlace. An empty new_name_ marks output going
 * straight into a device or the old file, where Flush closes and PutInPlace does nothing.
 */
#include "base/platform/file_replacement.h"

#include <atomic>

#include "base/platform/clock.h"
#include "base/platform/io_codes.h"
#include "base/platform/temporary_names.h"

namespace mf::platform {

FileReplacement::~FileReplacement() {
  if (!new_name_.empty()) file_.Discard(new_name_);
}

OsError FileReplacement::Open(const std::string& target, Rules rules) {
  const bool overwrite = rules == Rules::kOverwrite;
  File found_file;
  File::Found found = File::Found::kNothing;
  if (OsError error = File::OpenTarget(target, overwrite, found_file, found)) return error;
  if (found == File::Found::kDevice) return found_file.ReopenForWriting(target, file_);
  File old;  // the check that the old file could be overwritten
  if (overwrite && found != File::Found::kNothing) {
    if (OsError error = found_file.ReopenForWriting(target, old)) return error;
  }
  target_ = target;
  RemoveStaleTemporaries(target);
  const OsError error = CreateBeside(target);
  if (error == 0) {
    if (found == File::Found::kFile) file_.KeepAccessOf(found_file);
    return 0;
  }
  // old is open only under kOverwrite with a file found, so kReplace returns the error here.
  if (!old.IsOpen() || IoCodeFromOsError(error) != kIoAccessDenied) return error;
  file_ = std::move(old);  // a folder that takes no new file
  return file_.Truncate();
}

// Tries names beside the target until one is created that did not exist.
OsError FileReplacement::CreateBeside(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 100;
  OsError error = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The tick count helps keep apart processes that each count from 0: count 3 at tick 5 gives 3
    // ^ 1280 = 1283.
    const unsigned serial = counter.fetch_add(1) ^ (TickCount() << 8);
    std::string name = TemporaryNameOf(target, serial);
    error = File::CreateTemporary(name, file_);
    if (error == 0) new_name_ = std::move(name);
    if (error != kNameTaken) break;
  }
  return error;
}

OsError FileReplacement::Flush() {
  return new_name_.empty() ? file_.Close() : file_.Sync();
}

OsError FileReplacement::PutInPlace() {
  if (new_name_.empty()) return 0;
  if (OsError error = file_.PutInPlaceOf(new_name_, target_)) return error;
  // Cleared only after the rename, so a failed one still leaves the destructor a file to discard.
  new_name_.clear();
  file_.Close();
  return 0;
}

}  // namespace mf::platform
