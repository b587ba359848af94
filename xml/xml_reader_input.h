// The reader's window on its input: a file or stream read in 4096-byte
// blocks, or a text held in memory (an entity's replacement text). Keeps
// the line number and the offset of the last line end for error places.
//
// The sentinel rule: the window [cur_, end_) is always followed by one NUL
// byte at *end_, inside the window's own buffer, so that a scan needs no
// bounds check per byte. ScanWindow is the one loop that relies on it;
// every other read of the window goes through At, which checks the bounds.
// The cursor is private: callers move it with Advance and the Consume
// functions, and scan with ScanRun.
// Both kinds of input own their buffer and write the NUL themselves; the
// buffer of a text is exactly its size plus the NUL, so a read past the
// sentinel is caught by the address sanitizer.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace mf {

class XmlByteSource;

// A place in the input as reported to the user: line and position from 1.
// Both are 64 bits wide: a file of any size counts without overflow.
struct XmlTextPlace {
  std::int64_t line = 1;
  std::int64_t pos = 1;
};

class XmlReaderInput {
 public:
  static constexpr std::size_t kBlockSize = 4096;
  static constexpr int kEnd = -1;

  explicit XmlReaderInput(XmlByteSource& source);
  // Reads a copy of the text.
  explicit XmlReaderInput(std::string_view text);

  // The next byte, or kEnd at the end of the input.
  int Peek() {
    if (cur_ < end_ || Fill()) return static_cast<unsigned char>(*cur_);
    return kEnd;
  }
  // The byte offset bytes after the next one, or kEnd when the input ends
  // before it.
  int PeekAt(std::size_t offset) { return Ensure(offset + 1) ? At(cur_ + offset) : kEnd; }
  // True when at least count bytes are in the window (fewer only at the end).
  bool Ensure(std::size_t count) {
    while (static_cast<std::size_t>(end_ - cur_) < count) {
      if (!Fill()) return false;
    }
    return true;
  }
  bool StartsWith(std::string_view text) {
    return Ensure(text.size()) && std::string_view(cur_, text.size()) == text;
  }
  // Moves past count bytes that Peek, PeekAt or StartsWith has shown.
  void Advance(std::size_t count = 1) {
    assert(static_cast<std::size_t>(end_ - cur_) >= count);
    cur_ += count;
  }
  // Moves past text when it comes next; false, with nothing consumed, when
  // it does not.
  bool Consume(std::string_view text) {
    if (!StartsWith(text)) return false;
    cur_ += text.size();
    return true;
  }

  // Hands take() each piece of the bytes from the cursor up to the first
  // byte for which stop() is true, refilling the window as needed, and
  // leaves the cursor at that byte. Returns the byte, or kEnd at the end of
  // the input. stop(0) must be true.
  template <typename Stop, typename Take>
  int ScanRun(Stop stop, Take take) {
    for (;;) {
      const char* p = ScanWindow(cur_, stop);
      if (p != cur_) take(std::string_view(cur_, static_cast<std::size_t>(p - cur_)));
      cur_ = p;
      const int c = At(p);
      if (c != kEnd) return c;
      if (!Fill()) return kEnd;
    }
  }

  // The bytes from the cursor up to the first byte for which stop() is true,
  // leaving the cursor at that byte: a view into the window when they lie
  // in it whole, else gathered in spill. A view into the window lasts until
  // the next refill, which only a read at the window's end makes; the byte
  // at the cursor may be looked at. stop(0) must be true.
  template <typename Stop>
  std::string_view ScanView(Stop stop, std::string& spill) {
    const char* p = ScanWindow(cur_, stop);
    if (p < end_) {
      const std::string_view view(cur_, static_cast<std::size_t>(p - cur_));
      cur_ = p;
      return view;
    }
    spill.clear();
    ScanRun(stop, [&spill](std::string_view run) { spill.append(run); });
    return spill;
  }

  // Consumes the CR, CR LF or LF that Peek has shown and starts a new line.
  void ConsumeLineBreak() {
    if (At(cur_++) == '\r' && Peek() == '\n') ++cur_;
    ++line_;
    line_start_ = Offset();
  }
  // Skips the BOM's bytes so that positions count from after them.
  void SkipWithoutPosition(std::size_t count) {
    Advance(count);
    line_start_ = Offset();
  }

  std::int64_t Offset() const { return base_ + (cur_ - window_start_); }
  XmlTextPlace Place() const { return {line_, Offset() - line_start_ + 1}; }
  // Bytes taken from the source so far (the document's size read so far).
  std::int64_t BytesRead() const { return bytes_read_; }

  // Reads every byte after cur as ISO-8859-1, turned into UTF-8.
  void SwitchToLatin1();

 private:
  // Reads more bytes into the window; false at the end of the input.
  bool Fill();

  // The byte at p, a place in the window or just past it, or kEnd at and
  // past the window's end. Never refills.
  int At(const char* p) const { return p < end_ ? static_cast<unsigned char>(*p) : kEnd; }

  // The one loop that reads the window without a bounds check: the first
  // place from p on, at most end_, whose byte makes stop() true. p must be
  // at most end_, and stop(0) must be true: the sentinel ends the scan.
  // Never refills.
  template <typename Stop>
  const char* ScanWindow(const char* p, Stop stop) const {
    assert(p >= window_start_ && p <= end_ && stop(0));
    while (!stop(static_cast<unsigned char>(*p))) ++p;
    return p;
  }

  static std::size_t Latin1ToUtf8(const char* in, std::size_t size, char* out);

  XmlByteSource* source_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<char[]> raw_;  // a block before conversion from ISO-8859-1
  const char* window_start_ = nullptr;
  const char* cur_ = nullptr;  // the next unread byte
  const char* end_ = nullptr;  // the window's end, where the NUL sentinel is
  std::int64_t base_ = 0;      // offset of window_start_
  std::int64_t bytes_read_ = 0;
  std::int64_t line_ = 1;
  std::int64_t line_start_ = 0;
  bool latin1_ = false;
  bool at_end_ = false;
};

}  // namespace mf
