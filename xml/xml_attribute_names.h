// The attribute names of the start tag being read, for the duplicate check.
// A tag's few attributes are scanned; once a scan passes kScanLimit names,
// they go into a sorted set, so that a tag of n attributes is checked in
// O(n log n) time overall.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string_view>

#include "xml/xml_tree.h"

namespace mf {

class XmlAttributeNames {
 public:
  static constexpr std::size_t kScanLimit = 16;

  // Starts a new tag.
  void Clear() {
    if (!in_set_) return;
    in_set_ = false;
    set_.clear();
  }
  // True when element already has an attribute of that name.
  bool Contains(const xml_tree::Node& element, const xml_tree::Text& name) {
    if (in_set_) return set_.contains(name.View());
    std::size_t scanned = 0;
    for (const xml_tree::Attribute* a = element.first_attribute; a; a = a->next, ++scanned) {
      if (a->name == name) return true;
    }
    if (scanned >= kScanLimit) {
      for (const xml_tree::Attribute* a = element.first_attribute; a; a = a->next)
        set_.insert(a->name);
      in_set_ = true;
    }
    return false;
  }
  // Records an attribute just appended. The set holds views of the names
  // inside the attribute records, which live as long as the tree.
  void Added(const xml_tree::Attribute& attribute) {
    if (in_set_) set_.insert(attribute.name);
  }

 private:
  bool in_set_ = false;
  std::set<std::string_view, std::less<>> set_;
};

}  // namespace mf
