// The attribute names of the start tag being read, for the duplicate check.
// A tag's few attributes are scanned; past kScanLimit the names go into a
// hash set, so that a tag of any number of attributes is checked in linear
// time overall.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>

#include "xml/dom.h"

namespace mf {

class XmlAttributeNames {
 public:
  static constexpr std::size_t kScanLimit = 16;

  // Starts a new tag.
  void Clear() {
    count_ = 0;
    if (!set_.empty()) set_.clear();
  }
  // True when element already has an attribute of that name.
  bool Contains(const XmlNode& element, std::string_view name) const {
    if (count_ <= kScanLimit) return element.FindAttribute(name) != nullptr;
    return set_.contains(name);
  }
  // Records an attribute just appended to element. The set holds views of
  // the names inside the attribute records, which live as long as the tree.
  void Added(const XmlNode& element, const XmlAttribute& attribute) {
    if (++count_ < kScanLimit + 1) return;
    if (count_ == kScanLimit + 1) {
      for (const XmlAttribute* a = element.first_attribute; a; a = a->next) set_.insert(a->name);
    } else {
      set_.insert(attribute.name);
    }
  }

 private:
  std::size_t count_ = 0;
  std::unordered_set<std::string_view> set_;
};

}  // namespace mf
