// Where the reader's bytes come from: an open file or a standard stream.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "base/platform/file.h"

namespace mf {

class XmlByteSource {
 public:
  virtual ~XmlByteSource() = default;
  // Reads up to size bytes; 0 means the end of the input.
  virtual std::size_t Read(char* data, std::size_t size) = 0;
};

class XmlFileSource final : public XmlByteSource {
 public:
  // EFOpenError "Unable to open file "<name>"" when the file cannot be opened.
  explicit XmlFileSource(const std::string& file_name);
  std::size_t Read(char* data, std::size_t size) override;

 private:
  std::string file_name_;
  platform::File file_;
};

class XmlStreamSource final : public XmlByteSource {
 public:
  explicit XmlStreamSource(std::istream& stream) : stream_(stream) {}
  std::size_t Read(char* data, std::size_t size) override;

 private:
  std::istream& stream_;
};

}  // namespace mf
