#include "xml/xml_file_output.h"

#include "base/exceptions.h"
#include "base/platform/file.h"
#include "base/platform/file_replacement.h"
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

}  // namespace

// The one save sequence: the platform's replacement of the target, with
// the store's errors. Only a failure before the new file is in place fails
// the save.
void WriteXMLFile(const XmlDocument& document, const std::string& file_name, TXMLWriterFlags flags,
                  XmlContent content) {
  platform::FileReplacement replacement;
  if (replacement.Open(file_name, platform::FileReplacement::Rules::kReplace) != 0) {
    RaiseCreateError(file_name);
  }
  OsError error = WriteBytes(document, flags, content, replacement.Output());
  if (error == 0) error = replacement.Flush();
  if (error != 0) RaiseWriteError(file_name, error);
  if (replacement.PutInPlace() != 0) RaiseCreateError(file_name);
}

}  // namespace mf
