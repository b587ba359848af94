/*
 * Supplies the reader's bytes from a file or a standard stream; file errors throw, on opening or
 * on reading, while a stream that is no longer good simply reads as ended.
 */
#include "xml/xml_reader_source.h"

#include "base/exceptions.h"

namespace mf {

XmlFileSource::XmlFileSource(const std::string& file_name) : file_name_(file_name) {
  if (platform::File::OpenForReading(file_name, file_) != 0) {
    throw EFOpenError("Unable to open file \"" + file_name + "\"");
  }
}

std::size_t XmlFileSource::Read(char* data, std::size_t size) {
  platform::IoResult result = file_.Read(data, size);
  if (result.error != 0) throw EStreamError("Unable to read file \"" + file_name_ + "\"");
  return result.bytes;
}

std::size_t XmlStreamSource::Read(char* data, std::size_t size) {
  // A short last read still returns its bytes through gcount(); the call after it returns 0.
  if (!stream_.good()) return 0;
  stream_.read(data, static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(stream_.gcount());
}

}  // namespace mf
