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

// Tries names beside the target until create makes one that did not exist;
// returns it, or "" when create fails otherwise.
template <typename Create>
std::string CreateTemporaryName(const std::string& target, Create create) {
  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    unsigned serial = counter.fetch_add(1) ^ (platform::TickCount() << 8);
    std::string name = TemporaryNameOf(target, serial);
    OsError error = create(name);
    if (error == 0) return name;
    if (error != platform::kNameTaken) break;
  }
  return std::string();
}

// A new file beside the target. Where the system offers it, the file has no
// name while it is written, so a process killed meanwhile leaves nothing;
// it is named only to be renamed at once. Elsewhere it is a named file from
// the start. A named file not put in place is removed when released.
class TemporaryFile {
 public:
  // An unnamed file; false where there is none.
  bool CreateUnnamed(const std::string& target) {
    return File::CreateUnnamed(platform::DirectoryPart(target), file_) == 0;
  }
  // A named file; false when none can be made.
  bool CreateNamed(const std::string& target) {
    name_ = CreateTemporaryName(
        target, [this](const std::string& name) { return File::CreateNew(name, file_); });
    return !name_.empty();
  }
  ~TemporaryFile() {
    file_.Close();
    if (!name_.empty()) platform::RemoveFile(name_);
  }

  File& Handle() noexcept { return file_; }
  // Names an unnamed file, while it is still open; false when that fails.
  bool GiveName(const std::string& target) {
    if (name_.empty()) {
      name_ = CreateTemporaryName(target,
                                  [this](const std::string& name) { return file_.LinkAs(name); });
    }
    return !name_.empty();
  }
  // Puts the named and closed file in place of target; false when that fails.
  bool MoveTo(const std::string& target) {
    if (platform::RenameReplacing(name_, target) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  File file_;
  std::string name_;
};

// Writes the whole document into the file and flushes it to the device.
void WriteTemporary(const XmlDocument& document, const std::string& file_name,
                    TXMLWriterFlags flags, XmlContent content, TemporaryFile& temporary) {
  OsError error = WriteBytes(document, flags, content, temporary.Handle());
  if (error == 0) error = temporary.Handle().Sync();
  if (error != 0) RaiseWriteError(file_name, error);
}

void PutInPlace(const std::string& file_name, TemporaryFile& temporary) {
  if (const OsError error = temporary.Handle().Close()) RaiseWriteError(file_name, error);
  if (!temporary.MoveTo(file_name)) RaiseCreateError(file_name);
}

// Through a file without a name; false, with nothing left behind, when
// there is none or it cannot be named (no /proc, for one).
bool WriteThroughUnnamedFile(const XmlDocument& document, const std::string& file_name,
                             TXMLWriterFlags flags, XmlContent content) {
  TemporaryFile temporary;
  if (!temporary.CreateUnnamed(file_name)) return false;
  WriteTemporary(document, file_name, flags, content, temporary);
  if (!temporary.GiveName(file_name)) return false;
  PutInPlace(file_name, temporary);
  return true;
}

// A device takes the bytes themselves: renaming a file over it would
// replace the device node, and a device has nothing to keep whole.
void WriteIntoDevice(const XmlDocument& document, const std::string& file_name,
                     TXMLWriterFlags flags, XmlContent content) {
  File device;
  if (File::CreateForWriting(file_name, device) != 0) RaiseCreateError(file_name);
  OsError error = WriteBytes(document, flags, content, device);
  if (const OsError closed = device.Close(); error == 0) error = closed;
  if (error != 0) RaiseWriteError(file_name, error);
}

}  // namespace

void WriteXMLFile(const XmlDocument& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content) {
  if (platform::IsDevice(file_name)) return WriteIntoDevice(document, file_name, flags, content);
  // Named temporary files of saves killed before they ended are left here.
  RemoveStaleTemporaries(file_name);
  if (WriteThroughUnnamedFile(document, file_name, flags, content)) return;
  TemporaryFile temporary;
  if (!temporary.CreateNamed(file_name)) RaiseCreateError(file_name);
  WriteTemporary(document, file_name, flags, content, temporary);
  PutInPlace(file_name, temporary);
}

}  // namespace mf
