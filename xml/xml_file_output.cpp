#include "xml/xml_file_output.h"

#include <atomic>
#include <cerrno>

#include "base/exceptions.h"
#include "base/platform/clock.h"
#include "base/platform/file.h"
#include "base/platform/file_system.h"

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

[[noreturn]] void RaiseWriteError(const std::string& file_name) {
  throw EWriteError("Unable to write file \"" + file_name + "\"");
}

// Writes the document into an open file and closes it; false on any failure.
bool WriteAndClose(const XmlNode& document, TXMLWriterFlags flags, XmlContent content, File& file,
                   bool sync) {
  FileSink sink(file);
  OutputBuffer out(sink);
  WriteXMLDocument(document, flags, out, content);
  bool written = sink.Error() == 0 && (!sync || file.Sync() == 0);
  return file.Close() == 0 && written;
}

// A new file beside the target, named after it; removed when it is
// released without being put in place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      unsigned serial = counter.fetch_add(1) ^ (platform::TickCount() << 8);
      std::string name = target + ".~" + std::to_string(serial) + ".tmp";
      OsError error = File::CreateNew(name, file_);
      if (error == 0) {
        name_ = std::move(name);
        return;
      }
      if (error != EEXIST) break;
    }
    RaiseCreateError(target);
  }
  ~TemporaryFile() {
    file_.Close();
    if (!name_.empty()) platform::DeleteFile(name_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  File& Handle() noexcept { return file_; }
  // Puts the written file in place of target; false when that fails.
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

void WriteXMLFile(const XmlNode& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content) {
  File file;
  if (File::CreateForWriting(file_name, file) != 0) RaiseCreateError(file_name);
  if (!WriteAndClose(document, flags, content, file, false)) RaiseWriteError(file_name);
}

void WriteXMLFileReplacing(const XmlNode& document, const std::string& file_name,
                           TXMLWriterFlags flags, XmlContent content) {
  TemporaryFile temporary(file_name);
  if (!WriteAndClose(document, flags, content, temporary.Handle(), true))
    RaiseWriteError(file_name);
  if (!temporary.MoveTo(file_name)) RaiseCreateError(file_name);
}

}  // namespace mf
