/*
 * Keeps a sliding window over a byte source, or one fixed window over a copied text. Fill moves
 * the unread bytes to the front and appends a block, converted to UTF-8 once SwitchToLatin1 has
 * been called. Both keep base_ in step, so offsets run on across each move.
 */
#include "xml/xml_reader_input.h"

#include <cstring>

#include "base/utf8.h"
#include "xml/xml_reader_source.h"

namespace mf {
namespace {

// Room for the bytes kept across a refill plus one block turned into UTF-8.
constexpr std::size_t kWindowSize = 3 * XmlReaderInput::kBlockSize;
// No caller asks for more lookahead than this.
constexpr std::size_t kMaxKeep = XmlReaderInput::kBlockSize / 2;

}  // namespace

XmlReaderInput::XmlReaderInput(XmlByteSource& source)
    : source_(&source), buffer_(new char[kWindowSize + 1]) {
  window_start_ = cur_ = end_ = buffer_.get();
  buffer_[0] = '\0';
}

XmlReaderInput::XmlReaderInput(std::string_view text)
    : buffer_(new char[text.size() + 1]), at_end_(true) {
  std::memcpy(buffer_.get(), text.data(), text.size());
  buffer_[text.size()] = '\0';
  window_start_ = cur_ = buffer_.get();
  end_ = cur_ + text.size();
}

bool XmlReaderInput::Fill() {
  if (at_end_) return false;
  std::size_t keep = static_cast<std::size_t>(end_ - cur_);
  // At most 2048 unread bytes are kept. With a 4096-byte block that conversion may double, 10240
  // of the window's 12288 bytes are used.
  if (keep > kMaxKeep) return false;
  char* window = buffer_.get();
  std::memmove(window, cur_, keep);
  // Must come before cur_ is reset: the consumed length goes into base_.
  base_ += cur_ - window_start_;
  cur_ = window_start_ = window;
  std::size_t added;
  if (latin1_) {
    std::size_t size = source_->Read(raw_.get(), kBlockSize);
    bytes_read_ += static_cast<std::int64_t>(size);
    added = Latin1ToUtf8(raw_.get(), size, window + keep);
  } else {
    added = source_->Read(window + keep, kBlockSize);
    bytes_read_ += static_cast<std::int64_t>(added);
  }
  end_ = window + keep + added;
  window[keep + added] = '\0';
  if (added == 0) at_end_ = true;
  return added != 0;
}

void XmlReaderInput::SwitchToLatin1() {
  if (latin1_ || !source_) return;
  latin1_ = true;
  raw_.reset(new char[kBlockSize]);
  std::size_t size = static_cast<std::size_t>(end_ - cur_);
  // Conversion can lengthen the bytes, so doing it in place would overwrite input not yet
  // converted. At most 2048 + 4096 = 6144 bytes are pending; doubled, they just fill the window,
  // and the NUL takes the extra byte.
  std::unique_ptr<char[]> pending(new char[size ? size : 1]);
  std::memcpy(pending.get(), cur_, size);
  char* window = buffer_.get();
  base_ += cur_ - window_start_;
  cur_ = window_start_ = window;
  end_ = window + Latin1ToUtf8(pending.get(), size, window);
  buffer_[static_cast<std::size_t>(end_ - window)] = '\0';
}

std::size_t XmlReaderInput::Latin1ToUtf8(const char* in, std::size_t size, char* out) {
  char* end = out;
  for (std::size_t i = 0; i < size; ++i) end = EncodeUtf8(static_cast<unsigned char>(in[i]), end);
  return static_cast<std::size_t>(end - out);
}

}  // namespace mf
