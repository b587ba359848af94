#include "xml/xml_file_output.h"

#include <atomic>

#include "base/exceptions.h"
#include "base/platform/clock.h"
#include "base/platform/file.h"
#include "base/platform/file_system.h"
#include "base/platform/io_codes.h"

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
  constexpr int kDiskFull = 101;
  if (platform::IoCodeFromOsError(error) == kDiskFull) RaiseCreateError(file_name);
  throw EWriteError("Unable to write file \"" + file_name + "\"");
}

// Writes the document into an open file and flushes it to the device;
// the first error, or 0.
OsError WriteDocument(const XmlDocument& document, TXMLWriterFlags flags, XmlContent content,
                      File& file) {
  FileSink sink(file);
  OutputBuffer out(sink);
  WriteXMLDocument(document, flags, out, content);
  return sink.Error() != 0 ? sink.Error() : file.Sync();
}

// Tries names beside the target, target.~<serial>.tmp, until create makes
// one that did not exist; returns it, or "" when create fails otherwise.
template <typename Create>
std::string CreateTemporaryName(const std::string& target, Create create) {
  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    unsigned serial = counter.fetch_add(1) ^ (platform::TickCount() << 8);
    std::string name = target + ".~" + std::to_string(serial) + ".tmp";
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
  explicit TemporaryFile(const std::string& target) {
    if (File::CreateUnnamed(platform::DirectoryPart(target), file_) == 0) return;
    name_ = CreateTemporaryName(
        target, [this](const std::string& name) { return File::CreateNew(name, file_); });
    if (name_.empty()) RaiseCreateError(target);
  }
  ~TemporaryFile() {
    file_.Close();
    if (!name_.empty()) platform::RemoveFile(name_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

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

}  // namespace

void WriteXMLFile(const XmlDocument& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content) {
  TemporaryFile temporary(file_name);
  if (const OsError error = WriteDocument(document, flags, content, temporary.Handle())) {
    RaiseWriteError(file_name, error);
  }
  if (!temporary.GiveName(file_name)) RaiseCreateError(file_name);
  if (const OsError error = temporary.Handle().Close()) RaiseWriteError(file_name, error);
  if (!temporary.MoveTo(file_name)) RaiseCreateError(file_name);
}

}  // namespace mf
