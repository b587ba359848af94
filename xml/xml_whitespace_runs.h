// Whitespace at the start of a text, held as runs of one byte instead of as
// bytes: a run of any length between two tags costs a few words, and only a
// text that goes on with data needs its bytes back. Whitespace that keeps
// changing is packed instead, four bytes to a byte, once the runs reach
// their cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mf {

class XmlWhitespaceRuns {
 public:
  // Beyond this many runs the packed bytes are cheaper.
  static constexpr std::size_t kMaxRuns = 256;

  // byte is a space, a TAB or an LF.
  void Add(char byte, std::size_t count) {
    if (packed_count_ == 0) {
      if (!runs_.empty() && runs_.back().byte == byte) {
        runs_.back().count += count;
        return;
      }
      if (runs_.size() < kMaxRuns) {
        runs_.push_back({byte, count});
        return;
      }
    }
    for (std::size_t i = 0; i < count; ++i) Pack(byte);
  }
  // Appends the bytes to out and forgets them.
  void MoveTo(std::string& out) {
    for (const Run& run : runs_) out.append(run.count, run.byte);
    for (std::size_t i = 0; i < packed_count_; ++i) {
      const unsigned code = (static_cast<std::uint8_t>(packed_[i / 4]) >> (2 * (i % 4))) & 3u;
      out += kBytes[code];
    }
    Clear();
  }
  void Clear() noexcept {
    runs_.clear();
    packed_.clear();
    packed_count_ = 0;
  }

 private:
  static constexpr char kBytes[] = {' ', '\t', '\n'};

  void Pack(char byte) {
    const unsigned code = byte == ' ' ? 0u : byte == '\t' ? 1u : 2u;
    if (packed_count_ % 4 == 0) packed_ += '\0';
    packed_.back() = static_cast<char>(static_cast<std::uint8_t>(packed_.back()) |
                                       code << (2 * (packed_count_ % 4)));
    ++packed_count_;
  }

  struct Run {
    char byte;
    std::size_t count;
  };
  std::vector<Run> runs_;
  std::string packed_;  // after the runs, four bytes to a char, first in the low bits
  std::size_t packed_count_ = 0;
};

}  // namespace mf
