// A text file written through a 256-byte buffer, with a pending I/O code:
// once an operation fails, later ones do nothing until the code is checked.
// The file is written as platform::FileReplacement writes, overwriting
// rules: the old file stays whole until the new one is closed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/platform/file_replacement.h"

namespace mf {

class TTextFile {
 public:
  static constexpr std::size_t kBufferSize = 256;

  // A closed file with an empty buffer and CR LF line ends.
  // cppcheck-suppress uninitMemberVar ; only the buffered_ first bytes are read
  explicit TTextFile(std::string name) : name_(std::move(name)) {}
  // Releases the file without writing the buffer; the old one stays.
  ~TTextFile() = default;

  // Opens the file for writing.
  void Rewrite();
  void Write(std::string_view text);
  void WriteLn();
  // Writes out the buffer, then puts the file in place.
  void Close();

  // The pending I/O code, cleared by reading it.
  int IOResult();

 private:
  bool CanWrite();
  void FlushBuffer();

  std::string name_;
  platform::FileReplacement file_;
  char buffer_[kBufferSize];
  std::size_t buffered_ = 0;
  int io_code_ = 0;
};

// Raises EInOutError when the file's last operation left an I/O code.
void InOutCheck(TTextFile& file);

}  // namespace mf
