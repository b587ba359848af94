// Names repeat (every cell has the same attribute names): a name of up to 11
// bytes is held by the node's text itself, and a small direct-mapped cache
// lets repeated longer names share one copy in the document's arena. Its
// size is fixed, so distinct names cost no memory beyond the tree.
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

  XmlText Intern(std::string_view name) {
    if (name.size() <= XmlText::kInlineSize) return XmlText(name);
    // Longer names: hashed by their first and last four bytes and length.
    const std::uint64_t hash = (Load4(name.data()) * 0x9E3779B97F4A7C15ull) ^
                               (Load4(name.data() + name.size() - 4) * 0xC2B2AE3D27D4EB4Full) ^
                               name.size();
    std::string_view& slot = slots_[(hash >> 32) % slots_.size()];
    if (slot != name) slot = document_.CopyString(name);
    return XmlText(slot);
  }

 private:
  static std::uint64_t Load4(const char* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
  }

  XmlDocument& document_;
  std::array<std::string_view, 1024> slots_{};
};

}  // namespace mf
