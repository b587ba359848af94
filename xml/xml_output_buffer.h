// A 512-byte output buffer: bytes are handed to the sink one full buffer at
// a time, and the rest when the buffer is finished.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace mf {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Put(const char* data, std::size_t size) = 0;
};

class OutputBuffer {
 public:
  static constexpr std::size_t kCapacity = 512;

  explicit OutputBuffer(ByteSink& sink) noexcept : sink_(sink) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view bytes) {
    // Most pieces are names, values and markup of a few bytes.
    if (bytes.size() <= kShort && kCapacity - used_ >= kShort) {
      CopyShort(data_ + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    while (bytes.size() > kCapacity - used_) {
      std::size_t room = kCapacity - used_;
      std::memcpy(data_ + used_, bytes.data(), room);
      used_ = kCapacity;
      Drain();
      bytes.remove_prefix(room);
    }
    std::memcpy(data_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }

  void Append(char byte) {
    if (used_ == kCapacity) Drain();
    data_[used_++] = byte;
  }

  // Hands over what is left.
  void Finish() {
    if (used_ > 0) Drain();
  }

 private:
  static constexpr std::size_t kShort = 16;

  // Copies up to 16 bytes with fixed-size moves that cover them, overlapping.
  static void CopyShort(char* to, const char* from, std::size_t size) noexcept {
    if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  }

  void Drain() {
    sink_.Put(data_, used_);
    used_ = 0;
  }

  ByteSink& sink_;
  std::size_t used_ = 0;
  char data_[kCapacity];
};

}  // namespace mf
