// The child elements of one parent by name: the first child of each name,
// found by one hash lookup whatever the number of siblings.
#pragma once

#include <string_view>
#include <unordered_map>

#include "xml/xml_document.h"

namespace mf {

class XmlChildIndex {
 public:
  // Indexes the element children parent already has.
  explicit XmlChildIndex(XmlNode parent);

  // The first child element of exactly that name, or none.
  XmlNode Find(std::string_view name) const {
    auto found = first_.find(name);
    return found == first_.end() ? XmlNode() : found->second;
  }
  // Records an element just appended to the parent; an earlier child of the
  // same name stays the one found.
  void Add(XmlNode child) { first_.try_emplace(child.Name(), child); }

 private:
  // Keys are views of the names inside the tree's records.
  std::unordered_map<std::string_view, XmlNode> first_;
};

}  // namespace mf
