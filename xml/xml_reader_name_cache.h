// Names repeat (every cell has the same attribute names): a small
// direct-mapped cache lets repeated names share one copy in the document's
// arena. Its size is fixed, so distinct names cost no memory beyond the tree.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "xml/dom.h"

namespace mf {

class XmlNameCache {
 public:
  explicit XmlNameCache(XmlDocument& document) : document_(document) {}

  std::string_view Intern(std::string_view name) {
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::string_view& slot = slots_[hash % slots_.size()];
    if (slot != name) slot = document_.CopyString(name);
    return slot;
  }

 private:
  XmlDocument& document_;
  std::array<std::string_view, 1024> slots_{};
};

}  // namespace mf
