// The reader's window on its input: a file or stream read in 4096-byte
// blocks, or a text held in memory (an entity's replacement text). Keeps
// the line number and the offset of the last line end for error places.
//
// The sentinel rule: the window [cur, end) is always followed by one NUL
// byte at *end, inside the window's own buffer, so that a scan needs no
// bounds check per byte. ScanWindow is the one loop that relies on it;
// every other read of the window goes through At, which checks the bounds.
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

  // The unread bytes of the window, read through ScanWindow and At.
  const char* cur = nullptr;
  const char* end = nullptr;

  // The next byte, or kEnd at the end of the input.
  int Peek() {
    if (cur < end || Fill()) return static_cast<unsigned char>(*cur);
    return kEnd;
  }
  // True when at least count bytes are in the window (fewer only at the end).
  bool Ensure(std::size_t count) {
    while (static_cast<std::size_t>(end - cur) < count) {
      if (!Fill()) return false;
    }
    return true;
  }
  bool StartsWith(std::string_view text) {
    return Ensure(text.size()) && std::string_view(cur, text.size()) == text;
  }
  // Reads more bytes into the window; false at the end of the input.
  bool Fill();

  // The byte at p, a place in the window or just past it, or kEnd at and
  // past the window's end. Never refills.
  int At(const char* p) const { return p < end ? static_cast<unsigned char>(*p) : kEnd; }

  // The one loop that reads the window without a bounds check: the first
  // place from p on, at most end, whose byte makes stop() true. p must be
  // at most end, and stop(0) must be true: the sentinel ends the scan.
  // Never refills.
  template <typename Stop>
  const char* ScanWindow(const char* p, Stop stop) const {
    assert(p >= window_start_ && p <= end && stop(0));
    while (!stop(static_cast<unsigned char>(*p))) ++p;
    return p;
  }

  // Hands take() each piece of the bytes from cur up to the first byte for
  // which stop() is true, refilling the window as needed, and leaves cur at
  // that byte. Returns the byte, or kEnd at the end of the input. stop(0)
  // must be true.
  template <typename Stop, typename Take>
  int ScanRun(Stop stop, Take take) {
    for (;;) {
      const char* p = ScanWindow(cur, stop);
      if (p != cur) take(std::string_view(cur, static_cast<std::size_t>(p - cur)));
      cur = p;
      const int c = At(p);
      if (c != kEnd) return c;
      if (!Fill()) return kEnd;
    }
  }

  // Consumes the CR, CR LF or LF at cur (inside the window) and starts a
  // new line.
  void ConsumeLineBreak() {
    if (At(cur++) == '\r' && Peek() == '\n') ++cur;
    ++line_;
    line_start_ = Offset();
  }
  // Skips a run of spaces, TABs and line breaks that the window shows to end
  // before a '<', counting its line breaks. False, with nothing consumed,
  // when the run reaches anything else or the window's end.
  bool SkipWhitespaceBeforeTag() {
    const char* p = cur;
    std::int64_t lines = 0;
    const char* line_begin = nullptr;
    for (;;) {
      p = ScanWindow(p, [](unsigned char b) { return b != ' ' && b != '\t'; });
      const int c = At(p);
      if (c != '\n' && c != '\r') break;
      p += c == '\r' && At(p + 1) == '\n' ? 2 : 1;
      ++lines;
      line_begin = p;
    }
    if (At(p) != '<') return false;
    if (lines) {
      line_ += lines;
      line_start_ = base_ + (line_begin - window_start_);
    }
    cur = p;
    return true;
  }
  // Skips the BOM's bytes so that positions count from after them.
  void SkipWithoutPosition(std::size_t count) {
    cur += count;
    line_start_ = Offset();
  }

  std::int64_t Offset() const { return base_ + (cur - window_start_); }
  XmlTextPlace Place() const { return {line_, Offset() - line_start_ + 1}; }
  // Bytes taken from the source so far (the document's size read so far).
  std::int64_t BytesRead() const { return bytes_read_; }

  // Reads every byte after cur as ISO-8859-1, turned into UTF-8.
  void SwitchToLatin1();

 private:
  static std::size_t Latin1ToUtf8(const char* in, std::size_t size, char* out);

  XmlByteSource* source_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<char[]> raw_;  // a block before conversion from ISO-8859-1
  const char* window_start_ = nullptr;
  std::int64_t base_ = 0;  // offset of window_start_
  std::int64_t bytes_read_ = 0;
  std::int64_t line_ = 1;
  std::int64_t line_start_ = 0;
  bool latin1_ = false;
  bool at_end_ = false;
};

}  // namespace mf
