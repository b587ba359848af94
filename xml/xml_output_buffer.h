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

  // cppcheck-suppress uninitMemberVar ; only the used_ first bytes are read
  explicit OutputBuffer(ByteSink& sink) noexcept : sink_(sink) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view bytes) {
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
  void Drain() {
    sink_.Put(data_, used_);
    used_ = 0;
  }

  ByteSink& sink_;
  std::size_t used_ = 0;
  char data_[kCapacity];
};

}  // namespace mf
