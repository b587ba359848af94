// Names repeat (every cell has the same attribute names): a small
// direct-mapped cache lets repeated names share one copy in the document's
// arena. Its size is fixed, so distinct names cost no memory beyond the tree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "xml/dom.h"

namespace mf {

class XmlNameCache {
 public:
  explicit XmlNameCache(XmlDocument& document) : document_(document) {}

  std::string_view Intern(std::string_view name) {
    const std::uint32_t head = Head(name);
    const std::uint32_t tail = Tail(name);
    const std::uint64_t hash =
        (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ name.size();
    std::string_view& slot = slots_[(hash >> 32) % slots_.size()];
    // Head and tail cover every byte of a name of up to 8 bytes.
    const bool same = slot.size() == name.size() && Head(slot) == head && Tail(slot) == tail &&
                      (name.size() <= 8 || slot == name);
    if (!same) slot = document_.CopyString(name);
    return slot;
  }

 private:
  static std::uint32_t Load4(const char* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
  }
  // The first four bytes, or for a shorter name its first, middle and last.
  static std::uint32_t Head(std::string_view name) {
    if (name.size() >= 4) return Load4(name.data());
    if (name.empty()) return 0;
    return static_cast<unsigned char>(name[0]) |
           static_cast<unsigned char>(name[name.size() / 2]) << 8 |
           static_cast<unsigned char>(name.back()) << 16;
  }
  static std::uint32_t Tail(std::string_view name) {
    return name.size() >= 4 ? Load4(name.data() + name.size() - 4) : 0;
  }

  XmlDocument& document_;
  std::array<std::string_view, 1024> slots_{};
};

}  // namespace mf
