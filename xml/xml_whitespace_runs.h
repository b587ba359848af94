// Whitespace at the start of a text, held as runs of one byte instead of as
// bytes: a run of any length between two tags costs a few words, and only a
// text that goes on with data needs its bytes back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class XmlWhitespaceRuns {
 public:
  // Beyond this many runs (whitespace that keeps changing) the bytes
  // themselves are cheaper: the caller takes them back.
  static constexpr std::size_t kMaxRuns = 256;

  void Add(char byte, std::size_t count) {
    if (!runs_.empty() && runs_.back().byte == byte) {
      runs_.back().count += count;
    } else {
      runs_.push_back({byte, count});
    }
  }
  void Add(std::string_view bytes) {
    while (!bytes.empty()) {
      std::size_t same = bytes.find_first_not_of(bytes.front());
      if (same == std::string_view::npos) same = bytes.size();
      Add(bytes.front(), same);
      bytes.remove_prefix(same);
    }
  }
  bool Full() const noexcept { return runs_.size() >= kMaxRuns; }
  // Appends the bytes to out and forgets them.
  void MoveTo(std::string& out) {
    for (const Run& run : runs_) out.append(run.count, run.byte);
    runs_.clear();
  }
  void Clear() noexcept { runs_.clear(); }

 private:
  struct Run {
    char byte;
    std::size_t count;
  };
  std::vector<Run> runs_;
};

}  // namespace mf
