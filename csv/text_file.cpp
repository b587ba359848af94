/*
 * Text gathers in a fixed buffer that is written out whenever it fills; Close writes the rest,
 * flushes the file and puts it in place. The first error stays in io_code_ and turns later calls
 * into no-ops until IOResult takes it.
 */
#include "csv/text_file.h"

#include <algorithm>
#include <cstring>

#include "base/in_out_error.h"
#include "base/platform/io_codes.h"

namespace mf {

void TTextFile::Rewrite() {
  if (io_code_ != 0) return;
  buffered_ = 0;
  if (platform::OsError error = file_.Open(name_, platform::FileReplacement::Rules::kOverwrite)) {
    io_code_ = platform::IoCodeFromCreateError(error);
  }
}

bool TTextFile::CanWrite() {
  if (io_code_ != 0) return false;
  if (!file_.Output().IsOpen()) {
    io_code_ = kIoFileNotOpenForOutput;
    return false;
  }
  return true;
}

void TTextFile::Write(std::string_view text) {
  if (!CanWrite()) return;
  while (!text.empty() && io_code_ == 0) {
    // With 250 bytes buffered, a 10-byte text is copied as 6, the full buffer goes out, and the
    // other 4 start the next one.
    std::size_t room = std::min(kBufferSize - buffered_, text.size());
    std::memcpy(buffer_ + buffered_, text.data(), room);
    buffered_ += room;
    text.remove_prefix(room);
    if (buffered_ == kBufferSize) FlushBuffer();
  }
}

void TTextFile::WriteLn() {
  Write("\r\n");
}

void TTextFile::FlushBuffer() {
  platform::IoResult result = file_.Output().Write(buffer_, buffered_);
  // A short write counts as a full disk even when no error is reported.
  if (result.error != 0 || result.bytes != buffered_) io_code_ = kIoDiskFull;
  buffered_ = 0;
}

void TTextFile::Close() {
  if (io_code_ != 0) return;
  if (!file_.Output().IsOpen()) {
    io_code_ = kIoFileNotOpen;
    return;
  }
  if (buffered_ > 0) FlushBuffer();
  // If the last bytes could not be written, the incomplete file must not replace the old one.
  if (io_code_ != 0) return;
  platform::OsError error = file_.Flush();
  if (error == 0) error = file_.PutInPlace();
  if (error != 0) io_code_ = platform::IoCodeFromOsError(error);
}

int TTextFile::IOResult() {
  int code = io_code_;
  io_code_ = 0;
  return code;
}

void InOutCheck(TTextFile& file) {
  if (int code = file.IOResult()) RaiseInOutError(code);
}

}  // namespace mf
