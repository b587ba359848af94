#include "xml/xml_file_output.h"

#include <atomic>

#include "base/exceptions.h"
#include "base/platform/clock.h"
#include "base/platform/file.h"
#include "base/platform/file_system.h"
#include "base/platform/io_codes.h"
#include "xml/xml_temporary_names.h"

namespace mf {
namespace {

using platform::File;
using platform::OsError;

// Hands buffers to the file; after the first failure the rest is dropped.
class FileSink : public ByteSink {
 public:
  explicit FileSink(File& file) noexcept : file_(file) {}
  void Put(const char* data, std::size_t size) override {
    if (error_ == 0) error_ = file_.Write(data, size).error;
  }
  OsError Error() const noexcept { return error_; }

 private:
  File& file_;
  OsError error_ = 0;
};

[[noreturn]] void RaiseCreateError(const std::string& file_name) {
  throw EFCreateError("Unable to create file \"" + file_name + "\"");
}

// A full disk is reported as a file that could not be created: the one
// failure of a save that its callers name to the user.
[[noreturn]] void RaiseWriteError(const std::string& file_name, OsError error) {
  if (platform::IoCodeFromOsError(error) == kIoDiskFull) RaiseCreateError(file_name);
  throw EWriteError("Unable to write file \"" + file_name + "\"");
}

// Writes the document into an open file; the first error, or 0.
OsError WriteBytes(const XmlDocument& document, TXMLWriterFlags flags, XmlContent content,
                   File& file) {
  FileSink sink(file);
  OutputBuffer out(sink);
  WriteXMLDocument(document, flags, out, content);
  return sink.Error();
}

// Tries names beside the target until one is created that did not exist;
// false when creation fails otherwise.
bool CreateBeside(const std::string& target, File& file, std::string& name) {
  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const unsigned serial = counter.fetch_add(1) ^ (platform::TickCount() << 8);
    name = TemporaryNameOf(target, serial);
    const OsError error = File::CreateTemporary(name, file);
    if (error == 0) return true;
    if (error != platform::kNameTaken) break;
  }
  return false;
}

// The save's new file beside its target, held from its creation until it
// is in place; removed when released before.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!name_.empty()) file_.Discard(name_);
  }

  // False when no file can be made.
  bool Create(const std::string& target) { return CreateBeside(target, file_, name_); }
  File& Handle() noexcept { return file_; }
  // Puts the file, still held, in place of target; false when that fails.
  bool PutInPlaceOf(const std::string& target) {
    if (file_.PutInPlaceOf(name_, target) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  File file_;
  std::string name_;
};

// A character device takes the bytes themselves: renaming a file over it
// would replace the device node, and a device has nothing to keep whole.
void WriteIntoDevice(const XmlDocument& document, const std::string& file_name,
                     TXMLWriterFlags flags, XmlContent content) {
  File device;
  if (File::CreateForWriting(file_name, device) != 0) RaiseCreateError(file_name);
  OsError error = WriteBytes(document, flags, content, device);
  if (const OsError closed = device.Close(); error == 0) error = closed;
  if (error != 0) RaiseWriteError(file_name, error);
}

}  // namespace

// The one save sequence: resolve the target; create the new file beside it
// and hold it; write; sync; put it in place while held; release.
void WriteXMLFile(const XmlDocument& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content) {
  switch (platform::SaveTargetOf(file_name)) {
    case platform::SaveTarget::kBlockDevice:
      RaiseCreateError(file_name);  // a disk is never written into
    case platform::SaveTarget::kCharacterDevice:
      return WriteIntoDevice(document, file_name, flags, content);
    case platform::SaveTarget::kFile:
      break;
  }
  // The temporary files of saves killed before they ended are left here.
  RemoveStaleTemporaries(file_name);
  TemporaryFile temporary;
  if (!temporary.Create(file_name)) RaiseCreateError(file_name);
  OsError error = WriteBytes(document, flags, content, temporary.Handle());
  if (error == 0) error = temporary.Handle().Sync();
  if (error != 0) RaiseWriteError(file_name, error);
  if (!temporary.PutInPlaceOf(file_name)) RaiseCreateError(file_name);
  if (const OsError closed = temporary.Handle().Close()) RaiseWriteError(file_name, closed);
}

}  // namespace mf
